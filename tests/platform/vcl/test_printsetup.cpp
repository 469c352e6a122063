// The print-setup dialog works on the application's current printer: what
// the person chooses there is what the next job prints with.
#include "platform/vcl/Printers.h"
#include "platform/vcl/TestHooks.h"
#include "support/TempDir.h"

#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <gtest/gtest.h>

namespace {

using testsupport::TempDir;

class PrintSetup : public ::testing::Test {
protected:
    void SetUp() override
    {
        Printer()->SetPrintsToPdf(true);
        Printer()->SetPdfFile(QString());
        Printer()->SetPdfFolder(dir.path());
    }
    void TearDown() override
    {
        vcl::testing::SetPrintSetupHook(nullptr);
        Printer()->SetPrintsToPdf(true);
        Printer()->SetPdfFile(QString());
        Printer()->SetPdfFolder(QString());
    }

    // One page with a word on it, as the word processor prints.
    static QString PrintOnePage()
    {
        QPrinter& p = Printer()->BeginJob(QStringLiteral("Setup test"));
        QPainter painter(&p);
        painter.drawText(100, 100, QStringLiteral("Page"));
        painter.end();
        Printer()->EndJob();
        return Printer()->LastPdfFile();
    }

    TempDir dir;
};

TEST_F(PrintSetup, UnderTestWithoutAPersonTheDialogAnswersAtOnceAndChangesNothing)
{
    TPrinterSetupDialog dialog;
    EXPECT_FALSE(dialog.Execute());
    EXPECT_TRUE(Printer()->PrintsToPdf());
    EXPECT_EQ(PrintOnePage(), dir.file(QStringLiteral("Printout-1.pdf")));
}

TEST_F(PrintSetup, TheDialogSeesTheCurrentPrinterAndACancelKeepsIt)
{
    QString proposed;
    vcl::testing::SetPrintSetupHook([&](QPrinter& p) {
        proposed = p.outputFileName();
        p.setOutputFileName(dir.file(QStringLiteral("elsewhere.pdf")));
        return false;
    });
    TPrinterSetupDialog dialog;
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(proposed, dir.file(QStringLiteral("Printout-1.pdf")));
    EXPECT_EQ(PrintOnePage(), dir.file(QStringLiteral("Printout-1.pdf")));
}

TEST_F(PrintSetup, PrintToAFileOfThePersonsChoiceSendsTheFollowingJobsThere)
{
    const QString chosen = dir.file(QStringLiteral("mine.pdf"));
    vcl::testing::SetPrintSetupHook([&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(chosen);
        return true;
    });
    TPrinterSetupDialog dialog;
    EXPECT_TRUE(dialog.Execute());
    EXPECT_TRUE(Printer()->PrintsToPdf());
    EXPECT_EQ(PrintOnePage(), chosen);
    EXPECT_TRUE(QFile::exists(chosen));

    // Accepting the proposed file keeps the numbered printouts.
    Printer()->SetPdfFile(QString());
    vcl::testing::SetPrintSetupHook([](QPrinter&) { return true; });
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(PrintOnePage(), dir.file(QStringLiteral("Printout-1.pdf")));
    EXPECT_EQ(PrintOnePage(), dir.file(QStringLiteral("Printout-2.pdf")));
}

}  // namespace
