// A character on the stage: everything that walks, flies, fights, carries
// flows and can be defeated. It holds its own copy of its definition so
// that commands may change it, the links to other characters (four target
// slots, parent, back references) and to shots, its motion state, HP and
// SP, variables, animations and draw effect. The computer characters and
// the hero derive from it.
#pragma once

#include <cstdint>
#include <list>
#include <vector>

#include "chara/chara_math.h"
#include "chara/member_visit.h"
#include "chara/run_flow.h"
#include "chara/shot_links.h"
#include "chara/sprite_source.h"
#include "chara/stage_obj.h"
#include "data/database/effect_params.h"
#include "display/chara_effect_anim.h"
#include "data/defs/chara.h"

class cChara;
class cShot;
class cItem;
struct DDSURFACEDATA;

// Who points at a character: slot 0..3 that character's target slot, 4 its parent.
struct CharaRef {
  cChara* chara = nullptr;
  std::int32_t slot = 0;
};
bool IsSameRef(const CharaRef& a, const CharaRef& b);

// The bit of cChara::flowTriggers that stands for a trigger.
inline std::uint64_t FlowTriggerBit(int trigger) {
  return std::uint64_t{1} << (trigger >= 0 && trigger < 63 ? trigger : 63);
}
constexpr int kParentRef = 4;


// The small HP or SP gauge over a character after a change.
struct CharaGauge {
  std::int32_t timer = 0;  // frames still shown
  std::int32_t spare1 = 0;
  double change = 0;       // gauge pixels of the last change
  double shrinkStep = 0;   // change / 60
  std::int32_t length = 0; // value x 50 / maximum
  std::int32_t spare2 = 0;
};

struct KeyInvincibility {
  std::int32_t key = 0;
  std::int32_t subSteps = 0;
};

// An animation a flow or a command started over the basic set.
struct FlowAnime {
  cAnimPattern player;
  std::int32_t timed = 0;     // 1 scheduled by a flow, 0 started by the animation command
  std::int32_t timeLeft = 0;  // frames it still claims the display
  std::int16_t commandFrames = 0;
  std::int32_t key = -1;      // serial of the flow that started it
  std::int32_t paused = 0;
};

// A box of a character in stage pixels with its offset from the judge box
// and its size, scaled and at size factor 1.
struct CharaBox {
  double left = 0, top = 0, right = 0, bottom = 0;
  std::int32_t offsetX = 0, offsetY = 0, width = 0, height = 0;
  std::int32_t baseOffsetX = 0, baseOffsetY = 0, baseWidth = 0, baseHeight = 0;
  // left/right from the judge box's x; top/bottom from its y. Sizes come
  // from the stage file: sums and products wrap at 32 bits.
  void UpdateX(int ix) {
    left = WrapAdd(ix, offsetX);
    right = WrapSub(WrapAdd(left, width), 1);
  }
  void UpdateY(int iy) {
    top = WrapAdd(iy, offsetY);
    bottom = WrapSub(WrapAdd(top, height), 1);
  }
  void Scale(int factor) {
    offsetX = WrapMul(factor, baseOffsetX);
    offsetY = WrapMul(factor, baseOffsetY);
    width = WrapMul(factor, baseWidth);
    height = WrapMul(factor, baseHeight);
  }
  void SetBoth(int ox, int oy, int w, int h) {
    offsetX = baseOffsetX = ox;
    offsetY = baseOffsetY = oy;
    width = baseWidth = w;
    height = baseHeight = h;
  }
};

// The jump and motion state: owned by the jump code, the movement steps and
// the map collision. Cells are map cell indices (-1 none).
struct MotionState {
  // The two values a spawn sets to -1 and 1; no step of these classes reads them.
  std::int32_t first = -1;
  std::int32_t second = 1;
  std::int32_t falling = 0;
  std::int32_t jumping = 0;        // first jump flag
  std::int32_t jumpStarted = 0;    // second jump flag (the hero: height fixed)
  std::int32_t jumpLock = 0;
  std::int32_t noGroundCount = 0;
  std::int32_t landingCell = 0;     // the cell it last landed on
  std::int32_t prevLandingCell = 0;
  std::int32_t dropFlag = 0;
  std::int32_t graceCounter = 0;   // box-change grace
  std::int32_t cellUnder = -1;     // the map cell under the feet in this sub-step, -1 none
  std::int32_t wallSide = 0;       // 0 after a wall on the left, 1 on the right
  std::int32_t screenLockX = 0, screenLockY = 0;  // locked to the screen by the warp command
  std::int32_t lockedLeft = 0, lockedTop = 0;
  void Reset() { *this = MotionState(); }
};

