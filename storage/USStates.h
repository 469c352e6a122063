#pragma once
// The US states, the District of Columbia and Puerto Rico, with their
// postal codes, and the list of codes that fills every state combo box.
#include <array>
#include <string>
#include <vector>

struct TStateEntry {
    const char* Name;  // at most 23 characters
    const char* Code;  // two capitals
};

// In ascending order of Code.
extern const std::array<TStateEntry, 52> StateTable;

// The 52 codes in table order, from InitUSStates to DoneUSStates.
extern std::vector<std::string>* StateCodes;

// The name for the first two characters of code, in any case of 'a' to
// 'z'; empty when none matches.
std::string StateCodeToName(const std::string& code);
// The code for the first 23 characters of name, compared whole in any
// case of 'a' to 'z' and untrimmed; empty when none matches.
std::string StateNameToCode(const std::string& name);

void InitUSStates();
void DoneUSStates();
