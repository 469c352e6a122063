#pragma once
// How the command-line tools print a failure: the error's own message and,
// for an error that replaces another (a table that cannot be opened), the
// engine's reason on a line of its own: which file, what is wrong.
#include "platform/syserror/OverrideSysError.h"

#include <exception>
#include <string>

namespace content {

inline std::string ToolMessage(const std::string& tool, const std::exception& e)
{
    std::string out = tool + ": " + e.what() + "\n";
    if (const auto* replaced = dynamic_cast<const EOverrideSysError*>(&e); replaced && !replaced->SysMsg.empty())
        out += tool + ": " + replaced->SysMsg + "\n";
    return out;
}

}  // namespace content
