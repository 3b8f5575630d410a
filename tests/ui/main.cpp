// One application object for all the window tests.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>

#include "forms/application.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    TApplication application(argc, argv);
    Application->Initialize();
    return RUN_ALL_TESTS();
}
