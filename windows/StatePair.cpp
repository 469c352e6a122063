/*
 * Keeps a two-letter state code box and a state name field in agreement. Attach fills the box and
 * routes its changes, and optionally the name's exit, to slots of the form, which are expected to
 * call OnCodeChanged and OnNameExit back. FDetached silences the box while the pair itself edits
 * it, which keeps one update from setting off another.
 */
#include "windows/StatePair.h"

#include "platform/base/Codec.h"
#include "platform/base/Exceptions.h"
#include "platform/vcl/Forms.h"
#include "storage/USStates.h"

#include <QLineEdit>
#include <QMetaObject>

namespace {

VCL_EXCEPTION(EComponentError, Exception);

// Strips spaces only, not tabs; text of nothing but spaces gives an empty string. For " NY " the
// first kept position is 1 and the last 2, so two characters are taken.
std::string Trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

void RequireSlot(QObject* form, const QByteArray& slot)
{
    const QMetaObject* meta = form->metaObject();
    if (meta->indexOfMethod((slot + "()").constData()) < 0 &&
        meta->indexOfMethod((slot + "(QObject*)").constData()) < 0)
        throw EComponentError("Handler " + slot.toStdString() + " is not a slot of " +
                              meta->className());
}

}  // namespace

TStatePair::TStatePair(QComboBox* box, TOvcPictureField* name)
    : FBox(box), FName(name)
{
}

void TStatePair::Attach(QObject* form, const QByteArray& changeSlot, const QByteArray& exitSlot)
{
    // Both names are checked before anything is changed, so a wrong one throws with the box
    // untouched.
    RequireSlot(form, changeSlot);
    if (!exitSlot.isEmpty())
        RequireSlot(form, exitSlot);
    FForm = form;
    FChangeSlot = changeSlot;

    const QString text = FBox->currentText();
    // Clearing and filling an editable box changes its text, which must not reach the form as if
    // the user had typed.
    FDetached = true;
    FBox->setEditable(true);
    FBox->setInsertPolicy(QComboBox::NoInsert);
    FBox->setCompleter(nullptr);
    FBox->lineEdit()->setMaxLength(2);
    FBox->clear();
    if (StateCodes)
        for (const std::string& code : *StateCodes)
            FBox->addItem(vcl::ToQ(code));
    FBox->setEditText(text);
    FDetached = false;

    connect(FBox, &QComboBox::editTextChanged, this, [this] {
        if (!FDetached && FForm)
            vcl::InvokeHandler(FForm, FChangeSlot, FBox);
    });
    if (!exitSlot.isEmpty())
        connect(FName, &TOvcPictureField::OnExit, this,
                [this, exitSlot] { vcl::InvokeHandler(FForm, exitSlot, FName); });
}

void TStatePair::OnCodeChanged()
{
    const std::string text = vcl::FromQ(FBox->currentText());
    const std::string code = Trimmed(text).substr(0, 2);
    // A half-typed code leaves the name alone.
    if (code.size() != 2)
        return;
    // Written quietly, since the upper-case text would otherwise trigger this change again.
    SetBoxText(vcl::UpperAZ(text), true);
    const std::string name = StateCodeToName(code);
    if (!name.empty())
        FName->SetAsString(name);
}

void TStatePair::OnNameExit()
{
    const std::string code = StateNameToCode(FName->AsString());
    // Not quiet: the change comes back through OnCodeChanged, which replaces the typed name with
    // the table's own spelling.
    if (!code.empty() && code != vcl::FromQ(FBox->currentText()))
        SetBoxText(code, false);
}

void TStatePair::Load(const std::string& code, const std::string& name)
{
    // With the name set first, a known code then overwrites it; LoadCodeFirst lets the given name
    // win.
    FName->SetAsString(name);
    SetCode(code);
}

void TStatePair::LoadCodeFirst(const std::string& code, const std::string& name)
{
    SetCode(code);
    FName->SetAsString(name);
}

void TStatePair::SetCode(const std::string& code)
{
    // Through an empty text, so that the change runs also for the text
    // the box shows already.
    SetBoxText({}, false);
    SetBoxText(code.substr(0, 2), false);
}

void TStatePair::SetBoxText(const std::string& text, bool quietly)
{
    const bool was = FDetached;
    // A quiet call inside another stays quiet, and the earlier state returns afterwards.
    FDetached = FDetached || quietly;
    FBox->setEditText(vcl::ToQ(text));
    FDetached = was;
}

std::string TStatePair::Code() const
{
    return vcl::FromQ(FBox->currentText());
}

std::string TStatePair::Name() const
{
    return FName->AsString();
}
