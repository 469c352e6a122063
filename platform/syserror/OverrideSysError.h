#pragma once
// An exception that replaces a lower-level error while keeping it for the
// report, and the address helpers. It stands below the reporter, so that
// the tables' errors (storage) derive from it without the reporter.
#include "platform/base/Exceptions.h"

#include <cstdint>
#include <exception>
#include <string>

// Distance of an address from the start of the program's code, so that it
// compares with the link map; null stays 0.
std::uint32_t ConvertAddr(const void* Addr);

// An address as eight upper-case hexadecimal digits, code-relative.
std::string FormatExceptAddr(const void* Addr);
// The same for an address that is already code-relative (as the platform's
// exceptions record it).
std::string FormatExceptAddr(std::uint32_t CodeAddr);

// Replaces a lower-level error with a message of the program's own; the
// replaced error's class, message and address travel along for the report.
class EOverrideSysError : public Exception {
public:
    // Addr: the replaced error's code-relative address (E.ExceptAddr() for
    // the platform's exceptions; 0 when unknown).
    EOverrideSysError(const std::exception& E, std::string Msg, std::uint32_t Addr);
    // The same, taking the address from E when it is one of the platform's.
    EOverrideSysError(const std::exception& E, std::string Msg);

    const char* ClassName() const override { return "EOverrideSysError"; }

    std::string SysClass;
    std::string SysMsg;
    std::string SysAddr;
};
