// The title scene (kind 0): the title picture and the menu of the system
// data's title items: new game, continue, challenge, a stage file, a
// replay, options, quit; and the save-slot lists of new game and continue.
#pragma once

#include "front/front_scene.h"

extern LayoutPos TitleMenuPos;
extern LayoutPos TitleSlotListPos;

class cSceneTitle : public cFrontScene {
 public:
  cSceneTitle();
  ~cSceneTitle() override = default;

  void Init() override;
  void FadeIn() override;
  void Leave() override;
  void MenuState();
  void NewGameState();
  void ContinueState();

  // The listed title items (system-data indices), at least one.
  const std::vector<int>& Items() const { return m_vecItems; }
  int SlotScroll() const { return m_nSlotScroll; }
  int SlotRows() const { return m_nSlotRows; }

 private:
  void ListItems();
  void BuildMenuSurface();
  void DrawMenuSurface(DDSURFACEDATA* surface);
  void DrawScene();
  void DrawSlotList();
  void EnterSlotList();
  // The slot list's keys; the row confirmed, or -1.
  int RunSlotList();

  std::vector<int> m_vecItems;
  int m_nSlotScroll = 0;
  int m_nSlotRows = 0;
};

// Asks the window thread for the stage file dialog and waits; true when a
// file was chosen and its session started.
bool RequestOpenStageFile();
