#pragma once
// Helpers of the race tests: a resource folder and a settings store of their own.

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/engine.h"

namespace vtr::test {

// A fresh folder that the resource store reads from while the object lives.
class TempResources {
public:
    TempResources();
    ~TempResources();
    TempResources(const TempResources&) = delete;
    TempResources& operator=(const TempResources&) = delete;

    const std::filesystem::path& Dir() const { return dir_; }
    // Writes FILE (a name with extension) below the folder.
    void Write(std::string_view file, std::string_view text) const;

private:
    std::filesystem::path dir_;
};

// A settings store in a fresh folder while the object lives, so that tests never read or write the
// user's settings.
class TempSettings {
public:
    TempSettings();
    ~TempSettings();
    TempSettings(const TempSettings&) = delete;
    TempSettings& operator=(const TempSettings&) = delete;

private:
    std::filesystem::path dir_;
};

// The source tree's resources folder.
std::filesystem::path ShippedResources();

// A headless engine's settings over the shipped resources and project file.
EngineConfig ShippedHeadlessConfig(float frameTime, uint64_t seed);

}  // namespace vtr::test
