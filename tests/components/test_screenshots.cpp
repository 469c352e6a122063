// Writes pictures of the components in the program's settings into the
// build folder, for a person to look at.
#include "components/HlpCloud.h"
#include "components/ProgBar.h"
#include "components/fdLabel.h"
#include "platform/vcl/TestHooks.h"

#include <QDir>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

QString ShotPath(const QString& name)
{
    const QString dir = QStringLiteral(CORVANTA_BINARY_DIR) + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + name;
}

// The picture on a silver ground, as a form would show it, enlarged twice.
bool Save(const QImage& picture, const QString& name)
{
    QImage out(picture.width() + 16, picture.height() + 16, QImage::Format_RGB32);
    out.fill(QColor(192, 192, 192));
    QPainter p(&out);
    p.drawImage(8, 8, picture);
    p.end();
    return out.scaled(out.size() * 2).save(ShotPath(name));
}

TFont ArialBold(int height, TColor color)
{
    TFont f;
    f.SetName("Arial");
    f.SetHeight(height);
    f.SetStyle(fsBold);
    f.SetColor(color);
    return f;
}

}  // namespace

TEST(Screenshots, ComponentsInTheProgramsSettings)
{
    TProgBar bar;
    bar.SetBounds(32, 92, 393, 33);
    bar.SetFont(ArialBold(-17, clBlack));
    bar.SetBackColor(clGray);
    bar.SetForeColor(clLime);
    bar.SetMaxValue(10);
    bar.SetValue(5);
    EXPECT_TRUE(Save(bar.Surface(), QStringLiteral("progress-bar-50.png")));

    TFdLabel wizard;
    wizard.SetColor(clSilver);
    wizard.SetFont(ArialBold(-40, clBlack));
    wizard.SetclTextStyle(tsRaised);
    wizard.SetclTextColor(clSilver);
    wizard.SetclTextColorUpper(clWhite);
    wizard.SetclTextColorLower(clGray);
    wizard.SetCaption("Documents:  Step-By-Step");
    wizard.Repaint();
    EXPECT_TRUE(Save(wizard.Surface(), QStringLiteral("wizard-title.png")));

    TFdLabel about;
    about.SetAutoSize(false);
    about.SetAlignment(taCenter);
    about.SetBounds(0, 0, 380, 51);
    about.SetColor(clSilver);
    about.SetFont(ArialBold(-33, clBlack));
    about.SetclTextStyle(tsStretched);
    about.SetclTextDepth(4);
    about.SetclTextColor(clYellow);
    about.SetclStretchColor(clBlue);
    about.SetclShadowed(true);
    about.SetclShadowColor(clGray);
    about.SetclShadowDepth(4);
    about.SetCaption("Corvanta");
    about.Repaint();
    EXPECT_TRUE(Save(about.Surface(), QStringLiteral("about-title.png")));

    vcl::testing::ResetApplication();
    auto* form = new QWidget();
    form->setGeometry(0, 0, 800, 600);
    Application->InsertComponent(form);
    auto* control = new QWidget(form);
    control->setGeometry(300, 300, 100, 30);
    control->setToolTip(QStringLiteral("Progress of form generation"));
    form->show();
    auto* cloud = new THelpCloud(form);
    cloud->SetColor(clYellow);
    cloud->SetCaptionWidth(125);
    cloud->SetStyle(Bubble);
    cloud->SetFont(ArialBold(-13, clBlack));
    cloud->Font().SetStyle(0);
    cloud->SetShowhintCloud(true);
    ASSERT_TRUE(vcl::ShowHintAt(control, QPoint(10, 10)));
    EXPECT_TRUE(Save(Application->HintWindow()->Surface(), QStringLiteral("balloon.png")));
    Application->CancelHint();
    vcl::testing::ResetApplication();
}
