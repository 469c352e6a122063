#include "platform/vcl/Printers.h"

#include <QDir>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

#include "platform/vcl/Codec.h"
#include "platform/vcl/Exceptions.h"

TPrinter::TPrinter() : FPrinter(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    FToPdf = QPrinterInfo::availablePrinterNames().isEmpty();
    if (!FToPdf)
        FPrinter->setPrinterName(QPrinterInfo::defaultPrinterName());
}

TPrinter::~TPrinter() = default;

void TPrinter::SetPrintsToPdf(bool toPdf)
{
    FToPdf = toPdf;
    if (!toPdf) {
        FPrinter->setOutputFormat(QPrinter::NativeFormat);
        FPrinter->setPrinterName(QPrinterInfo::defaultPrinterName());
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

TPrinter* Printer()
{
    // Never destroyed: a QPrinter must not outlive the application object.
    static TPrinter* printer = new TPrinter;
    return printer;
}
