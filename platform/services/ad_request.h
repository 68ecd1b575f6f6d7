#pragma once
// What an advert request tells the network about the audience: test devices (their adverts are
// marked as tests and never paid), keywords, gender, birthday, child-directed treatment and free
// key/value extras. A default-built request is a "plain" request. Setters return the request so a
// request reads as one chain:
//   AdRequest().AddTestDevice("SIMULATOR").AddKeyword("game").SetGender(AdGender::Male)

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vtr {

enum class AdGender { Unknown, Male, Female };

struct AdDate {
    int year = 0;
    int month = 0;  // 1..12
    int day = 0;    // 1..31
    bool operator==(const AdDate&) const = default;
};

class AdRequest {
public:
    AdRequest& AddTestDevice(std::string deviceId);
    AdRequest& AddKeyword(std::string keyword);
    AdRequest& SetGender(AdGender gender);
    AdRequest& SetBirthday(AdDate birthday);
    AdRequest& ChildDirected(bool childDirected);
    // A later value for the same key replaces the earlier one.
    AdRequest& AddExtra(std::string key, std::string value);

    const std::vector<std::string>& TestDevices() const { return testDevices_; }
    const std::vector<std::string>& Keywords() const { return keywords_; }
    AdGender Gender() const { return gender_; }
    const std::optional<AdDate>& Birthday() const { return birthday_; }
    // Empty until ChildDirected was called: the network then decides.
    const std::optional<bool>& IsChildDirected() const { return childDirected_; }
    const std::vector<std::pair<std::string, std::string>>& Extras() const { return extras_; }
    // The value of extra KEY, or nullptr.
    const std::string* Extra(std::string_view key) const;

private:
    std::vector<std::string> testDevices_;
    std::vector<std::string> keywords_;
    AdGender gender_ = AdGender::Unknown;
    std::optional<AdDate> birthday_;
    std::optional<bool> childDirected_;
    std::vector<std::pair<std::string, std::string>> extras_;  // in the order first added
};

}  // namespace vtr
