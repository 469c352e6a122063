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

bool QueueIdle()
{
    QByteArray out;
    gentest::RunProgram(QStringLiteral("lpstat"), {QStringLiteral("-o"), Queue}, 10000, &out);
    return out.trimmed().isEmpty();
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
    const int before = static_cast<int>(Pdfs(folder).size());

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

    // The driver writes its file once the job has left the queue.
    QFileInfoList pdfs;
    for (int i = 0; i < 300; ++i) {
        pdfs = Pdfs(folder);
        if (pdfs.size() > before && QueueIdle())
            break;
        QThread::msleep(100);
    }
    ASSERT_GT(pdfs.size(), before) << "no PDF from the queue in " << folder.toStdString();
    const std::string text = gentest::PdfText(pdfs.last().filePath());
    EXPECT_NE(text.find("Printed for Anna Marie Doe of Springfield."), std::string::npos) << text;
}

}  // namespace
