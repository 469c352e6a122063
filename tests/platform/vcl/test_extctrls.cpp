// The standard controls as layouts use them: panels and bevels in the
// classic white and grey edges, images from picture files, notebooks'
// pages by name, and unknown setting texts refused at once.
#include "platform/base/Exceptions.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/winpath/WinPath.h"

#include "support/TempDir.h"
#include "ui_TControlsForm.h"

#include <QImage>
#include <gtest/gtest.h>

#include <functional>

namespace {

class TControlsForm : public TForm, public Ui::TControlsForm {
    Q_OBJECT
public:
    TControlsForm() : TForm(nullptr)
    {
        setupUi(this);
        Loaded();
    }
    ~TControlsForm() override { Destroying(); }
    int FPageChanges = 0;
    int FClicks = 0;
public slots:
    void NbkOnPageChanged() { ++FPageChanges; }
    void SpdOnClick() { ++FClicks; }
};

const QRgb White = qRgb(255, 255, 255);
const QRgb Grey = qRgb(128, 128, 128);
const QRgb Silver = qRgb(192, 192, 192);

QImage Grab(QWidget* w)
{
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

struct PanelCase {
    const char* outer;
    const char* inner;
    int width;
    // Pixels along the diagonal from the top-left and from the bottom-right.
    std::vector<QRgb> topLeft;
    std::vector<QRgb> bottomRight;
};

TEST(StandardControls, PanelsPaintTheirOuterAndInnerBevelsInWhiteAndGrey)
{
    const PanelCase cases[] = {
        {"bvRaised", "bvNone", 1, {White, Silver}, {Grey, Silver}},
        {"bvRaised", "bvRaised", 1, {White, White, Silver}, {Grey, Grey, Silver}},
        {"bvLowered", "bvRaised", 2, {Grey, Grey, White, White, Silver}, {White, White, Grey, Grey, Silver}},
        {"bvNone", "bvLowered", 3, {Grey, Grey, Grey, Silver}, {White, White, White, Silver}},
        {"bvNone", "bvNone", 1, {Silver}, {Silver}},
    };
    for (const PanelCase& c : cases) {
        SCOPED_TRACE(std::string(c.outer) + " " + c.inner + " " + std::to_string(c.width));
        TPanel panel;
        panel.resize(40, 30);
        panel.setProperty("BevelOuter", QByteArray(c.outer));
        panel.setProperty("BevelInner", QByteArray(c.inner));
        panel.setProperty("BevelWidth", c.width);
        panel.setProperty("Color", int(clSilver));
        EXPECT_EQ(panel.BevelExtent(), ((c.outer[2] != 'N') + (c.inner[2] != 'N')) * c.width);
        const QImage img = Grab(&panel);
        for (int i = 0; i < int(c.topLeft.size()); ++i) {
            EXPECT_EQ(img.pixel(i, i), c.topLeft[i]) << "top-left step " << i;
            EXPECT_EQ(img.pixel(39 - i, 29 - i), c.bottomRight[i]) << "bottom-right step " << i;
        }
    }
}

TEST(StandardControls, PanelDefaultsAreARaisedOuterBevelOfOnePixelOnTheButtonFace)
{
    TPanel panel;
    EXPECT_EQ(panel.BevelOuter(), bvRaised);
    EXPECT_EQ(panel.BevelInner(), bvNone);
    EXPECT_EQ(panel.BevelWidth(), 1);
    EXPECT_EQ(panel.Color(), clBtnFace);
    panel.resize(120, 30);
    panel.SetCaption("Caf\xe9");
    EXPECT_EQ(panel.CaptionQ(), QStringLiteral("Caf\u00e9"));
    const QImage img = Grab(&panel);
    int dark = 0;
    for (int x = 30; x < 90; ++x)
        for (int y = 5; y < 25; ++y)
            dark += qGray(img.pixel(x, y)) < 100;
    EXPECT_GT(dark, 10) << "the caption is drawn in the middle";
}

TEST(StandardControls, BevelsDrawTheirShapeAsGroovesOrRidges)
{
    struct Case {
        const char* shape;
        const char* style;
        QPoint first, second;  // the two pixels of the line pair
        QRgb a, b;
    };
    const Case cases[] = {
        {"bsTopLine", "bsLowered", {10, 0}, {10, 1}, Grey, White},
        {"bsTopLine", "bsRaised", {10, 0}, {10, 1}, White, Grey},
        {"bsBottomLine", "bsLowered", {10, 18}, {10, 19}, Grey, White},
        {"bsLeftLine", "bsRaised", {0, 10}, {1, 10}, White, Grey},
        {"bsRightLine", "bsLowered", {38, 10}, {39, 10}, Grey, White},
        {"bsBox", "bsLowered", {0, 10}, {39, 10}, Grey, White},
        {"bsBox", "bsRaised", {10, 0}, {10, 19}, White, Grey},
        {"bsFrame", "bsLowered", {0, 10}, {1, 10}, Grey, White},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shape) + " " + c.style);
        QWidget back;
        back.setStyleSheet(QStringLiteral("background: #c0c0c0"));
        back.setAutoFillBackground(true);
        back.resize(40, 20);
        auto* bevel = new TBevel(&back);
        bevel->setGeometry(0, 0, 40, 20);
        bevel->setProperty("Shape", QByteArray(c.shape));
        bevel->setProperty("Style", QByteArray(c.style));
        const QImage img = Grab(&back);
        EXPECT_EQ(img.pixel(c.first), c.a);
        EXPECT_EQ(img.pixel(c.second), c.b);
        EXPECT_EQ(img.pixel(20, 10), Silver) << "a bevel has no face";
    }
    TBevel spacer;
    spacer.SetShape(bsSpacer);
    EXPECT_TRUE(spacer.testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST(StandardControls, UnknownSettingTextsAreRefusedAtOnce)
{
    TPanel panel;
    TBevel bevel;
    struct Case {
        QObject* object;
        const char* property;
        QVariant value;
    };
    const Case cases[] = {
        {&panel, "BevelInner", QByteArray("bvRised")},
        {&panel, "BevelOuter", QByteArray("raised")},
        {&panel, "BevelWidth", 0},
        {&bevel, "Shape", QByteArray("bsLine")},
        {&bevel, "Style", QByteArray("bvRaised")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.property);
        EXPECT_THROW(c.object->setProperty(c.property, c.value), EPropertyError);
    }
    EXPECT_EQ(panel.BevelInner(), bvNone) << "a refused text changes nothing";
    EXPECT_EQ(bevel.Shape(), bsBox);
}

class ImageFiles : public ::testing::Test {
protected:
    void SetUp() override { winpath::SetDriveMap({{'E', m_dir.path()}}); }
    void TearDown() override { winpath::ReloadSettings(); }
    // A 20 x 10 picture: red left half, blue right half.
    void WritePicture(const QString& name, const char* format)
    {
        QImage img(20, 10, QImage::Format_RGB32);
        img.fill(qRgb(255, 0, 0));
        for (int y = 0; y < 10; ++y)
            for (int x = 10; x < 20; ++x)
                img.setPixel(x, y, qRgb(0, 0, 255));
        ASSERT_TRUE(img.save(m_dir.file(name), format));
    }
    testsupport::TempDir m_dir;
};

TEST_F(ImageFiles, APictureIsDrawnFromTheTopLeftAtItsOwnSizeCentredOrStretched)
{
    WritePicture(QStringLiteral("PIC.BMP"), "BMP");
    TImage image;
    image.resize(40, 30);
    image.LoadFromFile("E:\\pic.bmp");
    ASSERT_EQ(image.Picture().size(), QSize(20, 10));
    struct Case {
        const char* what;
        bool stretch, center;
        QPoint red, blue, none;
    };
    const Case cases[] = {
        {"plain", false, false, {0, 0}, {19, 9}, {25, 5}},
        {"centred", false, true, {10, 10}, {29, 19}, {5, 5}},
        {"stretched", true, false, {0, 0}, {39, 29}, {-1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        image.SetStretch(c.stretch);
        image.SetCenter(c.center);
        QImage img(40, 30, QImage::Format_RGB32);
        img.fill(qRgb(0, 255, 0));
        image.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
        EXPECT_EQ(img.pixel(c.red), qRgb(255, 0, 0));
        EXPECT_EQ(img.pixel(c.blue), qRgb(0, 0, 255));
        if (c.none.x() >= 0) {
            EXPECT_EQ(img.pixel(c.none), qRgb(0, 255, 0)) << "outside the picture";
        }
    }
    TImage sized;
    sized.resize(100, 100);
    sized.SetAutoSize(true);
    WritePicture(QStringLiteral("pic.png"), "PNG");
    sized.LoadFromFile("E:\\PIC.PNG");
    EXPECT_EQ(sized.size(), QSize(20, 10));
}

TEST_F(ImageFiles, AMissingOrBrokenPictureRaisesTheGraphicErrorNamingTheFile)
{
    m_dir.write(QStringLiteral("broken.bmp"), "BM this is no bitmap");
    WritePicture(QStringLiteral("good.bmp"), "BMP");
    TImage image;
    image.LoadFromFile("E:\\good.bmp");
    struct Case {
        std::string file;
        bool missing;
    };
    for (const Case& c : {Case{"E:\\Images\\Nothing.bmp", true}, Case{"Q:\\unmapped.bmp", true},
                          Case{"E:\\broken.bmp", false}, Case{"E:\\", true}}) {
        SCOPED_TRACE(c.file);
        try {
            image.LoadFromFile(c.file);
            ADD_FAILURE() << "no error";
        } catch (const EFOpenError& e) {
            EXPECT_TRUE(c.missing);
            EXPECT_NE(e.Message().find(c.file), std::string::npos) << e.Message();
        } catch (const EInvalidGraphic& e) {
            EXPECT_FALSE(c.missing);
            EXPECT_NE(e.Message().find(c.file), std::string::npos) << e.Message();
        }
        EXPECT_EQ(image.Picture().size(), QSize(20, 10)) << "the old picture stays";
    }
}

TEST(StandardControls, NotebookPagesAreFoundByNameAndIndex)
{
    TControlsForm form;
    TNotebook* nbk = form.Nbk;
    ASSERT_EQ(nbk->PageCount(), 3);
    EXPECT_EQ(nbk->ActivePage(), "Page1") << "named in the layout before its pages";
    EXPECT_EQ(nbk->PageIndex(), 1);
    EXPECT_EQ(nbk->IndexOfPage("Finish"), 2);
    EXPECT_EQ(nbk->IndexOfPage("Nowhere"), -1);
    const int before = form.FPageChanges;
    nbk->SetActivePage("Finish");
    EXPECT_EQ(nbk->PageIndex(), 2);
    EXPECT_EQ(nbk->currentWidget(), form.Finish);
    nbk->SetPageIndex(0);
    EXPECT_EQ(nbk->ActivePage(), "Start");
    EXPECT_EQ(form.FPageChanges, before + 2) << "the layout's OnPageChanged handler runs";
    EXPECT_THROW(nbk->SetActivePage("Page9"), EListError);
    EXPECT_THROW(nbk->SetPageIndex(3), EListError);
    EXPECT_THROW(nbk->SetPageIndex(-1), EListError);
    EXPECT_EQ(nbk->ActivePage(), "Start");
}

}  // namespace

#include "test_extctrls.moc"
