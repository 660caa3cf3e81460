// What the title, world-map, world-map menu, challenge and options scenes
// share: the run step that latches the menu keys, the fades, the numbered
// surfaces they load and the one panel or menu surface they build.
#pragma once

#include <initializer_list>
#include <vector>

#include "kit/scene.h"
#include "media/gfx/gfx_types.h"

// The panel or menu surface of the front-end scene in front; each scene
// empties it when it builds its own and releases it when it goes.
extern std::vector<DDSURFACEDATA> SceneSurfaces;
extern std::vector<DDSURFACEINFO> SceneSurfaceInfos;

// A layout record: where a menu, box or panel goes.
struct LayoutPos {
  int x;
  int y;
};

class cFrontScene : public cScene {
 public:
  // Key repeat on the directions and buttons 1 and 2 latched on input
  // record 0, then Init once and the current state's handler.
  void Run() override;

 protected:
  ~cFrontScene() override;

  // Input record 0 as the handlers read it.
  static int Directions();
  static int Buttons();
  bool Confirm() const { return (Buttons() & 1) != 0; }
  bool Cancel() const { return (Buttons() & 2) != 0; }
  // A ranking-panel key (4 or 8) pressed in this frame: such keys are not
  // latched by the run step, so a held key would act every frame.
  bool PressedNow(int button) const { return (m_wButtonsNow & button) && !(m_wButtonsBefore & button); }

  // The numbered surfaces of the scene, released again by the destructor;
  // a failed load posts WM_CLOSE.
  void LoadSurfaces(std::initializer_list<int> indices);
  // SceneSurfaces emptied, then one surface of that size; null (WM_CLOSE
  // posted) when it cannot be made.
  static DDSURFACEDATA* MakeSceneSurface(int width, int height, int colorKey);
  static DDSURFACEDATA* SceneSurface();
  static void ReleaseSceneSurfaces();

  // The challenge list and the options show one full-screen panel, which
  // the scene draws into `panel`; the other scenes draw none.
  virtual void DrawPanel(DDSURFACEDATA* /*panel*/) {}
  // A panel scene's frame: the panel drawn again when its surface was
  // lost, put on the back buffer, then the colour cycle.
  void DrawPanelFrame();
  // A panel scene's fade-in step: in 8-bit mode the panel drawn anew, then
  // the frame; `mainState` once the fade is done.
  void FadeInPanel(int mainState);

  // One step of the scene's fade; true when it is done.
  static bool FadeInStep();
  static bool FadeOutStep();
  static bool EightBitMode();
  static void PostClose();

  // Cursor sounds of sound-bank entry 0: vertical moves, or any move.
  static void CursorSoundVertical(int directions);
  static void CursorSoundAny(int directions);

 private:
  std::vector<int> m_vecLoaded;
  int m_wButtonsNow = 0;
  int m_wButtonsBefore = 0;
};
