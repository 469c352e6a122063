// Every window of the program shown offscreen at its layout's fonts: no
// label's, button's, check box's or radio button's text needs more room
// than its control has.
#include "TextRoom.h"
#include "WizardFixture.h"

#include "generator/QzPrint.h"
#include "generator/SaveDlg.h"
#include "storage/Settings.h"
#include "windows/AbortMsg.h"
#include "windows/Disclaim.h"
#include "windows/QzKyrDIV.h"
#include "windows/QzKyrLIC.h"
#include "windows/QzKyrPGS.h"
#include "windows/QzKyrPRN.h"
#include "windows/QzKyrSEP.h"
#include "windows/QzMain.h"
#include "windows/QzPrimry.h"
#include "windows/QzSplash.h"
#include "windows/QzStart.h"
#include "windows/QzVideo.h"
#include "windows/Qzabout.h"
#include "windows/RouteKyr.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <functional>
#include <memory>

namespace {

// Both window tests gather their findings in one list and check it once at the end, so a single
// run reports every window with a cut text instead of stopping at the first.
class TextRoom : public wiztest::WizardTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, so the folder given here is the one that stays in
        // force. The path is joined at compile time from adjacent string literals.
        WizardTest::SetUp();
        ImagesFolder = CORVANTA_BINARY_DIR "/content/Images/";
    }
    // The window shown as the user first sees it; its cut texts, named.
    void Look(const QString& name, QWidget& window)
    {
        // The window has to be shown and its events processed before measuring, since layout and
        // style take effect only then.
        window.show();
        QApplication::processEvents();
        for (const QString& line : textroom::Describe(textroom::CutTexts(&window)))
            cut << name + QStringLiteral(": ") + line;
        window.hide();
    }
    // Builds the form, lets the caller prepare it before it is shown, and destroys it on return,
    // so no two of these forms exist together. The call inside picks the QWidget overload, because
    // Form cannot be deduced from its arguments.
    template <class Form>
    void Look(const QString& name, const std::function<void(Form&)>& before = {})
    {
        Form form;
        if (before)
            before(form);
        Look(name, form);
    }
    // One line per cut text, led by the name of the window it was found in.
    QStringList cut;
};

}  // namespace

// The check itself, on controls that are plainly too small and ones that are not.
TEST(TextRoomCheck, FindsTheControlsTooSmallForTheirTexts)
{
    QWidget window;
    // A fixed pixel size for all the controls, so the widths and heights below do not depend on
    // the desktop's default font.
    window.setStyleSheet(QStringLiteral("QWidget { font: 15px \"Arial\"; }"));
    // Each control already has the window as its parent, which deletes it. The object name is what
    // the check reports back.
    const auto add = [&](QWidget* w, const char* name, QSize size) {
        w->setObjectName(QString::fromLatin1(name));
        w->resize(size);
    };
    auto* wrapped = new QLabel(QStringLiteral("Three words here"), &window);
    wrapped->setWordWrap(true);
    add(wrapped, "Wrapped", {60, 20});  // wide enough for each word, not for three lines
    add(new QLabel(QStringLiteral("One line"), &window), "OneLine", {200, 24});
    add(new QPushButton(QStringLiteral("&Not Accept"), &window), "Narrow", {40, 30});
    add(new QPushButton(QStringLiteral("&OK"), &window), "Wide", {120, 30});
    add(new QCheckBox(QStringLiteral("Agreed"), &window), "Check", {30, 24});
    QStringList names;
    for (const textroom::Cut& c : textroom::CutTexts(&window))
        names << c.control;
    // The three names come in the order of creation. "OneLine" and "Wide" must be missing, which
    // shows that the check does not simply report everything.
    EXPECT_EQ(names, (QStringList{QStringLiteral("Wrapped"), QStringLiteral("Narrow"), QStringLiteral("Check")}));
}

TEST_F(TextRoom, NoTextOfAnyWindowNeedsMoreRoomThanItsControlHas)
{
    Look<TAbortMsgForm>(QStringLiteral("missing database"));
    Look<TSplashForm>(QStringLiteral("splash"));
    Look<TDisclaimForm>(QStringLiteral("disclaimer"));
    Look<TGettingStartedForm>(QStringLiteral("getting started"));
    Look<TPrimaryUserForm>(QStringLiteral("user information"));
    Look<TAboutBox>(QStringLiteral("About box"));
    Look<TVideoForm>(QStringLiteral("video"));
    Look<TRouteKyr>(QStringLiteral("chooser"));
    Look<TQzDataKyrPRN>(QStringLiteral("prenuptial wizard"));
    // The kinds are 0, 1 and 2. Each gets a new window, and the kind is set before showing, so the
    // texts measured are those belonging to that kind.
    for (int kind = 0; kind < 3; ++kind)
        Look<TQzDataKyrPGS>(QStringLiteral("three-document wizard, kind %1").arg(kind),
                            [kind](TQzDataKyrPGS& w) { w.SetDocumentKind(static_cast<std::int8_t>(kind)); });
    Look<TQzDataKyrLIC>(QStringLiteral("licence wizard"));
    Look<TQzDataKyrSEP>(QStringLiteral("separation wizard"));
    Look<TQzDataKyrDIV>(QStringLiteral("divorce wizard"));
    // The generator window already exists as a global, so it is measured as it is and not built by
    // the template.
    Look(QStringLiteral("generator"), *FormProcessor);
    Look<TSaveDialogBox>(QStringLiteral("save dialog"));
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
}

// The generator window after each document's merge: its title, the status
// and the page count.
TEST_F(TextRoom, TheGeneratorWindowHoldsEveryDocumentsTitleAndPageCount)
{
    for (const char* name : {"M&DPRENUP1", "M&DPRENUP2", "M&DPRENUP3", "M&DPRENUP4", "M&DPOSTNUP1", "M&DPOSTNUP2",
                             "M&DCOMMLAW", "M&DCONSENT", "M&DMARLCNSE", "M&DSEPARAT1", "M&DSEPARAT2", "M&DPETITNDV"}) {
        // The name must be set before the click, because the merge works on the document named
        // here.
        FormProcessor->SetFormName(name);
        FormProcessor->show();
        QApplication::processEvents();
        FormProcessor->BtnInitiator->click();
        // Checked before measuring: had the merge not finished, the texts on the window would not
        // be the ones this test is about.
        EXPECT_EQ(FormProcessor->LblStatus->text(), QStringLiteral("Document is ready to print!")) << name;
        // The title is added to each line, since the same control may fit one document's title and
        // cut another's.
        for (const QString& line : textroom::Describe(textroom::CutTexts(FormProcessor)))
            cut << QString::fromLatin1(name) + QStringLiteral(" \"") + FormProcessor->LblDocTitle->text() +
                       QStringLiteral("\": ") + line;
        // Hidden again so that each document goes through a full showing of its own.
        FormProcessor->hide();
    }
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
    // Cut texts and errors are separate findings: a merge could report an error and still leave
    // texts that fit.
    EXPECT_TRUE(errors.empty());
}
