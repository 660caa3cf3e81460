// The smaller records of a stage file: removal areas, background layers
// and stage variable names.
#pragma once

#include <cstdint>
#include <string>

#include "base/record.h"

// A removal area: objects beyond it are removed during play. Switches for
// the four sides, then the distances in blocks.
class cScreenMargin : public cRecord {
 public:
  cScreenMargin() { Clear(); }
  void RegisterFields(std::uint32_t version) override;
  void Set(std::int32_t leftOn, std::int32_t rightOn, std::int32_t topOn, std::int32_t bottomOn,
           std::int32_t leftDist, std::int32_t rightDist, std::int32_t topDist, std::int32_t bottomDist);

  std::int32_t leftOn = 0, rightOn = 0, topOn = 0, bottomOn = 0;
  std::int32_t left = 0, right = 0, top = 0, bottom = 0;
};

// A background layer: a picture tiled over the screen, or a fill.
class cStageBg : public cRecord {
 public:
  cStageBg();
  void RegisterFields(std::uint32_t version) override;
  void SetDefaults();

  std::int32_t shown = 1;
  std::int32_t fill = 0;
  std::int32_t fillColour = 16;
  std::int32_t layer = 0;  // 0 behind the stage, 1 in front
  double xRatio = 0.1;     // scroll ratio, or the speed when auto-scrolling
  double yRatio = 0.1;
  std::int32_t xAuto = 0;
  std::int32_t yAuto = 0;
  std::string picture;
  double xOffset = 0;
  double yOffset = 0;

 private:
  // Old files store 32-bit values where the ratios (up to 60) and the
  // offsets (61) now are; they are read and thrown away.
  std::int32_t scratch_[2] = {};
};

class cStageVarName : public cRecord {
 public:
  cStageVarName() { Clear(); }
  void RegisterFields(std::uint32_t) override {
    ClearFieldTables();
    AddStringField(&name);
  }
  std::string name;
};

// Labels kept with the stage data (the player does not consult them).
extern const char* const StageScrollKindNames[3];
extern const char* const StageHResizeNames[3];
extern const char* const StageVResizeNames[3];
extern const char* const StageHitLevelNames[20];
extern const char* const StageHitPassNames[7];
extern const char* const StagePositionNames[3];
extern const char* const StagePositionShortNames[3];
extern const char* const StageDisplayNames[4];
extern const char* const StageColourNames[9];
extern const char* const StageDirectionNames[3];
