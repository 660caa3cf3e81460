// The challenge list (kind 3): the courses open so far with their cleared
// signs and best totals, the ranking of the course under the cursor, and
// the start of a course.
#pragma once

#include <string>

#include "front/front_scene.h"

extern LayoutPos ChallengeRankingPos;

class cSceneChallengeSelect : public cFrontScene {
 public:
  cSceneChallengeSelect();
  ~cSceneChallengeSelect() override = default;

  void Init() override;
  void FadeIn() override;
  void Leave() override;
  void MainState();

  void UpdateCounts();
  void SelectCourse(int course);
  void BuildPanel();
  void DrawPanel(DDSURFACEDATA* panel) override;

  int CourseCount() const { return m_nCourseCount; }
  int VisibleRows() const { return m_nVisibleRows; }
  int Scroll() const { return m_nScroll; }

 private:
  void RankingKeys();

  int m_nScroll = 0;
  int m_nCourseCount = 0;
  int m_nVisibleRows = 0;
};

// "data\stg4\cNN-1.stg4" of course n (two digits at least).
std::string CourseFileName(int course);
