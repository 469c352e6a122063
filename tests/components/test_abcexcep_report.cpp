#include "components/ABCExcep.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Guard.h"
#include "platform/vcl/TestHooks.h"
#include "support/TempDir.h"
#include "support/program/ProgramState.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using vcl::testing::BoxKind;
using vcl::testing::Recorder;

namespace {

VCL_EXCEPTION(ETableOpen, EOverrideSysError);

// The reporter as the main window sets it up.
struct Reporter : ::testing::Test {
    Reporter()
    {
        Application->SetTitle("Corvanta");
        app = std::make_unique<TAppException>();
        TExcepMsg& m = *app->ExcepMsg();
        m.Beep = true;
        m.MsgBox = mbDelphi;
        m.Title = "Corvanta";
        m.Lines = {"Error Reporting System"};
        TExcepLog& l = *app->ExcepLog();
        l.Enabled = false;
        l.LogAppTitle = l.LogDebug = l.LogExeName = l.LogSender = false;
    }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> t;
        for (const auto& b : rec.boxes())
            t.push_back(b.text);
        return t;
    }
    // The reporter goes before the application object is reset.
    testsupport::ProgramState state;
    Recorder rec;
    std::unique_ptr<TAppException> app;
    testsupport::TempDir dir;
};

using Strings = std::vector<std::string>;

}  // namespace

TEST_F(Reporter, ProgramSettingsBeepThenTwoWarningDialogs)
{
    EInOutError io("File not found");
    ETableOpen e(io, "Unable to open the forms table");
    ASSERT_FALSE(vcl::Guard([&] { throw e; }));
    EXPECT_EQ(rec.beeps(), std::vector<unsigned>{MB_ICONEXCLAMATION});
    ASSERT_EQ(Texts(), (Strings{"Error Reporting System", "Unable to open the forms table"}));
    for (const auto& b : rec.boxes()) {
        EXPECT_EQ(b.kind, BoxKind::MessageDlg);
        EXPECT_EQ(b.type, mtWarning);
        EXPECT_EQ(b.buttons, mbOK);
        EXPECT_EQ(b.caption, "Warning");
    }
    EXPECT_EQ(app->ExceptAddrText(), FormatExceptAddr(e.ExceptAddr()));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(app->ExcepLog()->LogFileName())));
}

TEST_F(Reporter, SilentAbortNeverArrives)
{
    bool called = false;
    app->OnException = [&](QObject*, Exception&, bool&) { called = true; };
    EXPECT_FALSE(vcl::Guard([] { vcl::Abort(); }));
    EXPECT_FALSE(called);
    EXPECT_TRUE(rec.boxes().empty());
    EXPECT_TRUE(rec.beeps().empty());
}

TEST_F(Reporter, DebugLinesLeaveOutEmptyParts)
{
    app->ExcepMsg()->ShowDebug = true;
    const std::runtime_error quiet("");
    ETableOpen e(quiet, "Unable to open x", 0x1234);
    Application->HandleException(nullptr, e);
    const std::string at = "Exception occured at: " + app->ExceptAddrText();
    EXPECT_EQ(Texts(), (Strings{"Error Reporting System", "Unable to open x", at,
                                "SysClass: std::runtime_error", "SysAddr: 00001234"}));
}

TEST_F(Reporter, WinApiStyleText)
{
    TExcepMsg& m = *app->ExcepMsg();
    m.MsgBox = mbWinAPI;
    m.Beep = false;
    m.Lines.clear();
    m.ShowExcMsg = false;
    m.Title.clear();
    EConvertError e("bad number");
    Application->HandleException(nullptr, e);
    ASSERT_EQ(rec.boxes().size(), 1u);
    EXPECT_EQ(rec.boxes()[0].kind, BoxKind::MessageBox);
    EXPECT_EQ(rec.boxes()[0].text, "An exception occured in your application.");
    EXPECT_EQ(rec.boxes()[0].caption, "Corvanta");
    EXPECT_EQ(rec.boxes()[0].icon, MB_ICONEXCLAMATION);

    vcl::testing::ClearRecords();
    m.Lines = {"One", "Two"};
    m.ShowExcMsg = true;
    m.ShowDebug = true;
    m.Title = "Own";
    m.MsgType = mtError;
    EInOutError io("disk");
    EOverrideSysError o(io, "Could not save", io.ExceptAddr());
    Application->HandleException(nullptr, o);
    ASSERT_EQ(rec.boxes().size(), 1u);
    EXPECT_EQ(rec.boxes()[0].text, "One\r\nTwo\r\nCould not save\r\nAddress: " + app->ExceptAddrText()
                                       + "\r\nSysClass: EInOutError\r\nSysMsg: disk\r\nSysAddr: " + o.SysAddr);
    EXPECT_EQ(rec.boxes()[0].caption, "Own");
    EXPECT_EQ(rec.boxes()[0].icon, MB_ICONHAND);
}

