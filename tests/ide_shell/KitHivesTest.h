// The start of every test that runs `ide` in-process: the kit's machine hive in hives of the
// test's own, a temporary folder, and the current folder and the registry put back at the
// end, since the application changes both.
#pragma once

#include "platform/Messages.h"
#include "platform/Registry.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <filesystem>

class KitHivesTest : public ::testing::Test {
protected:
    KitHivesTest() : startFolder(std::filesystem::current_path())
    {
        hives.useKitMachineHive();
        platform::reloadRegistry();
    }
    ~KitHivesTest() override
    {
        std::filesystem::current_path(startFolder);
        platform::reloadRegistry();
    }
    // Lets the windows and the application handle what is pending.
    static void settle()
    {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            platform::MessageQueue::current().processPending();
        }
    }

    std::filesystem::path startFolder;
    testsupport::ScopedHives hives;
    testsupport::TempDir dir;
};
