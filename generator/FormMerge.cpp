#include "generator/FormMerge.h"

#include "generator/TagIndex.h"
#include "platform/base/Codec.h"
#include "platform/base/Exceptions.h"
#include "platform/entry/TextFileEditor.h"
#include "platform/sysdate/SysDate.h"
#include "platform/wordproc/MemoWriter.h"
#include "storage/DbAccess.h"
#include "storage/FieldBit.h"
#include "storage/MainRec.h"
#include "storage/Settings.h"

#include <QTextCursor>

namespace {

bool ContainsIgnoringCase(const std::string& text, const std::string& part)
{
    return vcl::UpperAZ(text).find(vcl::UpperAZ(part)) != std::string::npos;
}

// The edits in its life are one edit of the document: the component's
// caret then does not have its paragraph laid out after every one.
class TOneEdit {
public:
    explicit TOneEdit(TUdcMWPStandard& doc) : FEdit(doc.Document()) { FEdit.beginEditBlock(); }
    ~TOneEdit() { FEdit.endEditBlock(); }
    TOneEdit(const TOneEdit&) = delete;
    TOneEdit& operator=(const TOneEdit&) = delete;

private:
    QTextCursor FEdit;
};

// The editor is empty again however the insert ends.
struct TEmptiedAfter {
    TOvcTextFileEditor& Editor;
    ~TEmptiedAfter()
    {
        Editor.NewFile("");
        Editor.SetIsOpen(false);
    }
};

}  // namespace

void MergeAhead(const TMainRecord& record)
{
    // In the fonts, sizes and paragraph forms of the demo templates, with
    // tags in any case, a signature line and a letterhead.
    static const char* const Template =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}"
        "{\\f1\\fswiss\\fcharset0 Arial;}}{\\info{\\title Agreement}}\n"
        "\\pard\\plain\\ql\\f0\\fs24 [Letterhead]\\par\n"
        "\\pard\\qc\\sb240\\sa120\\fs32\\b AGREEMENT OF THE PARTIES\\b0\\par\n"
        "\\pard\\qj\\sb120\\sa240\\f1\\fs18\\i NOTICE: the law of your state decides.\\i0\\par\n"
        "\\pard\\qj\\sa120\\f0\\fs24 1.\\tab I, [UserFullName], of [UserAddrStreet], [useraddrcity], "
        "[UserAddrStateLong] [UserAddrZip], and [NAMEOFPARTY2] agree as follows.\\par\n"
        "\\pard\\fi-360\\li720\\sa120 (a)\\tab Signed by [UserFullName] on ____________, 20____.\\par\n"
        "\\pard\\keep\\keepn\\ql\\sb480 ______________________________\\par\n"
        "\\pard\\keepn\\ql\\b [NameOfParty2]\\b0\\par}";
    TUdcMWPStandard doc;
    TOvcTextFileEditor reader;
    TFieldBits bits;
    for (const int code : {0, 1, 2, 4, 5, 13, int(CodeCoverLetterheadDated), int(CodeInitialsFooter)})
        bits.Buffer[code / 8] |= static_cast<std::uint8_t>(1u << (code % 8));
    doc.LoadFromBytes(QByteArray(Template));
    TFormMerge merge(TMergeParts{.FormName = "M&DAHEAD",
                                 .Record = record,
                                 .Document = doc,
                                 .Reader = reader,
                                 .FieldBits = bits,
                                 .WorkFile = std::string(),
                                 .Fetch = [](const std::string&, std::uint8_t*, const std::string&) { return false; },
                                 .Progress = nullptr});
    merge.MergeDocument();
}

void ClearStubText(TOvcTextFileEditor& editor)
{
    if (editor.LineCount() == 1 && editor.LineLength(1) < 3)
        editor.Clear();
}

void SaveMergedDocument(TUdcMWPStandard& document, const std::string& path, const std::string& author,
                        const std::string& workFile)
{
    document.DocumentInfo.Author = author;
    document.SaveToFile(path);
    document.Filename = workFile;
}

TFormMerge::TFormMerge(TMergeParts parts) : F(std::move(parts))
{
    if (!F.Fetch)
        F.Fetch = [](const std::string& name, std::uint8_t* buffer, const std::string& file) {
            return FetchForm(name, buffer, file);
        };
}

TFormMerge::~TFormMerge() = default;

