#pragma once
// The interview wizards' base and the frame they all share.
//
// TWizardForm is what the document chooser knows of a wizard: a form that
// can be told which document it serves. TWizardFrame is the frame of
// every wizard, applied from one layout (layouts/TWizardFrame.ui): the
// start page, the finish page with Create, the button row (Video, Back,
// Next, Exit) and the entry controller, with the shared behaviour of
// showing, hiding, walking the pages and creating the document.
//
// A wizard derives from TWizardFrame and from the uic class of its own
// layout, which holds only its question pages in a stack named
// WizardPages and its window caption:
//
//     TQzDataKyrPRN::TQzDataKyrPRN(QWidget* owner)
//         : TWizardFrame(owner, "QzDataKyrPRN", 1, "2 Steps")
//     {
//         Ui::TQzDataKyrPRN::setupUi(this);
//         InsertPages(WizardPages);
//         Loaded();
//     }
//
// Both layouts are applied before Loaded(), so the handlers named in
// either are bound and the components of both stay in their loading state
// until then.
#include "platform/vcl/Forms.h"
#include "windows/WizardWalk.h"

#include "ui_TWizardFrame.h"

#include <cstdint>
#include <string>

class QStackedWidget;

class TWizardForm : public TForm {
    Q_OBJECT
public:
    explicit TWizardForm(QWidget* owner = nullptr) : TForm(owner) {}

    // The document the wizard is to serve, where one wizard serves several.
    virtual void SetDocumentKind(std::int8_t Kind);
};

class TWizardFrame : public TWizardForm, public Ui::TWizardFrame {
    Q_OBJECT
public:
    // formName is the form's object name; videoEntry the row of VideoTable
    // that the Video button plays; numSteps the start page's step count.
    TWizardFrame(QWidget* owner, const char* formName, int videoEntry, const char* numSteps);
    ~TWizardFrame() override;

    const TWizardWalk& Walk() const { return FWalk; }

public slots:
    void FormOnCreate();
    void FormOnDestroy();
    void FormOnShow();
    void FormOnHide();
    void BtnVideoClick();
    void BtnBackClick();
    void BtnNextClick();
    void BtnExitClick();
    void BtnCreateClick();

protected:
    // Moves the wizard's question pages, in their order, into Notebook1
    // between Start and Finish, and frees the emptied stack.
    void InsertPages(QStackedWidget*& pages);

    // Record to screen; document-only answers to the scratch block; the
    // other party's details differ from the party block; and store them.
    virtual void LoadFields() = 0;
    virtual void StoreTmpFields() = 0;
    virtual bool Party2Changed() = 0;
    virtual void StoreParty2() = 0;
    // The form name the answers on screen choose.
    virtual std::string FormName() const = 0;

    // The wizard's own set-up after the shared one (state pairs, kind).
    virtual void WizardCreated() {}
    // After the fields are loaded on showing.
    virtual void WizardShown() {}
    // Before the scratch block is cleared on hiding.
    virtual void WizardHiding() {}
    // Whether Back and Next stop at a middle page.
    virtual bool PageVisited(int page) const { (void)page; return true; }

private:
    void ShowWalk();

    TWizardWalk FWalk{1};
    int FVideoEntry;
};
