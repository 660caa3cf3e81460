// The picture command: shows a picture of the project's list, replaces the
// picture with the same ID at its list position, or removes pictures; a
// modal picture holds the game until its wait ends and then goes.
//
// The scene's picture list and the surface lists beside it always change
// together, element for element.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <list>

#include "base/checked_at.h"
#include "base/closing_notice.h"
#include "base/log.h"
#include "base/path_helpers.h"
#include "base/shell_state.h"
#include "base/stage_holdings.h"
#include "chara/chara.h"
#include "chara/chara_world.h"
#include "chara/cmd_handlers.h"
#include "chara/hero.h"
#include "chara/run_flow.h"
#include "chara/stage_services.h"
#include "data/database/database.h"
#include "data/event/command.h"
#include "display/display_host.h"
#include "media/gfx/back_end.h"
#include "media/gfx/gfx_device.h"
#include "media/gfx/surface.h"
#include "media/gfx/surface_table.h"
#include "media/gfx/video_memory.h"
#include "platform/os/messages.h"
#include "platform/window/bitmap_file.h"
#include "platform/os/text.h"
#include "display/display_math.h"
#include "display/picture_obj.h"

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

// What the surface at a list position holds; 0 past the list's end.
std::size_t SurfaceBytesAt(StageServices& stage, std::size_t i) {
  std::list<DDSURFACEDATA>& surfaces = stage.PictureSurfaces();
  return i < surfaces.size() ? DDSurfaceBytes(&*At(surfaces, i)) : 0;
}

// The surface and creation record at a list position.
void ReleaseSurfaceAt(StageServices& stage, std::size_t i) {
  std::list<DDSURFACEDATA>& surfaces = stage.PictureSurfaces();
  std::list<DDSURFACEINFO>& infos = stage.PictureSurfaceInfos();
  if (i < surfaces.size()) {
    std::size_t& held = stage.PictureSurfaceBytes();
    held -= std::min(held, SurfaceBytesAt(stage, i));
    auto s = At(surfaces, i);
    DDReleaseSurface(&*s);
    surfaces.erase(s);
  }
  if (i < infos.size()) infos.erase(At(infos, i));
}

// The picture at a list position with its surface and creation record.
void ErasePictureAt(StageServices& stage, std::size_t i) {
  std::list<cPictureObj>& pictures = stage.Pictures();
  if (i < pictures.size()) pictures.erase(At(pictures, i));
  ReleaseSurfaceAt(stage, i);
}

// Removes a picture that may already have ended by itself.
void ErasePicture(StageServices& stage, const cPictureObj* picture) {
  std::size_t i = 0;
  for (const cPictureObj& p : stage.Pictures()) {
    if (&p == picture) {
      ErasePictureAt(stage, i);
      return;
    }
    ++i;
  }
}

// DirectDraw keeps a picture in system memory when it is stretched without
// the video-stretch setting, or when video memory runs short.
int PictureMemoryKind(StageServices& stage, int scale) {
  if (!DirectDrawActive()) return 0;
  if (scale != 100 && !stage.DisplayHost().VideoStretch()) return 1;
  int total = 0, free = 0;
  GetVideoMemory(total, free);
  if (total > 0 && std::int64_t{free} * 100 / total < 20) return 1;
  return 0;
}

// Loads the picture's bitmap into a new surface at the end of the surface
// lists. A file that cannot be loaded leaves the lists as they were, shows
// the error and asks the program to close.
bool AppendPictureSurface(StageServices& stage, const std::string& file, int scale) {
  const int memoryKind = PictureMemoryKind(stage, scale);
  std::list<DDSURFACEDATA>& surfaces = stage.PictureSurfaces();
  std::list<DDSURFACEINFO>& infos = stage.PictureSurfaceInfos();
  surfaces.emplace_back();
  infos.push_back(SetSurfaceDef(file.c_str(), 1, memoryKind, 0, 0, 0, 0, 0, 0, 0, 0));
  DDSURFACEDATA& sd = surfaces.back();
  if (DDCreateSurfaceFromFile(&sd, file.c_str(), 1, DDConfig.nBpp, memoryKind, 0, 0, 0, 0, 0, 0) == 0) {
    stage.PictureSurfaceBytes() += DDSurfaceBytes(&sd);
    return true;
  }
  DDReleaseSurface(&sd);
  surfaces.pop_back();
  infos.pop_back();
  // A flow that repeats the command until the close takes effect shows
  // the run's first box only; the rest are counted.
  if (FirstClosingNotice("pictures that cannot be read"))
    GameLogMsg(Sjis("%s 読み込み失敗！").c_str(), file.c_str());
  PostMessageA(g_hwnd.load(), WM_CLOSE, 0, 0);
  return false;
}

