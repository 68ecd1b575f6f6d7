#include "platform/services/desktop_share_sheet.h"

#include <SDL.h>

#include "platform/base/log.h"

namespace vtr {

void DesktopShareSheet::ShareText(std::string_view text) {
    lastText_ = text;
    // The clipboard belongs to the video subsystem: without a window there is none to own it.
    if (useClipboard_ && SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_SetClipboardText(lastText_.c_str()) != 0) {
        Log::Warning(std::string("The shared text could not be copied to the clipboard: ") + SDL_GetError());
        screens_.ShowToast(std::string(kNotCopiedText));
        return;
    }
    screens_.ShowToast(std::string(kCopiedText));
}

}  // namespace vtr
