#include "platform/core/screen.h"

namespace vtr {
namespace {
// The design resolution of the phone layouts.
int gWidth = 960;
int gHeight = 640;
}  // namespace

int Screen::Width() {
    return gWidth;
}
int Screen::Height() {
    return gHeight;
}
void Screen::SetSize(int width, int height) {
    if (width > 0) gWidth = width;
    if (height > 0) gHeight = height;
}

}  // namespace vtr
