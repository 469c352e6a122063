// Pictures of every wizard page, as the user first sees them, into the
// build's screenshots folder, for a person to hold against the layouts.
#include "WizardFixture.h"

#include "platform/base/Codec.h"
#include "windows/QzKyrDIV.h"
#include "windows/QzKyrLIC.h"
#include "windows/QzKyrPGS.h"
#include "windows/QzKyrPRN.h"
#include "windows/QzKyrSEP.h"

#include <QApplication>
#include <memory>

namespace {

using wiztest::WizardTest;

class WizardScreens : public WizardTest {
protected:
    // Every page visited by Next, one picture each.
    void Shoot(TWizardFrame& w, const QString& prefix)
    {
        Run(w, [&] {
            for (;;) {
                QApplication::processEvents();
                const QString page = w.Notebook1->currentWidget()->objectName();
                EXPECT_TRUE(wiztest::Screenshot(
                    &w, QStringLiteral("%1-%2-%3.png").arg(prefix).arg(w.Notebook1->currentIndex()).arg(page)));
                if (!w.BtnNext->isEnabled())
                    break;
                w.BtnNext->click();
            }
        });
    }
};

TEST_F(WizardScreens, EveryPageOfEveryWizard)
{
    MakeUser({{"UserAddrStreet", "12 Elm Street"}, {"UserAddrCity", "Springfield"},
              {"UserAddrState", "IL"}, {"UserAddrStateLong", "Illinois"}, {"UserAddrZip", "62704"},
              {"UserCounty", "Sangamon"}, {"UserSSN", "123-45-6789"}, {"UserAge", "41"},
              {"NameOfParty2", "John Q. Public"}, {"Party2AddrStreet", "400 Congress Ave"},
              {"Party2AddrCity", "Austin"}, {"Party2AddrState", "TX"}, {"Party2AddrStateLong", "Texas"},
              {"Party2AddrZip", "78701-1234"}, {"Party2SSN", "987-65-4321"}, {"Party2AGE", "44"}});
    {
        TQzDataKyrPRN w;
        Shoot(w, QStringLiteral("wizard-prn"));
    }
    for (int kind = 0; kind < 3; ++kind) {
        TQzDataKyrPGS w;
        w.SetDocumentKind(static_cast<std::int8_t>(kind));
        Shoot(w, QStringLiteral("wizard-pgs%1").arg(kind));
    }
    {
        TQzDataKyrLIC w;
        Shoot(w, QStringLiteral("wizard-lic"));
    }
    {
        TQzDataKyrSEP w;
        Shoot(w, QStringLiteral("wizard-sep"));
    }
    {
        TQzDataKyrDIV w;
        Shoot(w, QStringLiteral("wizard-div"));
    }
    EXPECT_TRUE(errors.empty());
}

}  // namespace