void TFormMerge::Report(int step, const std::string& status)
{
    if (F.Progress)
        F.Progress(step, FSteps, status);
}

void TFormMerge::Step()
{
    Report(++FStep, StatusGenerating);
}

int TFormMerge::PrepareDocument()
{
    if (!F.Fetch(F.FormName, F.FieldBits.Buffer, F.WorkFile)) {
        // The last form's cover blocks and footer must not reach a blank
        // document.
        F.FieldBits.Clear();
        CreateBlankFile(F.WorkFile);
    }
    LoadDocument(F.Document, F.WorkFile);
    return MergeDocument();
}

void TFormMerge::LoadDocument(TUdcMWPStandard& component, const std::string& fileName)
{
    component.NewDocument();
    component.LoadFromFile(fileName);
    component.Filename = fileName;
    component.InsertMode = true;
    component.PrintingInfo.UseAbortDialog = false;
}

int TFormMerge::MergeDocument()
{
    const TFieldBits& bits = F.FieldBits;
    const bool asIs = bits.IsSet(CodeAsIs);
    FSteps = asIs ? 2 : 1 + bits.CountControlBits() + bits.CountFieldBits();
    FStep = 0;
    Report(0, StatusLoading);
    if (TestMode)
        WriteVersionLine();
    Report(FStep = 1, StatusGenerating);

    TUdcMWPStandard& doc = F.Document;
    doc.PrintingInfo.Copies = 1;
    doc.PrintingInfo.UseHeader = false;
    doc.PrintingInfo.UseFooter = false;
    if (!asIs) {
        if (bits.HasControlBits()) {
            const TOneEdit blocks(doc);
            bits.ForEachControlBit([this](std::uint8_t code) { return DoControlCode(code); });
        }
        if (bits.HasFieldBits())
            WalkFields();
    }

    Report(FSteps, StatusReady);
    doc.MoveToEnd();
    return doc.PageCount();
}

void TFormMerge::WalkFields()
{
    // Every cover block is in place: the tags are found once, in one pass.
    TTagIndex::TTags tags;
    F.FieldBits.ForEachFieldBit([&](std::uint8_t code, const std::string& tag) {
        tags.emplace_back(code, tag);
        return true;
    });
    FTags = std::make_unique<TTagIndex>(*F.Document.Document(), tags);
    struct TIndexDropped {
        std::unique_ptr<TTagIndex>& Tags;
        ~TIndexDropped() { Tags.reset(); }
    } dropped{FTags};
    const TOneEdit replacements(F.Document);
    F.FieldBits.ForEachFieldBit([this](std::uint8_t code, const std::string& tag) { return DoField(code, tag); });
}

bool TFormMerge::DoControlCode(std::uint8_t code)
{
    switch (code) {
    case CodeCoverTopDated: CoverBlockAtTop(true); break;
    case CodeCoverTop: CoverBlockAtTop(false); break;
    case CodeCoverLetterheadDated: CoverBlockAtLetterhead(true); break;
    case CodeCoverLetterhead: CoverBlockAtLetterhead(false); break;
    case CodeInitialsFooter: SetInitialsFooter(); break;
    default: break;
    }
    Step();
    return true;
}

bool TFormMerge::DoField(std::uint8_t code, const std::string& tag)
{
    if (InsertFileCodes.Contains(code))
        InsertFileField(code, tag);
    else
        ReplaceField(code, tag);
    Step();
    return true;
}

TTagIndex& TFormMerge::Tags(std::uint8_t code, const std::string& tag, std::unique_ptr<TTagIndex>& own)
{
    if (FTags && FTags->Has(code))
        return *FTags;
    own = std::make_unique<TTagIndex>(*F.Document.Document(), TTagIndex::TTags{{code, tag}});
    return *own;
}

void TFormMerge::DeleteTagAt(int place, const std::string& tag)
{
    TUdcMWPStandard& doc = F.Document;
    doc.SetSelStart(place);
    // The component's own search selects the tag, as it would have found it.
    if (!doc.FindText(tag, false) || doc.SelStart() != place)
        throw Exception("The tag " + tag + " is not where the merge found it");
    // Still selected, the tag goes as one piece.
    doc.Backspace();
}

