#include "platform/syserror/OverrideSysError.h"

#include <cstdio>

std::uint32_t ConvertAddr(const void* Addr)
{
    return vcl::CodeRelative(Addr);
}

std::string FormatExceptAddr(std::uint32_t CodeAddr)
{
    char text[9];
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(CodeAddr));
    return text;
}

std::string FormatExceptAddr(const void* Addr)
{
    return FormatExceptAddr(ConvertAddr(Addr));
}

namespace {

std::uint32_t AddrOf(const std::exception& E)
{
    auto* own = dynamic_cast<const Exception*>(&E);
    return own ? own->ExceptAddr() : 0;
}

}  // namespace

// Not inlined, so that the recorded raise address is the caller's and not
// a point inside this constructor.
__attribute__((noinline))
EOverrideSysError::EOverrideSysError(const std::exception& E, std::string Msg, std::uint32_t Addr)
    : Exception(std::move(Msg)),
      SysClass(vcl::ExceptionClassName(E)),
      SysMsg(E.what()),
      SysAddr(FormatExceptAddr(Addr))
{
    SetExceptAddr(vcl::CodeRelative(__builtin_return_address(0)));
}

__attribute__((noinline))
EOverrideSysError::EOverrideSysError(const std::exception& E, std::string Msg)
    : EOverrideSysError(E, std::move(Msg), AddrOf(E))
{
    SetExceptAddr(vcl::CodeRelative(__builtin_return_address(0)));
}
