// corvanta-merge: merges one form for one user, without a window, as the
// generator window's Ok does, saves the document as its Save does, and
// reports the page count and the time from Ok to "Document is ready to
// print!". With --window the generator window itself runs offscreen and
// its Ok is clicked, as a person does.
#include "generator/FormMerge.h"
#include "generator/QzPrint.h"
#include "platform/base/Codec.h"
#include "platform/entry/TextFileEditor.h"
#include "platform/sysdate/FileName.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/TestHooks.h"
#include "platform/winpath/WinPath.h"
#include "platform/wordproc/MemoWriter.h"
#include "platform/wordproc/PageFonts.h"
#include "storage/DbAccess.h"
#include "storage/FieldBit.h"
#include "storage/MainRec.h"
#include "storage/Settings.h"

#include "cli/toolerror/ToolError.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>
#include <map>

namespace {

const char* Usage =
    "usage: corvanta-merge --forms DIR --user-data DIR --user \"FULL NAME\" --form NAME\n"
    "                      --out FILE.rtf [--test-mode] [--reload] [--window] [--cold]\n"
    "--reload: also times one load and one page count of the saved document\n"
    "--window: merges in the generator window, clicking its Ok\n"
    "--cold:   does not load ahead what the first merge needs, as the program's splash does\n";

struct Options {
    std::map<QString, QString> Values;
    bool TestMode = false;
    bool Reload = false;
    bool Window = false;
    bool Cold = false;
    bool Ok = true;
    QString Get(const char* name) const
    {
        const auto it = Values.find(QString::fromLatin1(name));
        return it == Values.end() ? QString() : it->second;
    }
};

Options Parse(const QStringList& args)
{
    Options o;
    const std::map<QString, bool Options::*> switches = {
        {QStringLiteral("--test-mode"), &Options::TestMode}, {QStringLiteral("--reload"), &Options::Reload},
        {QStringLiteral("--window"), &Options::Window},      {QStringLiteral("--cold"), &Options::Cold}};
    for (int i = 1; i < args.size(); ++i) {
        if (const auto s = switches.find(args[i]); s != switches.end()) {
            o.*(s->second) = true;
        } else if (args[i].startsWith(QStringLiteral("--")) && i + 1 < args.size()) {
            o.Values[args[i].mid(2)] = args[i + 1];
            ++i;
        } else {
            o.Ok = false;
        }
    }
    for (const char* needed : {"forms", "user-data", "user", "form", "out"})
        if (o.Get(needed).isEmpty())
            o.Ok = false;
    return o;
}

// A host folder as the program's folder text, with its trailing separator.
std::string Folder(const QString& dir)
{
    return vcl::FromQ(QDir(dir).absolutePath() + QLatin1Char('/'));
}

// The file Save writes: the name with the extension RTF, as the save
// dialog makes it.
std::string SavePath(const QString& out)
{
    const QFileInfo file(out);
    return Folder(file.absolutePath()) + ForceExtension(vcl::FromQ(file.fileName()), "RTF");
}

int Fail(const std::string& message)
{
    std::fprintf(stderr, "corvanta-merge: %s\n", vcl::ToQ(message).toUtf8().constData());
    return 1;
}

double Ms(const QElapsedTimer& clock)
{
    return clock.nsecsElapsed() / 1e6;
}

// One load and one page count of a saved document in a component that
// has done the same once: the floor the merge's own time is held against.
double ReloadMs(const std::string& path, int* pages)
{
    TUdcMWPStandard doc;
    doc.LoadFromFile(path);
    doc.PageCount();
    QElapsedTimer clock;
    clock.start();
    doc.LoadFromFile(path);
    *pages = doc.PageCount();
    return Ms(clock);
}

void OpenTables(const Options& o)
{
    DataFolder = Folder(o.Get("forms"));
    UserDataFolder = Folder(o.Get("user-data"));
    DocumentFolder = UserDataFolder + "Document";
    // An installation's user-data folder always has it.
    winpath::ForceDirectories(DocumentFolder);
    UserTableFound = true;
    TestMode = o.TestMode;
    InitDbAccess();
    CreateFormsTable(Application, true, false);
    OpenFormsTable(4);
    CreateUserTable(Application, true, false);
    OpenUserTable();
}

bool LoadTheUser(const std::string& user)
{
    if (!FindUser(user))
        return false;
    LoadUser(user, &MainRecord->UserBlock, &MainRecord->PartyBlock, InsertFileNames[0], InsertFileNames[1],
             InsertFileNames[2], InsertFileNames[3], InsertFileNames[4], UserDataFolder);
    MainRecord->UserLoaded = true;
    return true;
}

struct TMerged {
    double Ms = 0;
    int Pages = 0;
    std::string Status;  // the last one shown
};

// The merge as the window's Ok runs it, on components of the tool's own;
// m tells how far it came also when it fails.
void MergeAlone(const std::string& formName, TUdcMWPStandard& doc, TMerged& m)
{
    TOvcTextFileEditor reader;
    TFieldBits bits;
    TFormMerge merge(TMergeParts{.FormName = formName.substr(0, 11),
                                 .Record = *MainRecord,
                                 .Document = doc,
                                 .Reader = reader,
                                 .FieldBits = bits,
                                 .WorkFile = TFormProcessor::PrintFileName(),
                                 .Fetch = FetchForm,
                                 .Progress = [&](int, int, const std::string& status) { m.Status = status; }});
    m.Status = StatusLoading;
    QElapsedTimer clock;
    clock.start();
    m.Pages = merge.PrepareDocument();
    m.Ms = Ms(clock);
}

// The window's Ok, clicked on a window already on the screen; an error
// goes to the application's exception hook.
TMerged MergeInWindow(const std::string& formName)
{
    FormProcessor->SetFormName(formName);
    FormProcessor->Show();
    QCoreApplication::processEvents();
    QElapsedTimer clock;
    clock.start();
    FormProcessor->BtnInitiator->click();
    TMerged m;
    m.Ms = Ms(clock);
    m.Status = vcl::FromQ(FormProcessor->LblStatus->text());
    m.Pages = FormProcessor->LblNumberOfPages->text().toInt();
    return m;
}

void LoadAhead(bool window)
{
    QElapsedTimer clock;
    clock.start();
    if (window) {
        FormProcessor->LoadAhead();
    } else {
        wordproc::LoadPageFonts();
        MergeAhead(*MainRecord);
    }
    std::printf("loaded ahead in: %.1f ms\n", Ms(clock));
}

int Run(const Options& o)
{
    std::vector<std::string> errors;
    Application->SetOnException([&](QObject*, Exception& e) { errors.push_back(e.Message()); });
    // Every box is answered at once and told on the error stream.
    vcl::testing::SetBoxHook([](const vcl::testing::BoxRecord& box) {
        std::fprintf(stderr, "[%s] %s\n", vcl::ToQ(box.caption).toUtf8().constData(),
                     vcl::ToQ(box.text).toUtf8().constData());
        return vcl::testing::DefaultAnswer(box);
    });
    OpenTables(o);

    // The window, the work file and the main record (which deletes the
    // insert files) go on every way out.
    struct CleanUp {
        ~CleanUp()
        {
            delete FormProcessor;
            FormProcessor = nullptr;
            winpath::DeleteFile(TFormProcessor::PrintFileName());
            delete MainRecord;
            MainRecord = nullptr;
        }
    } cleanUp;
    MainRecord = new TMainRecord();
    const std::string user = vcl::FromQ(o.Get("user"));
    if (!LoadTheUser(user))
        return Fail("no user \"" + user + "\" in " + UserDataFolder + "kVoxUser.DBF");
    const std::string form = vcl::FromQ(o.Get("form"));
    if (o.Window)
        FormProcessor = new TFormProcessor();
    // As the program does while its splash waits.
    if (!o.Cold)
        LoadAhead(o.Window);
    TUdcMWPStandard doc;
    TMerged m;
    try {
        if (o.Window)
            m = MergeInWindow(form);
        else
            MergeAlone(form, doc, m);
    } catch (const Exception& e) {
        errors.push_back(e.Message());
    }
    if (m.Status != StatusReady || !errors.empty())
        return Fail("the merge stopped at \"" + m.Status + "\"" +
                    (errors.empty() ? std::string() : ": " + errors.front()));
    const std::string path = SavePath(o.Get("out"));
    try {
        SaveMergedDocument(o.Window ? *FormProcessor->MwpPrinter : doc, path, MainRecord->GetUserFullName(),
                           TFormProcessor::PrintFileName());
    } catch (const Exception& e) {
        return Fail("the save failed: " + e.Message());
    }
    std::printf("saved: %s\npages: %d\nready after: %.2f ms\n",
                QDir::toNativeSeparators(winpath::ToHost(path)).toUtf8().constData(), m.Pages, m.Ms);
    if (o.Window) {
        // The same merge without the window: what its label, its bar and
        // its message pumping add.
        TUdcMWPStandard again;
        TMerged alone;
        MergeAlone(form, again, alone);
        std::printf("without the window: %.2f ms\n", alone.Ms);
    }
    if (o.Reload) {
        int pages = 0;
        const double reload = ReloadMs(path, &pages);
        std::printf("load and page count: %.2f ms (pages: %d)\n", reload, pages);
    }
    if (FormProcessor)
        FormProcessor->Hide();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Options o = Parse(app.arguments());
    if (!o.Ok) {
        std::fputs(Usage, stderr);
        return 2;
    }
    vcl::CreateApplication()->Initialize();
    int rc = 1;
    try {
        rc = Run(o);
    } catch (const std::exception& e) {
        std::fputs(vcl::ToQ(content::ToolMessage("corvanta-merge", e)).toUtf8().constData(), stderr);
        rc = 1;
    }
    Application->DestroyComponents();
    vcl::DestroyApplication();
    return rc;
}