void TFormMerge::ReplaceField(std::uint8_t code, const std::string& tag)
{
    const std::string value = F.Record.GetFieldText(code);
    // Each place is searched from the top again, so that a tag that the
    // value makes with the text beside it is replaced too; but a value
    // holding its own tag would be found again for ever: then the search
    // goes on after each inserted value instead.
    const bool afterValue = ContainsIgnoringCase(value, tag);
    std::unique_ptr<TTagIndex> own;
    TTagIndex& tags = Tags(code, tag, own);
    TUdcMWPStandard& doc = F.Document;
    for (int from = 0, at; (at = tags.Next(code, from)) >= 0;) {
        DeleteTagAt(at, tag);
        doc.InsertText(value);
        const int end = doc.CaretPosition();
        tags.Replaced(at, static_cast<int>(tag.size()), end - at);
        from = afterValue ? end : 0;
    }
    tags.Drop(code);
}

void TFormMerge::InsertFileField(std::uint8_t code, const std::string& tag)
{
    TEmptiedAfter emptied{F.Reader};
    F.Reader.LoadFromFile(F.Record.GetInsertFilePath(code));
    ClearStubText(F.Reader);
    std::unique_ptr<TTagIndex> own;
    TTagIndex& tags = Tags(code, tag, own);
    const int at = tags.Next(code, 0);
    tags.Drop(code);
    if (at < 0)
        return;
    TUdcMWPStandard& doc = F.Document;
    DeleteTagAt(at, tag);
    for (int n = 1; n <= F.Reader.ParaCount(); ++n) {
        if (F.Reader.ParaLength(n) > 0)
            doc.InsertText(F.Reader.GetPara(n));
        doc.InsertParagraph();
    }
    tags.Replaced(at, static_cast<int>(tag.size()), doc.CaretPosition() - at);
}

void TFormMerge::CoverBlockAtTop(bool withDate)
{
    F.Document.MoveToStart();
    WriteCoverBlock(withDate);
}

void TFormMerge::CoverBlockAtLetterhead(bool withDate)
{
    TUdcMWPStandard& doc = F.Document;
    doc.MoveToStart();
    if (!doc.FindText(TFieldBits::GetLetterheadTag(), false))
        return;
    doc.Backspace();
    WriteCoverBlock(withDate);
}

void TFormMerge::WriteCoverBlock(bool withDate)
{
    TUdcMWPStandard& doc = F.Document;
    doc.SetFontName("Times New Roman");
    doc.SetFontSize(16);
    doc.SetFontStyle(wordproc::fsBold);
    doc.SetParagraphAlignment(ualCenter);
    doc.InsertText(F.Record.GetUserFullName());
    doc.InsertParagraph();
    const TUserBlock& user = F.Record.UserBlock;
    doc.InsertText(user.UserAddrStreet.Str());
    doc.InsertParagraph();
    doc.InsertText(user.UserAddrCity.Str() + ", " + user.UserAddrStateLong.Str() + "  " +
                   F.Record.GetUserAddrZip());
    doc.InsertParagraph();
    if (withDate) {
        doc.SetFontName("Times New Roman");
        doc.SetFontSize(12);
        doc.SetFontStyle(0);
        doc.SetParagraphAlignment(ualCenter);
        doc.InsertParagraph();
        doc.InsertText(TMainRecord::FormatDate(CurrentDate()));
        doc.InsertParagraph();
    }
    doc.SetFontName("Times New Roman");
    doc.SetFontSize(12);
    doc.SetFontStyle(0);
    doc.SetParagraphAlignment(ualLeftJustify);
}

void TFormMerge::SetInitialsFooter()
{
    TUdcMWPStandard& doc = F.Document;
    doc.PrintingInfo.UseFooter = true;
    doc.FooterOnFirst = true;
    doc.FooterMargin = 0.4;
    doc.FooterFont.Name = "Arial";
    doc.FooterFont.Size = 8;
    doc.FooterFont.Style = 0;
    doc.Footer = "Page ___ of ___.  Initials:  __________________.";
}

void TFormMerge::WriteVersionLine()
{
    TUdcMWPStandard& doc = F.Document;
    doc.MoveToEnd();
    doc.InsertParagraph();
    doc.SetFontName("Arial");
    doc.SetFontSize(8);
    doc.SetFontStyle(0);
    doc.SetParagraphAlignment(ualRightJustify);
    doc.InsertText("Kyr:  Marriage & Divorce - " + F.FormName);
    doc.InsertText(" (32-Bit)");
    doc.InsertText(" Content Version:  1.00.04");
    doc.MoveToStart();
}
