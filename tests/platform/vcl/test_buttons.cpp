// Button glyphs named in layouts, their placement and disabled look, and
// speed buttons in exclusive groups.
#include "platform/base/Exceptions.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"

#include "ui_TBadGlyphForm.h"
#include "ui_TControlsForm.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <functional>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

class TGlyphForm : public TForm, public Ui::TControlsForm {
    Q_OBJECT
public:
    TGlyphForm() : TForm(nullptr)
    {
        setupUi(this);
        Loaded();
    }
    ~TGlyphForm() override { Destroying(); }
    int FClicks = 0;
public slots:
    void NbkOnPageChanged() {}
    void SpdOnClick() { ++FClicks; }
};

class TBadGlyphForm : public TForm, public Ui::TBadGlyphForm {
    Q_OBJECT
public:
    TBadGlyphForm() : TForm(nullptr)
    {
        setupUi(this);
        Loaded();
    }
    ~TBadGlyphForm() override { Destroying(); }
};

// A click of the left mouse button in the middle of the widget.
void Click(QWidget* w)
{
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
}

QImage Grab(QWidget* w)
{
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

bool IsGrey(QRgb c)
{
    return qRed(c) == qGreen(c) && qGreen(c) == qBlue(c);
}

// The box of the pixels that pass the test, inside the button's frame.
QRect Box(const QImage& img, const std::function<bool(QRgb)>& test)
{
    QRect box;
    for (int y = 3; y < img.height() - 3; ++y)
        for (int x = 3; x < img.width() - 3; ++x)
            if (test(img.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

bool Coloured(QRgb c)
{
    return std::max({qRed(c), qGreen(c), qBlue(c)}) - std::min({qRed(c), qGreen(c), qBlue(c)}) > 60;
}

bool Dark(QRgb c)
{
    return qGray(c) < 60 &&
           std::max({qRed(c), qGreen(c), qBlue(c)}) - std::min({qRed(c), qGreen(c), qBlue(c)}) < 12;
}

TEST(ButtonGlyphs, EveryGlyphOfTheProgramIsShippedAsA32PixelSquare)
{
    const QStringList wanted = {
        QStringLiteral("ok"),     QStringLiteral("cancel"),   QStringLiteral("next"),
        QStringLiteral("back"),   QStringLiteral("exit"),     QStringLiteral("video"),
        QStringLiteral("create"), QStringLiteral("select"),   QStringLiteral("play"),
        QStringLiteral("pause"),  QStringLiteral("rewind"),   QStringLiteral("stop"),
        QStringLiteral("sysinfo"), QStringLiteral("print"),   QStringLiteral("save"),
        QStringLiteral("marriage"), QStringLiteral("divorce"), QStringLiteral("document")};
    const QStringList names = vcl::GlyphNames();
    for (const QString& name : wanted) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(names.contains(name));
        const QImage picture = vcl::GlyphPicture(name);
        EXPECT_EQ(picture.size(), QSize(32, 32));
        // The greyed state: only greys, and not empty.
        const QImage grey = vcl::GreyedGlyph(picture);
        int shown = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const QRgb c = grey.pixel(x, y);
                if (qAlpha(c) == 0)
                    continue;
                ++shown;
                EXPECT_TRUE(IsGrey(c)) << x << "," << y;
            }
        EXPECT_GT(shown, 20);
        const QImage disabled =
            vcl::GlyphIcon(picture, 2).pixmap(QSize(32, 32), QIcon::Disabled).toImage();
        EXPECT_EQ(disabled.convertToFormat(QImage::Format_ARGB32), grey);
    }
    EXPECT_THROW(vcl::GlyphPicture(QStringLiteral("Ok")), EPropertyError);
    EXPECT_THROW(vcl::GlyphPicture(QString()), EPropertyError);
}

TEST(ButtonGlyphs, AStripOfPicturesGivesOneStateEach)
{
    QImage strip(64, 16, QImage::Format_RGB32);
    strip.fill(qRgb(192, 192, 192));
    const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 0, 0), qRgb(0, 0, 255), qRgb(0, 128, 0)};
    for (int i = 0; i < 4; ++i)
        for (int y = 4; y < 12; ++y)
            for (int x = 4; x < 12; ++x)
                strip.setPixel(i * 16 + x, y, colours[i]);
    const QIcon icon = vcl::GlyphIcon(strip, 4);
    struct Case {
        QIcon::Mode mode;
        QIcon::State state;
        QRgb colour;
    };
    for (const Case& c : {Case{QIcon::Normal, QIcon::Off, colours[0]},
                          Case{QIcon::Disabled, QIcon::Off, colours[1]},
                          Case{QIcon::Selected, QIcon::Off, colours[2]},
                          Case{QIcon::Normal, QIcon::On, colours[3]}}) {
        const QImage img = icon.pixmap(QSize(16, 16), c.mode, c.state).toImage();
        EXPECT_EQ(img.pixel(8, 8) | 0xff000000u, c.colour);
        EXPECT_EQ(qAlpha(img.pixel(0, 15)), 0) << "the bottom-left colour is transparent";
    }
}