class cChara : public cStageObj {
 public:
  cChara();
  // Copies carry the links: copy only unlinked characters (checked in
  // debug builds), and link after the copy is stored.
  cChara(const cChara& other);
  cChara& operator=(const cChara& other) {
    AssignAll(other);
    return *this;
  }
  ~cChara() override;

  // Slot 4.
  void RescaleHook(int newFactor, int oldFactor) override;
  // Slots 7..12: the drawn centre moves to a screen point.
  void SetCenter(double sx, double sy) override;
  void SetCenterStop(double sx, double sy, cRunCmd* cmd) override;
  void SetCenterX(double sx) override;
  void SetCenterXStop(double sx, cRunCmd* cmd) override;
  void SetCenterY(double sy) override;
  void SetCenterYStop(double sy, cRunCmd* cmd) override;
  // Slot 13.
  virtual void AssignAll(const cChara& other);
  // Slot 14: the carried item object, or none.
  virtual cItem* CarriedItem() { return nullptr; }
  // Slots 15 and 16: after a move on that axis; a clamp code.
  virtual int AfterMoveX() { return 0; }
  virtual int AfterMoveY() { return 0; }
  // Slots 17 and 18: one sub-step's move; a contact code (7 and 8 special).
  virtual int MoveX() { return 0; }
  virtual int MoveY() { return 0; }
  // Slot 19: runs the flows; 1 when the character must die.
  virtual int RunFlows(int dying);
  // Slot 20: a jump command's sub-step.
  virtual void StartJump(cRunCmd& cmd, const cRunFlow* flow);

  // Set-up and links.
  void Spawn(const cEdChara* def, double originX, double originY, int level);
  void LinkDefaultRefs(cChara* summoner);
  void Unlink();
  bool IsLinked() const;
  void SetTargetSlot(int slot, cChara* target, int replace);
  void AddShotLink(cShot* shot, int kind);
  void RemoveShotLink(const cShot* shot, int kind);
  void PlaceAtCell(int column, int row);
  void SetJudgeBox(int feetAnchored, int width, int height);
  int SizeFactor() const { return def.size == 0 ? 1 : def.size; }
  bool Floats() const { return def.flying != 0; }

  // Motion, contacts and knock-back.
  void ClearContacts();
  void SavePosition();
  void RestoreBox();
  void ApplyGravity();
  bool IsSupported() const;
  void Land();
  void HitCeiling();
  void ResetVerticalHit(int pushed);
  void ApplyImpulseY();
  void DecayImpactX();
  void DecayImpactY();
  void ApplyImpact(int impact, double dirX, double dirY);
  void ImpactFromChara(const cChara& attacker);
  void ImpactFromShot(const cShot& shot);
  double JumpSpeed(double height) const;
  double JumpSpeedFromHeight(std::int8_t halfBlocks) const;
  static int RiseSteps(double speed);
  int RiseTime(std::int8_t halfBlocks) const;
  bool IsAirborne() const;

  // Flows and triggers (the flow runtime's).
  void FireTrigger(int trigger);
  void FireTriggerWith(int trigger, cStageObj* other, int subKey);
  void ResetTriggerOnce();
  // Builds running flows for the given definitions: with `insert` clear the
  // list is the character's own definition vector and replaces every
  // running flow; with it set the definitions are copied in before `index`
  // (appended when out of range). Returns the number given.
  int AddFlows(std::vector<cEdFlow>& list, int insert, int index);
  // Points the running flows at this character's own definition copy.
  void RebindFlows();
  // The same for the flow at `index` alone.
  void RebindFlow(std::size_t index);
  void NoteFlowTriggers();
  void SetFlowList(const std::vector<cRunFlow>& flows);
  void RemoveFlow(int index);
  // Removes the flows with that ID (every flow for 0); the index of the
  // first one removed, or -1 (0 for ID 0).
  int RemoveFlowsById(int letter);
  // Whether the flow's key conditions hold now (updates its key latches).
  int TestKeyConds(cRunFlow& flow);
  // The flow pass's loop: each running flow stepped once; 1 when it stopped
  // early (removal requested, or HP at 0 by a flow other than a death flow).
  int StepFlows(int dying, bool stopOnRemoval);
  // The end of the flow pass: flows deleted by their own commands removed,
  // the switches of ended flows released.
  void FinishFlowPass();

