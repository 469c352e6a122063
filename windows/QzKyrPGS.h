#pragma once
// One interview for three documents, told apart by the document kind:
// 0 the postnuptial agreement, 1 the declaration of a common law marriage,
// 2 the consent to a minor child's marriage. Each kind has its own
// question page; the walk skips the other kinds' pages.
#include "windows/QzWizard.h"

#include "ui_TQzDataKyrPGS.h"

#include <array>

// Whether each middle page (1 to 3) is visited; one set for the unit, as
// only one wizard exists at a time.
extern std::array<bool, 4> WizardPageVisible;
// The window caption by kind.
extern const std::array<const char*, 3> KindCaptions;

class TQzDataKyrPGS : public TWizardFrame, public Ui::TQzDataKyrPGS {
    Q_OBJECT
public:
    explicit TQzDataKyrPGS(QWidget* owner = nullptr);

    // Kinds 0 to 2 choose their page; any other kind is refused with
    // EInvalidOperation and changes nothing.
    void SetDocumentKind(std::int8_t Kind) override;
    int Kind() const { return FKind; }

protected:
    void LoadFields() override;
    void StoreTmpFields() override;
    bool Party2Changed() override;
    void StoreParty2() override;
    std::string FormName() const override;
    void WizardCreated() override;
    void WizardHiding() override;
    bool PageVisited(int page) const override;

private:
    // The spouse's name field of the kind.
    TOvcPictureField* SpouseField() const;

    int FKind = -1;
};

// The form name of a kind; postnup1 is the first postnuptial option.
std::string ThreeDocumentFormName(int kind, bool postnup1);
