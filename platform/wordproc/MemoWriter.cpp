// The component's documents, files, pages and printing.
#include "platform/wordproc/MemoWriter.h"

#include <QPrinter>
#include <QTextBlock>
#include <QTextDocument>

#include "platform/base/Codec.h"
#include "platform/vcl/Printers.h"
#include "platform/winpath/WholeFile.h"
#include "platform/winpath/WinPath.h"
#include "platform/wordproc/DocFormat.h"
#include "platform/wordproc/DocParts.h"
#include "platform/wordproc/PageLayout.h"
#include "platform/wordproc/RtfReader.h"
#include "platform/wordproc/RtfWriter.h"

namespace {

QFont ToQFont(const TMwpFont& f)
{
    QFont font(vcl::ToQ(f.Name));
    // A size of 0 or less falls back to 8 points, the default of TMwpFont, as Qt refuses such a
    // size.
    font.setPointSizeF(f.Size > 0 ? f.Size : 8);
    font.setBold(f.Style & wordproc::fsBold);
    font.setItalic(f.Style & wordproc::fsItalic);
    font.setUnderline(f.Style & wordproc::fsUnderline);
    font.setStrikeOut(f.Style & wordproc::fsStrikeOut);
    return font;
}

}  // namespace

TMemoWriter::TMemoWriter(QWidget* parent) : QWidget(parent), FDoc(std::make_unique<QTextDocument>())
{
    FDoc->setUndoRedoEnabled(false);
    NewDocument();
}

// Defined here, where QTextDocument is a complete type; the header just declares it, and
// unique_ptr needs the full type to delete it.
TMemoWriter::~TMemoWriter() = default;

// Resets the text, its parts and DocumentInfo; Footer, FooterFont, PrintingInfo and Filename keep
// their values.
void TMemoWriter::NewDocument()
{
    FDoc->clear();
    wordproc::ResetParts(*FDoc);
    FDocumentFooter = false;
    FDoc->setDefaultFont(QFont(wordproc::DefaultFontName(), wordproc::DefaultHalfPoints / 2));
    // The empty paragraph must have its format before ResetCaret below, which takes FCurrent from
    // it.
    QTextCursor(FDoc.get()).setBlockCharFormat(
        wordproc::PlainFormat(wordproc::DefaultFontName(), wordproc::DefaultHalfPoints / 2.0));
    DocumentInfo = TMwpDocumentInfo{};
    ResetCaret(0);
}

void TMemoWriter::LoadFromFile(const std::string& fileName)
{
    // Cleared before the read, so an exception leaves it false and NewDocumentIfSaved then keeps
    // the document. The file is read before LoadFromBytes empties anything, so an unreadable file
    // leaves the old document in place.
    FLastFileOpOk = false;
    LoadFromBytes(winpath::ReadWholeFile(fileName));
}

void TMemoWriter::LoadFromBytes(const QByteArray& data)
{
    FLastFileOpOk = false;
    NewDocument();
    if (wordproc::LooksLikeRtf(data)) {
        const wordproc::RtfInfo info = wordproc::ReadRtf(data, *FDoc);
        DocumentInfo.Title = vcl::FromQ(info.title.trimmed());
        DocumentInfo.Author = vcl::FromQ(info.author.trimmed());
        // A footer of nothing but blanks is not shown in the settings, and FDocumentFooter stays
        // false.
        if (info.footer.present && !info.footer.text.trimmed().isEmpty()) {
            const QTextCharFormat& f = info.footer.format;
            Footer = vcl::FromQ(info.footer.text.trimmed());
            FooterFont.Name = vcl::FromQ(wordproc::FontFamily(f));
            // Rounded because TMwpFont holds whole points: 9.5 becomes 10.
            FooterFont.Size = qRound(wordproc::FontPoints(f));
            TMwpFontStyles style = 0;
            if (f.fontWeight() >= QFont::DemiBold)
                style |= wordproc::fsBold;
            if (f.fontItalic())
                style |= wordproc::fsItalic;
            if (f.fontUnderline())
                style |= wordproc::fsUnderline;
            FooterFont.Style = style;
            // Twips to inches: 720 / 1440 gives 0.5. A negative distance leaves FooterMargin as it
            // was.
            if (info.footer.distanceTw >= 0)
                FooterMargin = info.footer.distanceTw / 1440.0;
            FooterOnFirst = !info.footer.titlePage;
            PrintingInfo.UseFooter = true;
            FDocumentFooter = true;
            // Taken after the last footer field is set; a copy made earlier would differ from the
            // settings, and OwnFooterInUse would take the load itself for a change by the program.
            FLoadedFooter = CurrentFooter();
        }
    } else {
        wordproc::ReadPlainText(data, *FDoc);
    }
    ResetCaret(0);
    FLastFileOpOk = true;
}

