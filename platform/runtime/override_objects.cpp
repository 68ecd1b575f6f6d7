/*
 * Finds the first assignment whose top-level object is in no scene of the run, and words an error
 * with similar names. UnknownOverrideObject gathers the known names from the current scene and the
 * build-list files, cuts the top object out of each assignment, and ranks the known names by edit
 * distance for the message. The first scene must already be loaded, since its roots are read from
 * the engine.
 */
#include "platform/runtime/override_objects.h"

#include <algorithm>
#include <set>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/project_settings.h"
#include "platform/core/scene.h"
#include "platform/io/atomic_file.h"
#include "platform/io/json.h"

namespace vtr {
namespace {

size_t EditDistance(const std::string& a, const std::string& b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        // One row of the distance table is kept and overwritten in place, so the value up and to
        // the left is saved here before it is lost. For "ab" and "b" the row goes from 0 1 to 1 1
        // to 2 1, and the distance is 1.
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// "_RaceManager" of "_RaceManager/Race_Manager.RaceLaps=5".
std::string TopObject(const std::string& assignment) {
    // Cut at '=' first, so that a slash in the value is not taken for part of the path.
    // "Cars/Body/Wheel.Radius=3" leaves the object path "Cars/Body" and then "Cars"; a target
    // without a slash gives an empty name.
    const std::string target = assignment.substr(0, assignment.find('='));
    const size_t lastSlash = target.rfind('/');
    const std::string objectPath =
        lastSlash == std::string::npos ? std::string() : target.substr(0, lastSlash);
    return objectPath.substr(0, objectPath.find('/'));
}

// The top-level object names of the first scene and of every build-list scene file that reads.
std::set<std::string> KnownTopObjects(Engine& engine) {
    std::set<std::string> names;
    for (const Object* root : engine.CurrentScene().Roots()) names.insert(root->Name());
    for (const BuildScene& scene : engine.Project().BuildList()) {
        const std::optional<std::string> text = ReadWholeFile(engine.Config().resourcesDir / scene.file);
        // A file that is missing, does not parse or has another shape adds no names and is not
        // reported here.
        if (!text) continue;
        const JsonParseResult parsed = ParseJson(*text);
        if (!parsed || !parsed.value->is_object() || !parsed.value->contains("objects")) continue;
        const nlohmann::json& objects = (*parsed.value)["objects"];
        if (!objects.is_array()) continue;
        for (const nlohmann::json& object : objects) {
            if (object.is_object() && object.contains("name") && object["name"].is_string())
                names.insert(object["name"].get<std::string>());
        }
    }
    return names;
}

}  // namespace

std::vector<std::string> ClosestNames(const std::string& name, const std::vector<std::string>& candidates) {
    std::vector<std::pair<size_t, std::string>> ranked;
    for (const std::string& candidate : candidates)
        ranked.emplace_back(EditDistance(name, candidate), candidate);
    // Stable, so names at equal distance keep the candidates' order, which is alphabetical when
    // they come from the set. There is no upper limit on distance: the nearest names are offered
    // even when they are far off.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> closest;
    for (size_t i = 0; i < ranked.size() && i < 3; ++i) closest.push_back(ranked[i].second);
    return closest;
}

std::string UnknownOverrideObject(Engine& engine, const std::vector<std::string>& assignments) {
    if (assignments.empty()) return {};
    const std::set<std::string> known = KnownTopObjects(engine);
    for (const std::string& assignment : assignments) {
        const std::string top = TopObject(assignment);
        // An assignment that names no top object cannot be checked here and is passed over.
        if (top.empty() || known.count(top) != 0) continue;
        std::string shown;
        for (const std::string& name : ClosestNames(top, {known.begin(), known.end()}))
            shown += (shown.empty() ? "" : ", ") + ("\"" + name + "\"");
        return "--set " + assignment + ": no scene of this run has an object \"" + top + "\"" +
               (shown.empty() ? std::string() : " (closest: " + shown + ")");
    }
    return {};
}

}  // namespace vtr
