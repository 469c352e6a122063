// What a person sees of the generator window and the save dialog: the
// buttons' glyphs, their disabled look while the merge runs, and pictures
// of both windows in the build's screenshots folder.
#include "GeneratorFixture.h"

#include "generator/SaveDlg.h"
#include "platform/vcl/Buttons.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

namespace {

using namespace gentest;

QString ShotPath(const QString& name)
{
    const QString dir = QStringLiteral(CORVANTA_BINARY_DIR) + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + name;
}

QImage Grab(QWidget* w)
{
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Pixels with a colour (not a grey) and black ones, inside the frame.
// The face of a button is grey, so an enabled button's are its glyph's
// and its caption's.
struct Look {
    int coloured = 0;
    int black = 0;
};

Look LookOf(const QImage& img)
{
    Look look;
    for (int y = 3; y < img.height() - 3; ++y)
        for (int x = 3; x < img.width() - 3; ++x) {
            const QRgb c = img.pixel(x, y);
            const int spread = std::max({qRed(c), qGreen(c), qBlue(c)}) -
                               std::min({qRed(c), qGreen(c), qBlue(c)});
            look.coloured += spread > 16;
            look.black += qGray(c) < 40 && spread < 12;
        }
    return look;
}

class WindowLooks : public GeneratorTest {
protected:
    void SetUp() override
    {
        GeneratorTest::SetUp();
        MakeForms({{"M&DPRENUP2",
                    Template({"This agreement of [UserFullName] of [UserAddrCity]."},
                             "Prenuptial Agreement"),
                    {}}});
    }
};

TEST_F(WindowLooks, TheButtonsCarryTheirGlyphs)
{
    TFormProcessor& w = *FormProcessor;
    struct Case {
        QAbstractButton* button;
        const char* glyph;
    };
    for (const Case& c : {Case{w.BtnInitiator, "ok"}, Case{w.BtnSave, "save"},
                          Case{w.BtnPrint, "print"}, Case{w.BtnExit, "exit"},
                          Case{SaveDialogBox->BtnSave, "save"},
                          Case{SaveDialogBox->BtnCancel, "cancel"}}) {
        SCOPED_TRACE(c.button->objectName().toStdString());
        EXPECT_EQ(c.button->property("Glyph").toString(), QString::fromLatin1(c.glyph));
        EXPECT_EQ(c.button->property("NumGlyphs").toInt(), 2);
        EXPECT_EQ(c.button->iconSize(), QSize(32, 32));
        EXPECT_EQ(vcl::ButtonGlyphLayout(c.button), blGlyphLeft);
        EXPECT_EQ(c.button->icon().pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32),
                  vcl::GlyphIcon(vcl::GlyphPicture(QString::fromLatin1(c.glyph)), 2)
                      .pixmap(QSize(32, 32))
                      .toImage()
                      .convertToFormat(QImage::Format_ARGB32));
    }
}

TEST_F(WindowLooks, DisabledButtonsReadAsDisabledDuringTheMergeAndAfterASave)
{
    std::vector<QImage> during;
    std::vector<QImage> ready;
    Show("M&DPRENUP2", [&](TFormProcessor& w) {
        // Handled by the merge's first hand-over of pending messages.
        QTimer::singleShot(0, &w, [&] {
            EXPECT_FALSE(w.BtnSave->isEnabled());
            for (QWidget* b : {w.BtnSave, w.BtnPrint, w.BtnExit})
                during.push_back(Grab(b));
            w.grab().save(ShotPath(QStringLiteral("generator-merging.png")));
        });
        w.BtnInitiator->click();
        for (QWidget* b : {w.BtnSave, w.BtnPrint, w.BtnExit})
            ready.push_back(Grab(b));
        w.BtnExit->click();
    });
    ASSERT_EQ(during.size(), 3u);
    ASSERT_EQ(ready.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(during[i], ready[i]);
        const Look off = LookOf(during[i]);
        const Look on = LookOf(ready[i]);
        EXPECT_GT(on.black, 20) << "the caption (and a dark glyph) in black";
        EXPECT_EQ(off.coloured, 0) << "the glyph greyed";
        EXPECT_EQ(off.black, 0) << "the caption greyed";
    }
}

TEST_F(WindowLooks, Screenshots)
{
    Show("M&DPRENUP2", [&](TFormProcessor& w) {
        EXPECT_TRUE(w.grab().save(ShotPath(QStringLiteral("generator-ok.png"))));
        w.BtnInitiator->click();
        EXPECT_TRUE(w.grab().save(ShotPath(QStringLiteral("generator-ready.png"))));
        QTimer::singleShot(0, qApp, [&] {
            SaveDialogBox->EditFileName->setText(QStringLiteral("Prenuptial Agreement.RTF"));
            EXPECT_TRUE(SaveDialogBox->grab().save(ShotPath(QStringLiteral("savedialog.png"))));
            SaveDialogBox->BtnSave->setEnabled(false);
            EXPECT_TRUE(SaveDialogBox->grab().save(ShotPath(QStringLiteral("savedialog-disabled.png"))));
            SaveDialogBox->BtnSave->setEnabled(true);
            SaveDialogBox->BtnCancel->click();
        });
        w.BtnSave->click();
        w.BtnExit->click();
    });
    EXPECT_TRUE(errors.empty());
}

}  // namespace
