/*
 * Checks how code addresses are turned into report text, and how an error that replaces another
 * keeps the first one's class, message and address. The replaced error is handed to the
 * constructor, which fills SysClass, SysMsg and SysAddr, while the new error has a message and an
 * address of its own.
 */
#include "platform/syserror/OverrideSysError.h"

#include <gtest/gtest.h>

#include <stdexcept>

// A symbol of the linker at the start of the loaded program. Its address is what counts; nothing
// is read from it.
extern "C" char __executable_start;

namespace {

// Adds the offset to wherever the program was loaded this time, so the expected numbers hold at
// any load address.
const void* CodeAt(std::uintptr_t offset)
{
    return reinterpret_cast<const void*>(
        reinterpret_cast<std::uintptr_t>(&__executable_start) + offset);
}

// Kept out of line so that the throw has a place in the code apart from the test body, where the
// replacing error is made.
[[noreturn]] __attribute__((noinline)) void RaiseIo()
{
    throw EInOutError("File not found");
}

}  // namespace

TEST(ExceptAddr, ConvertAndFormatAreCodeRelativeEightUpperHexDigits)
{
    EXPECT_EQ(ConvertAddr(nullptr), 0u);
    EXPECT_EQ(FormatExceptAddr(static_cast<const void*>(nullptr)), "00000000");
    EXPECT_EQ(ConvertAddr(CodeAt(0x1A2B)), 0x1A2Bu);
    // Five digits are filled up with zeros to eight. A pointer is first made relative to the
    // program's start, whereas the 32-bit values below are printed as they stand.
    EXPECT_EQ(FormatExceptAddr(CodeAt(0xABCDE)), "000ABCDE");
    EXPECT_EQ(FormatExceptAddr(std::uint32_t{0xDEADBEEF}), "DEADBEEF");
    EXPECT_EQ(FormatExceptAddr(std::uint32_t{0}), "00000000");
}

TEST(EOverrideSysError, KeepsTheReplacedErrorForTheReport)
{
    try {
        RaiseIo();
    } catch (const EInOutError& io) {
        ASSERT_NE(io.ExceptAddr(), 0u);
        const EOverrideSysError e(io, "Unable to open the table");
        EXPECT_EQ(e.Message(), "Unable to open the table");
        EXPECT_STREQ(e.ClassName(), "EOverrideSysError");
        EXPECT_EQ(e.SysClass, "EInOutError");
        EXPECT_EQ(e.SysMsg, "File not found");
        EXPECT_EQ(e.SysAddr, FormatExceptAddr(io.ExceptAddr()));
        EXPECT_EQ(e.SysAddr.size(), 8u);
        EXPECT_NE(e.SysAddr, "00000000");
        // Its own address is where it was made, not where the old one was.
        EXPECT_NE(e.ExceptAddr(), 0u);
        EXPECT_NE(e.ExceptAddr(), io.ExceptAddr());
    }
}

TEST(EOverrideSysError, ExplicitAddressAndForeignErrors)
{
    const std::runtime_error foreign("disk full");
    // The third argument gives the address for an error that has none of its own.
    const EOverrideSysError e(foreign, "Could not write", 0x00401234u);
    EXPECT_EQ(e.SysClass, "std::runtime_error");
    EXPECT_EQ(e.SysMsg, "disk full");
    EXPECT_EQ(e.SysAddr, "00401234");
    // A foreign error carries no address: eight zeros.
    const EOverrideSysError f(foreign, "Could not write");
    EXPECT_EQ(f.SysAddr, "00000000");
}

// A subclass declared the platform's way reports its own name and keeps
// the replaced error (the table-open error is made like this).
VCL_EXCEPTION(ETestOpenError, EOverrideSysError);

TEST(EOverrideSysError, SubclassCarriesItsNameAndTheReplacedError)
{
    const EConvertError conv("'x' is not a valid integer");
    try {
        throw ETestOpenError(conv, "Unable to open x");
    } catch (const EOverrideSysError& e) {
        // The catch takes a reference to the base class, so the object stays whole and must still
        // give the subclass's name.
        EXPECT_STREQ(e.ClassName(), "ETestOpenError");
        EXPECT_EQ(vcl::ExceptionClassName(e), "ETestOpenError");
        EXPECT_EQ(e.SysClass, "EConvertError");
        EXPECT_EQ(e.SysMsg, "'x' is not a valid integer");
    }
}