TEST(ButtonGlyphs, TheLayoutsGlyphIsPlacedAgainstTheCaption)
{
    TGlyphForm form;
    ASSERT_FALSE(form.BtnOk->icon().isNull());
    EXPECT_EQ(form.BtnOk->iconSize(), QSize(32, 32));
    EXPECT_TRUE(form.BtnPlain->icon().isNull());
    struct Case {
        QPushButton* button;
        TButtonLayout layout;
    };
    for (const Case& c : {Case{form.BtnOk, blGlyphLeft}, Case{form.BtnNext, blGlyphRight},
                          Case{form.BtnCreate, blGlyphTop}}) {
        SCOPED_TRACE(c.button->objectName().toStdString());
        EXPECT_EQ(vcl::ButtonGlyphLayout(c.button), c.layout);
        const QImage img = Grab(c.button);
        const QRect glyph = Box(img, Coloured);
        const QRect text = Box(img, Dark);
        ASSERT_FALSE(glyph.isEmpty());
        ASSERT_FALSE(text.isEmpty());
        switch (c.layout) {
        case blGlyphLeft: EXPECT_LT(glyph.right(), text.left()); break;
        case blGlyphRight: EXPECT_GT(glyph.left(), text.right()); break;
        case blGlyphTop: EXPECT_LT(glyph.bottom(), text.top()); break;
        case blGlyphBottom: break;
        }
        // The caption is centred across the way the two are not stacked.
        if (c.layout == blGlyphTop) {
            EXPECT_LE(std::abs(text.center().x() - img.width() / 2), 2);
        } else {
            EXPECT_LE(std::abs(text.center().y() - img.height() / 2), 2);
        }
    }
}

TEST(ButtonGlyphs, ADisabledButtonShowsItsGlyphAndCaptionGreyedWhateverTheStyleSheet)
{
    TGlyphForm form;  // its style sheet makes every widget's text black
    form.show();
    const QImage enabled = Grab(form.BtnOk);
    form.BtnOk->setEnabled(false);
    const QImage disabled = Grab(form.BtnOk);
    EXPECT_NE(enabled, disabled);
    EXPECT_FALSE(Box(enabled, Coloured).isEmpty());
    EXPECT_TRUE(Box(disabled, Coloured).isEmpty()) << "no colour left in the greyed glyph";
    EXPECT_TRUE(Box(disabled, Dark).isEmpty()) << "no black caption";
    EXPECT_FALSE(Box(disabled, [](QRgb c) { return c == qRgb(128, 128, 128); }).isEmpty());

    // Controls without glyphs keep the disabled look too, also where the
    // style sheet gives them a colour of their own by name (blue here).
    const auto blue = [](QRgb c) { return qBlue(c) > 150 && qRed(c) < 100 && qGreen(c) < 100; };
    for (QWidget* w : {static_cast<QWidget*>(form.BtnPlain), static_cast<QWidget*>(form.LblNote)}) {
        SCOPED_TRACE(w->objectName().toStdString());
        const QImage on = Grab(w);
        w->setEnabled(false);
        const QImage off = Grab(w);
        EXPECT_FALSE(Box(on, blue).isEmpty());
        EXPECT_TRUE(Box(off, blue).isEmpty());
        EXPECT_TRUE(Box(off, Dark).isEmpty());
        EXPECT_FALSE(Box(off, [](QRgb c) { return c == qRgb(128, 128, 128); }).isEmpty());
    }
    EXPECT_TRUE(form.styleSheet().contains(QStringLiteral("#LblNote:disabled")));
    EXPECT_FALSE(form.styleSheet().contains(QStringLiteral("hover:disabled")));
}

