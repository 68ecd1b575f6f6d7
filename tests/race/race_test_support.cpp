/*
 * Gives a test a temporary folder of its own as resource root or settings store, and builds the
 * configuration for the shipped resources. Constructors make the folder before pointing the
 * platform at it; destructors detach the platform before deleting it. The root and the store are
 * shared by the process, so objects of one kind must not overlap.
 */
#include "tests/race/race_test_support.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "platform/io/resources.h"
#include "platform/io/settings.h"
#include "tests/headless_engine_config.h"

namespace vtr::test {

namespace {

std::filesystem::path MakeTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vantor-race-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so pattern holds the real path afterwards.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temporary folder");
    return pattern;
}

}  // namespace

TempResources::TempResources() : dir_(MakeTempDir()) {
    Resources::SetRoot(dir_);
}

TempResources::~TempResources() {
    Resources::SetRoot({});
    // With an error code remove_all reports a failure instead of throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

void TempResources::Write(std::string_view file, std::string_view text) const {
    // Binary mode keeps line ends exactly as given.
    std::ofstream out(dir_ / file, std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

TempSettings::TempSettings() : dir_(MakeTempDir()) {
    Settings::Open(dir_);
}

TempSettings::~TempSettings() {
    Settings::Close();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

std::filesystem::path ShippedResources() {
    return std::filesystem::path(VANTOR_SOURCE_DIR) / "resources";
}

EngineConfig ShippedHeadlessConfig(float frameTime, uint64_t seed) {
    return HeadlessConfig(ShippedResources(), frameTime, seed);
}

}  // namespace vtr::test
