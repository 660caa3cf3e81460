// The picture command: shows a picture of the project's list, replaces the
// picture with the same ID at its list position, or removes pictures; a
// modal picture holds the game until its wait ends and then goes.
//
// The scene's picture list and the surface lists beside it always change
// together, element for element.
#include <cstdint>
#include <iterator>
#include <list>

#include "base/checked_at.h"
#include "base/log.h"
#include "base/shell_state.h"
#include "chara/chara.h"
#include "chara/chara_world.h"
#include "chara/cmd_handlers.h"
#include "chara/hero.h"
#include "chara/run_flow.h"
#include "data/database/database.h"
#include "data/event/command.h"
#include "media/gfx/back_end.h"
#include "media/gfx/gfx_device.h"
#include "media/gfx/surface.h"
#include "media/gfx/surface_table.h"
#include "media/gfx/video_memory.h"
#include "platform/os/messages.h"
#include "platform/os/text.h"
#include "display/display_math.h"
#include "display/picture_obj.h"
#include "stage/scene_stage.h"
#include "stage/stage_display_host.h"
#include "stage/stage_resources.h"

namespace {

constexpr int kDisplayUntilKey = 0;
constexpr int kDisplayTimed = 2;

std::int32_t P(const cEdCmd& cmd, int i) { return CheckedAt(cmd.params, static_cast<std::size_t>(i)); }

template <class T>
typename std::list<T>::iterator At(std::list<T>& list, std::size_t i) {
  return std::next(list.begin(), static_cast<std::ptrdiff_t>(i));
}

// The list position of the first picture with this ID, or -1.
long FindPictureById(const std::list<cPictureObj>& pictures, int id) {
  long i = 0;
  for (const cPictureObj& p : pictures) {
    if (p.hasId && p.id == id) return i;
    ++i;
  }
  return -1;
}

// The picture at a list position with its surface and creation record.
void ErasePictureAt(cSceneStage& scene, std::size_t i) {
  if (i < scene.m_lstPicture.size()) scene.m_lstPicture.erase(At(scene.m_lstPicture, i));
  if (i < PictureSurfaces.size()) {
    auto s = At(PictureSurfaces, i);
    DDReleaseSurface(&*s);
    PictureSurfaces.erase(s);
  }
  if (i < PictureSurfaceInfos.size()) PictureSurfaceInfos.erase(At(PictureSurfaceInfos, i));
}

// Removes a picture that may already have ended by itself.
void ErasePicture(cSceneStage& scene, const cPictureObj* picture) {
  std::size_t i = 0;
  for (const cPictureObj& p : scene.m_lstPicture) {
    if (&p == picture) {
      ErasePictureAt(scene, i);
      return;
    }
    ++i;
  }
}

// DirectDraw keeps a picture in system memory when it is stretched without
// the video-stretch setting, or when video memory runs short.
int PictureMemoryKind(cSceneStage& scene, int scale) {
  if (!DirectDrawActive()) return 0;
  if (scale != 100 && !cStageDisplayHost(scene).VideoStretch()) return 1;
  int total = 0, free = 0;
  GetVideoMemory(total, free);
  if (total > 0 && std::int64_t{free} * 100 / total < 20) return 1;
  return 0;
}

// Loads the picture's bitmap into a new surface at the end of the surface
// lists. A file that cannot be loaded leaves the lists as they were, shows
// the error and asks the program to close.
bool AppendPictureSurface(cSceneStage& scene, const std::string& file, int scale) {
  const int memoryKind = PictureMemoryKind(scene, scale);
  PictureSurfaces.emplace_back();
  PictureSurfaceInfos.push_back(SetSurfaceDef(file.c_str(), 1, memoryKind, 0, 0, 0, 0, 0, 0, 0, 0));
  DDSURFACEDATA& sd = PictureSurfaces.back();
  if (DDCreateSurfaceFromFile(&sd, file.c_str(), 1, DDConfig.nBpp, memoryKind, 0, 0, 0, 0, 0, 0) == 0) return true;
  DDReleaseSurface(&sd);
  PictureSurfaces.pop_back();
  PictureSurfaceInfos.pop_back();
  GameLogMsg(Sjis("%s 読み込み失敗！").c_str(), file.c_str());
  PostMessageA(g_hwnd.load(), WM_CLOSE, 0, 0);
  return false;
}

// Moves the last surface and creation record to list position i.
void MoveLastSurfaceTo(std::size_t i) {
  if (i < PictureSurfaces.size())
    PictureSurfaces.splice(At(PictureSurfaces, i), PictureSurfaces, std::prev(PictureSurfaces.end()));
  if (i < PictureSurfaceInfos.size())
    PictureSurfaceInfos.splice(At(PictureSurfaceInfos, i), PictureSurfaceInfos, std::prev(PictureSurfaceInfos.end()));
}

const cChara* OwnerOf(int position, const cChara& actor) {
  if (position == 1) return &actor;
  if (position != 2) return nullptr;
  const std::vector<cHero>* heroes = World().heroes;
  return heroes != nullptr && !heroes->empty() ? &heroes->front() : nullptr;
}

}  // namespace

