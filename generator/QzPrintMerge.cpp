// The document merge of the generator window: template and field bits
// from the forms table, cover blocks, the initials footer and every
// placeholder replaced by the main record's value.
#include "generator/QzPrint.h"

#include "platform/base/Codec.h"
#include "platform/sysdate/SysDate.h"
#include "platform/vcl/Graphics.h"
#include "storage/DbAccess.h"
#include "storage/FieldBit.h"
#include "storage/MainRec.h"
#include "storage/MsgPump.h"
#include "storage/Settings.h"

#include <QString>
#include <algorithm>

namespace {

bool ContainsIgnoringCase(const std::string& text, const std::string& part)
{
    return vcl::UpperAZ(text).find(vcl::UpperAZ(part)) != std::string::npos;
}

}  // namespace

void ClearStubText(TOvcTextFileEditor& editor)
{
    if (editor.LineCount() == 1 && editor.LineLength(1) < 3)
        editor.Clear();
}

void TFormProcessor::PrepareDocument()
{
    const std::string work = PrintFileName();
    if (!FetchForm(FFormName, FFieldBits->Buffer, work)) {
        // The last form's cover blocks and footer must not reach a blank
        // document.
        FFieldBits->Clear();
        CreateBlankFile(work);
    }
    LoadDocument(*MwpPrinter, work);
    MergeDocument();
}

void TFormProcessor::LoadDocument(TUdcMWPStandard& component, const std::string& fileName)
{
    component.NewDocument();
    component.LoadFromFile(fileName);
    component.Filename = fileName;
    component.InsertMode = true;
    component.PrintingInfo.UseAbortDialog = false;
}

void TFormProcessor::MergeDocument()
{
    LblStatus->setText(QStringLiteral("Loading data..."));
    ProgBar1->SetForeColor(clLime);
    ProgBar1->SetValue(0);
    LblNumberOfPages->setText(QStringLiteral("..."));
    const std::string& title = MwpPrinter->DocumentInfo.Title;
    LblDocTitle->setText(title.empty() ? QStringLiteral("Unknown") : vcl::ToQ(title));
    PumpPendingMessages();

    if (TestMode)
        WriteVersionLine();

    const bool asIs = FFieldBits->IsSet(CodeAsIs);
    const int steps = asIs ? 2 : 1 + FFieldBits->CountControlBits() + FFieldBits->CountFieldBits();
    ProgBar1->SetMaxValue(steps);
    ProgBar1->SetValue(1);

    LblStatus->setText(QStringLiteral("Generating Legal Document..."));
    PumpPendingMessages();

    MwpPrinter->PrintingInfo.Copies = 1;
    MwpPrinter->PrintingInfo.UseHeader = false;
    MwpPrinter->PrintingInfo.UseFooter = false;

    if (!asIs) {
        if (FFieldBits->HasControlBits())
            FFieldBits->ForEachControlBit([this](std::uint8_t code) { return DoControlCode(code); });
        if (FFieldBits->HasFieldBits())
            FFieldBits->ForEachFieldBit(
                [this](std::uint8_t code, const std::string& tag) { return DoField(code, tag); });
    }

    ProgBar1->SetValue(steps);
    LblStatus->setText(QStringLiteral("Document is ready to print!"));
    MwpPrinter->MoveToEnd();
    LblNumberOfPages->setText(QString::number(MwpPrinter->PageCount()));
}

bool TFormProcessor::DoControlCode(std::uint8_t code)
{
    switch (code) {
    case CodeCoverTopDated: CoverBlockAtTop(true); break;
    case CodeCoverTop: CoverBlockAtTop(false); break;
    case CodeCoverLetterheadDated: CoverBlockAtLetterhead(true); break;
    case CodeCoverLetterhead: CoverBlockAtLetterhead(false); break;
    case CodeInitialsFooter: SetInitialsFooter(); break;
    default: break;
    }
    ProgBar1->StepBy(1);
    PumpPendingMessages();
    return true;
}

bool TFormProcessor::DoField(std::uint8_t code, const std::string& tag)
{
    if (InsertFileCodes.Contains(code))
        InsertFileField(code, tag);
    else
        ReplaceField(code, tag);
    ProgBar1->StepBy(1);
    PumpPendingMessages();
    return true;
}