  // HP, SP, damage, defeat, invincibility (the damage code's).
  int AddHp(int delta, int force, int startGauge);
  void AddSp(int delta, int startGauge);
  void StartHpGauge(int delta);
  void StartSpGauge(int delta);
  int DamageByChara(cChara& attacker);
  int DamageByShot(cShot& shot);
  void FireDamageTriggers(cChara& attacker);
  void FireShotDamageTriggers(cShot& shot);
  int Defeat();
  void SetInvincible();
  void AddKeyInvincible(int key);
  void TickInvincible();
  bool IsInvincible() const { return invincibleTimer > 0; }
  bool IsInvincibleTo(int key) const;
  void DrawHpGauge(DDSURFACEDATA* target);
  void DrawSpGauge(DDSURFACEDATA* target);
  void DrawGauge(DDSURFACEDATA* target, CharaGauge& gauge, int isSp);

  // Sprites and animations.
  // Chooses the images and the cell of a sprite; `use` is a SpriteUse.
  static void SetSpriteSource(cSpriteSource& source, int use, int sheet, int number, int column,
                              const cStageObj* object, int extra);
  void SetAnimeSet(int index, int force);
  int GetSheetCell(cSpriteSource& source) const;
  void StartFlowAnimes();
  // Plays prepared animation `anime` over the basic set, tagged with flow
  // `key`, unless the character holds the most flow animations it may.
  void PlayFlowAnime(int anime, int key);
  // Whether it takes one more; when not, the refusal is noted.
  bool RoomForFlowAnime() const;
  void RemoveFlowAnimes(int key);
  void PauseFlowAnimes(int key);
  void ResumeFlowAnimes(int key);
  int AdvanceAnime(int hold);

  // Drawing (the drawing code's).
  void DrawChara(DDSURFACEDATA* target, int frozen);
  int DrawDefeated(DDSURFACEDATA* target, int frozen);
  int AdvanceDrawEffect(int frozen);
  void StartDrawEffect(int number, int mode, int repeat);
  // The sprite at (0, 0) of a work surface, W x H, every pixel copied.
  void BlitPlain(DDSURFACEDATA* target, const cSpriteSource& source);
  void BlitSprite(DDSURFACEDATA* target, const cSpriteSource& source);
  // The draw-effect handlers, one per character-effect kind: (target or
  // none, sprite source or none, frozen, draw) -> 1 when the effect ended.
  using DrawFxHandler = int (cChara::*)(DDSURFACEDATA*, const cSpriteSource*, int, int);
  static const DrawFxHandler kDrawFxHandlers[17];
  int RunDrawFx(DDSURFACEDATA* target, const cSpriteSource* source, int frozen, int draw);
  int DrawFxPlain(DDSURFACEDATA* t, const cSpriteSource* s, int frozen, int draw);
  int DrawFxBurst(DDSURFACEDATA* t, const cSpriteSource* s, int frozen, int draw);
  int DrawFxSplitH(DDSURFACEDATA* t, const cSpriteSource* s, int frozen, int draw);
  int DrawFxSplitV(DDSURFACEDATA* t, const cSpriteSource* s, int frozen, int draw);
  int DrawFxWaveH(DDSURFACEDATA* t, const cSpriteSource* s, int frozen, int draw);
  int DrawFxWaveV(DDSURFACEDATA* t, const cSpriteSource* s, int frozen, int draw);
  int DrawFxBlink(DDSURFACEDATA* t, const cSpriteSource* s, int frozen, int draw);
  int DrawFxRotateA(DDSURFACEDATA* t, const cSpriteSource* s, int frozen, int draw);
  int DrawFxRotateB(DDSURFACEDATA* t, const cSpriteSource* s, int frozen, int draw);
  int DrawFxFlip(DDSURFACEDATA* t, const cSpriteSource* s, int frozen, int draw);
  int DrawFxCircle(DDSURFACEDATA* t, const cSpriteSource* s, int frozen, int draw);
  int DrawFxZoom(DDSURFACEDATA* t, const cSpriteSource* s, int frozen, int draw);
  int DrawFxLens(DDSURFACEDATA* t, const cSpriteSource* s, int frozen, int draw);
  int DrawFxTint(DDSURFACEDATA* t, const cSpriteSource* s, int frozen, int draw);
  int DrawFxTranslucent(DDSURFACEDATA* t, const cSpriteSource* s, int frozen, int draw);
  int DrawFxMosaic(DDSURFACEDATA* t, const cSpriteSource* s, int frozen, int draw);
  int DrawFxBlur(DDSURFACEDATA* t, const cSpriteSource* s, int frozen, int draw);