TEST(ButtonGlyphs, AButtonShowsTheFaceOfEachStateItIsInAfterAnyOther)
{
    // One button goes through the states and changes in turn; a button
    // made anew for each, which has drawn no face before, shows what the
    // style draws for it.
    using TStep = std::function<void(TGlyphForm&)>;
    const std::pair<const char*, TStep> steps[] = {
        {"as laid out", [](TGlyphForm&) {}},
        {"disabled", [](TGlyphForm& f) { f.BtnOk->setEnabled(false); }},
        {"enabled again", [](TGlyphForm& f) { f.BtnOk->setEnabled(true); }},
        {"the default button", [](TGlyphForm& f) { f.BtnOk->setDefault(true); }},
        {"held down", [](TGlyphForm& f) { f.BtnOk->setDown(true); }},
        {"let go", [](TGlyphForm& f) { f.BtnOk->setDown(false); }},
        {"wider", [](TGlyphForm& f) { f.BtnOk->resize(f.BtnOk->width() + 24, f.BtnOk->height()); }},
        {"another palette",
         [](TGlyphForm& f) {
             QPalette p = f.BtnOk->palette();
             p.setColor(QPalette::Button, QColor(250, 220, 60));
             f.BtnOk->setPalette(p);
         }},
        {"a style sheet of its own",
         [](TGlyphForm& f) { f.BtnOk->setStyleSheet(QStringLiteral("QPushButton { background: #c08080; }")); }},
        {"the form's style sheet changed",
         [](TGlyphForm& f) { f.setStyleSheet(f.styleSheet() + QStringLiteral("\nQPushButton { border: 3px solid #204080; }")); }},
        {"another caption", [](TGlyphForm& f) { f.BtnOk->setText(QStringLiteral("&Cancel")); }},
        {"another font", [](TGlyphForm& f) { f.BtnOk->setFont(QFont(QStringLiteral("Liberation Serif"), 13)); }},
        {"the keyboard's focus",
         [](TGlyphForm& f) {
             f.activateWindow();
             f.BtnOk->setFocus();
         }},
        {"another glyph", [](TGlyphForm& f) { vcl::SetButtonGlyph(f.BtnOk, QStringLiteral("next"), blGlyphLeft, 1); }},
        {"the glyph on the right",
         [](TGlyphForm& f) { vcl::SetButtonGlyph(f.BtnOk, QStringLiteral("next"), blGlyphRight, 1); }},
        {"disabled at last", [](TGlyphForm& f) { f.BtnOk->setEnabled(false); }},
    };
    TGlyphForm kept;
    kept.show();
    std::vector<TStep> done;
    for (const auto& [what, step] : steps) {
        SCOPED_TRACE(what);
        step(kept);
        done.push_back(step);
        TGlyphForm fresh;
        fresh.show();
        for (const TStep& d : done)
            d(fresh);
        EXPECT_EQ(Grab(kept.BtnOk), Grab(fresh.BtnOk));
    }
}

namespace {

// What a bit button shows, drawn straight onto the image: the style's
// face for the button's state, then its glyph and caption.
void DrawStraight(QImage& image, QPushButton* button)
{
    QStyleOptionButton opt;
    opt.initFrom(button);
    if (button->isDefault())
        opt.features |= QStyleOptionButton::DefaultButton;
    const bool down = button->isDown() || button->isChecked();
    opt.state |= down ? QStyle::State_Sunken : QStyle::State_Raised;
    if (button->isChecked())
        opt.state |= QStyle::State_On;
    QImage face(button->size(), QImage::Format_ARGB32_Premultiplied);
    face.fill(Qt::transparent);
    {
        QPainter fp(&face);
        button->style()->drawControl(QStyle::CE_PushButtonBevel, &opt, &fp, button);
    }
    QPainter p(&image);
    p.drawImage(0, 0, face);
    vcl::PaintGlyphAndCaption(p, button, button->rect(), vcl::ButtonGlyphLayout(button), down);
}

}  // namespace

TEST(ButtonGlyphs, TheKeptPictureIsTheFaceWithTheGlyphAndCaptionDrawnOverIt)
{
    // The button paints a picture it keeps; drawn straight onto the same
    // background, the style's face and then the glyph and the caption must
    // give the same pixels, in every state the picture is kept for.
    using TState = std::function<void(QPushButton*)>;
    const std::pair<const char*, TState> states[] = {
        {"enabled", [](QPushButton*) {}},
        {"disabled", [](QPushButton* b) { b->setEnabled(false); }},
        {"held down", [](QPushButton* b) { b->setDown(true); }},
        {"the default button", [](QPushButton* b) { b->setDefault(true); }},
        {"checked", [](QPushButton* b) {
             b->setCheckable(true);
             b->setChecked(true);
         }},
        {"with the focus", [](QPushButton* b) {
             b->window()->activateWindow();
             b->setFocus();
         }},
    };
    for (const auto& [what, state] : states) {
        SCOPED_TRACE(what);
        TGlyphForm form;
        form.show();
        for (QPushButton* button : {form.BtnOk, form.BtnNext, form.BtnCreate}) {
            SCOPED_TRACE(button->objectName().toStdString());
            state(button);
            QImage kept(button->size(), QImage::Format_RGB32), drawn = kept;
            kept.fill(QColor(40, 90, 160));
            drawn.fill(QColor(40, 90, 160));
            button->render(&kept, QPoint(), QRegion(), QWidget::RenderFlags());
            DrawStraight(drawn, button);
            EXPECT_EQ(kept, drawn);
        }
    }
}

