/*
 * Holds the registered routines on one shared stack, emptied from the top.
 */
#include "platform/base/Modules.h"

#include <vector>

namespace {

std::vector<std::function<void()>>& Pending()
{
    static std::vector<std::function<void()>> list;
    return list;
}

}  // namespace

namespace vcl {

void AddFinalization(std::function<void()> done)
{
    Pending().push_back(std::move(done));
}

void FinalizeModules()
{
    auto& list = Pending();
    while (!list.empty()) {
        auto done = std::move(list.back());
        // Popped before the call, since a routine may register another, which then runs next.
        list.pop_back();
        if (done)
            done();
    }
}

}  // namespace vcl
