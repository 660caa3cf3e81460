/*
 * Holds the world map in one global record and reads and writes it as a record file. Load and Save
 * use the same order: the scalar fields registered in RegisterFields, then the chip list, the raw
 * cell list, the event list and the second event list. Cells form a row-major grid whose row
 * stride is a power of two, so cell (x, y) sits at x + (y << shift). Load rebuilds pitch from the
 * stored shift and checks the grid before anything indexes it. Validate then clamps the start
 * cell, resets cells that name missing chips and drops events that lie off the map.
 */
#include "data/worldmap/world_map.h"

#include <algorithm>
#include <cstdint>

#include "base/log.h"
#include "base/path_helpers.h"
#include "data/database/element_list.h"
#include "data/list_io.h"
#include "platform/os/text.h"

cWorldMapData WorldMap;

const char* const WorldEntryKindNames[] = {"ワールド", "道", "壁", ""};
const char* const WorldEndChoiceNames[] = {"しない", "2周目へ突入", "タイトルへ戻る", ""};

namespace {

bool ReadCellList(cRecordFile& file, std::vector<std::uint32_t>& cells) {
  std::uint32_t count;
  if (!file.ReadCount(count, 4)) return false;
  cells.resize(count);
  for (std::uint32_t& c : cells)
    if (!file.ReadU32(c)) return false;
  return true;
}

}  // namespace

cWorldMapData::cWorldMapData() { SetDefaults(); }

void cWorldMapData::RegisterFields(std::uint32_t) {
  ClearFieldTables();
  AddField4(&width);
  AddField4(&height);
  AddField4(&pitch);
  AddField4(&shift);
  AddField4(&startX);
  AddField4(&startY);
  AddField4(&backColour);
  AddField4(&backPictureOn);
  AddStringField(&name);
  AddStringField(&backPicture);
}

void cWorldMapData::SetDefaults() {
  Clear();
  name = Sjis("ワールド");
  startX = 9;
  startY = 7;
  backColour = 16;
  backPictureOn = 0;
  cells.clear();  // a fresh map has no old cells to report or keep
  SetSize(20, 15);
  events.clear();
  secondEvents.assign(1, cWorldEvent());
  secondEvents[0].name = Sjis("デフォルト");
}

int cWorldMapData::SetSize(std::int32_t newWidth, std::int32_t newHeight) {
  if (newWidth == 0 || newHeight == 0) {
    DebugBoxF("%s", Sjis("SetSize()で 0 を指定しました！").c_str());
    return 0;
  }
  if (newWidth < 0 || newHeight < 0) return 0;
  int newShift = 0;
  // The shift is the bit length of width - 1. Width 20 gives 19, which takes five halvings, so
  // shift is 5 and pitch is 32; width 1 gives shift 0.
  for (std::uint32_t w = static_cast<std::uint32_t>(newWidth) - 1; w != 0; w >>= 1) ++newShift;
  if (newShift > kMaxShift ||
      static_cast<std::uint64_t>(newHeight) << newShift > kMaxCells)
    return 0;

  std::vector<std::uint32_t> oldCells;
  std::int32_t oldWidth = 0, oldHeight = 0, oldShift = 0;
  if (!cells.empty()) {
    DebugBoxF("nBeforeWidth = %d,nBeforePitch = %d,nBeforePitch_Shift = %d", width, pitch, shift);
    oldCells.swap(cells);
    oldWidth = width;
    oldHeight = height;
    oldShift = shift;
  }
  width = newWidth;
  height = newHeight;
  shift = newShift;
  pitch = 1 << newShift;
  cells.assign(static_cast<std::size_t>(height) << shift, 0);
  // Only the overlap of the old and new sizes is copied; growing from 20x15 to 40x15 keeps columns
  // 0..19 and leaves columns 20..39 at chip 0.
  for (std::int32_t y = 0; y < std::min(oldHeight, height); ++y) {
    for (std::int32_t x = 0; x < std::min(oldWidth, width); ++x) {
      std::size_t from = static_cast<std::size_t>(x) + (static_cast<std::size_t>(y) << oldShift);
      if (from < oldCells.size()) Cell(x, y) = oldCells[from];
    }
  }
  return 1;
}

bool cWorldMapData::ReconcileSize() {
  if (width < 1 || height < 1 || shift < 0 || shift > kMaxShift) return false;
  if ((std::int64_t{1} << shift) < width) return false;
  if (static_cast<std::uint64_t>(height) << shift > kMaxCells) return false;
  pitch = 1 << shift;
  std::size_t needed = static_cast<std::size_t>(height) << shift;
  // The list is padded but never cut, so a stored list longer than height << shift is kept; e.g.
  // height 15, shift 5 and 400 stored cells grows to 480.
  if (cells.size() < needed) cells.resize(needed, 0);
  return true;
}

