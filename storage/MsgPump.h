#pragma once
// Lets a long operation hand the waiting window messages to the
// application, so that its windows stay responsive.

// Handles every waiting message without waiting for more; false when the
// program has been told to end (also when the quit message was among them).
bool PumpPendingMessages();