TMemoWriter::FooterSettings TMemoWriter::CurrentFooter() const
{
    // In the order of FooterSettings' members, which are filled by position.
    return {Footer, FooterFont.Name, FooterFont.Size, FooterFont.Style, FooterMargin, FooterOnFirst};
}

// The program's footer in place of the document's own.
bool TMemoWriter::OwnFooterInUse() const
{
    // With a loaded footer and untouched settings this is false. Changing one of them, say
    // FooterMargin from 0.5 to 0.6, makes it true, as does a document without a footer once
    // UseFooter is on and Footer has text.
    return PrintingInfo.UseFooter && !Footer.empty() && (!FDocumentFooter || CurrentFooter() != FLoadedFooter);
}

void TMemoWriter::WriteRtf(const std::string& fileName)
{
    FLastFileOpOk = false;
    if (fileName.empty())
        throw EInOutError("No file name to save the document to");
    wordproc::RtfDocInfo info;
    info.title = vcl::ToQ(DocumentInfo.Title);
    info.author = vcl::ToQ(DocumentInfo.Author);
    // Otherwise info.footer keeps its defaults.
    if (OwnFooterInUse()) {
        info.footer.text = vcl::ToQ(Footer);
        info.footer.fontName = vcl::ToQ(FooterFont.Name);
        info.footer.points = FooterFont.Size;
        info.footer.bold = FooterFont.Style & wordproc::fsBold;
        info.footer.italic = FooterFont.Style & wordproc::fsItalic;
        info.footer.underline = FooterFont.Style & wordproc::fsUnderline;
        // Inches to twips, the reverse of the load: 0.4 gives 576.
        info.footer.distanceTw = qRound(FooterMargin * 1440);
        info.footer.onFirst = FooterOnFirst;
    }
    const QByteArray rtf = wordproc::WriteRtf(*FDoc, info);
    winpath::WriteWholeFile(fileName, rtf);
    // Reached when neither the conversion nor the write has thrown.
    FLastFileOpOk = true;
}

void TMemoWriter::Save()
{
    WriteRtf(Filename);
}

void TMemoWriter::SaveToFile(const std::string& fileName)
{
    WriteRtf(fileName);
}

void TMemoWriter::NewDocumentIfSaved()
{
    if (FLastFileOpOk)
        NewDocument();
}

int TMemoWriter::PageCount()
{
    // Set before the layout, as Print does too, so that counting and printing go by the same
    // choice of footer.
    if (wordproc::DocParts* parts = wordproc::FindParts(*FDoc))
        parts->ownFooter = OwnFooterInUse();
    return wordproc::CountPages(*FDoc);
}

void TMemoWriter::Print()
{
    wordproc::FooterSpec footer;
    footer.use = OwnFooterInUse();
    if (wordproc::DocParts* parts = wordproc::FindParts(*FDoc))
        parts->ownFooter = footer.use;
    // Filled in even when footer.use is false; that flag carries the decision.
    footer.text = vcl::ToQ(Footer);
    footer.font = ToQFont(FooterFont);
    footer.marginInch = FooterMargin;
    footer.onFirst = FooterOnFirst;
    QPrinter& printer = Printer()->BeginJob(vcl::ToQ(DocumentInfo.Title));
    wordproc::PrintPages(*FDoc, printer, footer, PrintingInfo.Copies);
    Printer()->EndJob();
}

std::string TMemoWriter::PlainText() const
{
    return vcl::FromQ(UnicodeText());
}

QString TMemoWriter::UnicodeText() const
{
    QString text;
    for (QTextBlock b = FDoc->begin(); b.isValid(); b = b.next()) {
        // The break goes before each paragraph but the first, so the text has no LF added at its
        // end.
        if (b != FDoc->begin())
            text += QLatin1Char('\n');
        text += b.text();
    }
    // Line breaks within a paragraph become LF too, so the text can have more lines than
    // ParagraphCount answers.
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    // With these characters gone, offsets in the returned text can fall short of caret positions
    // in the document.
    text.remove(QChar::ObjectReplacementCharacter);  // anchors of comments and text boxes
    return text;
}

int TMemoWriter::ParagraphCount() const
{
    // An empty document still has one paragraph, so this is at least 1.
    return FDoc->blockCount();
}
