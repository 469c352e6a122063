#include "platform/sysdate/FileName.h"

std::string ForceExtension(std::string_view name, std::string_view ext)
{
    if (name.empty())
        return {};
    if (!ext.empty() && ext.front() == '.')
        ext.remove_prefix(1);
    // '/' separates as well as '\': the path layer treats both alike.
    const std::size_t slash = name.find_last_of("\\/");
    const std::size_t dot = name.find_last_of('.');
    const bool hasDot = dot != std::string_view::npos
                        && (slash == std::string_view::npos || dot > slash);
    std::string out(hasDot ? name.substr(0, dot) : name);
    out += '.';
    out += ext;
    return out;
}
