#pragma once
// The platform's exception hierarchy. Every exception records the
// code-relative address at which it was raised, for the error reporter.
#include <cstdint>
#include <exception>
#include <string>

class Exception : public std::exception {
public:
    explicit Exception(std::string message);
    Exception(const Exception&) = default;
    Exception& operator=(const Exception&) = default;
    ~Exception() override;

    const std::string& Message() const { return FMessage; }
    void SetMessage(std::string message) { FMessage = std::move(message); }
    virtual const char* ClassName() const { return "Exception"; }
    const char* what() const noexcept override { return FMessage.c_str(); }

    // Address of the raise, relative to the start of the program's code;
    // 0 when unknown.
    std::uint32_t ExceptAddr() const { return FAddr; }
    void SetExceptAddr(std::uint32_t addr) { FAddr = addr; }

private:
    std::string FMessage;
    std::uint32_t FAddr = 0;
};

// Declares an exception class with the platform's class-name reporting.
#define VCL_EXCEPTION(Name, Base)                                   \
    class Name : public Base {                                     \
    public:                                                        \
        using Base::Base;                                          \
        const char* ClassName() const override { return #Name; }   \
    }

// The silent exception: unwinds without any report.
VCL_EXCEPTION(EAbort, Exception);
VCL_EXCEPTION(EOutOfMemory, Exception);
VCL_EXCEPTION(EInOutError, Exception);
VCL_EXCEPTION(EDatabaseError, Exception);
VCL_EXCEPTION(EConvertError, Exception);
// A mistake in a form class or its layout (a handler, a style text).
VCL_EXCEPTION(EComponentError, Exception);
VCL_EXCEPTION(EIniFileException, Exception);
VCL_EXCEPTION(EPrinter, Exception);
VCL_EXCEPTION(EInvalidOperation, Exception);
// A property given a value it does not take (an unknown bevel, shape,
// glyph or glyph layout in a layout file).
VCL_EXCEPTION(EPropertyError, Exception);
// A picture file that cannot be opened, or one that is not a picture.
VCL_EXCEPTION(EFOpenError, Exception);
VCL_EXCEPTION(EInvalidGraphic, Exception);
// A page index or name that a notebook does not have.
VCL_EXCEPTION(EListError, Exception);

namespace vcl {

// Code-relative form of an address inside the program (0 for null).
std::uint32_t CodeRelative(const void* address);

// Class name of any exception: the platform's own, or the C++ type name.
std::string ExceptionClassName(const std::exception& e);

// Raises EAbort, the silent exception.
[[noreturn]] void Abort();

}  // namespace vcl
