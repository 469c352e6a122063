#include "storage/USStates.h"

#include "platform/base/Codec.h"
#include "platform/base/Modules.h"

const std::array<TStateEntry, 52> StateTable = {{
    {"Alaska", "AK"}, {"Alabama", "AL"}, {"Arkansas", "AR"}, {"Arizona", "AZ"},
    {"California", "CA"}, {"Colorado", "CO"}, {"Connecticut", "CT"},
    {"District of Columbia", "DC"}, {"Delaware", "DE"}, {"Florida", "FL"},
    {"Georgia", "GA"}, {"Hawaii", "HI"}, {"Iowa", "IA"}, {"Idaho", "ID"},
    {"Illinois", "IL"}, {"Indiana", "IN"}, {"Kansas", "KS"}, {"Kentucky", "KY"},
    {"Louisiana", "LA"}, {"Massachusetts", "MA"}, {"Maryland", "MD"}, {"Maine", "ME"},
    {"Michigan", "MI"}, {"Minnesota", "MN"}, {"Missouri", "MO"}, {"Mississippi", "MS"},
    {"Montana", "MT"}, {"North Carolina", "NC"}, {"North Dakota", "ND"},
    {"Nebraska", "NE"}, {"New Hampshire", "NH"}, {"New Jersey", "NJ"},
    {"New Mexico", "NM"}, {"Nevada", "NV"}, {"New York", "NY"}, {"Ohio", "OH"},
    {"Oklahoma", "OK"}, {"Oregon", "OR"}, {"Pennsylvania", "PA"}, {"Puerto Rico", "PR"},
    {"Rhode Island", "RI"}, {"South Carolina", "SC"}, {"South Dakota", "SD"},
    {"Tennessee", "TN"}, {"Texas", "TX"}, {"Utah", "UT"}, {"Virginia", "VA"},
    {"Vermont", "VT"}, {"Washington", "WA"}, {"Wisconsin", "WI"},
    {"West Virginia", "WV"}, {"Wyoming", "WY"},
}};

std::vector<std::string>* StateCodes = nullptr;

std::string StateCodeToName(const std::string& code)
{
    const std::string c = vcl::UpperAZ(code.substr(0, 2));
    for (const TStateEntry& e : StateTable)
        if (c == e.Code)
            return e.Name;
    return {};
}

std::string StateNameToCode(const std::string& name)
{
    const std::string n = vcl::UpperAZ(name.substr(0, 23));
    for (const TStateEntry& e : StateTable)
        if (n == vcl::UpperAZ(e.Name))
            return e.Code;
    return {};
}

void InitUSStates()
{
    delete StateCodes;
    StateCodes = new std::vector<std::string>();
    for (const TStateEntry& e : StateTable)
        StateCodes->emplace_back(e.Code);
    vcl::AddFinalization(DoneUSStates);
}

void DoneUSStates()
{
    delete StateCodes;
    StateCodes = nullptr;
}
