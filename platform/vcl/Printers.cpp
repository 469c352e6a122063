#include "platform/vcl/Printers.h"

#include <QDir>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

#include "platform/base/Codec.h"
#include "platform/base/Exceptions.h"
#include "platform/vcl/TestHooks.h"

#include <QPrintDialog>

// The system's default printer; empty when the machine has none, or has
// queues but none of them is the default.
static QString SystemPrinterName()
{
    return QPrinterInfo::availablePrinterNames().isEmpty() ? QString() : QPrinterInfo::defaultPrinterName();
}

TPrinter::TPrinter() : FPrinter(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    const QString name = SystemPrinterName();
    FToPdf = name.isEmpty();
    if (!FToPdf)
        FPrinter->setPrinterName(name);
}

TPrinter::~TPrinter() = default;

void TPrinter::SetPrintsToPdf(bool toPdf)
{
    FToPdf = toPdf;
    if (!toPdf) {
        FPrinter->setOutputFileName(QString());
        FPrinter->setOutputFormat(QPrinter::NativeFormat);
        FPrinter->setPrinterName(SystemPrinterName());
    }
}

QString TPrinter::PdfFolder() const
{
    if (!FPdfFolder.isEmpty())
        return FPdfFolder;
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return docs.isEmpty() ? QDir::homePath() : docs;
}

// "Printout-1.pdf", "Printout-2.pdf", ...: the first name not yet taken.
QString TPrinter::NextPdfFile() const
{
    const QDir dir(PdfFolder());
    for (int n = 1;; ++n) {
        const QString name = dir.filePath(QStringLiteral("Printout-%1.pdf").arg(n));
        if (!QFile::exists(name))
            return name;
    }
}

QPrinter& TPrinter::BeginJob(const QString& title)
{
    FPrinter->setDocName(title);
    FLastPdf.clear();
    if (FToPdf) {
        if (FPdfFile.isEmpty() && !QDir().mkpath(PdfFolder()))
            throw EPrinter("Cannot create the folder for printouts: " + vcl::FromQ(PdfFolder()));
        FLastPdf = FPdfFile.isEmpty() ? NextPdfFile() : FPdfFile;
        FPrinter->setOutputFormat(QPrinter::PdfFormat);
        FPrinter->setOutputFileName(FLastPdf);
    }
    return *FPrinter;
}

void TPrinter::PrepareSetup()
{
    FProposedPdf.clear();
    if (!FToPdf)
        return;
    FProposedPdf = FPdfFile.isEmpty() ? NextPdfFile() : FPdfFile;
    FPrinter->setOutputFormat(QPrinter::PdfFormat);
    FPrinter->setOutputFileName(FProposedPdf);
}

void TPrinter::AdoptSetup()
{
    if (FPrinter->outputFormat() == QPrinter::NativeFormat && !FPrinter->printerName().isEmpty()) {
        // A file name left from a PDF job would turn the job into a file.
        FPrinter->setOutputFileName(QString());
        FToPdf = false;
        FPdfFile.clear();
        return;
    }
    FToPdf = true;
    const QString chosen = FPrinter->outputFileName();
    if (!chosen.isEmpty() && chosen != FProposedPdf)
        FPdfFile = chosen;
}

bool TPrinterSetupDialog::Execute()
{
    TPrinter* printer = Printer();
    printer->PrepareSetup();
    bool accepted = false;
    if (const vcl::testing::PrintSetupHook& hook = vcl::testing::CurrentPrintSetupHook()) {
        accepted = hook(printer->QtPrinter());
    } else if (vcl::testing::HookInstalled()) {
        // Under test nothing modal may show.
        return false;
    } else {
        QPrintDialog dialog(&printer->QtPrinter());
        dialog.setWindowTitle(QStringLiteral("Print Setup"));
        accepted = dialog.exec() == QDialog::Accepted;
    }
    if (accepted)
        printer->AdoptSetup();
    return accepted;
}

TPrinter* Printer()
{
    // Never destroyed: a QPrinter must not outlive the application object.
    static TPrinter* printer = new TPrinter;
    return printer;
}
