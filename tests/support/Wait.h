#pragma once
// Waiting in tests for what the event loop brings (a video's end, a timer).
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

// Handles events until the condition holds or the time is up; answers
// whether it holds.
bool WaitFor(const std::function<bool()>& done, int ms = 15000);
// Handles events for the time given.
void Pass(int ms);

// The lines of a text, split at each line break; a text without one is
// one line, and a trailing break gives a last, empty line.
std::vector<std::string> SplitLines(const std::string& text);

}  // namespace testsupport
