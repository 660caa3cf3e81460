// The rankings of a stage: five tables of 20 entries, one per ranking kind
// (0 score, 1 remaining time, 2 clear time, 3 remaining HP, 4 remaining SP).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/record.h"

struct DDSURFACEDATA;

constexpr int kRankingKindCount = 5;
constexpr int kRankEntries = 20;

class cRankEntry : public cRecord {
 public:
  cRankEntry();
  cRankEntry(const cRankEntry&) = default;
  cRankEntry& operator=(const cRankEntry&) = default;
  void RegisterFields(std::uint32_t version) override;

  std::int32_t m_bUsed = 0;
  std::int32_t m_nScore = 0;
  std::string m_strName;
};

class cRankTable : public cRecord {
 public:
  cRankTable();
  cRankTable(const cRankTable&) = default;
  cRankTable& operator=(const cRankTable&) = default;
  void RegisterFields(std::uint32_t version) override;
  bool Load(cRecordFile& file) override { return Read(file); }
  bool Save(cRecordFile& file) override { return Write(file); }
  bool Read(cRecordFile& file);
  bool Write(cRecordFile& file);

  // Order 0 and exactly 20 entries (surplus dropped, missing ones empty).
  void Reset();
  // Where the score would enter (a tie goes below), or -1.
  int FindInsertPos(std::int32_t score) const;
  void Insert(const std::string& name, std::int32_t score);

  std::int32_t m_bHigherBetter = 0;  // 1: a higher score ranks first
  std::vector<cRankEntry> m_vecEntry;
};

class cRanking : public cRecord {
 public:
  cRanking();
  cRanking(const cRanking&) = default;
  cRanking& operator=(const cRanking&) = default;
  bool Load(cRecordFile& file) override { return Read(file); }
  bool Save(cRecordFile& file) override { return Write(file); }
  // The tables of the file, then always five tables of 20 entries.
  bool Read(cRecordFile& file);
  bool Write(cRecordFile& file);

  // Five tables of 20 empty entries with orders 1, 1, 0, 1, 1.
  void Reset();
  // The ranking window of one kind (DrawRankingTable); cursorRow -1 for none.
  void DrawTable(DDSURFACEDATA* target, int x, int y, int kind, int cursorRow);

  std::vector<cRankTable> m_vecTable;
};

extern cRanking Ranking;

// The ranking file of a stage: "user_data\{story,challenge,free}\NAME.rkg"
// by play mode (the course suffix in story only); false for other play
// modes and for a name that would not stay inside user_data.
bool MakeRankingPath(std::string& out, int playMode, const std::string& stageName, int courseFlag,
                     int courseVar, int courseValue);
// Whether a file name (no folder) has the form of MakeRankingPath's names:
// "rkg" (any case) after a stage name ("NAME.", with or without its course
// suffix), after the course suffix alone or after nothing (a stage path
// without a '.').
bool IsRankingFileName(const std::string& name);
// True when read; otherwise the ranking is reset (a damaged file is
// reported once and kept aside before the next save).
bool LoadRankingFile(cRanking& ranking, int playMode, const std::string& stageName, int courseFlag,
                     int courseVar, int courseValue);
bool SaveRankingFile(cRanking& ranking, int playMode, const std::string& stageName, int courseFlag,
                     int courseVar, int courseValue);
