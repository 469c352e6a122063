#include "platform/vcl/Printers.h"

#include <QDir>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

#include "platform/base/Codec.h"
#include "platform/base/Exceptions.h"
#include "platform/base/WholeWrite.h"
#include "platform/vcl/TestHooks.h"

#include <QPrintDialog>
#include <cerrno>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

// The system's default printer; empty when the machine has none, or has
// queues but none of them is the default.
static QString SystemPrinterName()
{
    return QPrinterInfo::availablePrinterNames().isEmpty() ? QString() : QPrinterInfo::defaultPrinterName();
}

TPrinter::TPrinter() = default;

TPrinter::~TPrinter()
{
    DropJob();
}

// Asking the print system (CUPS) takes longer than showing a window; a run
// that never prints never waits for it.
QPrinter& TPrinter::Held() const
{
    if (!FPrinter) {
        FPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
        const QString name = SystemPrinterName();
        FToPdf = name.isEmpty();
        if (!FToPdf)
            FPrinter->setPrinterName(name);
    }
    return *FPrinter;
}

void TPrinter::SetPrintsToPdf(bool toPdf)
{
    Held();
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

namespace {

[[noreturn]] void CannotWrite(const QString& file, int error)
{
    throw EPrinter("Cannot write the printout \"" + vcl::FromQ(QDir::toNativeSeparators(file)) + "\": "
                   + vcl::WriteErrorText(error));
}

// The whole content of a file in memory.
int ReadAll(int fd, std::string& bytes)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return errno;
    bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : EIO;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

}  // namespace

void TPrinter::DropJob()
{
    if (FJobFile >= 0)
        ::close(FJobFile);
    FJobFile = -1;
}

QPrinter& TPrinter::BeginJob(const QString& title)
{
    Held().setDocName(title);
    FLastPdf.clear();
    DropJob();  // one that never ended, its painter having failed
    if (FToPdf) {
        if (FPdfFile.isEmpty() && !QDir().mkpath(PdfFolder()))
            throw EPrinter("Cannot create the folder for printouts: " + vcl::FromQ(PdfFolder()));
        const QString file = FPdfFile.isEmpty() ? NextPdfFile() : FPdfFile;
        FJobFile = ::memfd_create("printout", MFD_CLOEXEC);
        if (FJobFile < 0)
            CannotWrite(file, errno);
        FLastPdf = file;
        FPrinter->setOutputFormat(QPrinter::PdfFormat);
        FPrinter->setOutputFileName(QStringLiteral("/proc/self/fd/%1").arg(FJobFile));
    }
    return *FPrinter;
}

void TPrinter::EndJob()
{
    if (FJobFile < 0)
        return;
    const QString file = FLastPdf;
    FPrinter->setOutputFileName(file);
    std::string bytes;
    int error = ReadAll(FJobFile, bytes);
    DropJob();
    if (error == 0 && bytes.empty())
        error = EIO;  // the painter never ended
    if (error == 0)
        error = vcl::WriteFileWhole(file, bytes);
    if (error != 0) {
        FLastPdf.clear();
        CannotWrite(file, error);
    }
}

void TPrinter::PrepareSetup()
{
    Held();
    FProposedPdf.clear();
    if (!FToPdf)
        return;
    FProposedPdf = FPdfFile.isEmpty() ? NextPdfFile() : FPdfFile;
    FPrinter->setOutputFormat(QPrinter::PdfFormat);
    FPrinter->setOutputFileName(FProposedPdf);
}

void TPrinter::AdoptSetup()
{
    if (Held().outputFormat() == QPrinter::NativeFormat && !FPrinter->printerName().isEmpty()) {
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
