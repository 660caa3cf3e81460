// What the characters' commands ask of the stage being played: the message
// windows, pictures and effects they place and remove, the modal waits, the
// screen effect and colour, the stage's end and next stage, its time, the
// defeat check, the shots, the launches and the group lists. The stage
// implements it and attaches it with the character world; a command's test
// attaches a small fake.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>

#include "chara/chara_group.h"
#include "media/gfx/gfx_types.h"

class cChara;
class cDisplayHost;
class cEdShot;
class cEffectObj;
class cMsgWnd;
class cPictureObj;
class cShot;

// Modes of the stage's wait block.
enum WaitMode { kWaitGame = 0, kWaitMessage = 1, kWaitEffect = 2, kWaitPicture = 3, kWaitExtraLife = 4 };

class StageServices {
 public:
  virtual ~StageServices() = default;

  // The program closes (WM_CLOSE arrived while a modal wait ran): nothing
  // new is placed.
  virtual bool Closing() const = 0;

  // The display objects and what they read of the stage.
  virtual cDisplayHost& DisplayHost() = 0;
  virtual std::list<cMsgWnd>& MsgWindows() = 0;
  virtual std::list<cPictureObj>& Pictures() = 0;
  virtual std::list<cEffectObj>& Effects() = 0;
  // The pictures' surfaces and creation records, in the pictures' order.
  virtual std::list<DDSURFACEDATA>& PictureSurfaces() = 0;
  virtual std::list<DDSURFACEINFO>& PictureSurfaceInfos() = 0;
  // What the pictures' surfaces hold together (DDSurfaceBytes).
  virtual std::size_t& PictureSurfaceBytes() = 0;
  // Every picture with its surface.
  virtual void ReleasePictures() = 0;

  // The modal stop: the wait block written, then the pause loop run until
  // the wait ends.
  virtual void SetWait(int mode, int waitForKey, int frames, int noDelay) = 0;
  virtual void RunPauseLoop() = 0;

  virtual void StartScreenEffect(int number, int value1, int value2) = 0;
  virtual void SetScreenColor(const std::int32_t (&params)[8]) = 0;

  // 1 ends the stage, 2 kills the hero, 0 play goes on.
  virtual std::int32_t& StageChange() = 0;
  // Where a cleared stage leads: the part and the stage file.
  virtual std::int32_t& NextPart() = 0;
  virtual std::string& NextStage() = 0;
  virtual std::int32_t& TimeLeft() = 0;
  virtual bool NoTimeLimit() const = 0;
  // The sub-step of the frame being moved.
  virtual int CurSubStep() const = 0;
  // Defeated characters are looked for after the current pass.
  virtual void RequestDefeatCheck() = 0;

  // The hit pass runs (it removes flagged shots itself).
  virtual bool InHits() const = 0;
  virtual void RemoveShot(cShot& shot) = 0;
  // Whether the character's box would stand in a blocked place.
  virtual bool IsPlaceBlocked(cChara& chara) = 0;
  // The characters of a collision group (0..7).
  virtual CharaGroup& GroupObjects(int group) = 0;

  // The shot engine: volleys, the sword's swing and the summons.
  virtual void FireShots(cChara& chara, int inputKind, cEdShot& definition) = 0;
  virtual void LaunchSword(cChara& chara, cEdShot& definition) = 0;
  virtual void SummonBlocks(cChara& chara, int inputKind, cEdShot& definition) = 0;
  virtual void SummonCharas(cChara& chara, int inputKind, cEdShot& definition) = 0;
  virtual void SummonItems(cChara& chara, int inputKind, cEdShot& definition) = 0;
  // The hero's sight mask when its definition asks for one.
  virtual void CreateHeroSightMask() = 0;
};

// Answers with the services of the stage being played, or null while there
// is none.
using StageServicesSource = StageServices* (*)();

// The stage being played, or null.
StageServices* Stage();
// Sets the source Stage() asks; returns the one before.
StageServicesSource AttachStageServices(StageServicesSource source);
