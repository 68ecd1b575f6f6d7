#pragma once
// The desktop share sheet: the text goes to the clipboard (when a window exists; a headless run
// only records it) and a short confirmation appears.

#include <string>
#include <string_view>

#include "platform/services/services_screens.h"
#include "platform/services/share_sheet.h"

namespace vtr {

class DesktopShareSheet : public IShareSheet {
public:
    static constexpr std::string_view kCopiedText = "Copied to the clipboard";
    static constexpr std::string_view kNotCopiedText = "Could not copy to the clipboard";

    // USECLIPBOARD false records the text only (headless runs, tests).
    DesktopShareSheet(ServicesScreens& screens, bool useClipboard)
        : screens_(screens), useClipboard_(useClipboard) {}

    void ShareText(std::string_view text) override;
    // The text of the last ShareText call.
    const std::string& LastText() const { return lastText_; }

private:
    ServicesScreens& screens_;
    bool useClipboard_;
    std::string lastText_;
};

}  // namespace vtr