  // First, beside the base's `removed` and `present`: every per-character
  // pass of a sub-step tests all three.
  std::int32_t defeated = 0;
  std::vector<cChara*> targets;      // slots tg1..tg4
  cChara* parent = nullptr;
  std::vector<CharaRef> backRefs;
  ShotLinkList shotLinks;
  std::int32_t relay = 0;
  std::uint8_t relayKey = 0;
  std::int32_t flowSerial = 0;
  std::vector<cRunFlow> runFlows;
  // A bit for each trigger some flow of runFlows answers (triggers past 62
  // share the last bit), so that a trigger no flow answers costs no walk.
  std::uint64_t flowTriggers = 0;
  std::vector<std::uint8_t> vecSwitchRun, vecSwitchEnd, vecSwitchStart;
  std::int32_t bSwitchEnd = 0;
  std::int32_t bFlowRemove = 0;
  // Flow passes and firings of this character under way: while it is not 0
  // its flow list must not change (removals wait for the pass's end).
  std::int32_t flowBusy = 0;
  double originX = 0, originY = 0;
  std::int32_t commandMoved = 0;
  double knockVx = 0, knockVy = 0;
  std::int32_t knocked = 0;
  double prevKnockVy = 0;
  std::int32_t frozen = 0;
  MotionState motion;
  std::int32_t defeatCounter = 0;
  std::int32_t contactLeft = 0, contactRight = 0, contactAbove = 0, contactBelow = 0;
  std::int32_t pushedAside = 0, riding = 0;
  std::int32_t pusherId = -1;      // the block character that pushed it aside
  std::int32_t riddenId = -1;      // the block character ridden
  double carrierBox[4] = {};       // its x, y, right, bottom when last seen
  std::int32_t spare3 = 0;
  double saved1[4] = {};  // x, y, right, bottom: kept by the hero's frame step
  double saved2[4] = {};  // kept by SavePosition
  std::int32_t hp = 0;
  CharaGauge hpGauge;
  std::int32_t sp = 0;
  CharaGauge spGauge;
  // "v1".."v8" are entries 1..8; parameter changes read them from index 0.
  std::vector<std::int32_t> variables;
  std::int32_t invincibleTimer = 0;
  std::list<KeyInvincibility> keyInvincible;
  std::list<FlowAnime> flowAnimes;
  cCharaEffectAnim drawEffect;
  std::int32_t removalRequest = 0, appeared = 0, sightDistance = 0, hidden = 0;
  CharaBox bodyBox;
  CharaBox shotBox;
  std::int32_t animeSet = 0;  // the current basic animation set
  // The character's own definition copy: last, since it is large and the
  // motion steps touch the members above every sub-step.
  cEdChara def;

  // The member lists (chara/member_visit.h).
  template <class V>
  static void VisitLinks(V& v) {
    v(&cChara::targets);
    v(&cChara::parent);
    v(&cChara::backRefs);
    v(&cChara::shotLinks);
  }
  template <class V>
  static void VisitState(V& v) {
    using C = cChara;
    v.Ints(&C::relay, &C::relayKey, &C::flowSerial);
    v(&C::runFlows);
    v(NotHashed{&C::flowTriggers});  // follows from runFlows
    v(&C::vecSwitchRun);
    v(&C::vecSwitchEnd);
    v(&C::vecSwitchStart);
    v.Ints(&C::bSwitchEnd, &C::bFlowRemove, NotCopied{&C::flowBusy}, &C::commandMoved, &C::knocked, &C::frozen,
           &C::defeated, &C::defeatCounter, &C::spare3, &C::hp, &C::sp, &C::invincibleTimer, &C::animeSet);
    v(&C::originX);
    v(&C::originY);
    v(&C::knockVx);
    v(&C::knockVy);
    v(&C::prevKnockVy);
    v(&C::motion);
    v.Ints(&C::contactLeft, &C::contactRight, &C::contactAbove, &C::contactBelow, &C::pushedAside, &C::riding,
           &C::pusherId, NotCopied{&C::riddenId});
    v(NotCopied{&C::carrierBox});
    v(&C::saved1);
    v(&C::saved2);
    v(&C::variables);
    v(&C::keyInvincible);
    v(&C::flowAnimes);
    v(&C::drawEffect);
    v.Ints(&C::removalRequest, &C::appeared, &C::sightDistance, &C::hidden);
    v(&C::bodyBox);
    v(&C::shotBox);
    v(&C::def);
    v(NotHashed{&C::hpGauge});
    v(NotHashed{&C::spGauge});
  }

 private:
  void ClearShotLinks();
};
