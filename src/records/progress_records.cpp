/*
 * Registers the fields of the three progress sub-records. Stage results read the course values and
 * record key only from version 759 on, and their Load fills the key from the stage name for older
 * files. A hero status reads and writes its five integers followed by the hero definition's own
 * record.
 */
#include "records/progress_records.h"

cStageResult::cStageResult() { RegisterFields(CurrentVersion); }

void cStageResult::RegisterFields(std::uint32_t version) {
  ClearFieldTables();
  if (version >= 759) {
    AddField4(&m_bCourse);
    AddField4(&m_nCourseVar);
    AddField4(&m_nCourseValue);
  }
  AddField4(&m_nBestScore);
  AddStringField(&m_strStageName);
  if (version >= 759) AddStringField(&m_strKey);
}

bool cStageResult::Load(cRecordFile& file) {
  if (!cRecord::Load(file)) return false;
  if (file.Version() < 759) m_strKey = m_strStageName;
  return true;
}

cHeroStatus::cHeroStatus() { RegisterFields(CurrentVersion); }

void cHeroStatus::RegisterFields(std::uint32_t) {
  ClearFieldTables();
  AddField4(&m_nHp);
  AddField4(&m_nSp);
  AddField4(&m_nTimeLeft);
  AddField4(&m_nLivesLeft);
  AddField4(&m_nBgm);
}

bool cHeroStatus::Load(cRecordFile& file) { return cRecord::Load(file) && m_Hero.Load(file); }

bool cHeroStatus::Save(cRecordFile& file) {
  cRecord::Save(file);
  return m_Hero.Save(file);
}

cCourseRecord::cCourseRecord() { RegisterFields(CurrentVersion); }

void cCourseRecord::RegisterFields(std::uint32_t) {
  ClearFieldTables();
  AddField4(&m_bCleared);
  AddField4(&m_nBestTotal);
}
