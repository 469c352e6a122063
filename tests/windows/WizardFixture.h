#pragma once
// Interviews over a real installation (the shared program fixture): the
// forms table of the demo templates and a user table with one user, made
// by the content builder on drives C (user data) and E (the disc); the
// current user loaded into the main record and the generator window made,
// as at start-up.
#include "platform/vcl/Dialogs.h"
#include "storage/MainRecBlocks.h"
#include "support/program/ProgramState.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

class QWidget;
class TWizardFrame;
class TForm;
class TFormProcessor;

namespace wiztest {

// 18 December 2026, the date the tests take as today.
TDayNumber Today();

class WizardTest : public testsupport::ProgramTest {
public:
    // Typing and leaving fields as a person does, with key events.
    static void Type(QWidget* field, const QString& text);
    static void Clear(QWidget* field);
    static void Focus(QWidget* widget);
    // Clicks a radio button on its circle, where a click always counts.
    static void Check(QWidget* radio);

protected:
    using Sets = std::vector<std::pair<std::string, std::string>>;

    void SetUp() override;

    // Stores these details in the user's row (through the main record's
    // setters and its save), as an earlier run of the program would have.
    void MakeUser(const Sets& sets);

    // Shows the form modally; the user's actions run inside the showing,
    // and the form is closed afterwards if the user left it open.
    TModalResult Run(TForm& form, const std::function<void()>& user);

    // Opens the chooser, picks the row of the tab and presses Select; the
    // user's actions run inside the wizard's showing, which is ended with
    // Exit afterwards if the user left it open. The wizard's modal result.
    TModalResult Interview(int tab, int row, const std::function<void(TWizardFrame&)>& user);
    template <class Wizard>
    TModalResult Interview(int tab, int row, const std::function<void(Wizard&)>& user)
    {
        return Interview(tab, row, [&](TWizardFrame& w) {
            auto* wizard = dynamic_cast<Wizard*>(&w);
            ASSERT_NE(wizard, nullptr) << "another wizard opened";
            user(*wizard);
        });
    }

    // Presses Create while the generator window answers by closing at
    // once. The form name it was shown with; empty when it was not shown.
    // With look, the generator window's merge runs first (its Ok button)
    // and look sees the merged window before it closes.
    std::string Create(TWizardFrame& wizard, const std::function<void(TFormProcessor&)>& look = {});
    std::vector<std::string> generated;  // every form name shown, in order

    // The merged document's paragraphs.
    static std::vector<std::string> Paragraphs(TFormProcessor& generator);

    // The party block and the user block as the user table on disk holds
    // them now (the table is opened afresh).
    TPartyBlock StoredParty();
    TUserBlock StoredUser();
    // The user table's bytes, to see whether anything was written.
    QByteArray UserTableBytes() const;
    std::string ScratchFile() const;

private:
    void Load(TUserBlock& user, TPartyBlock& party);
};

// A PNG of a widget as it is drawn now, into the build's screenshots folder.
bool Screenshot(QWidget* widget, const QString& name);

}  // namespace wiztest
