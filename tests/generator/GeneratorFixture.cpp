#include "GeneratorFixture.h"

#include "support/Wait.h"

#include "support/LibreOffice.h"

#include "content/builder/ContentBuilder.h"
#include "platform/base/Codec.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Printers.h"
#include "platform/vcl/TestHooks.h"
#include "platform/winpath/WinPath.h"
#include "storage/DbAccess.h"
#include "storage/MainRec.h"
#include "storage/Settings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

namespace gentest {

std::string Template(const std::vector<std::string>& paragraphs, const std::string& title)
{
    std::string rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}";
    if (!title.empty())
        rtf += "{\\info{\\title " + title + "}}";
    rtf += "\\pard\\plain\\f0\\fs24 ";
    for (std::size_t i = 0; i < paragraphs.size(); ++i)
        rtf += paragraphs[i] + (i + 1 < paragraphs.size() ? "\\par\n" : "");
    return rtf + "}";
}

int Merger::Merge(const std::string& formName)
{
    Reports.clear();
    TFormMerge merge(TMergeParts{
        .FormName = formName,
        .Record = *MainRecord,
        .Document = Document,
        .Reader = Reader,
        .FieldBits = FieldBits,
        .WorkFile = TFormProcessor::PrintFileName(),
        .Fetch = FetchForm,
        .Progress = [this](int step, int steps, const std::string& status) { Reports.push_back({step, steps, status}); },
    });
    return merge.PrepareDocument();
}

std::vector<std::string> Merger::Paragraphs() const
{
    return testsupport::SplitLines(Document.PlainText());
}

void GeneratorTest::SetUp()
{
    MapDrives();
    QDir(root.path()).mkpath(QStringLiteral("c/Corvanta/Document"));
    UserDataFolder = "C:\\Corvanta\\";
    DocumentFolder = "C:\\Corvanta\\Document";
    DataFolder = "E:\\Dravik\\Pelmora\\";
    TestMode = false;
    UserTableFound = true;
    MainRecord = new TMainRecord();
    MainRecord->SetFirstName("Anna");
    MainRecord->SetMiddleName("Marie");
    MainRecord->SetLastName("Doe");
    MainRecord->SetUserAddrStreet("12 Elm Street");
    MainRecord->SetUserAddrCity("Springfield");
    MainRecord->SetUserAddrStateLong("Illinois");
    MainRecord->SetUserAddrZip("62704");
    // The window goes before the record and the tables it uses.
    state.AtRestore([] {
        delete FormProcessor;
        FormProcessor = nullptr;
    });
    Printer()->SetPrintsToPdf(true);
}

void GeneratorTest::MakeForms(const std::vector<Form>& forms)
{
    std::vector<content::FormEntry> entries;
    int n = 0;
    for (const Form& f : forms) {
        const QString file = QStringLiteral("template%1.rtf").arg(++n);
        entries.push_back({f.Name, root.write(file, f.Rtf), f.ControlBits});
    }
    MakeTable(entries);
}

void GeneratorTest::MakeTable(const std::vector<content::FormEntry>& entries)
{
    delete FormProcessor;
    FormProcessor = nullptr;
    FreeFormsTable();
    content::MakeFormsTable(entries, Host(DataFolder));
    CreateFormsTable(nullptr, true, false);
    OpenFormsTable(4);
    FormProcessor = new TFormProcessor();
}

void GeneratorTest::Show(const std::string& formName,
                         const std::function<void(TFormProcessor&)>& user)
{
    FormProcessor->SetFormName(formName);
    QTimer::singleShot(0, qApp, [&] {
        user(*FormProcessor);
        // Whatever the user did, the window must close for the test to go on.
        if (FormProcessor->Visible())
            FormProcessor->close();
    });
    EXPECT_EQ(FormProcessor->ShowModal(), mrCancel);
    EXPECT_FALSE(FormProcessor->Visible());
}

void GeneratorTest::Generate(const std::string& formName,
                             const std::function<void(TFormProcessor&)>& look)
{
    Show(formName, [&](TFormProcessor& w) {
        w.BtnInitiator->click();
        look(w);
        w.BtnExit->click();
    });
}

std::vector<std::string> GeneratorTest::Paragraphs(TFormProcessor& w)
{
    return testsupport::SplitLines(w.MwpPrinter->PlainText());
}

std::string GeneratorTest::Status(TFormProcessor& w)
{
    return vcl::FromQ(w.LblStatus->text());
}

std::string GeneratorTest::Pages(TFormProcessor& w)
{
    return vcl::FromQ(w.LblNumberOfPages->text());
}

int RunProgram(const QString& program, const QStringList& args, int timeoutMs, QByteArray* out)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted(10000))
        return -1;
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished(5000);
        return -1;
    }
    if (out)
        *out = p.readAllStandardOutput();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

std::string LibreOfficeText(const QString& document)
{
    QTemporaryDir outDir;
    const QString txt = testsupport::ConvertWithLibreOffice(
        {document}, QStringLiteral("txt:Text (encoded):UTF8"), outDir.path(), 120000).front();
    return txt.isEmpty() ? std::string() : testsupport::TempDir::read(txt);
}

std::string PdfText(const QString& pdf)
{
    QByteArray out;
    if (RunProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")},
                   60000, &out) != 0)
        return {};
    return out.toStdString();
}

}  // namespace gentest