// A picture file's size from its header; the file asked last (a picture
// shown on every frame, by every walker) is answered without reading again.
bool PictureFileSize(const std::string& file, int& width, int& height) {
  struct Known {
    std::string file;
    int width = 0, height = 0;
  };
  thread_local Known last;
  if (file != last.file || last.file.empty()) {
    if (!AcceptGameDataName(file) || !platform::ReadBitmapSize(file, width, height)) return false;
    last = {file, width, height};
  }
  width = last.width;
  height = last.height;
  return true;
}

// Moves the last surface and creation record to list position i.
void MoveLastSurfaceTo(StageServices& stage, std::size_t i) {
  std::list<DDSURFACEDATA>& surfaces = stage.PictureSurfaces();
  std::list<DDSURFACEINFO>& infos = stage.PictureSurfaceInfos();
  if (i < surfaces.size())
    surfaces.splice(At(surfaces, i), surfaces, std::prev(surfaces.end()));
  if (i < infos.size())
    infos.splice(At(infos, i), infos, std::prev(infos.end()));
}

const cChara* OwnerOf(int position, const cChara& actor) {
  if (position == 1) return &actor;
  if (position != 2) return nullptr;
  const std::vector<cHero>* heroes = World().heroes;
  return heroes != nullptr && !heroes->empty() ? &heroes->front() : nullptr;
}

}  // namespace

void PictureCmdEvent(const EventCommandContext& ctx) {
  cChara& chara = ctx.chara;
  cEdCmd& cmd = ctx.cmd;
  StageServices* stage = Stage();
  if (stage == nullptr || stage->Closing()) return;
  const int number = P(cmd, 0);
  const int withId = P(cmd, 12);
  if (number == 0 && !withId) {
    stage->ReleasePictures();
    return;
  }
  const long found = withId ? FindPictureById(stage->Pictures(), P(cmd, 13)) : -1;
  if (number == 0) {
    if (found >= 0) ErasePictureAt(*stage, static_cast<std::size_t>(found));
    return;
  }
  const cEdPicture& entry = CheckedAt(GameDatabase.pictures, number);
  const int scale = P(cmd, 7);
  // Past the stage's bounds, as for a picture that cannot be loaded,
  // nothing changes: no picture, no wait; one it would replace stays.
  // The size comes from the file's header first, so that a stage at its
  // bound reads no more pictures; then from the surface made.
  const std::size_t replaced = found >= 0 ? 1 : 0;
  if (!RoomToHold(Held::kPictures, stage->Pictures().size() - replaced)) return;
  const std::size_t replacedBytes = found >= 0 ? SurfaceBytesAt(*stage, static_cast<std::size_t>(found)) : 0;
  auto roomFor = [&](std::size_t adding, std::size_t counted) {
    const std::size_t held = stage->PictureSurfaceBytes();
    return RoomToHold(Held::kPictureBytes, held - std::min(held, counted + replacedBytes), adding);
  };
  int width = 0, height = 0;
  if (PictureFileSize(entry.file, width, height) && !roomFor(DDSurfaceBytesFor(width, height), 0)) return;
  if (!AppendPictureSurface(*stage, entry.file, scale)) return;
  const std::size_t last = stage->PictureSurfaces().size() - 1;
  if (const std::size_t adding = SurfaceBytesAt(*stage, last); !roomFor(adding, adding)) {
    ReleaseSurfaceAt(*stage, last);
    return;
  }
  const DDSURFACEDATA& surface = stage->PictureSurfaces().back();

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

  std::list<cPictureObj>& pictures = stage->Pictures();
  const cPictureObj* shown;
  if (found >= 0) {
    const auto i = static_cast<std::size_t>(found);
    ErasePictureAt(*stage, i);
    MoveLastSurfaceTo(*stage, i);
    shown = &*pictures.insert(At(pictures, i), picture);
  } else {
    pictures.push_back(picture);
    shown = &pictures.back();
  }

  if (!p.modal) return;
  if (display == kDisplayUntilKey) {
    stage->SetWait(kWaitPicture, 1, 0, 0);
  } else if (display == kDisplayTimed) {
    stage->SetWait(kWaitPicture, 0, frames, 0);
  }
  // Any other display keeps the wait block as it stands.
  stage->RunPauseLoop();
  ErasePicture(*stage, shown);
}

void PictureCmd(const CommandContext& ctx) {
  if (ctx.cmd.lpCmd) PictureCmdEvent({ctx.chara, ctx.flow, *ctx.cmd.lpCmd});
}
