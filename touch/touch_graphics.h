#pragma once
// The built-in images of the touch items, generated in code the first time a manager needs them
// (nothing is read from disk): light, semi-transparent glyphs on clear, sized for a thumb on a
// 960 × 640 screen. A manager gives them, on creation, to every item the scene left without an
// image: buttons get the image of their role in their screen texture, wheels a steering-wheel ring
// as their WheelTexture. Scenes that set their own textures keep them.
//
// Shapes and sizes (width × height pixels; an item's pixel inset should keep the ratio):
//   throttle   96 × 192  pedal with grooves, green tint      brake       144 × 96  pedal, red tint
//   steer left/right 96 × 192  arrow                         shift up/down 192 × 96  chevron and +/−
//   camera, mirror, reset, pause, spare 1 and 2  128 × 128    wheel       256 × 256 ring, three spokes,
//                                                                          a marker at the top
// Texture names are "touch/<role>" ("touch/throttle", "touch/wheel", ...).

#include <memory>

#include "touch/tapcraft_manager_base.h"

namespace vtr {

class Texture;

// The built-in image of ROLE, the same texture every time; a value that names no item gets the
// first spare button's image.
std::shared_ptr<Texture> BuiltInTouchImage(TapcraftManagerBase::TouchItemName role);

}  // namespace vtr
