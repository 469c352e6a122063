#include "storage/MsgPump.h"

#include "platform/vcl/Application.h"

bool PumpPendingMessages()
{
    TApplication* app = vcl::CreateApplication();
    if (app->Terminated())
        return false;
    app->ProcessMessages();
    return !app->Terminated();
}
