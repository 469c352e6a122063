#pragma once
// The application's current printer: one QPrinter held by the platform.
// On a machine with no printer (or when told so) every print job becomes a
// new PDF file in a settable folder.
#include <QString>
#include <memory>

class QPrinter;

class TPrinter {
public:
    TPrinter();
    ~TPrinter();

    // The held printer, for the Print Setup dialog to change.
    QPrinter& QtPrinter() { return *FPrinter; }

    // True when jobs go to PDF files rather than a system printer.
    bool PrintsToPdf() const { return FToPdf; }
    void SetPrintsToPdf(bool toPdf);
    // Folder of the PDF files (a host path); created when needed.
    void SetPdfFolder(const QString& hostFolder) { FPdfFolder = hostFolder; }
    QString PdfFolder() const;
    // A fixed file for the following jobs (empty: a new file each job).
    void SetPdfFile(const QString& hostFile) { FPdfFile = hostFile; }

    // Starts a job: letter paper set by the caller, output chosen here.
    // Returns the printer to paint on.
    QPrinter& BeginJob(const QString& title);
    // The file the last PDF job wrote (empty for a system printer).
    QString LastPdfFile() const { return FLastPdf; }

private:
    QString NextPdfFile() const;

    std::unique_ptr<QPrinter> FPrinter;
    bool FToPdf = true;
    QString FPdfFolder;
    QString FPdfFile;
    QString FLastPdf;
};

// The one current printer of the application.
TPrinter* Printer();
