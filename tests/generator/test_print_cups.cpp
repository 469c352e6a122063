// Printing through the machine's print system: a real CUPS queue with
// Debian's PDF printer driver, chosen in the print-setup dialog, receives
// the merged document; the PDF the driver writes is read with pdftotext.
#include "GeneratorFixture.h"

#include "platform/vcl/Printers.h"
#include "platform/vcl/TestHooks.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

namespace {

using gentest::GeneratorTest;

const QString Queue = QStringLiteral("CorvantaPDF");

// Starts the print system when needed and adds the queue; answers the
// folder the driver writes into (empty when that failed).
QString ReadyQueue()
{
    QByteArray out;
    const int rc = gentest::RunProgram(QStringLiteral(CORVANTA_SOURCE_DIR "/tools/cups-queue"), {}, 60000, &out);
    return rc == 0 ? QString::fromLocal8Bit(out).trimmed() : QString();
}

// The PDF files of the folder, newest last.
QFileInfoList Pdfs(const QString& folder)
{
    return QDir(folder).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time | QDir::Reversed);
}

class CupsPrint : public GeneratorTest {
protected:
    void TearDown() override
    {
        vcl::testing::SetPrintSetupHook(nullptr);
        GeneratorTest::TearDown();
    }
};

TEST_F(CupsPrint, TheQueueChosenInPrintSetupPrintsTheMergedDocument)
{
    const QString folder = ReadyQueue();
    ASSERT_FALSE(folder.isEmpty()) << "the print queue could not be made ready";
    ASSERT_TRUE(QPrinterInfo::availablePrinterNames().contains(Queue));
    QStringList before;
    for (const QFileInfo& f : Pdfs(folder))
        before << f.fileName();

    MakeForms({{"M&DPRINT", gentest::Template({"Printed for [UserFullName] of [UserAddrCity]."}), {}}});
    vcl::testing::SetPrintSetupHook([](QPrinter& p) {
        p.setOutputFormat(QPrinter::NativeFormat);
        p.setPrinterName(Queue);
        return true;
    });
    TPrinterSetupDialog setup;
    ASSERT_TRUE(setup.Execute());
    EXPECT_FALSE(Printer()->PrintsToPdf());

    Generate("M&DPRINT", [&](TFormProcessor& w) {
        w.BtnPrint->click();
        EXPECT_EQ(Status(w), "Document Printed!");
        EXPECT_TRUE(Printer()->LastPdfFile().isEmpty());
    });
    EXPECT_TRUE(errors.empty()) << errors.front();

    // The driver writes its file once the job has left the queue; other
    // tests may print through it meanwhile, so the printout is the new file
    // that holds this document's words.
    std::string text;
    for (int i = 0; i < 300 && text.empty(); ++i) {
        for (const QFileInfo& f : Pdfs(folder)) {
            if (before.contains(f.fileName()))
                continue;
            const std::string t = gentest::PdfText(f.filePath());
            if (t.find("Printed for Anna Marie Doe") != std::string::npos)
                text = t;
        }
        if (text.empty())
            QThread::msleep(100);
    }
    ASSERT_FALSE(text.empty()) << "no printout from the queue in " << folder.toStdString();
    EXPECT_NE(text.find("Printed for Anna Marie Doe of Springfield."), std::string::npos) << text;
}

}  // namespace