void PictureCmdEvent(cChara& chara, cEdCmd& cmd) {
  cSceneStage* scene = StageScene();
  if (scene == nullptr || scene->m_bClosing) return;
  const int number = P(cmd, 0);
  const int withId = P(cmd, 12);
  if (number == 0 && !withId) {
    scene->ReleasePictures();
    return;
  }
  const long found = withId ? FindPictureById(scene->m_lstPicture, P(cmd, 13)) : -1;
  if (number == 0) {
    if (found >= 0) ErasePictureAt(*scene, static_cast<std::size_t>(found));
    return;
  }
  const cEdPicture& entry = CheckedAt(GameDatabase.pictures, number);
  const int scale = P(cmd, 7);
  // A picture that cannot be loaded changes nothing: no picture, no wait.
  if (!AppendPictureSurface(*scene, entry.file, scale)) return;
  const DDSURFACEDATA& surface = PictureSurfaces.back();

  const int position = P(cmd, 1);
  const int display = P(cmd, 8);
  const int frames = P(cmd, 14) ? 1 : ClampToInt(std::int64_t{P(cmd, 9)} * 6);
  const cChara* owner = OwnerOf(position, chara);
  PictureObjParams p;
  p.pictureNumber = number;
  p.positionKind = position;
  p.blockX = P(cmd, 2);
  p.blockY = P(cmd, 3);
  p.offsetX = P(cmd, 4);
  p.offsetY = P(cmd, 5);
  p.sourceWidth = surface.nWidth;
  p.sourceHeight = surface.nHeight;
  p.screenFixed = P(cmd, 11);
  p.layer = P(cmd, 6);
  p.scale = scale;
  p.closeMode = display;
  p.frames = frames;
  p.modal = P(cmd, 10);
  p.charaId = owner != nullptr ? owner->id : 0;
  p.hasId = withId;
  p.id = P(cmd, 13);
  cPictureObj picture;
  picture.Set(p);
  if (owner != nullptr) {
    picture.lastCentreX = owner->x + owner->drawWidth / 2;
    picture.lastCentreY = owner->y + owner->drawHeight / 2;
  }

  std::list<cPictureObj>& pictures = scene->m_lstPicture;
  const cPictureObj* shown;
  if (found >= 0) {
    const auto i = static_cast<std::size_t>(found);
    ErasePictureAt(*scene, i);
    MoveLastSurfaceTo(i);
    shown = &*pictures.insert(At(pictures, i), picture);
  } else {
    pictures.push_back(picture);
    shown = &pictures.back();
  }

  if (!p.modal) return;
  if (display == kDisplayUntilKey) {
    scene->SetWait(kWaitPicture, 1, 0, 0);
  } else if (display == kDisplayTimed) {
    scene->SetWait(kWaitPicture, 0, frames, 0);
  }
  // Any other display keeps the wait block as it stands.
  RunPauseLoop(*scene);
  ErasePicture(*scene, shown);
}

void PictureCmd(cChara& chara, cRunCmd& cmd) {
  if (cmd.lpCmd) PictureCmdEvent(chara, *cmd.lpCmd);
}
