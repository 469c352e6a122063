#include "ProgramFixture.h"

#include "app/ProgramBlock.h"
#include "generator/QzPrint.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Screen.h"
#include "platform/winpath/WinPath.h"
#include "storage/Settings.h"
#include "windows/AbortMsg.h"
#include "windows/QzMain.h"
#include "windows/QzSplash.h"
#include "windows/QzVideo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>

namespace apptest {

namespace {

// Notes every top-level window the first time it is shown.
class ShowWatcher : public QObject {
public:
    ShowWatcher(std::vector<std::string>& shown, bool& maximised) : FShown(shown), FMaximised(maximised) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::WindowStateChange && watched == MainForm && MainForm->isMaximized())
            FMaximised = true;
        if (e->type() == QEvent::Show) {
            auto* w = qobject_cast<QWidget*>(watched);
            if (w && w->isWindow() && !FSeen.contains(w)) {
                FSeen.append(w);
                FShown.push_back(w->metaObject()->className());
            }
        }
        return false;
    }

private:
    std::vector<std::string>& FShown;
    bool& FMaximised;
    QList<QPointer<QWidget>> FSeen;
};

}  // namespace

QString Run(const QString& program, const QStringList& args, const QProcessEnvironment& env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    p.waitForFinished(120000);
    return QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
}

void ProgramTest::SetUp()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CORVANTA_DEMO_DIR"), FRoot.path());
    const QString out = apptest::Run(QStringLiteral(CORVANTA_SOURCE_DIR "/tools/demo-drive"),
                            {QStringLiteral("--fresh"), QStringLiteral(CORVANTA_BINARY_DIR)}, env);
    ASSERT_TRUE(QFile::exists(userData() + QStringLiteral("/kVoxUser.DBF"))) << out.toStdString();
    winpath::SetDriveMap({{'C', FRoot.file(QStringLiteral("c"))}, {'E', FRoot.file(QStringLiteral("e"))}});
    winpath::SetWindowsFolder("C:\\Windows");
    winpath::SetProgramFile(disc() + QStringLiteral("/corvanta"));
    vcl::testing::ResetApplication();
    StartingUp = true;
    TestMode = false;
    // The form variables of the last run name windows that are gone.
    MainForm = nullptr;
    FormProcessor = nullptr;
    VideoForm = nullptr;
    SplashForm = nullptr;
    AbortMsgForm = nullptr;
    FFilter = new ShowWatcher(shown, mainMaximised);
    qApp->installEventFilter(FFilter);
}

void ProgramTest::TearDown()
{
    qApp->removeEventFilter(FFilter);
    delete FFilter;
    vcl::testing::SetScreenSize(1024, 768);
}

QString ProgramTest::userData() const
{
    return FRoot.file(QStringLiteral("c/Corvanta"));
}

QString ProgramTest::disc() const
{
    return FRoot.file(QStringLiteral("e/Dravik"));
}

int ProgramTest::Run(int timeoutMs)
{
    vcl::testing::SetScreenSize(FScreen.first, FScreen.second);
    QTimer ticker;
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, [this] { Tick(); });
    ticker.start();
    bool timedOut = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        timedOut = true;
        Application->Terminate();
    });
    watchdog.start(timeoutMs);
    const int rc = ProgramBlock();
    ticker.stop();
    watchdog.stop();
    EXPECT_FALSE(timedOut) << "the program did not end in time"
                           << (FSteps.empty() ? std::string() : "; waiting for: " + FSteps.front().what);
    for (const Step& s : FSteps)
        failures.push_back("never ran: " + s.what);
    FSteps.clear();
    EXPECT_TRUE(failures.empty()) << failures.front();
    return rc;
}

void ProgramTest::Tick()
{
    if (FSteps.empty() || !FSteps.front().ready())
        return;
    std::function<void()> act = std::move(FSteps.front().act);
    FSteps.pop_front();
    // An act may open a modal window, whose loop runs the next steps; a
    // timer does not fire again inside its own handler, so the act runs
    // after it.
    QTimer::singleShot(0, qApp, std::move(act));
}

void ProgramTest::When(std::string what, std::function<bool()> ready, std::function<void()> act)
{
    FSteps.push_back({std::move(what), std::move(ready), std::move(act)});
}

QWidget* ProgramTest::Window(const char* className)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && qstrcmp(w->metaObject()->className(), className) == 0)
            return w;
    return nullptr;
}

