#pragma once
// A HUD text formatted again only when what it shows changes. The caller sums up what the text
// shows in one number, its key (a distance in whole metres, a time in whole hundredths); as long
// as the key stays, the text is neither formatted nor allocated again, and a new text reuses the
// string's storage.

#include <cstdint>
#include <string>

namespace vtr {

class ShownText {
public:
    // The text for KEY: FORMAT(text) fills the emptied text when KEY differs from the last key.
    template <class Format>
    const std::string& For(int64_t key, Format&& format) {
        if (!formatted_ || key != key_) {
            key_ = key;
            formatted_ = true;
            text_.clear();
            format(text_);
        }
        return text_;
    }

private:
    std::string text_;
    int64_t key_ = 0;
    bool formatted_ = false;
};

}  // namespace vtr
