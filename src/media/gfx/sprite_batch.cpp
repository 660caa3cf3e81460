/*
 * Collects Direct3D blits and filled rectangles between a begin and an end call in two file-wide
 * batches, and draws them at the end. DDBeginSprite opens the sprite batch. DDAddSpriteTexture
 * gives registered textures ascending sort bases. DDAddSpriteRecord appends blits with the
 * context's current diffuse colour and ops. DDEndSprite sorts the records, cuts them into runs of
 * equal state and sets the target and texture once per run. The primitive batch cuts fills only by
 * consecutive target, and each end call resets its batch whether or not anything was drawn.
 */
#include "media/gfx/sprite_batch.h"

#include <algorithm>
#include <utility>

#include "base/log.h"
#include "media/gfx/blit.h"
#include "media/gfx/gfx_device.h"
#include "media/gfx/soft_device.h"

namespace {

// running numbers records in the order they were added, keys pairs each registered texture with
// its sort base, and lastRuns keeps the run sizes of the latest DDEndSprite.
struct SpriteBatch {
  int open = 0;
  int grouping = 0;
  DWORD running = 0;
  std::vector<SPRITERECORD> records;
  std::vector<std::pair<DDSURFACEDATA*, DWORD>> keys;
  std::vector<QuadVertex> vertices;
  std::vector<int> lastRuns;
} sprites;

struct PrimitiveBatch {
  int open = 0;
  std::vector<FILLRECORD> records;
  std::vector<QuadVertex> vertices;
} primitives;

// Returns 0 when grouping is off or the texture was never registered, so such records sort ahead
// of every registered one and keep their add order.
DWORD TextureKey(DDSURFACEDATA* sd) {
  if (!sprites.grouping) return 0;
  for (const auto& k : sprites.keys) {
    if (k.first == sd) return k.second;
  }
  return 0;
}

// Two records share a draw only when every state the run setup reads from its first record
// matches; sort keys and rectangles may differ.
bool SameRun(const SPRITERECORD& a, const SPRITERECORD& b) {
  return a.lpSrc == b.lpSrc && a.lpDst == b.lpDst && a.dwDiffuse == b.dwDiffuse && a.bColorKey == b.bColorKey &&
         a.nColorOp == b.nColorOp && a.nAlphaOp == b.nAlphaOp && a.nSpare == b.nSpare;
}

void RestoreTarget() { DDSetRenderTarget(0, lpDTCon->lpRestoreTarget); }

// Draws records [begin, end) with the state of the first one. Texture coordinates are scaled by
// the source's allocated size, so a padded texture is sampled only where its image lies. If the
// scene or the target cannot be set, the run is dropped.
void DrawSpriteRun(size_t begin, size_t end) {
  const SPRITERECORD& first = sprites.records[begin];
  DDSURFACEDATA* src = first.lpSrc;
  sprites.vertices.resize((end - begin) * 4);
  for (size_t k = begin; k < end; ++k) {
    const SPRITERECORD& r = sprites.records[k];
    BuildQuad(&sprites.vertices[(k - begin) * 4], static_cast<float>(r.x), static_cast<float>(r.y),
              static_cast<float>(r.w), static_cast<float>(r.h), static_cast<float>(r.sx), static_cast<float>(r.sy),
              static_cast<float>(r.sw), static_cast<float>(r.sh), static_cast<float>(src->nAllocWidth),
              static_cast<float>(src->nAllocHeight), r.dwDiffuse);
  }
  if (!DDBeginScene() || !DDSetRenderTarget(0, first.lpDst)) {
    sprites.vertices.clear();
    return;
  }
  TextureStage& st = lpDevice->stage;
  st = TextureStage{};
  st.nColorOp = first.nColorOp;
  st.nAlphaOp = first.nAlphaOp;
  lpDevice->SetTexture(src->lpDT->lpTexture);
  // The source has a colour key but the run does not use it: rectangles are cleared first, to the
  // opaque key on the back buffer and to the transparent colour on any other target.
  if (first.bColorKey == 0 && src->lpDT->bColorKey) {
    // Every clear comes before every sprite; a sprite that overwrites its
    // whole rectangle hides its own clear.
    const DWORD clear = first.lpDst == &BackBuffer ? lpDTCon->dwOpaqueKey : lpDTCon->dwTransparent;
    for (size_t k = begin; k < end; ++k) {
      const SPRITERECORD& r = sprites.records[k];
      RECT rect{r.x, r.y, r.x + r.w, r.y + r.h};
      if (!lpDevice->QuadOverwrites(&sprites.vertices[(k - begin) * 4], rect)) lpDevice->Clear(&rect, clear);
    }
  }
  for (size_t k = begin; k < end; ++k) lpDevice->DrawTriangleStrip(&sprites.vertices[(k - begin) * 4], 2);
  sprites.vertices.clear();
  RestoreTarget();
}

}  // namespace