void ProgramTest::WhenShown(const char* className, std::function<void(QWidget*)> act)
{
    When(
        std::string("the window ") + className,
        [className] {
            QWidget* w = Window(className);
            QWidget* modal = QApplication::activeModalWidget();
            return w && (!modal || modal == w);
        },
        [className, act] { act(Window(className)); });
}

void ProgramTest::WhenIdle(std::string what, std::function<void()> act)
{
    When(
        std::move(what),
        [] {
            return MainForm && MainForm->isVisible() && !MainForm->property("OnActivate").isValid() &&
                   !QApplication::activeModalWidget();
        },
        std::move(act));
}

void ProgramTest::ExitWhenIdle()
{
    WhenIdle("File > Exit", [] { MainForm->FMenuExit->trigger(); });
}

void ProgramTest::WriteSettings(const char* first, const char* middle, const char* last, const char* birth)
{
    const std::string ini = std::string("[Corvanta]\r\nFirstName=") + first + "\r\nMiddleName=" + middle +
                            "\r\nLastName=" + last + "\r\nDateOfBirth=" + birth + "\r\n";
    FRoot.write(QStringLiteral("c/Corvanta/Dravik.ini"), ini);
}

void ProgramTest::AddUserRow(const char* first, const char* last, const QStringList& sets)
{
    QStringList args{QStringLiteral("add-user"), QStringLiteral("--out"), userData(),
                     QStringLiteral("--first"), QString::fromLatin1(first),
                     QStringLiteral("--last"), QString::fromLatin1(last)};
    for (const QString& set : sets)
        args << QStringLiteral("--set") << set;
    const QString out = apptest::Run(QStringLiteral(CORVANTA_CONTENT_TOOL), args,
                                     QProcessEnvironment::systemEnvironment());
    ASSERT_TRUE(out.trimmed().isEmpty() || !out.contains(QStringLiteral("rror"))) << out.toStdString();
}

QStringList ProgramTest::WorkFiles() const
{
    return QDir(userData()).entryList({QStringLiteral("kVox*.TXT"), QStringLiteral("kVox*.RTF")}, QDir::Files);
}

void ProgramTest::Click(QWidget* window, const char* button)
{
    auto* b = window->findChild<QAbstractButton*>(QString::fromLatin1(button));
    ASSERT_NE(b, nullptr) << button;
    b->click();
}

void ProgramTest::AcceptDisclaimer()
{
    WhenShown("TDisclaimForm", [](QWidget* w) { Click(w, "BtnAccept"); });
}

void ProgramTest::RefuseDisclaimer()
{
    WhenShown("TDisclaimForm", [](QWidget* w) { Click(w, "BtnCancel"); });
}

void ProgramTest::CancelUserForm()
{
    WhenShown("TPrimaryUserForm", [](QWidget* w) { Click(w, "BtnCancel"); });
}

void ProgramTest::CloseGettingStarted()
{
    WhenShown("TGettingStartedForm", [](QWidget* w) { Click(w, "BtnOk"); });
}

QString ProgramTest::Host(const std::string& path)
{
    return winpath::ToHost(path);
}

std::vector<vcl::testing::BoxRecord> ProgramTest::BoxesCaptioned(const std::string& caption) const
{
    std::vector<vcl::testing::BoxRecord> list;
    for (const auto& b : rec.boxes())
        if (b.caption == caption)
            list.push_back(b);
    return list;
}

std::vector<std::pair<std::string, std::string>> UserRowsByOutsideReader(const QString& userDataFolder)
{
    const QString script = QStringLiteral(
        "import dbf, sys\n"
        "t = dbf.Table(sys.argv[1]); t.open()\n"
        "for r in t:\n"
        "    b = r.m_userrec1\n"
        "    b = b.encode('latin-1') if isinstance(b, str) else bytes(b)\n"
        "    print(r.c_fullname.rstrip() + '\\t' + b.hex())\n");
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"), script, QDir(userDataFolder).filePath(QStringLiteral("kVoxUser.DBF"))});
    p.waitForFinished(60000);
    std::vector<std::pair<std::string, std::string>> rows;
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        const int tab = line.indexOf('\t');
        if (tab < 0)
            continue;
        rows.emplace_back(line.left(tab).toStdString(), QByteArray::fromHex(line.mid(tab + 1)).toStdString());
    }
    return rows;
}

}  // namespace apptest