TEST(ButtonGlyphs, MistakesInAGlyphAreErrorsAtOnce)
{
    try {
        TBadGlyphForm form;
        ADD_FAILURE() << "the form was made";
    } catch (const EPropertyError& e) {
        EXPECT_NE(e.Message().find("BtnBad"), std::string::npos) << e.Message();
        EXPECT_NE(e.Message().find("oak"), std::string::npos) << e.Message();
    }
    QPushButton button;
    TSpeedButton speed;
    EXPECT_THROW(vcl::SetButtonGlyph(&button, QStringLiteral("ok"), blGlyphLeft, 5), EPropertyError);
    EXPECT_THROW(vcl::ButtonLayoutFromName("blGlyphUp"), EPropertyError);
    EXPECT_THROW(speed.setProperty("Glyph", QStringLiteral("nosuch")), EPropertyError);
    EXPECT_THROW(speed.setProperty("NumGlyphs", 0), EPropertyError);
    EXPECT_THROW(speed.setProperty("Layout", QByteArray("left")), EPropertyError);
}

TEST(SpeedButtons, OneButtonOfAGroupInOneParentIsDown)
{
    TGlyphForm form;
    form.show();
    TSpeedButton* spd[] = {form.Spd1, form.Spd2, form.Spd3};
    const auto downs = [&] {
        std::string s;
        for (TSpeedButton* b : spd)
            s += b->Down() ? 'D' : 'u';
        return s + (form.SpdOther->Down() ? 'D' : 'u');
    };
    EXPECT_EQ(downs(), "uDuD") << "Down from the layout, whatever the order of the settings";
    struct Step {
        TSpeedButton* click;
        const char* after;
    };
    const Step steps[] = {
        {form.Spd1, "DuuD"},      // another parent's group is another group
        {form.Spd1, "DuuD"},      // the down one stays down
        {form.Spd3, "uuDD"},
        {form.SpdOther, "uuDu"},  // AllowAllUp lets it come up
        {form.SpdOther, "uuDD"},
    };
    for (const Step& s : steps) {
        Click(s.click);
        EXPECT_EQ(downs(), s.after) << s.click->objectName().toStdString();
    }
    EXPECT_EQ(form.FClicks, 3) << "every click runs the handler, also on the down button";

    form.Spd2->SetDown(true);
    EXPECT_EQ(downs(), "uDuD");
    TSpeedButton loose;
    loose.SetDown(true);
    EXPECT_FALSE(loose.Down()) << "a button of no group cannot stay down";
    Click(&loose);
    EXPECT_FALSE(loose.Down());
}

TEST(SpeedButtons, TheStatesOfAFourStateGlyphShow)
{
    TGlyphForm form;
    form.show();
    const QImage down = Grab(form.Spd2);
    const QImage up = Grab(form.Spd1);
    // Up: a white top-left edge and a black bottom-right one; down: the
    // other way round, on a dithered face, the glyph one pixel further.
    EXPECT_EQ(up.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(up.pixel(49, 49), qRgb(0, 0, 0));
    EXPECT_EQ(down.pixel(0, 0), qRgb(128, 128, 128));
    EXPECT_EQ(down.pixel(49, 49), qRgb(255, 255, 255));
    EXPECT_NE(down.pixel(4, 4), down.pixel(5, 4)) << "dithered face";
    EXPECT_EQ(up.pixel(4, 4), qRgb(192, 192, 192)) << "the button face";
    form.Spd1->setEnabled(false);
    const QImage disabled = Grab(form.Spd1);
    EXPECT_FALSE(Box(up, Coloured).isEmpty());
    EXPECT_TRUE(Box(disabled, Coloured).isEmpty());
}

TEST(Screenshots, StandardControls)
{
    TGlyphForm form;
    form.BtnNext->setEnabled(false);
    form.Spd3->setEnabled(false);
    form.show();
    const QString dir = QStringLiteral(CORVANTA_BINARY_DIR) + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    EXPECT_TRUE(form.grab().save(dir + QStringLiteral("/standard-controls.png")));
}

}  // namespace

#include "test_buttons.moc"
