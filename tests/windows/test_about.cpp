// The About box: its places after creation, its two pictures (and each
// one missing), the ways it ends, and the system information behind
// Sys Info.
#include "windows/Qzabout.h"

#include "WindowShot.h"
#include "platform/base/Codec.h"
#include "platform/shell/ShellAbout.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/TestHooks.h"
#include "storage/MiscUtil.h"
#include "storage/Settings.h"
#include "support/TempDir.h"
#include "support/program/ProgramState.h"

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QString BuiltImages = QStringLiteral(CORVANTA_BINARY_DIR "/content/Images");

class AboutBoxTest : public testsupport::ProgramTest {
protected:
    void SetUp() override
    {
        for (const char* name : {"AboutBk4.bmp", "AboutBx4.bmp"})
            QFile::copy(BuiltImages + QLatin1Char('/') + QString::fromLatin1(name),
                        images.file(QString::fromLatin1(name)));
        ImagesFolder = images.pathBytes() + "/";
        vcl::testing::SetScreenSize(800, 600);
        InitMiscUtil();
    }
    QImage Built(const char* name) const
    {
        return QImage(BuiltImages + QLatin1Char('/') + QString::fromLatin1(name));
    }

    testsupport::TempDir images;
};

TEST_F(AboutBoxTest, OnCreateFixesEveryPlaceAndText)
{
    TAboutBox box;
    EXPECT_EQ(box.Caption(), "About 32-Bit Corvanta");
    EXPECT_EQ(QSize(box.Width(), box.Height()), QSize(512, 432));
    EXPECT_EQ(box.ImageBackground->geometry(), QRect(0, 0, box.ClientWidth(), box.ClientHeight()));
    EXPECT_EQ(box.PnlAbout->geometry(), QRect(CenterOffset(box.ClientWidth(), 400), 13, 400, 312));
    EXPECT_EQ(box.PnlAbout->BevelWidth(), 3);
    EXPECT_EQ(box.LblTitle->geometry(), QRect(10, 6, 380, 51));
    EXPECT_EQ(box.LblTitle->Caption(), "Corvanta");
    EXPECT_EQ(box.LblTitle->Font().Height(), -33);
    EXPECT_EQ(box.LblTitle->clTextStyle(), tsStretched);
    EXPECT_EQ(box.LblTitle->clTextDepth(), 4);
    EXPECT_EQ(box.LblTitle->clTextColor(), clYellow);
    EXPECT_EQ(box.LblTitle->clStretchColor(), clBlue);
    EXPECT_TRUE(box.LblTitle->clShadowed());
    EXPECT_EQ(box.LblTitle->clShadowColor(), clGray);
    EXPECT_EQ(box.LblTitle->clShadowDepth(), 4);
    EXPECT_EQ(box.ImageProgram->geometry(), QRect(30, 70, 213, 160));
    EXPECT_EQ(box.LblContentVersion->text(), QStringLiteral("1.00.04"));
    EXPECT_EQ(box.LblProgramVersion->text(), QStringLiteral("1.00.04"));
    EXPECT_EQ(vcl::FromQ(box.LblCopyright1->text()), AboutCopyrightNotice);
    EXPECT_EQ(box.LblCopyright1->geometry().topLeft(), QPoint(10, 254));
    EXPECT_EQ(box.LblCopyright1->width(), 380);
    EXPECT_EQ(box.LblCopyright2->text(), QString());
    EXPECT_EQ(box.BtnOk->geometry(), QRect(131, 338, 103, 50));
    EXPECT_EQ(box.BtnSysInfo->geometry(), QRect(264, 338, 103, 50));
    EXPECT_EQ(box.BtnOk->toolTip(), QStringLiteral("Close the \"About Box\""));
    EXPECT_TRUE(box.ShowHint());
    EXPECT_TRUE(errors.empty());
}

