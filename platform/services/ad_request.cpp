/*
 * Builds up an advert request: each setter stores its argument and returns the same object for
 * chaining. Keywords and test devices accumulate, duplicates included.
 */
#include "platform/services/ad_request.h"

namespace vtr {

AdRequest& AdRequest::AddTestDevice(std::string deviceId) {
    testDevices_.push_back(std::move(deviceId));
    return *this;
}

AdRequest& AdRequest::AddKeyword(std::string keyword) {
    keywords_.push_back(std::move(keyword));
    return *this;
}

AdRequest& AdRequest::SetGender(AdGender gender) {
    gender_ = gender;
    return *this;
}

AdRequest& AdRequest::SetBirthday(AdDate birthday) {
    birthday_ = birthday;
    return *this;
}

AdRequest& AdRequest::ChildDirected(bool childDirected) {
    childDirected_ = childDirected;
    return *this;
}

AdRequest& AdRequest::AddExtra(std::string key, std::string value) {
    // Replacing in place keeps the order: a=1, b=2, then a=3 leaves a=3, b=2.
    for (auto& [existingKey, existingValue] : extras_) {
        if (existingKey == key) {
            existingValue = std::move(value);
            return *this;
        }
    }
    extras_.emplace_back(std::move(key), std::move(value));
    return *this;
}

const std::string* AdRequest::Extra(std::string_view key) const {
    for (const auto& [existingKey, value] : extras_) {
        // The pointer leads into extras_, so adding a new key later may invalidate it.
        if (existingKey == key) return &value;
    }
    return nullptr;
}

}  // namespace vtr
