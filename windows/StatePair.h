#pragma once
// The state pair: a combo box for the two-letter state code beside an
// entry field for the state's name, kept in step. A code of two letters
// typed or picked in the box is upper-cased and fills in the state's name;
// leaving the name field with a known state's name sets the code, unless
// the box already shows it.
//
// The form owns the pair (a member, or held by a unique_ptr: it has no Qt
// parent) and attaches it in its OnCreate, naming its
// own handler slots: the box's change runs the change slot (which calls
// OnCodeChanged), the name field's exit the exit slot (which calls
// OnNameExit), both inside the platform's guard like the layout's
// handlers. The layout binds neither event itself.
#include "platform/entry/PictureField.h"

#include <QByteArray>
#include <QComboBox>
#include <QObject>
#include <QPointer>
#include <string>

class TStatePair : public QObject {
    Q_OBJECT
public:
    TStatePair(QComboBox* box, TOvcPictureField* name);

    // Fills the box with StateCodes (its text stays), lets it take at most
    // two typed characters without completion, and connects the box's
    // change to the form's changeSlot and, when given, the name field's
    // exit to its exitSlot. EComponentError when a slot is missing.
    void Attach(QObject* form, const QByteArray& changeSlot, const QByteArray& exitSlot = {});

    // The box's text changed.
    void OnCodeChanged();
    // The name field was left.
    void OnNameExit();

    // The stored values to the screen: the name first, then the code,
    // whose change replaces a known state's name by the table's. An empty
    // code leaves the box empty.
    void Load(const std::string& code, const std::string& name);
    // The other order, code first: the stored name has the last word.
    void LoadCodeFirst(const std::string& code, const std::string& name);
    // Sets the box's text; its change handling runs even when the text
    // was there already.
    void SetCode(const std::string& code);

    // For storing: the box's text and the name field's AsString.
    std::string Code() const;
    std::string Name() const;

    QComboBox* Box() const { return FBox; }
    TOvcPictureField* NameField() const { return FName; }

private:
    void SetBoxText(const std::string& text, bool quietly);

    QPointer<QComboBox> FBox;
    QPointer<TOvcPictureField> FName;
    QPointer<QObject> FForm;
    QByteArray FChangeSlot;
    // While the change handling rewrites the box, it is detached.
    bool FDetached = false;
};
