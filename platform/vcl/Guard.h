#pragma once
// Every call from Qt into the program's code (slots, event overrides,
// timers) runs inside the guard: no exception crosses Qt's event loop.
// An escaped exception goes to Application->HandleException; the
// silent abort is dropped; a C++ exception of another kind is reported
// as a platform Exception with its message.
#include <functional>

class QObject;

namespace vcl {

// Runs body; answers false when an exception escaped it.
bool Guard(const std::function<void()>& body, QObject* sender = nullptr);

}  // namespace vcl
