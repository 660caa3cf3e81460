// The world-map scene (kind 1): a walking cursor over the world map's
// cells, the active stage entry of the map point under it with its title,
// best score and ranking panel, the yes/no box that starts the stage, and
// the way to the world-map menu.
#pragma once

#include "kit/menu_cursor.h"
#include "front/front_scene.h"

class cWorldEventEntry;

extern LayoutPos MapConfirmPos;
extern LayoutPos MapRankingPos;

class cSceneWorldMap : public cFrontScene {
 public:
  cSceneWorldMap();
  ~cSceneWorldMap() override = default;

  void Init() override;
  void FadeIn() override;
  void Leave() override;
  void MainState();
  void ConfirmState();

  void MoveCursor(int directions);
  void SelectEntry();
  void PrepareStage();
  void BuildMapSurface();
  void DrawRanking();
  void Draw(bool withStageInfo);

  // The active entry under the cursor, or null.
  const cWorldEventEntry* Entry() const;
  bool EntryIsStage() const;
  int Facing() const { return m_nFacing; }
  int ViewX() const { return m_nViewX; }
  int ViewY() const { return m_nViewY; }
  int BestScore() const { return m_nBestScore; }
  // How often the map surface was built (the view changes it).
  int MapBuilds() const { return m_nMapBuilds; }

 private:
  void LocateAtCursor();
  void RankingKeys();
  void CloseConfirmBox();
  void DrawLives();
  void DrawStageInfo();
  bool StartStageAtOnce();

  int m_nViewX = 0;
  int m_nViewY = 0;
  int m_nPoint = -1;
  int m_nEntry = -1;
  int m_nFacing = 0;
  MenuCursorLevel m_SavedCursor{};
  MenuCursorLevel m_SelectedAt{-1, -1, 0, 0};
  int m_nBestScore = 0;
  bool m_bStageLoaded = false;
  // The cell whose stage last failed to load (-1, -1: none).
  MenuCursorLevel m_FailedAt{-1, -1, 0, 0};
  int m_nMapBuilds = 0;
};

// The view the map surface was last built for (-1, -1 until then).
void ForgetWorldMapView();

// The lives box at the top right: (digits + 1) x 16 wide, ending at x 621;
// unlimited lives (999999) show one sign.
struct MapLivesBoxRect {
  int x;
  int width;
};
MapLivesBoxRect MapLivesBox(int livesLeft);
