#pragma once
// This volume's document chooser: a tab per category (Marriage, Divorce),
// a row per document, and Select, which opens the interview of the
// selected row modally over the chooser. Made once by the main window, so
// the selected rows survive between showings.
#include "windows/QzRoute.h"

#include "ui_TRouteKyr.h"

#include <array>
#include <cstdint>

class QLabel;
class TWizardForm;

// The interview of a row: its wizard made with the owner, and the kind.
struct TRouteChoice {
    TWizardForm* (*Make)(QWidget* owner);
    std::int8_t Kind;
};
// The Marriage tab's rows 0 to 5, then the Divorce tab's row.
TRouteChoice RouteChoice(int tab, int row);

class TRouteKyr : public TRouteForm, public Ui::TRouteKyr {
    Q_OBJECT
public:
    explicit TRouteKyr(QWidget* owner = nullptr);
    ~TRouteKyr() override;

    void SelectCategory(int Index) override;

    int SelMarriage() const { return FSelMarriage; }
    int SelDivorce() const { return FSelDivorce; }
    QLabel* RowLabel(int entry) const { return FRowLabels[entry]; }

public slots:
    void FormOnCreate();
    void Pg1SpdBtnOnClick(QObject* sender);
    void Pg2SpdBtnOnClick(QObject* sender);
    void BtnClickSelect();
    void BtnClickExit();

private:
    // Marks row i of a tab selected; entry is the first label entry of the tab.
    void SelectRow(int& selected, int row, int entry);

    std::array<QLabel*, 7> FRowLabels{};
    int FSelMarriage = 0;
    int FSelDivorce = 0;
};
