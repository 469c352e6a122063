// The tabbed notebook in a shown window made from a layout: tabs of a
// fixed size, Alt with a caption's letter, the page index, and how the
// tabs are drawn (colours, the active caption bold); and the controller's
// settings.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "platform/entry/Controller.h"
#include "platform/entry/Notebook.h"
#include "platform/entry/PictureField.h"
#include "platform/vcl/Forms.h"

#include "ui_TNotebookTestForm.h"

namespace {

class TNotebookTestForm : public TForm, public Ui::TNotebookTestForm {
    Q_OBJECT
public:
    TNotebookTestForm() : TForm(nullptr)
    {
        setupUi(this);
        Loaded();
    }
    ~TNotebookTestForm() override { Destroying(); }
};

// Pixels of one colour inside a rectangle of a picture.
int Count(const QImage& image, const QRect& r, const QColor& colour)
{
    int n = 0;
    for (int x = r.left(); x <= r.right(); ++x)
        for (int y = r.top(); y <= r.bottom(); ++y)
            n += image.pixelColor(x, y) == colour;
    return n;
}

const QColor Navy(0, 0, 128);
const QColor Silver(192, 192, 192);
const QColor Grey(128, 128, 128);

class Notebook : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    TNotebookTestForm form;
};

}  // namespace

TEST_F(Notebook, TabsHaveTheirFixedSizeInOneRow)
{
    EXPECT_EQ(form.Nbk->PageCount(), 2);
    EXPECT_EQ(form.Nbk->TabRect(0), QRect(0, 0, 286, 23));
    EXPECT_EQ(form.Nbk->TabRect(1), QRect(286, 0, 286, 23));
    EXPECT_EQ(form.Nbk->TabWidth(), 286);
    EXPECT_EQ(form.Nbk->TabHeight(), 23);
    EXPECT_EQ(form.Nbk->PageIndex(), 0);
    EXPECT_EQ(form.Nbk->font().family(), QStringLiteral("Times New Roman"));
    EXPECT_EQ(form.Nbk->font().pixelSize(), 17);
}

TEST_F(Notebook, AltWithACaptionsLetterSelectsItsPageFromAnywhereInTheWindow)
{
    form.FldName->setFocus();
    QTest::keyClick(form.FldName, Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(form.Nbk->PageIndex(), 1);
    EXPECT_EQ(form.Nbk->currentWidget(), form.Divorce);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_M, Qt::AltModifier);
    EXPECT_EQ(form.Nbk->PageIndex(), 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_M, Qt::AltModifier);
    EXPECT_EQ(form.Nbk->PageIndex(), 0) << "the page shown stays";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::AltModifier);
    EXPECT_EQ(form.Nbk->PageIndex(), 0) << "no caption has that letter";

    form.Nbk->SetPageIndex(1);
    EXPECT_EQ(form.Nbk->currentWidget(), form.Divorce);
    form.Nbk->setProperty("PageIndex", 0);
    EXPECT_EQ(form.Nbk->currentWidget(), form.Marriage);
}

TEST_F(Notebook, TabsAreRaisedInTheirColoursWithTheActiveCaptionBold)
{
    const QRect tab0 = form.Nbk->TabRect(0);
    const QRect tab1 = form.Nbk->TabRect(1);
    QImage shot = form.Nbk->grab().toImage();
    EXPECT_EQ(shot.pixelColor(tab0.center().x(), tab0.top()), QColor(Qt::white)) << "highlight";
    EXPECT_EQ(shot.pixelColor(tab0.right(), tab0.center().y()), Grey) << "shadow";
    EXPECT_EQ(shot.pixelColor(tab0.left() + 5, tab0.top() + 5), Silver) << "face";
    const int boldMarriage = Count(shot, tab0.adjusted(2, 2, -2, -1), Navy);
    const int plainDivorce = Count(shot, tab1.adjusted(2, 2, -2, -1), Navy);
    EXPECT_GT(boldMarriage, 0) << "captions in navy";
    EXPECT_GT(plainDivorce, 0);

    form.Nbk->SetPageIndex(1);
    shot = form.Nbk->grab().toImage();
    const int plainMarriage = Count(shot, tab0.adjusted(2, 2, -2, -1), Navy);
    const int boldDivorce = Count(shot, tab1.adjusted(2, 2, -2, -1), Navy);
    EXPECT_GT(boldMarriage, plainMarriage * 5 / 4) << "bold takes more ink";
    EXPECT_GT(boldDivorce, plainDivorce * 5 / 4);
    EXPECT_EQ(shot.pixelColor(tab0.center().x(), tab0.top()), Silver)
        << "an inactive tab stands lower";
}

TEST(Controller, TablesAndCancelButtonAreLayoutSettings)
{
    QWidget window;
    auto* controller = new TOvcController(&window);
    auto* field = new TOvcPictureField(&window);
    auto* exit = new QWidget(&window);
    exit->setObjectName(QStringLiteral("BtnExit"));
    EXPECT_TRUE(controller->DefaultCommands());
    EXPECT_FALSE(controller->WordStarCommands());
    EXPECT_FALSE(controller->GridCommands());
    EXPECT_FALSE(controller->isVisibleTo(&window));
    EXPECT_EQ(TOvcController::Of(field), controller);

    controller->setProperty("CancelButton", QStringLiteral("BtnExit"));
    EXPECT_EQ(controller->CancelButton(), exit);
    EXPECT_TRUE(controller->IsCancelButton(exit));
    EXPECT_FALSE(controller->IsCancelButton(field));

    field->SetAsString("abc");
    QTest::keyClick(field, Qt::Key_Delete);
    EXPECT_EQ(field->AsString(), "bc") << "the default table's Delete";
    controller->setProperty("DefaultCommands", false);
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClicks(field, QStringLiteral("x"));
    EXPECT_EQ(field->AsString(), "xc") << "without the table only characters are typed";
}

#include "test_notebook.moc"
