/*
 * Saves a tuned object as a template file under a name the player types. SaveAsTemplate checks the
 * name, the folder, whether the name is taken, whether the object can be described, and last
 * whether that description builds again. The folder and file are written after these checks have
 * passed, so a refused or unconfirmed save writes nothing. No state is kept between calls: to
 * overwrite, the caller calls again with overwriteConfirmed set, and the checks run afresh.
 */
#include "platform/core/saved_templates.h"

#include <system_error>

#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/project_settings.h"
#include "platform/core/scene.h"
#include "platform/core/scene_builder.h"
#include "platform/core/scene_writer.h"
#include "platform/core/template.h"
#include "platform/io/atomic_file.h"
#include "platform/io/json.h"
#include "platform/io/paths.h"
#include "platform/io/resources.h"

namespace vtr {
namespace {

using Outcome = TemplateSaveResult::Outcome;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool IsNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// The character as the message shows it: itself when printable, else its code.
std::string ShownCharacter(char c) {
    // A plain char may be signed, which would make bytes above 127 negative and print a wrong
    // code.
    const auto code = static_cast<unsigned char>(c);
    // The range starts at 0x21, not 0x20, because a space between quotes would look like nothing.
    // The first UTF-8 byte of an accented e is 0xC3, so it falls through and shows as "the byte
    // 195".
    if (code >= 0x21 && code < 0x7f) return std::string("\"") + c + "\"";
    return "the byte " + std::to_string(code);
}

TemplateSaveResult Result(Outcome outcome, std::string name, std::string message) {
    return TemplateSaveResult{outcome, std::move(name), std::move(message)};
}

}  // namespace

std::filesystem::path SavedTemplateFile(const std::filesystem::path& folder, std::string_view name) {
    // The prefix test also guards the substr below, which throws when the name is shorter than the
    // prefix.
    if (folder.empty() || !name.starts_with(kTemplatePrefix)) return {};
    return folder / (std::string(name.substr(kTemplatePrefix.size())) + ".json");
}

bool SavedTemplateStem(std::string_view typed, std::string& stem, std::string& error) {
    while (!typed.empty() && IsBlank(typed.front())) typed.remove_prefix(1);
    while (!typed.empty() && IsBlank(typed.back())) typed.remove_suffix(1);
    // Input of nothing but blanks ends here too, since the trimming above has emptied it.
    if (typed.empty()) {
        error = "Type a name for the template";
        return false;
    }
    std::string made;
    for (const char c : typed) {
        if (IsBlank(c)) {
            // Runs of blanks are not merged: "my  car" with two spaces becomes "my__car".
            made += '_';
        } else if (IsNameCharacter(c)) {
            made += c;
        } else {
            error = "A template name takes letters, digits, \"-\" and \"_\", not " + ShownCharacter(c);
            return false;
        }
    }
    // The length is taken after trimming, and the accepted characters are one byte each, so size()
    // counts characters.
    if (made.size() > kMostTemplateNameLength) {
        error = "A template name takes at most " + std::to_string(kMostTemplateNameLength) + " characters";
        return false;
    }
    // STEM is assigned last, so it keeps its old value when the name is refused.
    stem = std::move(made);
    return true;
}

std::string SuggestedTemplateName(const Object& instance) {
    const Template* source = instance.SourceTemplate();
    const std::string& name = source != nullptr ? source->Name() : instance.Name();
    const size_t slash = name.rfind('/');
    // "templates/car_sports" is cut after its last slash and gives "car_sports-tuned"; a name
    // without a slash is used whole.
    return (slash == std::string::npos ? name : name.substr(slash + 1)) + "-tuned";
}

TemplateSaveResult SaveAsTemplate(const Object& instance, std::string_view typed,
                                  const std::filesystem::path& folder, bool overwriteConfirmed) {
    std::string stem;
    std::string error;
    if (!SavedTemplateStem(typed, stem, error)) return Result(Outcome::Refused, "", error);
    const std::string name = std::string(kTemplatePrefix) + stem;
    const std::filesystem::path file = SavedTemplateFile(folder, name);
    if (file.empty()) return Result(Outcome::Refused, name, "This run has no folder for saved templates");

    // With an error code, exists() does not throw on a failed query but returns false, so the name
    // then counts as free.
    std::error_code ignored;
    // The name already carries "templates/", so this looks for scenes/templates/NAME.json under
    // the resources root.
    const bool shipped = std::filesystem::exists(Resources::Root() / "scenes" / (name + ".json"), ignored);
    const bool savedBefore = std::filesystem::exists(file, ignored);
    if ((shipped || savedBefore) && !overwriteConfirmed) {
        return Result(Outcome::NeedsOverwriteConfirmed, name,
                      shipped ? "\"" + name + "\" is a shipped template. Overwrite? Your copy is saved in " +
                                    folder.string() + " and races in its place; the shipped one stays"
                              : "\"" + name + "\" exists. Overwrite?");
    }

    nlohmann::json description;
    if (!SaveInstanceAsTemplate(instance, description, error)) {
        Log::Warning("Template not saved: " + error);
        return Result(Outcome::Refused, name, "Not saved: " + error);
    }
    // Checked as the engine will load it, so that no file is written that would not race.
    {
        // The candidate is not owned by a shared_ptr, so BuildTemplate leaves the trial root
        // without a source template.
        const Template candidate(name, file.string(), description);
        // A detached scene: it has no lifecycle, so the trial objects are built and freed with no
        // lifecycle step run.
        Scene scratch("", -1, "");
        const Engine* engine = Engine::CurrentOrNull();
        SceneBuilder builder(engine != nullptr ? engine->Project() : ProjectSettings::Current(), {});
        if (builder.BuildTemplate(candidate, scratch, error) == nullptr) {
            Log::Warning("Template not saved: " + error);
            return Result(Outcome::Refused, name, "Not saved, it would not load: " + error);
        }
    }
    if (!Paths::CreateDirectories(folder, 0755) ||
        !WriteFileAtomic(file, DumpJson(description, 1) + "\n", 0644)) {
        return Result(Outcome::Failed, name,
                      "Could not write " + file.string() + " (the log says why); the car keeps its values");
    }
    // Done after the write: a template forgotten earlier could be loaded and cached again from the
    // old file.
    if (Engine* engine = Engine::CurrentOrNull()) engine->ForgetTemplate(name);
    Log::Info("Saved template \"" + name + "\" to " + file.string());
    return Result(Outcome::Saved, name, "Saved \"" + name + "\" to " + file.string());
}

}  // namespace vtr
