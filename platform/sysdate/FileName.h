#pragma once
// File-name helpers.
#include <string>
#include <string_view>

// The name with its extension replaced by ext (given with or without its
// full stop): the part after the last full stop of the last path component
// is replaced, or "." + ext is appended when that component has none. An
// empty name stays empty.
std::string ForceExtension(std::string_view name, std::string_view ext);
