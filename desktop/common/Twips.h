#pragma once
// The stated layouts of the windows give sizes in twips; a pixel is 15 twips.

namespace tarnsize {

inline constexpr int kTwipsPerPixel = 15;

} // namespace tarnsize
