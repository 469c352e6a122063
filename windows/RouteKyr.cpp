#include "windows/RouteKyr.h"

#include "windows/QzKyrDIV.h"
#include "windows/QzKyrLIC.h"
#include "windows/QzKyrPGS.h"
#include "windows/QzKyrPRN.h"
#include "windows/QzKyrSEP.h"

#include <QLabel>
#include <memory>

namespace {

template <class Wizard>
TWizardForm* Make(QWidget* owner)
{
    return new Wizard(owner);
}

// A label's colour, kept in its own style so the form's fonts still apply.
void Paint(QLabel* label, const char* color)
{
    label->setStyleSheet(QStringLiteral("color: ") + QLatin1String(color) + QLatin1Char(';'));
}

}  // namespace

TRouteChoice RouteChoice(int tab, int row)
{
    if (tab != 0)
        return {&Make<TQzDataKyrDIV>, 0};
    static const TRouteChoice marriage[6] = {
        {&Make<TQzDataKyrPRN>, 0}, {&Make<TQzDataKyrPGS>, 0}, {&Make<TQzDataKyrLIC>, 0},
        {&Make<TQzDataKyrPGS>, 1}, {&Make<TQzDataKyrSEP>, 0}, {&Make<TQzDataKyrPGS>, 2},
    };
    return marriage[row];
}

TRouteKyr::TRouteKyr(QWidget* owner) : TRouteForm(owner)
{
    setupUi(this);
    Loaded();
}

TRouteKyr::~TRouteKyr()
{
    Destroying();
}

void TRouteKyr::FormOnCreate()
{
    SetScaled(false);
    SetOuterSize(640, 480);
    FRowLabels = {Pg1Lbl0, Pg1Lbl1, Pg1Lbl2, Pg1Lbl3, Pg1Lbl4, Pg1Lbl5, Pg2Lbl0};
}

void TRouteKyr::SelectCategory(int Index)
{
    Nbk->setCurrentIndex(Index);
}

void TRouteKyr::SelectRow(int& selected, int row, int entry)
{
    if (row == selected)
        return;
    Paint(FRowLabels[entry + row], "#0000ff");
    Paint(FRowLabels[entry + selected], "#000000");
    selected = row;
}

void TRouteKyr::Pg1SpdBtnOnClick(QObject* sender)
{
    SelectRow(FSelMarriage, sender->property("Tag").toInt(), 0);
}

void TRouteKyr::Pg2SpdBtnOnClick(QObject* sender)
{
    SelectRow(FSelDivorce, sender->property("Tag").toInt(), 6);
}

void TRouteKyr::BtnClickSelect()
{
    const TRouteChoice choice = RouteChoice(Nbk->currentIndex(), FSelMarriage);
    // Freed however its kind or its showing ends.
    std::unique_ptr<TWizardForm> wizard(choice.Make(this));
    wizard->SetDocumentKind(choice.Kind);
    wizard->ShowModal();
}

void TRouteKyr::BtnClickExit()
{
    SetModalResult(mrCancel);
}