TEST_F(AboutBoxTest, EachMissingPictureIsReportedAndTheBoxStillOpens)
{
    struct Case {
        const char* missing;
        bool background, program;
    } const cases[] = {
        {nullptr, true, true},
        {"AboutBk4.bmp", false, false},  // the program picture loads after it
        {"AboutBx4.bmp", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing ? c.missing : "none");
        errors.clear();
        if (c.missing)
            QFile::remove(images.file(QString::fromLatin1(c.missing)));
        TAboutBox box;
        if (c.missing) {
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].find(c.missing), std::string::npos) << errors[0];
        } else {
            EXPECT_TRUE(errors.empty());
        }
        EXPECT_EQ(!box.ImageBackground->Empty(), c.background);
        EXPECT_EQ(!box.ImageProgram->Empty(), c.program);
        if (c.background) {
            EXPECT_EQ(box.ImageBackground->Picture().size(), Built("AboutBk4.bmp").size());
        }
        if (c.program) {
            EXPECT_EQ(box.ImageProgram->Picture().size(), QSize(213, 160));
        }
        EXPECT_EQ(box.LblTitle->Caption(), "Corvanta") << "the texts are set before the pictures";
        QTimer::singleShot(0, qApp, [&] {
            if (!c.missing) {
                EXPECT_TRUE(windowshot::Save(box, QStringLiteral("about-box.png")));
            } else if (std::string(c.missing) == "AboutBk4.bmp") {
                EXPECT_TRUE(windowshot::Save(box, QStringLiteral("about-box-no-pictures.png")));
            }
            QTest::mouseClick(box.BtnOk, Qt::LeftButton);
        });
        EXPECT_EQ(box.ShowModal(), mrCancel);
        // Put the pictures back for the next case.
        for (const char* name : {"AboutBk4.bmp", "AboutBx4.bmp"})
            QFile::copy(BuiltImages + QLatin1Char('/') + QString::fromLatin1(name),
                        images.file(QString::fromLatin1(name)));
    }
}

TEST_F(AboutBoxTest, OkEnterAndTheCloseBoxAllEndTheBox)
{
    TAboutBox box;
    const std::vector<std::pair<const char*, std::function<void()>>> endings = {
        {"OK", [&] { QTest::mouseClick(box.BtnOk, Qt::LeftButton); }},
        {"Enter", [&] { QTest::keyClick(&box, Qt::Key_Return); }},
        {"the close box", [&] { box.close(); }},
    };
    for (const auto& [how, end] : endings) {
        SCOPED_TRACE(how);
        QTimer::singleShot(0, qApp, [&, end = end] {
            EXPECT_EQ(box.DefaultButton(), box.BtnOk);
            end();
        });
        EXPECT_EQ(box.ShowModal(), mrCancel);
        EXPECT_FALSE(box.Visible());
    }
}

TEST_F(AboutBoxTest, SysInfoShowsTheSystemsAboutBoxWithTheHintsOff)
{
    TAboutBox box;
    std::vector<std::string> lines;
    bool hintsDuring = true;
    QTimer::singleShot(0, qApp, [&] {
        QTimer::singleShot(0, qApp, [&] {
            auto* shellBox = qobject_cast<shell::TShellAboutBox*>(QApplication::activeModalWidget());
            ASSERT_NE(shellBox, nullptr);
            lines = shellBox->Lines();
            hintsDuring = box.ShowHint();
            EXPECT_EQ(shellBox->parentWidget(), &box);
            QTest::keyClick(shellBox, Qt::Key_Return);
        });
        QTest::mouseClick(box.BtnSysInfo, Qt::LeftButton);
        EXPECT_TRUE(box.ShowHint()) << "the hints are on again";
        EXPECT_TRUE(box.Visible());
        box.SetModalResult(mrCancel);
    });
    box.ShowModal();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "System Information");
    EXPECT_EQ(lines[1], "Useful Tech Support info for Corvanta version 1.00.04");
    EXPECT_FALSE(hintsDuring);
    EXPECT_TRUE(errors.empty());
}

}  // namespace
