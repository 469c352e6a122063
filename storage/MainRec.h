#pragma once
// The main record: the current user's data and the answers of the
// document being prepared, in three fixed-layout blocks; the field codes
// that templates name; and the current user's row and work files.
#include "storage/MainRecBlocks.h"

#include <array>
#include <cstdint>
#include <string>

// The codes whose tags are replaced by the lines of a text file.
struct TCodeSet {
    std::uint8_t Low;
    std::uint8_t High;
    constexpr bool Contains(std::uint8_t code) const { return code >= Low && code <= High; }
};
inline constexpr TCodeSet InsertFileCodes{93, 98};
// The insert files of codes 93..97, in code order.
extern const std::array<std::string, 5> InsertFileNames;
extern const std::string ScratchFileName;

class TMainRecord {
public:
    // Cleared blocks; blank work files when the user table was found.
    TMainRecord();
    // Deletes the work files.
    ~TMainRecord();
    TMainRecord(const TMainRecord&) = delete;
    TMainRecord& operator=(const TMainRecord&) = delete;

    bool UserModified = false;
    bool PartyModified = false;
    bool UserLoaded = false;
    bool NewUser = false;
    TUserBlock UserBlock;
    TPartyBlock PartyBlock;
    TScratchBlock ScratchBlock;

    // User block (set UserModified on a change).
    void SetFirstName(const std::string& S);
    void SetMiddleName(const std::string& S);
    void SetLastName(const std::string& S);
    void SetUserAddrStreet(const std::string& S);
    void SetUserAddrCity(const std::string& S);
    void SetUserAddrState(const std::string& S);
    void SetUserAddrStateLong(const std::string& S);
    void SetUserAddrZip(const std::string& S);
    void SetUserCounty(const std::string& S);
    void SetDateOfBirth(TDayNumber D);
    void SetUserAge(std::uint16_t W);
    void SetUserPhoneNumber(const std::string& S);
    void SetUserSSN(const std::string& S);
    void SetMale(bool B);
    // Party block (set PartyModified on a change).
    void SetNameOfParty2(const std::string& S);
    void SetParty2SSN(const std::string& S);
    void SetParty2AGE(std::uint16_t W);
    void SetParty2AddrStreet(const std::string& S);
    void SetParty2AddrCity(const std::string& S);
    void SetParty2AddrState(const std::string& S);
    void SetParty2AddrStateLong(const std::string& S);
    void SetParty2AddrZip(const std::string& S);
    // Scratch block (no flag).
    void SetTmpName1(const std::string& S);
    void SetTmpName2(const std::string& S);
    void SetTmpDate1(TDayNumber D);
    void SetTmpTime(std::uint16_t W);
    void SetTmpCounty1(const std::string& S);
    void SetTmpCounty2(const std::string& S);
    void SetTmpLongString(const std::string& S);
    void SetTmp3AddrCity(const std::string& S);
    void SetTmp3AddrState(const std::string& S);
    void SetTmp3AddrStateLong(const std::string& S);

    // Zip codes as NormalizeZip gives them.
    std::string GetUserAddrZip() const;
    std::string GetNewAddrZip() const;
    std::string GetParty2AddrZip() const;
    std::string GetParty5AddrZip() const;
    std::string GetParty6AddrZip() const;
    std::string GetShResAddrZip() const;
    std::string GetTmp1AddrZip() const;
    std::string GetTmp2AddrZip() const;
    std::string GetTmp3AddrZip() const;
    std::string GetTmp4AddrZip() const;
    std::string GetTmp5AddrZip() const;

    std::string GetUserFullName() const;
    std::string GetFieldText(std::uint8_t Code) const;
    std::string GetInsertFilePath(std::uint8_t Code) const;
    static std::string NormalizeZip(const std::string& S);
    static std::string FormatDate(TDayNumber Day);
    static std::string FormatCurrency(double Amount);

    void ClearUserBlock();
    void ClearPartyBlock();
    void ClearScratchBlock();

    // The current user's row and the work files.
    void LoadCurrentUser();
    void SaveCurrentUser();
    bool IsModified() const { return UserModified || PartyModified; }
    void ResetTemporary() { ClearScratchBlock(); }
    void ResetInsertFiles();
    void DeleteWorkFiles();
    void SaveUserBlock();
    void SavePartyBlock();

    static std::string GetInsertFile1Name() { return InsertFileNames[0]; }
    static std::string GetInsertFile2Name() { return InsertFileNames[1]; }
    static std::string GetInsertFile3Name() { return InsertFileNames[2]; }
    static std::string GetInsertFile4Name() { return InsertFileNames[3]; }
    static std::string GetInsertFile5Name() { return InsertFileNames[4]; }
    static std::string GetScratchFileName() { return ScratchFileName; }
    std::string GetInsertFile1Path() const { return GetUserDataFolder() + GetInsertFile1Name(); }
    std::string GetInsertFile2Path() const { return GetUserDataFolder() + GetInsertFile2Name(); }
    std::string GetInsertFile3Path() const { return GetUserDataFolder() + GetInsertFile3Name(); }
    std::string GetInsertFile4Path() const { return GetUserDataFolder() + GetInsertFile4Name(); }
    std::string GetInsertFile5Path() const { return GetUserDataFolder() + GetInsertFile5Name(); }
    std::string GetScratchFilePath() const { return GetUserDataFolder() + GetScratchFileName(); }
    std::string GetUserDataFolder() const;

private:
    void AddCurrentUser(const std::string& FullName);
};

extern TMainRecord* MainRecord;

// Module initialisation (after the settings and the table modules) and
// finalisation.
void InitMainRec();
void DoneMainRec();
