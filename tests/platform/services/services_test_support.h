#pragma once
// A fixture for the services tests: fresh data, config and resource folders for each test, so no
// test reads or writes the user's files, and the settings store of that config folder.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/io/paths.h"
#include "platform/io/resources.h"
#include "platform/io/settings.h"
#include "tests/platform/io/temp_dir.h"

namespace vtr::testing {

class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Paths::SetDataDir(temp_ / "data");
        Paths::SetConfigDir(temp_ / "config");
        Resources::SetRoot(temp_ / "resources");
        Settings::Open(temp_ / "config");
    }
    void TearDown() override {
        Settings::ClearOverrides();
        Settings::Close();
        Resources::SetRoot({});
        Paths::ClearOverrides();
    }

    std::filesystem::path DataFile(std::string_view name) const { return temp_ / "data" / std::string(name); }

    TempDir temp_;
};

}  // namespace vtr::testing
