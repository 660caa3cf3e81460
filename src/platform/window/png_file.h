// PNG images of ARGB pixels (frame dumps and test pictures). Paths are
// Linux paths (UTF-8), since dump folders come from the environment.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Writes width x height pixels (0xAARRGGBB, rows pitchPixels apart) as PNG.
bool SavePngArgb(const std::string& hostPath, const std::uint32_t* argb, int width, int height,
                 int pitchPixels);

// Reads a PNG into 0xAARRGGBB pixels, top-down rows.
bool LoadPngArgb(const std::string& hostPath, std::vector<std::uint32_t>& argb, int& width, int& height);

}  // namespace platform
