#include "app/window_data.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/files.h"
#include "platform/window.h"

cWindowData WindowData;

namespace {

constexpr std::uint32_t kDataVersion = 829;
constexpr std::uint32_t kFieldCount = 5;

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

bool GetU32(const std::vector<std::uint8_t>& in, size_t& at, std::uint32_t& value) {
  if (in.size() - at < 4) return false;
  value = 0;
  for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(in[at + static_cast<size_t>(i)]) << (8 * i);
  at += 4;
  return true;
}

}  // namespace

void cWindowData::SetPlacement(int x, int y, int width, int height, int maximised) {
  m_nX = x;
  m_nY = y;
  m_nWidth = width;
  m_nHeight = height;
  m_nMaximised = maximised;
}

bool cWindowData::LoadFile(const char* path) {
  std::vector<std::uint8_t> bytes;
  if (!platform::ReadWholeFile(path, bytes)) return false;
  size_t at = 0;
  std::uint32_t version = 0, count = 0, strings = 0;
  if (!GetU32(bytes, at, version) || version > kDataVersion) return false;
  if (!GetU32(bytes, at, count) || count > kFieldCount) return false;
  int* fields[kFieldCount] = {&m_nX, &m_nY, &m_nWidth, &m_nHeight, &m_nMaximised};
  int values[kFieldCount] = {m_nX, m_nY, m_nWidth, m_nHeight, m_nMaximised};
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint32_t value = 0;
    if (!GetU32(bytes, at, value)) return false;
    values[i] = static_cast<int>(value);
  }
  if (!GetU32(bytes, at, strings) || strings != 0) return false;
  for (std::uint32_t i = 0; i < kFieldCount; ++i) *fields[i] = values[i];
  m_nX = std::clamp(m_nX, 0, std::max(0, GetSystemMetrics(SM_CXFULLSCREEN)));
  m_nY = std::clamp(m_nY, 0, std::max(0, GetSystemMetrics(SM_CYFULLSCREEN)));
  return true;
}

bool cWindowData::SaveFile(const char* path) const {
  std::vector<std::uint8_t> bytes;
  PutU32(bytes, kDataVersion);
  PutU32(bytes, kFieldCount);
  for (int value : {m_nX, m_nY, m_nWidth, m_nHeight, m_nMaximised}) PutU32(bytes, static_cast<std::uint32_t>(value));
  PutU32(bytes, 0);
  return platform::WriteFileAtomic(path, bytes.data(), bytes.size());
}
