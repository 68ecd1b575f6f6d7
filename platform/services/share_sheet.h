#pragma once
// The system share sheet, for text only. The desktop build copies the text to the clipboard and
// shows a short confirmation (desktop_share_sheet.h).

#include <string_view>

namespace vtr {

class IShareSheet {
public:
    virtual ~IShareSheet() = default;
    virtual void ShareText(std::string_view text) = 0;
};

}  // namespace vtr