void DDBeginSprite(int grouping) {
  if (!lpDTCon) return;
  sprites.open = 1;
  sprites.grouping = grouping;
  sprites.running = 0;
  sprites.records.clear();
  sprites.keys.clear();
  sprites.vertices.clear();
}

void DDAddSpriteTexture(DDSURFACEDATA* sd) {
  if (!lpDTCon || !sprites.open || !sprites.grouping || !sd) return;
  for (const auto& k : sprites.keys) {
    if (k.first == sd) return;
  }
  // Bases step by 100000 in registration order: the first texture gets 100000 and the second
  // 200000, so the second texture's record at running 2 sorts at 200002, after every record of the
  // first.
  sprites.keys.emplace_back(sd, static_cast<DWORD>(100000 * (sprites.keys.size() + 1)));
}

bool DDSpriteBatchOpen() { return lpDTCon && sprites.open; }

void DDAddSpriteRecord(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int sw,
                       int sh, int colorKey) {
  // Adding the running count keeps add order within one texture. This reads lpDTCon, so it is
  // called only while the batch is open.
  SPRITERECORD r{TextureKey(src) + sprites.running, dst, src, x, y, w, h, sx, sy, sw, sh, colorKey,
                 lpDTCon->dwDiffuse, lpDTCon->nColorOp, lpDTCon->nAlphaOp, 0};
  sprites.records.push_back(r);
  ++sprites.running;
}

int DDEndSprite() {
  sprites.lastRuns.clear();
  // Without grouping, runs are only neighbours in add order: sources A, A, B, A give runs 2, 1, 1.
  if (lpDTCon && lpDevice && !sprites.records.empty()) {
    if (sprites.grouping) {
      std::stable_sort(sprites.records.begin(), sprites.records.end(),
                       [](const SPRITERECORD& a, const SPRITERECORD& b) { return a.dwSortKey < b.dwSortKey; });
    }
    size_t begin = 0;
    while (begin < sprites.records.size()) {
      size_t end = begin + 1;
      while (end < sprites.records.size() && SameRun(sprites.records[begin], sprites.records[end])) ++end;
      sprites.lastRuns.push_back(static_cast<int>(end - begin));
      DrawSpriteRun(begin, end);
      begin = end;
    }
  }
  sprites.records.clear();
  sprites.keys.clear();
  sprites.running = 0;
  sprites.open = 0;
  return 1;
}

const std::vector<int>& DDLastSpriteRuns() { return sprites.lastRuns; }

void DDBeginPrimitive() {
  if (!lpDTCon) return;
  primitives.open = 1;
  primitives.records.clear();
}

bool DDPrimitiveBatchOpen() { return lpDTCon && primitives.open; }

void DDAddFillRecord(DDSURFACEDATA* dst, int x, int y, int w, int h, DWORD colour) {
  primitives.records.push_back({dst, x, y, w, h, colour});
}

// Each quad carries its fill colour as diffuse, and the stage selects the diffuse colour with
// alpha disabled, so the bound texture does not colour the output.
int DDEndPrimitive() {
  if (lpDTCon && lpDevice && !primitives.records.empty()) {
    size_t begin = 0;
    while (begin < primitives.records.size()) {
      size_t end = begin + 1;
      while (end < primitives.records.size() && primitives.records[end].lpDst == primitives.records[begin].lpDst) ++end;
      primitives.vertices.resize((end - begin) * 4);
      for (size_t k = begin; k < end; ++k) {
        const FILLRECORD& r = primitives.records[k];
        BuildQuad(&primitives.vertices[(k - begin) * 4], static_cast<float>(r.x), static_cast<float>(r.y),
                  static_cast<float>(r.w), static_cast<float>(r.h), 0, 0, static_cast<float>(r.w),
                  static_cast<float>(r.h), 1, 1, r.dwColor);
      }
      if (DDBeginScene() && DDSetRenderTarget(0, primitives.records[begin].lpDst)) {
        TextureStage& st = lpDevice->stage;
        st = TextureStage{};
        st.nColorOp = D3DTOP_SELECTARG2;
        st.nColorArg2 = D3DTA_DIFFUSE;
        st.nAlphaOp = D3DTOP_DISABLE;
        lpDevice->SetTexture(WorkSD.lpDT ? WorkSD.lpDT->lpTexture : nullptr);
        for (size_t k = begin; k < end; ++k) lpDevice->DrawTriangleStrip(&primitives.vertices[(k - begin) * 4], 2);
        RestoreTarget();
      }
      primitives.vertices.clear();
      begin = end;
    }
  }
  primitives.records.clear();
  primitives.open = 0;
  return 1;
}
