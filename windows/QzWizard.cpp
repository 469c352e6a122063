#include "windows/QzWizard.h"

#include "generator/QzPrint.h"
#include "storage/MainRec.h"
#include "storage/Settings.h"
#include "windows/QzVideo.h"

#include <QStackedWidget>

void TWizardForm::SetDocumentKind(std::int8_t Kind)
{
    (void)Kind;
}

TWizardFrame::TWizardFrame(QWidget* owner, const char* formName, int videoEntry,
                           const char* numSteps)
    : TWizardForm(owner), FVideoEntry(videoEntry)
{
    // Named before the frame's layout is applied, which names only a
    // form that has no name yet.
    setObjectName(QString::fromLatin1(formName));
    Ui::TWizardFrame::setupUi(this);
    // Still loading: the label keeps the size the layout gave it.
    LblNumSteps->SetCaption(numSteps);
}

TWizardFrame::~TWizardFrame()
{
    Destroying();
}

void TWizardFrame::InsertPages(QStackedWidget*& pages)
{
    while (pages->count() > 0) {
        QWidget* page = pages->widget(0);
        pages->removeWidget(page);
        Notebook1->insertWidget(Notebook1->count() - 1, page);
    }
    delete pages;
    pages = nullptr;
    FWalk = TWizardWalk(Notebook1->count() - 1);
    FWalk.SetVisible([this](int page) { return PageVisited(page); });
}

void TWizardFrame::FormOnCreate()
{
    SetScaled(false);
    SetOuterSize(640, 480);
    WizardCreated();
}

void TWizardFrame::FormOnDestroy() {}

void TWizardFrame::FormOnShow()
{
    FWalk.Start();
    ShowWalk();
    LoadFields();
    WizardShown();
}

void TWizardFrame::FormOnHide()
{
    WizardHiding();
    MainRecord->ResetTemporary();
}

void TWizardFrame::ShowWalk()
{
    Notebook1->setCurrentIndex(FWalk.Page());
    BtnBack->setEnabled(FWalk.BackEnabled());
    BtnNext->setEnabled(FWalk.NextEnabled());
}

void TWizardFrame::BtnBackClick()
{
    FWalk.Back();
    ShowWalk();
}

void TWizardFrame::BtnNextClick()
{
    FWalk.Next();
    ShowWalk();
}

void TWizardFrame::BtnExitClick()
{
    SetModalResult(mrCancel);
}

void TWizardFrame::BtnVideoClick()
{
    const TVideoEntry& video = VideoTable[FVideoEntry];
    VideoForm->PlayVideo(VideoFolder + video.FileName, video.Title);
}

void TWizardFrame::BtnCreateClick()
{
    StoreTmpFields();
    if (Party2Changed())
        StoreParty2();
    FormProcessor->SetFormName(FormName());
    FormProcessor->ShowModal();
}
