#include "WizardFixture.h"

#include "support/Wait.h"

#include "content/builder/UserFields.h"
#include "generator/QzPrint.h"
#include "platform/base/Codec.h"
#include "platform/sysdate/SysDate.h"
#include "platform/vcl/TestHooks.h"
#include "storage/DbAccess.h"
#include "storage/MainRec.h"
#include "storage/Settings.h"
#include "windows/QzWizard.h"
#include "windows/RouteKyr.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>

namespace wiztest {

TDayNumber Today()
{
    return DMYtoStDate(18, 12, 2026, 1950);
}

void WizardTest::SetUp()
{
    Install();
    SetCurrentDateForTests(Today());
    // Today's date is fixed after the record was made: its scratch dates
    // take it again.
    MainRecord->ResetTemporary();
    MakeUser({{"UserSSN", "123-45-6789"}, {"UserAge", "41"}});
    vcl::testing::ClearRecords();
    FormProcessor = new TFormProcessor();
    state.AtRestore([] {
        delete FormProcessor;
        FormProcessor = nullptr;
    });
}

void WizardTest::MakeUser(const Sets& sets)
{
    for (const auto& [field, value] : sets)
        content::SetField(*MainRecord, field, value);
    MainRecord->SaveCurrentUser();
}

TModalResult WizardTest::Run(TForm& form, const std::function<void()>& user)
{
    QTimer::singleShot(0, qApp, [&] {
        QApplication::setActiveWindow(&form);
        user();
        if (form.Visible())
            form.Close();
    });
    return form.ShowModal();
}

TModalResult WizardTest::Interview(int tab, int row, const std::function<void(TWizardFrame&)>& user)
{
    TRouteKyr chooser;
    TModalResult result = mrNone;
    Run(chooser, [&] {
        chooser.SelectCategory(tab);
        QWidget* button = chooser.findChild<QWidget*>(
            QStringLiteral("Pg%1Btn%2").arg(tab + 1).arg(row));
        if (button && tab == 0)
            QTest::mouseClick(button, Qt::LeftButton);
        QTimer::singleShot(0, qApp, [&] {
            auto* wizard = chooser.findChild<TWizardFrame*>();
            if (!wizard || !wizard->Visible()) {
                ADD_FAILURE() << "Select showed no wizard";
                return;
            }
            QApplication::setActiveWindow(wizard);
            user(*wizard);
            if (wizard->Visible())
                wizard->BtnExit->click();
            result = wizard->ModalResult();
        });
        chooser.BtnSelect->click();
        // The wizard is freed when its showing ends.
        EXPECT_EQ(chooser.findChild<TWizardFrame*>(), nullptr);
        chooser.BtnExit->click();
    });
    return result;
}

std::string WizardTest::Create(TWizardFrame& wizard, const std::function<void(TFormProcessor&)>& look)
{
    std::string shown;
    QTimer::singleShot(0, qApp, [&] {
        if (!FormProcessor->Visible())
            return;
        shown = FormProcessor->FormName();
        if (look) {
            FormProcessor->BtnInitiator->click();
            look(*FormProcessor);
        }
        FormProcessor->Close();
    });
    wizard.BtnCreate->click();
    // The answer runs inside the generator's showing; without a showing
    // it runs here, and finds nothing to answer.
    QApplication::processEvents();
    if (!shown.empty())
        generated.push_back(shown);
    return shown;
}

std::vector<std::string> WizardTest::Paragraphs(TFormProcessor& generator)
{
    return testsupport::SplitLines(generator.MwpPrinter->PlainText());
}

void WizardTest::Focus(QWidget* widget)
{
    QApplication::setActiveWindow(widget->window());
    widget->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
}

void WizardTest::Check(QWidget* radio)
{
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(7, radio->height() / 2));
}

void WizardTest::Type(QWidget* field, const QString& text)
{
    Focus(field);
    QTest::keyClicks(field, text);
}

void WizardTest::Clear(QWidget* field)
{
    // Entered by Tab, a field selects its whole entry.
    Focus(field);
    QTest::keyClick(field, Qt::Key_Delete);
}

void WizardTest::Load(TUserBlock& user, TPartyBlock& party)
{
    // Opened afresh, so the rows are read from the file.
    FreeUserTable();
    CreateUserTable(nullptr, true, false);
    OpenUserTable();
    const QString folder = root.file(QStringLiteral("reread"));
    QDir().mkpath(folder);
    LoadUser(MainRecord->GetUserFullName(), &user, &party, InsertFileNames[0], InsertFileNames[1],
             InsertFileNames[2], InsertFileNames[3], InsertFileNames[4],
             QFile::encodeName(folder).toStdString() + "/");
}

TPartyBlock WizardTest::StoredParty()
{
    TUserBlock user{};
    TPartyBlock party{};
    Load(user, party);
    return party;
}

TUserBlock WizardTest::StoredUser()
{
    TUserBlock user{};
    TPartyBlock party{};
    Load(user, party);
    return user;
}

QByteArray WizardTest::UserTableBytes() const
{
    QByteArray all;
    for (const char* name : {"kVoxUser.DBF", "kVoxUser.FPT", "kVoxUser.CDX"}) {
        QFile f(Host(UserDataFolder) + QLatin1Char('/') + QLatin1String(name));
        if (f.open(QIODevice::ReadOnly))
            all += f.readAll();
    }
    return all;
}

std::string WizardTest::ScratchFile() const
{
    return testsupport::TempDir::read(Host(MainRecord->GetScratchFilePath()));
}

bool Screenshot(QWidget* widget, const QString& name)
{
    const QString dir = QStringLiteral(CORVANTA_BINARY_DIR) + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    return widget->grab().save(dir + QLatin1Char('/') + name);
}

}  // namespace wiztest
