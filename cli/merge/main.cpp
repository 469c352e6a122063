// corvanta-merge: runs the generator window's real merge offscreen for one
// user and one form, saves the document as the Save button does, and
// reports the page count and the time from Ok to "Document is ready to
// print!".
#include "generator/QzPrint.h"
#include "generator/SaveDlg.h"
#include "platform/base/Codec.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/TestHooks.h"
#include "platform/winpath/WinPath.h"
#include "storage/DbAccess.h"
#include "storage/MainRec.h"
#include "storage/Settings.h"

#include "cli/toolerror/ToolError.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>
#include <cstdio>
#include <map>

namespace {

const char* Usage =
    "usage: corvanta-merge --forms DIR --user-data DIR --user \"FULL NAME\" --form NAME\n"
    "                      --out FILE.rtf [--test-mode] [--reload]\n"
    "--reload: also times one load and one page count of the saved document\n";

struct Options {
    std::map<QString, QString> Values;
    bool TestMode = false;
    bool Reload = false;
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
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QStringLiteral("--test-mode")) {
            o.TestMode = true;
        } else if (args[i] == QStringLiteral("--reload")) {
            o.Reload = true;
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
    // Resolved now: the save dialog's folder list moves the current folder.
    if (o.Ok)
        o.Values[QStringLiteral("out")] = QFileInfo(o.Get("out")).absoluteFilePath();
    return o;
}

// A host folder as the program's folder text, with its trailing separator.
std::string Folder(const QString& dir)
{
    return vcl::FromQ(QDir(dir).absolutePath() + QLatin1Char('/'));
}

int Fail(const std::string& message)
{
    std::fprintf(stderr, "corvanta-merge: %s\n", vcl::ToQ(message).toUtf8().constData());
    return 1;
}

// Saves through the window's own Save button and save dialog.
void SaveThroughDialog(TFormProcessor& window, const QString& outFile)
{
    const QFileInfo out(outFile);
    QTimer::singleShot(0, qApp, [&] {
        SaveDialogBox->LBoxDirectory->SetDirectory(vcl::FromQ(out.absolutePath()));
        SaveDialogBox->EditFileName->setText(out.fileName());
        SaveDialogBox->BtnSave->click();
    });
    window.BtnSave->click();
}

// One load and one page count of a saved document in a fresh component:
// the yardstick the merge's own time is held against.
double ReloadMs(const std::string& path, int* pages)
{
    TUdcMWPStandard doc;
    QElapsedTimer clock;
    clock.start();
    doc.LoadFromFile(path);
    *pages = doc.PageCount();
    return clock.nsecsElapsed() / 1e6;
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

    DataFolder = Folder(o.Get("forms"));
    UserDataFolder = Folder(o.Get("user-data"));
    DocumentFolder = UserDataFolder + "Document";
    // The save dialog opens there; an installation always has it.
    winpath::ForceDirectories(DocumentFolder);
    UserTableFound = true;
    TestMode = o.TestMode;
    InitDbAccess();
    CreateFormsTable(Application, true, false);
    OpenFormsTable(4);
    CreateUserTable(Application, true, false);
    OpenUserTable();

    // The window (which deletes its work file) and the main record (which
    // deletes the insert files) go on every way out.
    struct CleanUp {
        ~CleanUp()
        {
            delete FormProcessor;
            FormProcessor = nullptr;
            delete MainRecord;
            MainRecord = nullptr;
        }
    } cleanUp;
    MainRecord = new TMainRecord();
    const std::string user = vcl::FromQ(o.Get("user"));
    if (!FindUser(user))
        return Fail("no user \"" + user + "\" in " + UserDataFolder + "kVoxUser.DBF");
    LoadUser(user, &MainRecord->UserBlock, &MainRecord->PartyBlock, InsertFileNames[0],
             InsertFileNames[1], InsertFileNames[2], InsertFileNames[3], InsertFileNames[4],
             UserDataFolder);
    MainRecord->UserLoaded = true;

    FormProcessor = new TFormProcessor();
    if (!errors.empty())
        return Fail("the generator window could not be made: " + errors.front());
    FormProcessor->SetFormName(vcl::FromQ(o.Get("form")));
    FormProcessor->Show();
    // A person clicks Ok on a window already on the screen.
    QCoreApplication::processEvents();
    QElapsedTimer clock;
    clock.start();
    FormProcessor->BtnInitiator->click();
    const double ms = clock.nsecsElapsed() / 1e6;
    const std::string status = vcl::FromQ(FormProcessor->LblStatus->text());
    int rc = 0;
    if (status != "Document is ready to print!" || !errors.empty()) {
        rc = Fail("the merge stopped at \"" + status + "\"" +
                  (errors.empty() ? std::string() : ": " + errors.front()));
    } else {
        SaveThroughDialog(*FormProcessor, o.Get("out"));
        if (!errors.empty())
            rc = Fail("the save failed: " + errors.front());
        else
            std::printf("saved: %s\npages: %s\nready after: %.1f ms\n",
                        QDir::toNativeSeparators(winpath::ToHost(SaveDialogBox->FullPath())).toUtf8().constData(),
                        vcl::FromQ(FormProcessor->LblNumberOfPages->text()).c_str(), ms);
        if (rc == 0 && o.Reload) {
            int pages = 0;
            const double reload = ReloadMs(SaveDialogBox->FullPath(), &pages);
            std::printf("load and page count: %.1f ms (pages: %d)\n", reload, pages);
        }
    }
    FormProcessor->Hide();
    return rc;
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
