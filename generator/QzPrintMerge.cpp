// The generator window's side of the merge: each step is the merge's own,
// and the window turns the merge's progress into its status label, its
// progress bar and the message pumping between steps.
#include "generator/QzPrint.h"

#include "platform/base/Codec.h"
#include "platform/vcl/Graphics.h"
#include "storage/DbAccess.h"
#include "storage/FieldBit.h"
#include "storage/MainRec.h"
#include "storage/MsgPump.h"

#include <QString>

TFormMerge& TFormProcessor::Merge()
{
    if (!FMerge)
        FMerge = std::make_unique<TFormMerge>(TMergeParts{
            .FormName = FFormName,
            .Record = *MainRecord,
            .Document = *MwpPrinter,
            .Reader = *OvcTFE,
            .FieldBits = *FFieldBits,
            .WorkFile = PrintFileName(),
            .Fetch = FetchForm,
            .Progress = [this](int step, int steps, const std::string& status) { ShowProgress(step, steps, status); },
        });
    return *FMerge;
}

void TFormProcessor::ShowProgress(int step, int steps, const std::string& status)
{
    LblStatus->setText(vcl::ToQ(status));
    if (step == 0) {
        ProgBar1->SetForeColor(clLime);
        LblNumberOfPages->setText(QStringLiteral("..."));
        const std::string& title = MwpPrinter->DocumentInfo.Title;
        LblDocTitle->setText(title.empty() ? QStringLiteral("Unknown") : vcl::ToQ(title));
    }
    // One repaint a step: the bar's maximum changes once a merge.
    ProgBar1->SetMaxValue(steps);
    ProgBar1->SetValue(step);
    if (status != StatusReady)
        PumpPendingMessages();
}

void TFormProcessor::ShowPages(int pages)
{
    LblNumberOfPages->setText(QString::number(pages));
}

void TFormProcessor::PrepareDocument()
{
    FMerge.reset();  // a new form name, perhaps a new main record
    ShowPages(Merge().PrepareDocument());
}

void TFormProcessor::LoadDocument(TUdcMWPStandard& component, const std::string& fileName)
{
    TFormMerge::LoadDocument(component, fileName);
}

void TFormProcessor::MergeDocument()
{
    ShowPages(Merge().MergeDocument());
}

bool TFormProcessor::DoControlCode(std::uint8_t code) { return Merge().DoControlCode(code); }
bool TFormProcessor::DoField(std::uint8_t code, const std::string& tag) { return Merge().DoField(code, tag); }
void TFormProcessor::ReplaceField(std::uint8_t code, const std::string& tag) { Merge().ReplaceField(code, tag); }
void TFormProcessor::InsertFileField(std::uint8_t code, const std::string& tag) { Merge().InsertFileField(code, tag); }
void TFormProcessor::CoverBlockAtTop(bool withDate) { Merge().CoverBlockAtTop(withDate); }
void TFormProcessor::CoverBlockAtLetterhead(bool withDate) { Merge().CoverBlockAtLetterhead(withDate); }
void TFormProcessor::WriteCoverBlock(bool withDate) { Merge().WriteCoverBlock(withDate); }
void TFormProcessor::SetInitialsFooter() { Merge().SetInitialsFooter(); }
void TFormProcessor::WriteVersionLine() { Merge().WriteVersionLine(); }
