#pragma once
// The brand's constants, for code that draws without widgets (PDF, images).

#include <cstdint>

namespace app {

inline constexpr std::uint32_t kBrandGreenArgb = 0xFF00AD30;
inline constexpr int kStandardBorderRadius = 8;

}  // namespace app
