// The options scene (kind 5): colour set, music on or off, sound volume,
// ranking registration mode and the registered name, edited in place;
// leaving applies the music switch and writes Option.dat.
#pragma once

#include <cstdint>

#include "front/front_scene.h"

class cSceneOption : public cFrontScene {
 public:
  cSceneOption();
  ~cSceneOption() override = default;

  void Init() override;
  void FadeIn() override;
  void Leave() override;
  void MainState();

  void BuildPanel();
  void DrawPanel(DDSURFACEDATA* panel) override;

  const std::vector<int>& Items() const { return m_vecItems; }
  int EditedItem() const { return m_nEditedItem; }

 private:
  void StartEdit(int item);
  void Edit();
  // A changed value takes effect where it can (colour set, volume); a
  // colour set that cannot be shown goes back to `previous`.
  void TakeEffect(int previous);
  void DrawItemCursor();

  std::vector<int> m_vecItems;
  int m_nEditedItem = 0;
  int m_nValueBefore = 0;
  std::int32_t* m_pValue = nullptr;
  int m_nLowest = 0;
  int m_nHighest = 0;
};

// The music layer brought in line with the music switch; runs on the
// window thread, where the music layer lives.
void ApplyBgmSetting();
// The game thread's request for it (a blocking send to the main window).
void RequestApplyBgmSetting();
