#include "platform/vcl/Guard.h"

#include "platform/vcl/Application.h"

#include <exception>
#include <new>
#include <string>

namespace {

// A C++ exception from outside the platform, reported under its own type.
class EExternalException : public Exception {
public:
    EExternalException(std::string message, std::string className)
        : Exception(std::move(message)), FClass(std::move(className)) {}
    const char* ClassName() const override { return FClass.c_str(); }
private:
    std::string FClass;
};

void Report(QObject* sender, Exception& e)
{
    TApplication* app = vcl::CreateApplication();
    try {
        app->HandleException(sender, e);
    } catch (...) {
        // The handler itself failed: the standard box is the last resort.
        try {
            app->ShowException(e);
        } catch (...) {
        }
    }
}

}  // namespace

namespace vcl {

bool Guard(const std::function<void()>& body, QObject* sender)
{
    try {
        body();
        return true;
    } catch (EAbort&) {
    } catch (Exception& e) {
        Report(sender, e);
    } catch (std::bad_alloc&) {
        EOutOfMemory e("Out of memory");
        Report(sender, e);
    } catch (std::exception& e) {
        EExternalException wrapped(e.what(), ExceptionClassName(e));
        Report(sender, wrapped);
    } catch (...) {
        Exception e("Unknown exception");
        Report(sender, e);
    }
    return false;
}

}  // namespace vcl
