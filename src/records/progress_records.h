// The sub-records of the progress: the best result of a stage, the hero's
// carried status, and the record of a challenge course.
#pragma once

#include <cstdint>
#include <string>

#include "base/record.h"
#include "data/defs/chara.h"

class cStageResult : public cRecord {
 public:
  cStageResult();
  cStageResult(const cStageResult&) = default;
  cStageResult& operator=(const cStageResult&) = default;

  void RegisterFields(std::uint32_t version) override;
  // Files without a record key take the stage name as key.
  bool Load(cRecordFile& file) override;

  std::int32_t m_bCourse = 0;
  std::int32_t m_nCourseVar = 0;
  std::int32_t m_nCourseValue = 0;
  std::int32_t m_nBestScore = 0;
  std::string m_strStageName;
  std::string m_strKey;
};

class cHeroStatus : public cRecord {
 public:
  cHeroStatus();
  cHeroStatus(const cHeroStatus&) = default;
  cHeroStatus& operator=(const cHeroStatus&) = default;

  void RegisterFields(std::uint32_t version) override;
  // The five integers, then the hero definition's own record body.
  bool Load(cRecordFile& file) override;
  bool Save(cRecordFile& file) override;

  cEdChara m_Hero;
  std::int32_t m_nHp = 0;         // carry item 11
  std::int32_t m_nSp = 0;         // item 12
  std::int32_t m_nTimeLeft = 0;   // item 22
  std::int32_t m_nLivesLeft = 0;  // item 23
  std::int32_t m_nBgm = 0;        // item 24
};

class cCourseRecord : public cRecord {
 public:
  cCourseRecord();
  cCourseRecord(const cCourseRecord&) = default;
  cCourseRecord& operator=(const cCourseRecord&) = default;

  void RegisterFields(std::uint32_t version) override;

  std::int32_t m_bCleared = 0;
  std::int32_t m_nBestTotal = 0;
};
