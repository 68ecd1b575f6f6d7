#pragma once
// Templates the player saves from a running scene (the inspector's "Save as template"): a tuned
// car written back as a car template under a name of the player's, in a folder of its own (the
// runtime gives <data>/templates). "templates/NAME" is NAME.json there, and the engine takes a
// template found there before a shipped one of the same name, so a saved car races wherever its
// name is set. Shipped templates (the resources folder) are never written: saving under a shipped
// template's name, or over an earlier save, needs the overwrite confirmed first, and then writes the
// player's copy, which races in the shipped one's place until the file is removed.

#include <filesystem>
#include <string>
#include <string_view>

namespace vtr {

class Object;

inline constexpr std::string_view kTemplatePrefix = "templates/";
// The runtime's folder for them, under the data folder.
inline constexpr std::string_view kSavedTemplatesFolder = "templates";
// Characters of a saved template's name.
inline constexpr size_t kMostTemplateNameLength = 64;

// The file of the saved template NAME in FOLDER; empty when FOLDER is empty or NAME is no
// "templates/..." name.
std::filesystem::path SavedTemplateFile(const std::filesystem::path& folder, std::string_view name);

// The file name part of the template TYPED names, made safe: surrounding blanks dropped, blanks
// inside turned into '_'. Letters, digits, '-' and '_' only, at most kMostTemplateNameLength; else
// false with ERROR saying what is wrong.
bool SavedTemplateStem(std::string_view typed, std::string& stem, std::string& error);

// The name offered for saving INSTANCE: its template's file name with "-tuned" ("car_sports-tuned").
std::string SuggestedTemplateName(const Object& instance);

struct TemplateSaveResult {
    enum class Outcome {
        Saved,
        NeedsOverwriteConfirmed,  // the name is taken (shipped or saved before): nothing written
        Refused,                  // a bad name or an object that cannot be saved: nothing written
        Failed,                   // the file could not be written; an earlier file stays as it was
    };
    Outcome outcome = Outcome::Refused;
    std::string name;     // "templates/car_sports-tuned"
    std::string message;  // for the player: what happened, or what to do
};

// Writes INSTANCE (see SaveInstanceAsTemplate in scene_writer.h) as the template TYPED names into
// FOLDER, through the atomic writer, after checking that it loads back. The engine forgets any
// cached template of that name, so that the next race loads the new file. Logs the outcome.
TemplateSaveResult SaveAsTemplate(const Object& instance, std::string_view typed,
                                  const std::filesystem::path& folder, bool overwriteConfirmed);

}  // namespace vtr
