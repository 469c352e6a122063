#pragma once
// Module finalisation: each module's initialisation registers its done
// routine, and the program block runs them, last registered first, after
// the application's windows are gone.
#include <functional>

namespace vcl {

void AddFinalization(std::function<void()> done);
// Runs and forgets every registered routine, the last one first.
void FinalizeModules();

}  // namespace vcl
