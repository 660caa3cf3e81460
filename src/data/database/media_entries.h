// The database entries that name a file: special character pictures
// (Bmp_CharaExc.dat), pictures (Picture.dat), sound effects (Sound.dat) and
// music (Bgm.dat).
#pragma once

#include <cstdint>
#include <string>

#include "base/record.h"

class cEdBmpCharaExc : public cRecord {
 public:
  cEdBmpCharaExc();
  void RegisterFields(std::uint32_t version) override;
  bool Load(cRecordFile& file) override;
  // Cells per row of the picture: 16, or 16 / cell width for large cells.
  int CellsPerRow() const;

  std::string name;
  std::int32_t reserved = 0;
  std::string file;
  std::int32_t largeCells = 0;
  std::int32_t cellWidth = 2;  // in blocks, 1..16
};

// Picture.dat and Sound.dat entries: a name and a file.
class cEdPicture : public cRecord {
 public:
  cEdPicture();
  void RegisterFields(std::uint32_t version) override;
  bool Load(cRecordFile& file) override;

  std::string name;
  std::int32_t reserved = 0;
  std::string file;
};

class cEdSound : public cRecord {
 public:
  cEdSound();
  void RegisterFields(std::uint32_t version) override;
  bool Load(cRecordFile& file) override;

  std::string name;
  std::string file;  // WAV
  std::int32_t reserved = 0;
};

class cEdBgm : public cRecord {
 public:
  cEdBgm();
  void RegisterFields(std::uint32_t version) override;
  bool Load(cRecordFile& file) override;

  std::string name;
  std::int32_t reserved = 0;
  std::string file;  // MIDI or Ogg
  std::int32_t volume = 100;  // percent
};

// Reserved integers of files before this version are set to 0.
constexpr std::uint32_t kReservedValidFrom = 153;
inline void ResetOldReserved(const cRecordFile& file, std::int32_t& reserved) {
  if (file.Version() < kReservedValidFrom) reserved = 0;
}
