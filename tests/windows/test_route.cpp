// The document chooser: its two tabs and seven rows, the selection that
// survives between showings, and Select opening the wizard of the row.
#include "WizardFixture.h"

#include "platform/base/Codec.h"
#include "platform/vcl/Buttons.h"
#include "windows/QzKyrDIV.h"
#include "windows/QzKyrLIC.h"
#include "windows/QzKyrPGS.h"
#include "windows/QzKyrPRN.h"
#include "windows/QzKyrSEP.h"
#include "windows/RouteKyr.h"

#include <QApplication>
#include <QLabel>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <typeinfo>

namespace {

using wiztest::WizardTest;

QColor Colour(QLabel* label)
{
    // Qt may apply a widget's style and palette only when it is polished, normally at its first
    // showing. Forcing that here lets TheLayout read colours from a chooser that is never shown.
    label->ensurePolished();
    return label->palette().color(label->foregroundRole());
}

const QColor Blue(0, 0, 255);
const QColor Black(0, 0, 0);

class Chooser : public WizardTest {
protected:
    // The wizard Select opens now: its class, caption and page shown after
    // one Next.
    struct Opened {
        // The name of the wizard's dynamic class, taken through a base reference. It is compared
        // with the typeid name of the expected class.
        std::string type;
        std::string caption;
        std::string page;
    };
    Opened Select(TRouteKyr& chooser)
    {
        Opened o;
        // Queued before the click below, because the click does not return until the wizard is
        // closed. The lambda can therefore fill the local result by reference.
        QTimer::singleShot(0, qApp, [&] {
            // The wizard is looked up among the chooser's children. If none was opened, the result
            // keeps its empty strings and the caller's comparisons fail.
            auto* w = chooser.findChild<TWizardFrame*>();
            if (!w)
                return;
            o.type = typeid(*w).name();
            o.caption = w->Caption();
            w->BtnNextClick();
            o.page = w->Notebook1->currentWidget()->objectName().toStdString();
            // Ends the wizard's showing, which lets the click on Select return.
            w->BtnExit->click();
        });
        chooser.BtnSelect->click();
        return o;
    }
    static void ClickRow(TRouteKyr& chooser, int tab, int row)
    {
        // Tabs count from 0 here but from 1 in the object names, while rows count from 0 in both:
        // tab 0, row 3 is Pg1Btn3.
        QTest::mouseClick(chooser.findChild<QWidget*>(QStringLiteral("Pg%1Btn%2").arg(tab + 1).arg(row)),
                          Qt::LeftButton);
    }
    static void ClickTab(TRouteKyr& chooser, int tab)
    {
        // Clicks the tab itself as a user would, whereas SelectCategory switches the page from
        // code.
        QTabBar* bar = chooser.Nbk->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
    }
};

TEST_F(Chooser, TheLayout)
{
    TRouteKyr chooser;
    EXPECT_EQ(chooser.Caption(), "Marriage and Divorce");
    EXPECT_EQ(chooser.Width(), 640);
    EXPECT_EQ(chooser.Height(), 480);
    EXPECT_EQ(chooser.Panel1->geometry(), QRect(574, 0, 58, 449));
    EXPECT_EQ(chooser.BtnSelect->geometry(), QRect(4, 126, 50, 69));
    EXPECT_EQ(chooser.BtnExit->geometry(), QRect(4, 206, 50, 69));
    EXPECT_EQ(chooser.BtnSelect->text(), QStringLiteral("&Select"));
    EXPECT_EQ(chooser.BtnSelect->toolTip(), QStringLiteral("Save or accept the current information"));
    EXPECT_EQ(chooser.BtnExit->toolTip(), QStringLiteral("Return to the main screen"));
    ASSERT_EQ(chooser.Nbk->count(), 2);
    EXPECT_EQ(chooser.Nbk->tabText(0), QStringLiteral("&Marriage"));
    EXPECT_EQ(chooser.Nbk->tabText(1), QStringLiteral("&Divorce"));
    const char* texts[7] = {
        "Agree before marriage regarding each spouse's property, debt, etc...",
        "Agree after marriage regarding each spouse's property, debt, etc...",
        "Apply for a marriage license without appearing in person...",
        "Declare the existence of an informal or common law marriage...",
        "Agree to the terms of a separation...",
        "Formally consent to your child's marriage before he or she has reached legal adulthood...",
        "Generate Divorce Forms...",
    };
    // The labels are not evenly spaced, so their tops are listed one by one. The buttons beside
    // them are 64 apart, which puts row 5 at 24 + 320 = 344.
    const int tops[6] = {32, 96, 168, 232, 296, 352};
    for (int i = 0; i < 7; ++i) {
        // RowLabel numbers both tabs in one run: 0 to 5 are the Marriage rows and 6 is the single
        // Divorce row. Both 0 and 6 start out blue because each tab has its own selection.
        QLabel* label = chooser.RowLabel(i);
        EXPECT_EQ(vcl::FromQ(label->text()), texts[i]);
        EXPECT_EQ(Colour(label), i == 0 || i == 6 ? Blue : Black) << i;
        if (i < 6) {
            EXPECT_EQ(label->geometry().topLeft(), QPoint(104, tops[i]));
            QWidget* button = chooser.findChild<QWidget*>(QStringLiteral("Pg1Btn%1").arg(i));
            EXPECT_EQ(button->geometry(), QRect(24, 24 + 64 * i, 70, 55));
            EXPECT_EQ(button->property("Tag").toInt(), i);
        }
    }
    EXPECT_EQ(chooser.Pg2Btn0->geometry(), QRect(142, 308, 70, 55));
    EXPECT_EQ(chooser.Pg2Lbl0->geometry().topLeft(), QPoint(230, 324));
    EXPECT_EQ(chooser.SelMarriage(), 0);
    EXPECT_EQ(chooser.SelDivorce(), 0);
}

TEST_F(Chooser, PressingARowMakesItsLabelBlueAndTheOldOneBlack)
{
    TRouteKyr chooser;
    Run(chooser, [&] {
        // The notebook has the focus when the chooser opens.
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(focus == chooser.Nbk || focus == chooser.Nbk->tabBar());
        ClickRow(chooser, 0, 3);
        EXPECT_EQ(chooser.SelMarriage(), 3);
        EXPECT_EQ(Colour(chooser.Pg1Lbl3), Blue);
        EXPECT_EQ(Colour(chooser.Pg1Lbl0), Black);
        // One exclusive group: the pressed button is down, the others up.
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(chooser.findChild<TSpeedButton*>(QStringLiteral("Pg1Btn%1").arg(i))->Down(), i == 3) << i;
        // The row already selected: nothing changes, its button stays down.
        ClickRow(chooser, 0, 3);
        EXPECT_EQ(chooser.SelMarriage(), 3);
        EXPECT_EQ(Colour(chooser.Pg1Lbl3), Blue);
        EXPECT_TRUE(chooser.Pg1Btn3->Down());
        ClickRow(chooser, 0, 5);
        EXPECT_EQ(Colour(chooser.Pg1Lbl5), Blue);
        EXPECT_EQ(Colour(chooser.Pg1Lbl3), Black);
        // The rows not checked by name above. Together with them this shows that row 5 is the only
        // blue label on the Marriage tab.
        for (int i : {0, 1, 2, 4})
            EXPECT_EQ(Colour(chooser.RowLabel(i)), Black) << i;
        // The Divorce tab's single row stays selected.
        chooser.SelectCategory(1);
        // The page was switched first, so that the button is visible when the mouse click reaches
        // it.
        ClickRow(chooser, 1, 0);
        EXPECT_EQ(chooser.SelDivorce(), 0);
        EXPECT_EQ(Colour(chooser.Pg2Lbl0), Blue);
        chooser.BtnExit->click();
    });
}

TEST_F(Chooser, EachRowOpensItsWizardWithItsKind)
{
    struct Case {
        int row;
        // A reference, because std::type_info cannot be copied.
        const std::type_info& type;
        const char* caption;
        const char* page;
    };
    // Rows 1, 3 and 5 open the same class, so the type alone cannot tell them apart. The caption
    // and the page after one Next show that the right kind was passed on.
    const Case cases[] = {
        {0, typeid(TQzDataKyrPRN), "Prenuptial Agreements", "Page1"},
        {1, typeid(TQzDataKyrPGS), "Postnuptial Agreements", "Postnup"},
        {2, typeid(TQzDataKyrLIC), "Marriage License Application in Absentia", "Page1"},
        {3, typeid(TQzDataKyrPGS), "Common Law Marriage", "CommonLaw"},
        {4, typeid(TQzDataKyrSEP), "Separation Agreements", "Page1"},
        {5, typeid(TQzDataKyrPGS), "Consent to Marriage", "Consent"},
    };
    TRouteKyr chooser;
    Run(chooser, [&] {
        // The rows are opened one after another from the same showing, so a wizard left over from
        // one row would be noticed at the next.
        for (const Case& c : cases) {
            ClickRow(chooser, 0, c.row);
            const Opened o = Select(chooser);
            EXPECT_EQ(o.type, c.type.name()) << c.row;
            EXPECT_EQ(o.caption, c.caption);
            EXPECT_EQ(o.page, c.page);
            // Freed when its showing ended; the chooser stays open.
            EXPECT_EQ(chooser.findChild<TWizardFrame*>(), nullptr);
            EXPECT_TRUE(chooser.Visible());
        }
        chooser.BtnExit->click();
    });
    EXPECT_TRUE(errors.empty());
}

TEST_F(Chooser, TheDivorceTabAlwaysOpensTheDivorceWizard)
{
    TRouteKyr chooser;
    Run(chooser, [&] {
        // A Marriage row other than the first is chosen, to show that Select ignores it on the
        // Divorce tab and that it still counts after the return to Marriage.
        ClickRow(chooser, 0, 4);
        chooser.SelectCategory(1);
        const Opened o = Select(chooser);
        EXPECT_EQ(o.type, typeid(TQzDataKyrDIV).name());
        EXPECT_EQ(o.caption, "Divorce Petition and Decree");
        // Opened on Divorce, then the Marriage tab clicked: its row counts.
        ClickTab(chooser, 0);
        EXPECT_EQ(chooser.Nbk->currentIndex(), 0);
        EXPECT_EQ(Select(chooser).type, typeid(TQzDataKyrSEP).name());
        chooser.BtnExit->click();
    });
}

TEST_F(Chooser, TheSelectionSurvivesBetweenShowingsAndExitOrTheCloseBoxEndsThem)
{
    TRouteKyr chooser;
    // Only the tab is chosen before a showing. The same call before the second showing must leave
    // row 3 selected, so it may not reset the row.
    chooser.SelectCategory(0);
    EXPECT_EQ(Run(chooser, [&] {
                  ClickRow(chooser, 0, 3);
                  chooser.BtnExit->click();
              }),
              mrCancel);
    chooser.SelectCategory(0);
    EXPECT_EQ(Run(chooser, [&] {
                  EXPECT_EQ(chooser.SelMarriage(), 3);
                  EXPECT_EQ(Colour(chooser.Pg1Lbl3), Blue);
                  EXPECT_EQ(Colour(chooser.Pg1Lbl0), Black);
                  // The kept row also decides what Select opens, not just which label is blue.
                  EXPECT_EQ(Select(chooser).caption, "Common Law Marriage");
                  chooser.close();
              }),
              mrCancel);
    EXPECT_FALSE(chooser.Visible());
    // Opening on the other tab must not disturb the Marriage selection, which is still row 3 after
    // two showings.
    chooser.SelectCategory(1);
    Run(chooser, [&] {
        EXPECT_EQ(chooser.Nbk->currentIndex(), 1);
        EXPECT_EQ(chooser.SelMarriage(), 3);
    });
}

TEST_F(Chooser, ScreenshotsOfBothTabs)
{
    TRouteKyr chooser;
    Run(chooser, [&] {
        // A row other than the first, so that the picture shows a selection that has moved away
        // from the starting one.
        ClickRow(chooser, 0, 2);
        EXPECT_TRUE(wiztest::Screenshot(&chooser, QStringLiteral("chooser-marriage.png")));
        chooser.SelectCategory(1);
        EXPECT_TRUE(wiztest::Screenshot(&chooser, QStringLiteral("chooser-divorce.png")));
    });
}

}  // namespace
