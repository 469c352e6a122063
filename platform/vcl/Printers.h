#pragma once
// The application's current printer: one QPrinter held by the platform.
// It starts on the system's default printer; on a machine with no default
// printer (or when told so) every print job becomes a new PDF file in a
// settable folder. The print-setup dialog changes it. The print system is
// asked for its default printer only when the printer is first needed (a
// job, the dialog, the PDF choice), never at start-up.
#include <QString>
#include <memory>

class QPrinter;

class TPrinter {
public:
    TPrinter();
    ~TPrinter();

    // The held printer, for the Print Setup dialog to change.
    QPrinter& QtPrinter() { return Held(); }

    // True when jobs go to PDF files rather than a system printer.
    bool PrintsToPdf() const
    {
        Held();
        return FToPdf;
    }
    void SetPrintsToPdf(bool toPdf);
    // Folder of the PDF files (a host path); created when needed.
    void SetPdfFolder(const QString& hostFolder) { FPdfFolder = hostFolder; }
    QString PdfFolder() const;
    // A fixed file for the following jobs (empty: a new file each job).
    void SetPdfFile(const QString& hostFile) { FPdfFile = hostFile; }

    // Starts a job: letter paper set by the caller, output chosen here.
    // Returns the printer to paint on. A PDF job is painted into memory
    // (Qt does not tell of a write that a full disk cut short), and its
    // file is written by EndJob.
    QPrinter& BeginJob(const QString& title);
    // Ends the job begun last, once its painter has ended: a PDF job's file
    // is written whole beside the old one and renamed over it only then
    // (vcl::WriteFileWhole); when that fails, EPrinter names the file and
    // the reason, and no file or part of one is left (an old file of that
    // name stays as it was). Nothing to do for a system printer.
    void EndJob();
    // The file the last PDF job writes (empty for a system printer, or
    // when its file could not be written).
    QString LastPdfFile() const { return FLastPdf; }

    // Readies the held printer for the print dialog: a PDF printer shows
    // the file its next job would write.
    void PrepareSetup();
    // Takes what the print dialog left on the held printer: a system
    // printer ends the PDF files; "print to file" with a name of the
    // user's own sends the following jobs to that file.
    void AdoptSetup();

private:
    QString NextPdfFile() const;
    void DropJob();
    // The QPrinter, made on the system's default printer at the first use.
    QPrinter& Held() const;

    mutable std::unique_ptr<QPrinter> FPrinter;
    mutable bool FToPdf = true;
    QString FPdfFolder;
    QString FPdfFile;
    QString FLastPdf;
    QString FProposedPdf;
    int FJobFile = -1;  // the PDF job's file in memory
};

// The one current printer of the application.
TPrinter* Printer();

// The print-setup dialog: Qt's print dialog on the current printer, so
// that the printer and settings chosen there are the ones the following
// jobs print with. Execute answers true when the user accepted.
class TPrinterSetupDialog {
public:
    bool Execute();
};
