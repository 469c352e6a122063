#include "platform/base/Exceptions.h"

#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#include <typeinfo>

extern "C" char __executable_start;

// Not inlined, so that the return address is in the code that raised.
__attribute__((noinline)) Exception::Exception(std::string message)
    : FMessage(std::move(message)),
      FAddr(vcl::CodeRelative(__builtin_return_address(0)))
{
}

Exception::~Exception() = default;

namespace vcl {

std::uint32_t CodeRelative(const void* address)
{
    if (!address)
        return 0;
    const auto a = reinterpret_cast<std::uintptr_t>(address);
    const auto base = reinterpret_cast<std::uintptr_t>(&__executable_start);
    return static_cast<std::uint32_t>(a >= base ? a - base : a);
}

std::string ExceptionClassName(const std::exception& e)
{
    if (auto* own = dynamic_cast<const Exception*>(&e))
        return own->ClassName();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(typeid(e).name());
}

void Abort()
{
    throw EAbort("Operation aborted");
}

}  // namespace vcl
