// The player's progress: world-map position, the stage being played and how
// it was entered, lives, score tallies, best results, challenge courses,
// switches and common variables, the hero status carried between stages,
// the save slot and the player name. Content of the story slots, the
// challenge file and the last section of a replay file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/record.h"
#include "records/progress_records.h"
#include "platform/os/win_types.h"

constexpr int kCarryItems = 25;
constexpr int kSwitchCount = 1000;
constexpr int kVariableCount = 1001;
constexpr std::int32_t kUnlimitedLives = 999999;

// What a restored hero status asks of the stage: its time limit and music.
struct StageCarryValues {
  bool timeLimitSet = false;
  std::int32_t timeLimit = 0;
  bool musicSet = false;
  std::int32_t music = 0;
};

class cProgress : public cRecord {
 public:
  cProgress();
  cProgress(const cProgress&) = default;
  cProgress& operator=(const cProgress&) = default;

  void RegisterFields(std::uint32_t version) override;
  bool Load(cRecordFile& file) override { return Read(file); }
  bool Save(cRecordFile& file) override { return Write(file); }
  // The registered part and the own data of the file's version, the
  // upgrades of older files, then Validate. Reads in place: callers that
  // must not keep a partial read go through a scratch copy.
  bool Read(cRecordFile& file);
  // Validate, then everything in the layout of the file's version.
  bool Write(cRecordFile& file);
  void Validate();

  // Back to a new progress: every field cleared, 25 flags, one hero status,
  // 1000 switches (switch 0 on), 1001 variables, no results or courses,
  // one course open, no slot, player "aaa".
  void Reset();
  void ResizeHeroStatus(int n);

  void SetStageName(const char* path, int courseFlag, int courseVar, int courseValue);
  void RecordStageResult(const std::string& stageName, const std::string& key, int courseFlag,
                         int courseVar, int courseValue, int score);
  int FindBestScore(const std::string& key) const;
  void SumTotal();
  // The stage score and the four tallies back to 0: what a chain's parts
  // gather before the part being played.
  void ClearStageTallies();

  void SaveVariables();
  int RestoreVariables(int flag);

  void StoreHeroStatus(int heroIndex, const cEdChara& hero, int hp, int sp, int drawEffect,
                       int drawEffectA, int drawEffectB, int timeLeft, int livesLeft, int bgm);
  void RestoreHeroStatus(int heroIndex, cEdChara& hero, StageCarryValues& stage);
  void RestoreExtraStatus(int heroIndex, int* hp, int* sp);
  void ClearStoredFlags();

  void StartNextRound();
  void StepRankingKind(int playMode, int steps);

  // Save slots and the challenge file.
  bool SaveToSlot(int slot);
  bool LoadFromSlot(int slot);
  bool LoadChallenge();
  bool SaveChallenge();

  // Registered fields, in file order.
  std::int32_t m_bHeroStored = 0;
  std::int32_t m_nMapX = 0;
  std::int32_t m_nMapY = 0;
  std::int32_t m_nMapEntryStored = 0;  // files keep 0 here; see m_nMapPoint
  std::int32_t m_nMapRestarts = 0;
  std::int32_t m_bCourse = 0;
  std::int32_t m_nCourseVar = 0;
  std::int32_t m_nCourseValue = 0;
  std::int32_t m_nClearNumber = 0;
  std::int32_t m_nPartNumber = 0;
  std::int32_t m_nLivesAtStart = 0;
  std::int32_t m_nLivesLeft = 0;
  std::int32_t m_nPartScore = 0;
  std::int32_t m_nStageScore = 0;
  std::int32_t m_nBestTotal = 0;
  std::int32_t m_nTimeTally = 0;
  std::int32_t m_nClearTimeTally = 0;
  std::int32_t m_nHpTally = 0;
  std::int32_t m_nSpTally = 0;
  std::int32_t StageChain = 0;
  std::int32_t StageBgmIndex = 0;
  std::int32_t m_bBgmLoop = 0;
  std::int32_t m_nMapFacing = 0;
  std::int32_t ReturnToMap = 0;
  std::int32_t m_nPrevMapX = 0;
  std::int32_t m_nPrevMapY = 0;
  std::int32_t m_nCoursesOpen = 0;
  std::int32_t m_nSaveSlot = 0;
  std::int32_t m_bAutoSave = 0;
  std::int32_t m_bRankingPanel = 0;
  std::int32_t m_nRankingKind = 0;
  std::int32_t m_bNextStart = 0;
  std::int32_t m_nNextStartX = 0;
  std::int32_t m_nNextStartY = 0;
  std::int32_t m_nNextStartFacing = 0;
  std::string m_strStageName;
  std::string m_strRecordKey;
  std::string m_strPlayerName;

  // Own data, in file order.
  SYSTEMTIME m_SaveTime{};
  std::vector<std::int32_t> m_vecCarryFlags;
  std::vector<cHeroStatus> m_vecHeroStatus;
  std::vector<cStageResult> m_vecStageResult;
  std::vector<cCourseRecord> m_vecCourse;
  std::vector<std::int32_t> m_vecSwitch;
  std::vector<std::int32_t> m_vecVariable;

  // Memory only.
  // The world-map entry chosen for the stage being played: map point and
  // entry index (-1: none).
  int m_nMapPoint = -1;
  int m_nMapEntry = -1;
  std::vector<std::int32_t> m_vecSavedVariable;
  std::int32_t m_nSavedLivesLeft = 0;
  std::int32_t m_nSavedStageScore = 0;

 private:
  void Upgrade(std::uint32_t v);
  // Lists and the slot number the game indexes without a check, brought to
  // their written sizes and into range.
  void FixListSizes();
  void ApplyLoadedLives(int playMode);
};

// "%s" of the text with "_cNNN_V" before its final dot (when the flag is set).
void AddCourseSuffix(std::string& text, int courseFlag, int courseVar, int courseValue);

// The reset of a new story game: Reset, the map's start position, lives of
// play mode 0.
void ResetProgressForNewGame();

// The current progress, and the progress as it stood at the start of the
// current and of the previous attempt (kept for replays).
extern cProgress Progress;
extern cProgress StartProgress;
extern cProgress PrevStartProgress;
