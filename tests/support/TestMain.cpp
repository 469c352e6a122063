// Test entry point: every test executable runs inside one QApplication,
// offscreen unless the caller chose a platform, with the application
// object made and every message box answered by the default hook, so that
// nothing modal ever blocks a test.
#include "platform/vcl/Application.h"
#include "platform/vcl/TestHooks.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    vcl::CreateApplication()->Initialize();
    vcl::testing::SetBoxHook(vcl::testing::DefaultAnswer);
    ::testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    vcl::DestroyApplication();
    return rc;
}
