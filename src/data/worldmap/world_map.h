// The world map: size, start cell, chip definitions, the chip number of
// every cell and the events placed on cells. Read once at start-up from
// data\WorldMap.dat; the player never writes it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/record.h"
#include "data/worldmap/world_map_parts.h"

class cWorldMapData : public cRecord {
 public:
  // Maps up to this many cells (height x pitch) are accepted, so that no
  // stored size can ask for a huge cell list.
  static constexpr std::uint64_t kMaxCells = std::uint64_t{1} << 22;
  static constexpr std::int32_t kMaxShift = 30;

  cWorldMapData();
  void RegisterFields(std::uint32_t version) override;
  void SetDefaults();

  // Fails for a damaged file and for a size whose cells cannot be indexed
  // as x + (y << shift) (see ReconcileSize).
  bool Load(cRecordFile& file) override;
  bool Save(cRecordFile& file) override;
  void Validate();

  // 1, or 0 for a zero dimension (reported, nothing changes) or a size
  // beyond kMaxCells. Cells keep their (x, y) where both sizes have them.
  int SetSize(std::int32_t newWidth, std::int32_t newHeight);

  // The first event on the cell, or null.
  cWorldEvent* FindEventAt(std::int32_t cellX, std::int32_t cellY);
  // Whether a stage point of the event list plays the stage: the given name
  // is the entry's file name without extension, with a final "-1" turned
  // into "." or else a "." appended.
  bool IsStageOnMap(const std::string& stageName, bool isNumbered, std::int32_t n1, std::int32_t n2) const;

  // The chip number of a cell inside the map.
  std::uint32_t& Cell(std::int32_t x, std::int32_t y) {
    return cells[static_cast<std::size_t>(x) + (static_cast<std::size_t>(y) << shift)];
  }

  std::int32_t width = 20;
  std::int32_t height = 15;
  std::int32_t pitch = 32;
  std::int32_t shift = 5;
  std::int32_t startX = 9;
  std::int32_t startY = 7;
  std::int32_t backColour = 16;
  std::int32_t backPictureOn = 0;
  std::string name;
  std::string backPicture;

  std::vector<cWorldChip> chips;
  std::vector<std::uint32_t> cells;
  std::vector<cWorldEvent> events;
  std::vector<cWorldEvent> secondEvents;

 private:
  // Accepts a size only when width and height are at least 1, the shift is
  // 0 to 30 with 1 << shift not below the width, and the map stays within
  // kMaxCells; then the pitch becomes 1 << shift and the cells are padded
  // with chip 0 up to height << shift.
  bool ReconcileSize();
  // Files before 812 have the ten fixed chips.
  void UpgradeChips();
};

extern cWorldMapData WorldMap;

// Labels of the entry kinds and of the end-of-map choice.
extern const char* const WorldEntryKindNames[];
extern const char* const WorldEndChoiceNames[];
