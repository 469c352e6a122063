#pragma once
// The rich-text document component: one document held in a QTextDocument,
// read from and written to RTF by our own reader and writer, edited at a
// caret, laid out on US Letter with 1-inch margins and printed on the
// application's current printer.
//
// Texts crossing the API are the program's Windows-1252 strings; file
// names are the program's Windows-style paths (or host paths).
#include <QByteArray>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QWidget>
#include <memory>
#include <string>

#include "platform/base/Exceptions.h"

class QTextDocument;

// Raised when a document cannot be read as the format it claims to be.
VCL_EXCEPTION(EMemoWriterError, Exception);

enum TUdcAlignment { ualLeftJustify, ualCenter, ualRightJustify, ualJustify };

// Character styles; a TMwpFontStyles value is a set of these bits, so
// SetFontStyle(fsBold) or SetFontStyle(fsBold | fsItalic) or SetFontStyle({}).
namespace wordproc {
enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
}
using TMwpFontStyles = unsigned;

struct TMwpFont {
    std::string Name = "Arial";
    int Size = 8;  // points
    TMwpFontStyles Style = 0;
};

struct TMwpPrintingInfo {
    int Copies = 1;
    bool UseHeader = false;
    bool UseFooter = false;
    bool UseAbortDialog = false;
};

struct TMwpDocumentInfo {
    std::string Title;
    std::string Author;
};

class TMemoWriter : public QWidget {
    Q_OBJECT
public:
    explicit TMemoWriter(QWidget* parent = nullptr);
    ~TMemoWriter() override;

    // --- Settings the program writes (plain fields, read when used) ---
    std::string Filename;            // file that Save writes
    bool InsertMode = true;          // False: inserted text overwrites
    TMwpPrintingInfo PrintingInfo;
    TMwpDocumentInfo DocumentInfo;
    // The program's own footer, with PrintingInfo.UseFooter. A loaded
    // document's first footer shows here; while these settings stay as the
    // load left them, the document's own headers and footers print and
    // save as they were; once changed, this footer stands in for the
    // document's on every page.
    std::string Footer;              // printed literally on every page
    TMwpFont FooterFont;             // Arial 8
    double FooterMargin = 0.4;       // inches from the bottom edge
    bool FooterOnFirst = true;

    // --- Documents and files ---
    // Empties the document; the caret stands at the start.
    void NewDocument();
    // Reads RTF (plain text when the file is not RTF) as the whole
    // document. EInOutError when the file cannot be read.
    void LoadFromFile(const std::string& fileName);
    // The same for a file's bytes already read.
    void LoadFromBytes(const QByteArray& data);
    // Writes the document as RTF to Filename / to fileName.
    void Save();
    void SaveToFile(const std::string& fileName);
    // Empties the document when the last load or save succeeded.
    void NewDocumentIfSaved();

    // --- Caret and selection ---
    void MoveToStart();
    void MoveToEnd();
    // Forward (or backward) from the caret, without regard to case, within
    // one paragraph. Found: the match selected, the caret after it.
    bool FindText(const std::string& text, bool backward = false);
    int SelLength() const;
    // 0 drops the selection and leaves the caret where it is.
    void SetSelLength(int length);
    int CaretPosition() const;
    // The caret at a character position (0 = the start), no selection;
    // SelStart answers where the selection (or the caret) begins.
    void SetSelStart(int position);
    int SelStart() const;

    // --- Editing at the caret ---
    // Deletes the character before the caret, or the selection as a whole;
    // either way the text typed next takes the (first) deleted character's
    // formatting.
    void Backspace();
    // CR LF (or a lone CR or LF) in text makes a paragraph break.
    void InsertText(const std::string& text);
    void InsertParagraph();
    void SetFontName(const std::string& name);
    void SetFontSize(int points);
    void SetFontStyle(TMwpFontStyles style);
    void SetParagraphAlignment(TUdcAlignment alignment);

    // --- Pages and printing ---
    int PageCount();
    // Prints all pages on the application's current printer.
    void Print();

    // --- For tools and tests ---
    // Plain text, one paragraph a line (LF separated), as the program's
    // Windows-1252 text and as the document holds it.
    std::string PlainText() const;
    QString UnicodeText() const;
    int ParagraphCount() const;
    QTextDocument* Document() const { return FDoc.get(); }
    // The character formatting that InsertText would use now.
    QTextCharFormat CurrentFormat() const { return FCurrent; }

private:
    void ResetCaret(int position);
    void TakeFormatAtCaret();
    void InsertPiece(const QString& piece);
    void WriteRtf(const std::string& fileName);
    bool OwnFooterInUse() const;

    struct FooterSettings {
        std::string text, font;
        int size = 0;
        TMwpFontStyles style = 0;
        double margin = 0;
        bool onFirst = true;
        bool operator==(const FooterSettings&) const = default;
    };
    FooterSettings CurrentFooter() const;

    std::unique_ptr<QTextDocument> FDoc;
    bool FDocumentFooter = false;      // the loaded document has one
    FooterSettings FLoadedFooter;      // the footer settings as the load left them
    QTextCursor FCursor;
    QTextCharFormat FCurrent;  // formatting in force for the next insert
    bool FLastFileOpOk = false;
};

// The component as the program's generator window holds it: letter paper,
// portrait, 1-inch margins, Times New Roman.
class TUdcMWPStandard : public TMemoWriter {
    Q_OBJECT
public:
    explicit TUdcMWPStandard(QWidget* parent = nullptr) : TMemoWriter(parent) {}
};
