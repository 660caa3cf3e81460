// The sample game's System.dat: title, menu music, system sounds, status
// bar and rules.
#include <string>

#include "data/system/system_data.h"
#include "data/tables/path_table.h"
#include "make_sample/compare.h"
#include "make_sample/sample.h"
#include "platform/os/text.h"

namespace {

cSystemData sampleSystem;

bool WriteSystem(SampleGame& game) {
  cSystemData& s = sampleSystem;
  s.SetDefaults();
  s.m_strTitle = Sjis("ほしのかけら");
  s.m_bExtraLife = 1;
  s.m_nExtraLifeScore = 1000;
  s.m_nCourseCount = 2;
  // The front end: save slots for a new game, the title items as pictures,
  // lives and best scores on the map, totals in the menus, and rankings of
  // score and clear time in story and challenge play.
  s.m_bSlotSelect = 1;
  s.m_bTitlePicture = 1;
  s.m_bMapLives = 1;
  s.m_bMapBestScore = 1;
  s.m_bMenuTotalScore = 1;
  s.m_bCourseBestScore = 1;
  s.m_bCourseTotalScore = 1;
  for (int mode : {0, 1}) {
    cRankingRule& rule = s.m_vecRankingRule[static_cast<std::size_t>(mode)];
    rule.on = 1;
    rule.kinds.assign(5, 0);
    rule.kinds[0] = 1;
    rule.kinds[2] = 1;
  }
  // The status bar: scores, the hero's HP as a gauge with its value (low
  // at a third), no SP (the sample's hero has none), lives.
  s.m_vecStatusItem[2].number = 1;
  s.m_vecStatusItem[2].threshold = 33;
  s.m_vecStatusItem[2].percent = 1;
  s.m_vecStatusItem[3].shown = 0;
  s.m_vecLives = {3, 3, 3, 99};
  s.m_vecInfiniteLives = {0, 0, 1, 1};
  s.m_vecMenuBgm = {2, 1, 1, 2};
  s.m_vecMenuBgmLoop = {1, 1, 1, 1};
  for (std::size_t i = 0; i < s.m_vecSystemSound.size(); ++i)
    s.m_vecSystemSound[i] = "wave\\system" + std::to_string(i) + ".wav";
  s.m_vecSystemSound[1] = "wave\\jump.wav";
  s.m_vecSystemSound[2] = "wave\\coin.wav";
  s.m_vecText[0] = Sjis("コース");
  s.m_vecOptionMenu[0].label = Sjis("いろ");
  // A palette project: every picture is drawn over the one sample palette
  // (index 0 the transparent magenta), so the game plays in 8-bit colour as
  // well as in full colour.
  s.m_bFullColour = 0;
  s.m_byTransparent[0] = 255;
  s.m_byTransparent[2] = 255;
  game.context.systemData = &s;
  return s.SaveFile(PathTable[kPathSystem + 1]);
}

bool CheckSystem(SampleGame&) {
  cSystemData loaded;
  return loaded.LoadFile(PathTable[kPathSystem + 1]) &&
         FileHolds(PathTable[kPathSystem + 1], RecordImage(loaded));
}

const SamplePartRegistrar registrar({20, "system data", WriteSystem, CheckSystem});

}  // namespace
