// The program's entry: the platform's application object around the
// program block.
#include "app/ProgramBlock.h"
#include "platform/vcl/Application.h"
#include "platform/winpath/WinPath.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication qtApp(argc, argv);
    vcl::CreateApplication();
    Application->SetExeName(winpath::ProgramFileName());
    const int rc = ProgramBlock();
    vcl::DestroyApplication();
    return rc;
}
