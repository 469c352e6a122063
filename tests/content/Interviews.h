#pragma once
// What each document's interview gives the template: the answers that make
// the document what it is, and further answers of the same wizard it may use.
#include <map>
#include <set>
#include <string>

namespace content {

using Tags = std::set<std::string>;

struct Interview {
    Tags required;
    Tags optional;
};

// The user's own data and today's date, which every wizard has at hand.
const Tags& UserData();
// By form name.
const std::map<std::string, Interview>& Interviews();
// Everything the document may name.
Tags Allowed(const Interview& iv);

}  // namespace content