void TFormProcessor::DeleteFoundTag()
{
    // The found tag is still selected: it goes as one piece.
    MwpPrinter->Backspace();
}

void TFormProcessor::ReplaceField(std::uint8_t code, const std::string& tag)
{
    const std::string value = MainRecord->GetFieldText(code);
    // A value holding its own tag would be found again at the top for
    // ever: then the search goes on after each inserted value instead.
    const bool fromCaret = ContainsIgnoringCase(value, tag);
    const int reach = static_cast<int>(tag.size()) - 1;
    MwpPrinter->MoveToStart();
    while (MwpPrinter->FindText(tag, false)) {
        const int at = MwpPrinter->SelStart();
        DeleteFoundTag();
        MwpPrinter->InsertText(value);
        // The text before the tag is as it was and held no tag, so a
        // search from the top finds nothing that begins more than a tag's
        // length before the value: the search resumes there.
        if (!fromCaret)
            MwpPrinter->SetSelStart(std::max(0, at - reach));
    }
}

void TFormProcessor::InsertFileField(std::uint8_t code, const std::string& tag)
{
    struct EmptyEditor {
        TOvcTextFileEditor& editor;
        ~EmptyEditor()
        {
            editor.NewFile("");
            editor.SetIsOpen(false);
        }
    } emptied{*OvcTFE};

    OvcTFE->LoadFromFile(MainRecord->GetInsertFilePath(code));
    ClearStubText(*OvcTFE);
    MwpPrinter->MoveToStart();
    if (!MwpPrinter->FindText(tag, false))
        return;
    DeleteFoundTag();
    for (int n = 1; n <= OvcTFE->ParaCount(); ++n) {
        if (OvcTFE->ParaLength(n) > 0)
            MwpPrinter->InsertText(OvcTFE->GetPara(n));
        MwpPrinter->InsertParagraph();
    }
}

void TFormProcessor::CoverBlockAtTop(bool withDate)
{
    MwpPrinter->MoveToStart();
    WriteCoverBlock(withDate);
}

void TFormProcessor::CoverBlockAtLetterhead(bool withDate)
{
    const std::string tag = FFieldBits->GetLetterheadTag();
    MwpPrinter->MoveToStart();
    if (!MwpPrinter->FindText(tag, false))
        return;
    DeleteFoundTag();
    WriteCoverBlock(withDate);
}

void TFormProcessor::WriteCoverBlock(bool withDate)
{
    TUdcMWPStandard& doc = *MwpPrinter;
    doc.SetFontName("Times New Roman");
    doc.SetFontSize(16);
    doc.SetFontStyle(wordproc::fsBold);
    doc.SetParagraphAlignment(ualCenter);
    doc.InsertText(MainRecord->GetUserFullName());
    doc.InsertParagraph();
    const TUserBlock& user = MainRecord->UserBlock;
    doc.InsertText(user.UserAddrStreet.Str());
    doc.InsertParagraph();
    doc.InsertText(user.UserAddrCity.Str() + ", " + user.UserAddrStateLong.Str() + "  " +
                   MainRecord->GetUserAddrZip());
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

void TFormProcessor::SetInitialsFooter()
{
    TUdcMWPStandard& doc = *MwpPrinter;
    doc.PrintingInfo.UseFooter = true;
    doc.FooterOnFirst = true;
    doc.FooterMargin = 0.4;
    doc.FooterFont.Name = "Arial";
    doc.FooterFont.Size = 8;
    doc.FooterFont.Style = 0;
    doc.Footer = "Page ___ of ___.  Initials:  __________________.";
}

void TFormProcessor::WriteVersionLine()
{
    TUdcMWPStandard& doc = *MwpPrinter;
    doc.MoveToEnd();
    doc.InsertParagraph();
    doc.SetFontName("Arial");
    doc.SetFontSize(8);
    doc.SetFontStyle(0);
    doc.SetParagraphAlignment(ualRightJustify);
    doc.InsertText("Kyr:  Marriage & Divorce - " + FFormName);
    doc.InsertText(" (32-Bit)");
    doc.InsertText(" Content Version:  1.00.04");
    doc.MoveToStart();
}
