/*
 * Adapts the current stage scene to the StageServices interface that the characters' commands
 * call. Each override forwards to a cSceneStage member or field, or to a free function or global
 * list. The adapter holds a reference to the scene and a display host built from that same scene.
 * One instance is kept in a file-level optional. SceneServices hands out that instance, rebuilds
 * it whenever StageScene returns a different scene, and returns null while no stage scene exists.
 */
#include "stage/scene_services.h"

#include <optional>

#include "stage/launch.h"
#include "stage/scene_stage.h"
#include "stage/stage_display_host.h"
#include "stage/stage_objects.h"
#include "stage/stage_resources.h"

namespace {

class cSceneServices : public StageServices {
 public:
  // Both members are bound to the one scene passed in; the adapter keeps a reference to it, not a
  // copy.
  explicit cSceneServices(cSceneStage& scene) : scene_(scene), host_(scene) {}

  // SceneServices compares this pointer with StageScene() to tell whether the kept adapter still
  // wraps the current scene.
  const cSceneStage* Scene() const { return &scene_; }

  bool Closing() const override { return scene_.m_bClosing != 0; }
  cDisplayHost& DisplayHost() override { return host_; }
  std::list<cMsgWnd>& MsgWindows() override { return scene_.m_lstMsgWnd; }
  std::list<cPictureObj>& Pictures() override { return scene_.m_lstPicture; }
  std::list<cEffectObj>& Effects() override { return scene_.m_lstEffect; }
  // The picture surfaces, their records and their byte count are program-wide globals rather than
  // scene fields, so every adapter returns the same objects.
  std::list<DDSURFACEDATA>& PictureSurfaces() override { return ::PictureSurfaces; }
  std::list<DDSURFACEINFO>& PictureSurfaceInfos() override { return ::PictureSurfaceInfos; }
  std::size_t& PictureSurfaceBytes() override { return ::PictureSurfaceBytes; }
  void ReleasePictures() override { scene_.ReleasePictures(); }
  void SetWait(int mode, int waitForKey, int frames, int noDelay) override {
    scene_.SetWait(mode, waitForKey, frames, noDelay);
  }
  void RunPauseLoop() override { ::RunPauseLoop(scene_); }
  void StartScreenEffect(int number, int value1, int value2) override { scene_.m_ScrEffect.Start(number, value1, value2); }
  void SetScreenColor(const std::int32_t (&params)[8]) override { scene_.SetScreenColor(params); }
  // These return references, so commands write the stage-change code, next part, next stage name
  // and time left straight into the scene's fields.
  std::int32_t& StageChange() override { return scene_.m_nStageChange; }
  std::int32_t& NextPart() override { return scene_.m_nNextPart; }
  std::string& NextStage() override { return scene_.m_strNextStage; }
  std::int32_t& TimeLeft() override { return scene_.m_nTimeLeft; }
  bool NoTimeLimit() const override { return scene_.m_bNoTimeLimit != 0; }
  int CurSubStep() const override { return scene_.m_nCurSubStep; }
  // Only raises the scene's flag; no check runs here.
  void RequestDefeatCheck() override { scene_.m_bDefeatCheck = 1; }
  bool InHits() const override { return scene_.m_bInHits != 0; }
  void RemoveShot(cShot& shot) override { scene_.RemoveShot(shot); }
  bool IsPlaceBlocked(cChara& chara) override { return scene_.IsPlaceBlocked(chara); }
  CharaGroup& GroupObjects(int group) override { return scene_.GroupObjects(group); }
  // Shots go into the global ShotList, not a list of the scene.
  void FireShots(cChara& chara, int inputKind, cEdShot& definition) override {
    ::FireShots(ShotList, chara, inputKind, definition);
  }
  void LaunchSword(cChara& chara, cEdShot& definition) override { ::LaunchSword(ShotList, chara, definition); }
  void SummonBlocks(cChara& chara, int inputKind, cEdShot& definition) override {
    ::SummonBlocks(chara, inputKind, definition);
  }
  void SummonCharas(cChara& chara, int inputKind, cEdShot& definition) override {
    ::SummonCharas(chara, inputKind, definition);
  }
  void SummonItems(cChara& chara, int inputKind, cEdShot& definition) override {
    ::SummonItems(chara, inputKind, definition);
  }
  void CreateHeroSightMask() override { ::CreateHeroSightMask(); }

 private:
  cSceneStage& scene_;
  cStageDisplayHost host_;
};

// Game thread only, as the commands are.
std::optional<cSceneServices> current;

}  // namespace

StageServices* SceneServices() {
  cSceneStage* scene = StageScene();
  // With no stage scene the kept adapter is left as it is and null is returned.
  if (scene == nullptr) return nullptr;
  // When the scene is replaced by one at another address, the comparison fails and emplace
  // destroys the old adapter and builds a new one. Repeated calls for the same scene return the
  // same object.
  if (!current || current->Scene() != scene) current.emplace(*scene);
  return &*current;
}
