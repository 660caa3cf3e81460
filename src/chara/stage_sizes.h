// The stage's size table as the characters read it: judge sizes, body
// boxes, the shot and item boxes and the hit-area displays. The stage
// record stores them as plain numbered members.
#pragma once

#include "data/stage/stage_data.h"

struct BoxSize {
  int width = 0;
  int height = 0;
  int feetAnchored = 0;
};

// Judge box of the hero (hero = true) or of computer characters, walking or flying.
inline BoxSize JudgeSize(const cStageData& s, bool hero, bool flying) {
  const std::int32_t* box = hero ? s.heroBox : s.charaBox;
  const std::int32_t* place = hero ? s.heroBoxPlace : s.charaBoxPlace;
  return flying ? BoxSize{box[2], box[3], place[1]} : BoxSize{box[0], box[1], place[0]};
}

// The character-against-character (body) box, walking or flying.
inline BoxSize BodySize(const cStageData& s, bool hero, bool flying) {
  const std::int32_t* walk = hero ? s.heroSizes2 : s.charaSizes2;
  const std::int32_t* fly = hero ? s.heroSizes3 : s.charaSizes3;
  const std::int32_t* place = hero ? s.heroOptions2 : s.charaOptions2;
  return flying ? BoxSize{fly[0], fly[1], place[1]} : BoxSize{walk[0], walk[1], place[0]};
}

// The box of a character that shots hit, and the box of a shot against characters.
inline BoxSize CharaAgainstShotSize(const cStageData& s) { return BoxSize{s.heroSizes4[0], s.heroSizes4[1], 0}; }
inline BoxSize ShotAgainstCharaSize(const cStageData& s) { return BoxSize{s.heroSizes4[2], s.heroSizes4[3], 0}; }
// The hero's box that touches items.
inline BoxSize HeroItemBoxSize(const cStageData& s) { return BoxSize{s.charaSizes4[0], s.charaSizes4[1], 0}; }

// Hit-area display k (0 judge, 1 body, 2 item, 3 shot box): mode 0 hidden,
// 1 frame, 2 filled, and the palette number of its colour choice.
inline int HitAreaMode(const cStageData& s, int k) { return s.heroHitList[k & 3]; }
inline int HitAreaPalette(const cStageData& s, int k) {
  const int choice = s.heroHitList[4 + (k & 3)];
  return 208 + 4 * (choice < 0 || choice > 3 ? 0 : choice);
}
