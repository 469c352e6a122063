// A picture of a small window with entry fields (normal, faulty, disabled,
// read-only) on a notebook page, written to the build's screenshots
// folder for a person to look at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTest>

#include "platform/entry/Controller.h"
#include "platform/entry/Notebook.h"
#include "platform/entry/PictureField.h"
#include "platform/sysdate/SysDate.h"
#include "platform/vcl/TestHooks.h"

namespace {

TOvcPictureField* Field(QWidget* page, int x, int y, int w, const char* mask, int length,
                        const char* type = "pftString")
{
    auto* f = new TOvcPictureField(page);
    f->setGeometry(x, y, w, 26);
    f->setProperty("DataType", QByteArray(type));
    f->setProperty("PictureMask", QString::fromLatin1(mask));
    f->setProperty("MaxLength", length);
    f->setProperty("Color", clWhite);
    return f;
}

void Caption(QWidget* page, int x, int y, const char* text)
{
    auto* l = new QLabel(QString::fromLatin1(text), page);
    l->setGeometry(x, y, 130, 26);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

}  // namespace

TEST(EntryScreenshot, FieldsOnANotebookPage)
{
    vcl::testing::Recorder rec;
    QWidget window;
    window.setFixedSize(600, 230);
    window.setStyleSheet(QStringLiteral("QWidget { font: bold 15px \"Arial\"; }"
                                        "TOvcNotebook { font: 17px \"Times New Roman\"; }"));
    auto* nbk = new TOvcNotebook(&window);
    nbk->setGeometry(8, 8, 584, 214);
    nbk->SetTabWidth(286);
    nbk->SetTabHeight(23);
    nbk->SetColor(clSilver);
    nbk->SetHighlightColor(clWhite);
    nbk->SetShadowColor(clGray);
    nbk->SetTabTextColor(clNavy);
    auto* page = new QWidget;
    nbk->addTab(page, QStringLiteral("&Marriage"));
    nbk->addTab(new QWidget, QStringLiteral("&Divorce"));
    new TOvcController(page);

    Caption(page, 0, 10, "Name:");
    auto* name = Field(page, 140, 10, 240, "XXX", 31);
    name->SetAsString("Mary Ann Smith");
    Caption(page, 0, 42, "Date (faulty):");
    auto* date = Field(page, 140, 42, 122, "mm/dd/yyyy", 10, "pftDate");
    Caption(page, 0, 74, "Zip (disabled):");
    auto* zip = Field(page, 140, 74, 122, "99999-9999", 10);
    zip->SetAsString("78701");
    zip->setProperty("DisabledColor", clWhite);
    zip->setProperty("DisabledTextColor", clGray);
    zip->setEnabled(false);
    Caption(page, 0, 106, "Phone:");
    auto* phone = Field(page, 140, 106, 160, "(999) 999-9999", 14);
    phone->SetAsString("(512) 555-01");
    Caption(page, 0, 138, "SSN (read-only):");
    auto* ssn = Field(page, 140, 138, 130, "999-99-9999", 11);
    ssn->SetAsString("123-45-6789");
    ssn->SetReadOnly(true);

    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    date->setFocus();
    QTest::keyClicks(date, QStringLiteral("02301990"));
    QTest::keyClick(date, Qt::Key_Tab);
    QApplication::processEvents();
    ASSERT_TRUE(date->InErrorState());
    // The faulty date keeps the focus: its block caret shows.

    const QString dir = QStringLiteral(CORVANTA_BINARY_DIR) + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    const QImage shot = window.grab().toImage();
    EXPECT_TRUE(shot.scaled(shot.size() * 2).save(dir + QStringLiteral("/entry-fields.png")));
    const QPoint inDate = date->geometry().center() + page->mapTo(&window, QPoint(0, 0));
    EXPECT_EQ(shot.pixelColor(inDate.x() + 50, inDate.y() - 9), QColor(Qt::red));
}
