// The world-map menu (kind 2): save into a slot, switch auto-save, back to
// the map, back to the title; each item opens its own slot list or box.
#pragma once

#include "front/front_scene.h"

extern LayoutPos MapMenuPos;
extern LayoutPos MapMenuTotalPos;
extern LayoutPos MapMenuSlotPos;
extern LayoutPos MapMenuSaveBoxPos;
extern LayoutPos MapMenuAutoBoxPos;
extern LayoutPos MapMenuNoSlotPos;
extern LayoutPos MapMenuTitleBoxPos;

class cSceneMapMenu : public cFrontScene {
 public:
  cSceneMapMenu();
  ~cSceneMapMenu() override = default;

  void Init() override;
  void FadeIn() override;
  void Leave() override;
  void MenuState();
  void SaveState();
  void AutoSaveState();
  void BackToMapState();
  void ToTitleState();

  const std::vector<int>& Items() const { return m_vecItems; }
  int SlotScroll() const { return m_nSlotScroll; }
  int SlotRows() const { return m_nSlotRows; }

 private:
  void DrawMenu();
  void DrawSlotList();
  void DrawCursor(int sourceX);
  void CloseBox();
  // The two-row yes/no box of system text `text` at `pos` (x centred on the
  // text): moves and sounds the cursor, then answers a confirm (sound 1) by
  // its row, a cancel (sound 2), or draws the box while it stays open.
  enum BoxAnswer { kBoxOpen, kBoxYes, kBoxNo, kBoxCancelled };
  BoxAnswer RunYesNoBox(LayoutPos& pos, int text);

  std::vector<int> m_vecItems;
  int m_nSlotScroll = 0;
  int m_nSlotRows = 0;
};