bool cWorldMapData::Load(cRecordFile& file) {
  if (!cRecord::Load(file)) return false;
  if (!ReadElementList(file, chips, cWorldChip())) return false;
  if (!ReadCellList(file, cells)) return false;
  if (!ReadElementList(file, events, cWorldEvent())) return false;
  if (!ReadElementList(file, secondEvents, cWorldEvent())) return false;
  // Every read succeeded at this point, so the size rejection is passed to the file through Fail()
  // as well as through the false return.
  if (!ReconcileSize()) {
    file.Fail();
    return false;
  }
  // Runs after ReconcileSize and before Validate, so the cells are then checked against the ten
  // upgraded chips.
  if (file.Version() < 812) UpgradeChips();
  Validate();
  return true;
}

void cWorldMapData::UpgradeChips() {
  // resize also cuts a longer list down to ten. Chips 0..4 become blocked and chips 5..9 open, and
  // each shows the picture with its own index.
  chips.resize(10, cWorldChip());
  for (int i = 0; i < 10; ++i) {
    cWorldChip& chip = chips[i];
    chip.picture = i;
    chip.blocked = i < 5 ? 1 : 0;
    chip.name = Sjis(i < 5 ? "移動不可" : "移動可");
    chip.second.clear();
  }
}

bool cWorldMapData::Save(cRecordFile& file) {
  // Validate runs first, so the saved map gets the same clamps a load would apply; the result
  // returned is that of the last list write.
  Validate();
  cRecord::Save(file);
  WriteElementList(file, chips);
  file.WriteU32(static_cast<std::uint32_t>(cells.size()));
  for (std::uint32_t c : cells) file.WriteU32(c);
  WriteElementList(file, events);
  return WriteElementList(file, secondEvents);
}

void cWorldMapData::Validate() {
  // The size may be anything a failed load left: the last cell is taken in
  // 64 bits and saturated.
  auto lastCell = [](std::int32_t size) {
    return static_cast<std::int32_t>(std::max<std::int64_t>(std::int64_t{size} - 1, INT32_MIN));
  };
  // E.g. width 20 with startX 25 gives 19, and width 0 gives -1.
  if (startX >= width) startX = lastCell(width);
  if (startY >= height) startY = lastCell(height);
  // A map whose size was never reconciled (built in code) indexes nothing.
  if (width >= 1 && height >= 1 && shift >= 0 && shift <= kMaxShift &&
      cells.size() >= static_cast<std::size_t>(height) << shift && (std::int64_t{1} << shift) >= width) {
    for (std::int32_t y = 0; y < height; ++y)
      for (std::int32_t x = 0; x < width; ++x)
        if (Cell(x, y) >= chips.size()) Cell(x, y) = 0;
  }
  for (cWorldEvent& e : events) e.Validate();
  std::erase_if(events, [this](const cWorldEvent& e) { return e.x >= width || e.y >= height; });
  for (cWorldEvent& e : secondEvents) e.Validate();
}

cWorldEvent* cWorldMapData::FindEventAt(std::int32_t cellX, std::int32_t cellY) {
  for (cWorldEvent& e : events)
    if (e.x == cellX && e.y == cellY) return &e;
  return nullptr;
}

bool cWorldMapData::IsStageOnMap(const std::string& stageName, bool isNumbered, std::int32_t n1,
                                 std::int32_t n2) const {
  for (const cWorldEvent& e : events) {
    for (const cWorldEventEntry& entry : e.entries) {
      if (entry.kind != 0) continue;
      std::string key = entry.stageFile;
      StripExtension(key);
      // rfind cuts at the last "-1" anywhere in the name, so "Stage-1" and "Stage-10" both become
      // "Stage.".
      std::size_t hyphen = key.rfind("-1");
      if (hyphen != std::string::npos)
        key.resize(hyphen);
      key += '.';
      if (key != stageName) continue;
      // An unnumbered query matches only unnumbered entries; a numbered query needs a numbered
      // entry with both numbers equal.
      if (!isNumbered) {
        if (entry.numbered == 0) return true;
      } else if (entry.numbered != 0 && entry.number1 == n1 && entry.number2 == n2) {
        return true;
      }
    }
  }
  return false;
}