TEST_F(Reporter, SoundAndIconFollowTheDialogType)
{
    struct Case { TMsgDlgType type; unsigned sound; };
    const Case cases[] = {{mtWarning, 48}, {mtError, 16}, {mtInformation, 64}, {mtConfirmation, 32}, {mtCustom, 0}};
    TExcepMsg& m = *app->ExcepMsg();
    m.MsgBox = mbWinAPI;
    for (const Case& c : cases) {
        vcl::testing::ClearRecords();
        m.MsgType = c.type;
        Exception e("x");
        Application->HandleException(nullptr, e);
        EXPECT_EQ(rec.beeps(), std::vector<unsigned>{c.sound}) << c.type;
        ASSERT_EQ(rec.boxes().size(), 1u);
        EXPECT_EQ(rec.boxes()[0].icon, c.sound) << c.type;
    }
    vcl::testing::ClearRecords();
    m.Enabled = false;
    Exception e("x");
    Application->HandleException(nullptr, e);
    EXPECT_TRUE(rec.boxes().empty());
    EXPECT_TRUE(rec.beeps().empty());
}

TEST_F(Reporter, CancelShowsAndLogsNothing)
{
    app->ExcepLog()->Enabled = true;
    app->ExcepLog()->FileName = dir.fileBytes(QStringLiteral("err.log"));
    app->Terminate = true;
    app->OnException = [](QObject*, Exception&, bool& cancel) { cancel = true; };
    Exception e("x");
    Application->HandleException(nullptr, e);
    EXPECT_TRUE(app->Cancel());
    EXPECT_TRUE(rec.boxes().empty());
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("err.log"))));
    Application->ProcessMessages();
    EXPECT_FALSE(Application->Terminated());
}

TEST_F(Reporter, LogLinesMatchTheHeaderWhateverFlagsAreOff)
{
    TExcepLog& l = *app->ExcepLog();
    l.Enabled = true;
    l.FileName = dir.fileBytes(QStringLiteral("err.log"));
    EDatabaseError e("Table is busy");
    Application->HandleException(nullptr, e);
    l.UserName = "Jo";
    l.LogSender = l.LogDebug = true;
    l.LogExtraInfo = [](TExcepLog*, std::vector<std::string>& f) { f = {"a", "b"}; };
    QObject sender;
    sender.setObjectName(QStringLiteral("BtnSave"));
    Application->HandleException(&sender, e);

    const std::string text = testsupport::TempDir::read(dir.file(QStringLiteral("err.log")));
    const QStringList lines = QString::fromStdString(text).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 4) << text;
    EXPECT_EQ(lines[0], QStringLiteral("DateTime,User,Exception Class,Exception Message,EXE,Application,"
                                       "Sender Class, Sender ComponentName,Exception Address, System Class,"
                                       " System Msg, System Address"));
    const QRegularExpression first(QStringLiteral("^\\d{1,2}/\\d{1,2}/\\d{4} \\d{1,2}:\\d\\d:\\d\\d [AP]M"
                                                  ",,EDatabaseError,Table is busy,,,,,,,,$"));
    EXPECT_TRUE(first.match(lines[1]).hasMatch()) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].endsWith(QString::fromStdString(",Jo,EDatabaseError,Table is busy,,,QObject,BtnSave,"
                                                         + app->ExceptAddrText() + ",,,,a,b")))
        << lines[2].toStdString();
    EXPECT_EQ(lines[3], QString());
}

TEST_F(Reporter, LogDefaultsBesideTheProgramAndSurvivesAnUnwritableFolder)
{
    TExcepLog& l = *app->ExcepLog();
    l.Enabled = true;
    Application->SetExeName(dir.fileBytes(QStringLiteral("KYR.EXE")));
    EXPECT_EQ(l.LogFileName(), dir.fileBytes(QStringLiteral("KYR.LOG")));
    Exception e("x");
    Application->HandleException(nullptr, e);
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("KYR.LOG"))));

    // Neither appendable nor creatable: the dialogs still show, nothing escapes.
    vcl::testing::ClearRecords();
    l.FileName = dir.fileBytes(QStringLiteral("no/such/folder/x.log"));
    EXPECT_NO_THROW(Application->HandleException(nullptr, e));
    EXPECT_EQ(Texts(), (Strings{"Error Reporting System", "x"}));
}

TEST_F(Reporter, TerminateEndsTheProgramAfterTheReport)
{
    app->Terminate = true;
    Exception e("fatal");
    Application->HandleException(nullptr, e);
    EXPECT_EQ(Texts(), (Strings{"Error Reporting System", "fatal"}));
    EXPECT_TRUE(Application->Terminated());
}

TEST_F(Reporter, SecondInstanceIsRefusedAndTheFirstStaysInCharge)
{
    EXPECT_THROW(TAppException second, EAbort);
    ASSERT_EQ(rec.boxes().size(), 1u);
    EXPECT_EQ(rec.boxes()[0].kind, BoxKind::ShowMessage);
    EXPECT_EQ(rec.boxes()[0].text, "AppException already exists in this project.\r\nIt only needs to have a "
                                   "single instance.\r\n\r\nPlease use the existing AppException component.");
    EXPECT_EQ(AppExceptionInstance, app.get());
    vcl::testing::ClearRecords();
    Exception e("still here");
    Application->HandleException(nullptr, e);
    EXPECT_EQ(rec.boxes().size(), 2u);
    app.reset();
    EXPECT_EQ(AppExceptionInstance, nullptr);
}
