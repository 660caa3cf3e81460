/*
 * Converts between PNG files and arrays of 32-bit ARGB pixels through SDL surfaces and SDL_image;
 * each call makes and frees its own surface.
 */
#include "platform/window/png_file.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace platform {

// Returns false for a null buffer or a non-positive size, or when SDL cannot create the surface or
// write the file.
bool SavePngArgb(const std::string& hostPath, const std::uint32_t* argb, int width, int height,
                 int pitchPixels) {
  if (!argb || width <= 0 || height <= 0) return false;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return false;
  SDL_LockSurface(s);
  for (int y = 0; y < height; ++y) {
    // Row y is read pitchPixels pixels into the source and written at the surface's own byte
    // pitch; width * 4 bytes are copied per row.
    std::memcpy(static_cast<std::uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch,
                argb + static_cast<size_t>(y) * pitchPixels, static_cast<size_t>(width) * 4);
  }
  SDL_UnlockSurface(s);
  bool ok = IMG_SavePNG(s, hostPath.c_str()) == 0;
  SDL_FreeSurface(s);
  return ok;
}

bool LoadPngArgb(const std::string& hostPath, std::vector<std::uint32_t>& argb, int& width, int& height) {
  SDL_RWops* rw = SDL_RWFromFile(hostPath.c_str(), "rb");
  if (!rw) return false;
  // The second argument asks SDL_image to close rw itself, even when loading fails.
  SDL_Surface* s = IMG_LoadTyped_RW(rw, 1, "PNG");
  if (!s) return false;
  // Whatever layout the PNG uses (palette, grey or RGB), it becomes ARGB8888 here.
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  if (!c) return false;
  width = c->w;
  height = c->h;
  argb.resize(static_cast<size_t>(width) * height);
  SDL_LockSurface(c);
  // Output rows are packed width pixels apart, whatever the surface's pitch.
  for (int y = 0; y < height; ++y) {
    std::memcpy(&argb[static_cast<size_t>(y) * width],
                static_cast<const std::uint8_t*>(c->pixels) + static_cast<size_t>(y) * c->pitch,
                static_cast<size_t>(width) * 4);
  }
  SDL_UnlockSurface(c);
  SDL_FreeSurface(c);
  return true;
}

}  // namespace platform
