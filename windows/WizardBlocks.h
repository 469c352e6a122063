#pragma once
// The two blocks of controls that the licence, separation and divorce
// wizards share on their question pages: the user panel, which shows the
// user block, and the other party's address, which edits part of the
// party block.
#include "windows/StatePair.h"

#include <string>

class QComboBox;
class QLabel;
class TMainRecord;
class TOvcPictureField;

// The user's own data, read-only (changed through the user-information form).
struct TUserPanel {
    QLabel* FullName;
    QLabel* Street;
    QLabel* City;
    QLabel* State;
    QLabel* StateLong;
    QLabel* Zip;
    QLabel* County;
    QLabel* SSN;
    QLabel* Age = nullptr;  // the divorce wizard's only

    void Load(const TMainRecord& record) const;
};

// The other party's name and address, with its state pair. Loaded, compared
// and stored in the order zip code, state name, state code, city, street,
// name.
class TPartyAddress {
public:
    TPartyAddress(TOvcPictureField* name, TOvcPictureField* street, TOvcPictureField* city,
                  QComboBox* stateCode, TOvcPictureField* stateName, TOvcPictureField* zip);

    TStatePair& State() { return FState; }
    void Load(const TMainRecord& record);
    bool Changed(const TMainRecord& record) const;
    void Store(TMainRecord& record) const;

private:
    TOvcPictureField* FName;
    TOvcPictureField* FStreet;
    TOvcPictureField* FCity;
    TOvcPictureField* FZip;
    TStatePair FState;
};
