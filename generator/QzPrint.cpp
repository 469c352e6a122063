#include "generator/QzPrint.h"

#include "generator/SaveDlg.h"
#include "platform/base/Codec.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Screen.h"
#include "platform/winpath/WinPath.h"
#include "platform/wordproc/PageFonts.h"
#include "storage/FieldBit.h"
#include "storage/MainRec.h"
#include "storage/MsgPump.h"
#include "storage/Settings.h"

#include <QImage>
#include <QPainter>

TFormProcessor* FormProcessor = nullptr;

namespace {

// The normal cursor again when the block ends, also after an error.
class THourGlass {
public:
    THourGlass() { Screen->SetCursor(crHourGlass); }
    ~THourGlass() { Screen->SetCursor(crDefault); }
    THourGlass(const THourGlass&) = delete;
    THourGlass& operator=(const THourGlass&) = delete;
};

std::string FileNamePart(const std::string& path)
{
    const auto at = path.find_last_of("\\:");
    return at == std::string::npos ? path : path.substr(at + 1);
}

}  // namespace

TFormProcessor::TFormProcessor(QWidget* owner) : TForm(owner)
{
    setupUi(this);
    Loaded();
}

TFormProcessor::~TFormProcessor()
{
    Destroying();
}

std::string TFormProcessor::PrintFileName()
{
    return UserDataFolder + "kVoxPrn$.RTF";
}

void TFormProcessor::SetFormName(const std::string& name)
{
    FFormName = name.substr(0, 11);
}

// --- Life of the window ---

void TFormProcessor::FormOnCreate()
{
    SetScaled(false);
    SetOuterSize(480, 322);
    SetFormStyle("fsStayOnTop");
    FFieldBits = std::make_unique<TFieldBits>();
    SaveDialogBox = new TSaveDialogBox(this);
}

void TFormProcessor::FormOnDestroy()
{
    delete SaveDialogBox;
    SaveDialogBox = nullptr;
    winpath::DeleteFile(PrintFileName());
    FMerge.reset();
    FFieldBits.reset();
}

void TFormProcessor::FormOnShow()
{
    if (FPrepared)
        return;
    InitiatorPanel->setVisible(true);
    FSaved = false;
    LblStatus->setText(QStringLiteral("Loading data..."));
    LblNumberOfPages->setText(QStringLiteral("..."));
    ProgBar1->SetForeColor(clLime);
    ProgBar1->SetValue(0);
    EnableButtons(false);
    FPrepared = true;
}

void TFormProcessor::FormOnHide()
{
    FMerge.reset();
    ClearDocument();
    MwpPrinter->NewDocument();
    OvcTFE->NewFile("");
}

void TFormProcessor::ClearDocument()
{
    // The work file keeps no document text between documents.
    MwpPrinter->NewDocument();
    MwpPrinter->Filename = PrintFileName();
    MwpPrinter->Save();
    MwpPrinter->NewDocumentIfSaved();
    MwpPrinter->Filename.clear();
}

void TFormProcessor::ResetForNextShow()
{
    FPrepared = false;
    InitiatorPanel->setVisible(true);
}

void TFormProcessor::DoClose(TCloseAction& action)
{
    (void)action;
    // The close box may come while the merge or the printing runs; the
    // Ok panel then comes back with the next show-time reset, not now,
    // so that Ok cannot start a merge inside the running one.
    FPrepared = false;
}

void TFormProcessor::LoadAhead()
{
    wordproc::LoadPageFonts();
    if (MainRecord)
        MergeAhead(*MainRecord);
    DrawBarAhead();
    DrawStatusAhead();
}

void TFormProcessor::DrawBarAhead()
{
    // The bar drawn at every percentage: the glyphs of its texts are made
    // and their sizes measured, which a merge's steps would otherwise do
    // one at a time, each step a new percentage.
    const int value = ProgBar1->Value(), maxValue = ProgBar1->MaxValue();
    ProgBar1->SetMaxValue(100);
    for (int v = 0; v <= 100; ++v)
        ProgBar1->SetValue(v);
    ProgBar1->SetMaxValue(maxValue);
    ProgBar1->SetValue(value);
}

void TFormProcessor::DrawStatusAhead()
{
    // The status panel drawn off the screen with each status a merge
    // shows: the glyphs of its labels' texts are then made where they
    // stand, and the buttons' glyphs are ready.
    const QString status = LblStatus->text(), pages = LblNumberOfPages->text();
    LblNumberOfPages->setText(QStringLiteral("..."));
    for (const std::string* text : {&StatusLoading, &StatusGenerating, &StatusReady}) {
        LblStatus->setText(vcl::ToQ(*text));
        Panel2->grab();
    }
    // Every character a title or a page count may show, in their labels'
    // fonts, at each fraction of a pixel a glyph may stand on: the first
    // merge's title finds its glyphs made.
    QString all;
    for (int c = 0x21; c <= 0xFF; ++c)
        all += QChar(vcl::CharToUnicode(static_cast<unsigned char>(c)));
    QImage scratch(64, 64, QImage::Format_ARGB32_Premultiplied);
    for (QLabel* label : {LblDocTitle, LblNumberOfPages}) {
        QPainter p(&scratch);
        p.setFont(label->font());
        for (QChar c : all)
            for (int quarter = 0; quarter < 4; ++quarter)
                p.drawText(QPointF(quarter / 4.0, 32), QString(c));
    }
    LblStatus->setText(status);
    LblNumberOfPages->setText(pages);
}

// --- Buttons ---

void TFormProcessor::EnableButtons(bool enable)
{
    BtnSave->setEnabled(enable && !FSaved);
    BtnPrint->setEnabled(enable);
    BtnExit->setEnabled(enable);
}

void TFormProcessor::BtnInitiatorOnClick()
{
    InitiatorPanel->setVisible(false);
    PrepareDocument();
    EnableButtons(true);
}

void TFormProcessor::BtnPrintClick()
{
    EnableButtons(false);
    ProgBar1->SetForeColor(clBlue);
    PrintDocument();
}

void TFormProcessor::PrintDocument()
{
    LblStatus->setText(QStringLiteral("Printing Legal Document..."));
    PumpPendingMessages();
    MwpPrinter->PrintingInfo.UseAbortDialog = false;
    MwpPrinter->Print();
    LblStatus->setText(QStringLiteral("Document Printed!"));
    EnableButtons(true);
}

void TFormProcessor::BtnSaveClick()
{
    std::string proposal = FFormName.size() > 3 ? FFormName.substr(3) : std::string();
    if (!MwpPrinter->DocumentInfo.Title.empty())
        proposal = MwpPrinter->DocumentInfo.Title;
    SaveDialogBox->SetFileName(proposal + ".RTF");
    if (SaveDialogBox->ShowModal() != mrOk)
        return;

    THourGlass wait;
    // Once confirmed, a document is saved at most once, even when the
    // write fails.
    BtnSave->setEnabled(false);
    FSaved = true;
    const std::string path = SaveDialogBox->FullPath();
    LblDocTitle->setText(vcl::ToQ(FileNamePart(path)));
    SaveMergedDocument(*MwpPrinter, path, MainRecord->GetUserFullName(), PrintFileName());
    LblStatus->setText(QStringLiteral("Document Saved!"));
}

void TFormProcessor::BtnExitClick()
{
    ResetForNextShow();
    SetModalResult(mrCancel);
}
