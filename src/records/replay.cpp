/*
 * Records and plays back an attempt as a seed plus two run-length streams, one of direction words
 * and one of button words. RecordFrame extends both streams each frame through Extend. PlayFrame
 * walks both through Step with the index and played counters, which RewindPlayback zeroes. Read
 * commits the four vectors only when all were read and the counts match. Write emits the record
 * fields, then each vector as a count and raw words, which is the layout WrittenSize counts.
 */
#include "records/replay.h"

#include "records/shell_queries.h"

cReplay Replay;
cReplay PrevReplay;

namespace {

template <class T>
bool ReadWords(cRecordFile& file, std::vector<T>& out) {
  std::uint32_t count;
  if (!file.ReadCount(count, sizeof(T))) return false;
  std::vector<T> words(count);
  // Stored little-endian, as the host keeps them.
  if (!file.ReadBytes(words.data(), count * sizeof(T))) return false;
  out = std::move(words);
  return true;
}

template <class T>
void WriteWords(cRecordFile& file, const std::vector<T>& words) {
  file.WriteU32(static_cast<std::uint32_t>(words.size()));
  file.WriteBytes(words.data(), words.size() * sizeof(T));
}

void Extend(std::vector<std::uint16_t>& values, std::vector<std::uint32_t>& runs, std::uint16_t word) {
  // Words 5, 5, 5, 7 give values {5, 7} and runs {3, 1}. A run at UINT32_MAX starts a new run of
  // the same value instead of wrapping.
  if (!values.empty() && values.back() == word && runs.back() < UINT32_MAX) {
    ++runs.back();
    return;
  }
  values.push_back(word);
  runs.push_back(1);
}

// Plays one frame of a stream; a run length of 0 counts as 1.
std::uint16_t Step(const std::vector<std::uint16_t>& values, const std::vector<std::uint32_t>& runs,
                   std::size_t& index, std::uint32_t& played) {
  const std::uint16_t word = values[index];
  // With runs {3, 1}, the first three calls return 5 as played reaches 1, 2, then 3, which moves
  // to index 1. A run of 0 moves on after one frame, since ++played already gives 1.
  if (++played >= runs[index]) {
    played = 0;
    ++index;
  }
  return word;
}

}  // namespace


// Outside playback this is 0 even after a replay file was loaded.
std::uint32_t PlaybackReplayVersion() { return IsPlayback() ? Replay.m_nFileVersion : 0; }

cReplay::cReplay() { RegisterFields(CurrentVersion); }

void cReplay::RegisterFields(std::uint32_t) {
  ClearFieldTables();
  AddField4(&m_nSeed);
}

bool cReplay::Read(cRecordFile& file) {
  // cRecord::Load writes m_nSeed through its registered field, so the seed is saved for a restore
  // on failure. The streams go into locals, so the live data is untouched.
  std::int32_t seed = m_nSeed;
  std::vector<std::uint16_t> direction, buttons;
  std::vector<std::uint32_t> directionRuns, buttonRuns;
  const bool ok = cRecord::Load(file) && ReadWords(file, direction) && ReadWords(file, buttons) &&
                  ReadWords(file, directionRuns) && ReadWords(file, buttonRuns) &&
                  direction.size() == directionRuns.size() && buttons.size() == buttonRuns.size();
  if (!ok) {
    m_nSeed = seed;
    file.Fail();
    return false;
  }
  m_vecDirection = std::move(direction);
  m_vecButtons = std::move(buttons);
  m_vecDirectionRuns = std::move(directionRuns);
  m_vecButtonRuns = std::move(buttonRuns);
  // A successful read starts playback from the first frame of the new streams.
  RewindPlayback();
  return true;
}

bool cReplay::Write(cRecordFile& file) {
  cRecord::Save(file);
  WriteWords(file, m_vecDirection);
  WriteWords(file, m_vecButtons);
  WriteWords(file, m_vecDirectionRuns);
  WriteWords(file, m_vecButtonRuns);
  return true;
}

std::size_t cReplay::WrittenSize() const {
  // 16 is the four 32-bit counts WriteWords writes; each value adds 2 bytes and each run 4. Five
  // values and five runs give 12 + 16 + 10 + 20 = 58.
  return 12 + 16 + 2 * (m_vecDirection.size() + m_vecButtons.size()) +
         4 * (m_vecDirectionRuns.size() + m_vecButtonRuns.size());
}

void cReplay::RecordFrame(std::uint16_t direction, std::uint16_t buttons) {
  Extend(m_vecDirection, m_vecDirectionRuns, direction);
  Extend(m_vecButtons, m_vecButtonRuns, buttons);
}

int cReplay::PlayFrame(std::uint16_t& direction, std::uint16_t& buttons) {
  // The replay ends as soon as either stream runs out. Checking both vectors of a stream keeps
  // Step inside bounds even when the sizes differ.
  if (m_nDirectionIndex >= m_vecDirection.size() || m_nDirectionIndex >= m_vecDirectionRuns.size() ||
      m_nButtonIndex >= m_vecButtons.size() || m_nButtonIndex >= m_vecButtonRuns.size())
    return 1;
  direction = Step(m_vecDirection, m_vecDirectionRuns, m_nDirectionIndex, m_nDirectionPlayed);
  buttons = Step(m_vecButtons, m_vecButtonRuns, m_nButtonIndex, m_nButtonPlayed);
  return 0;
}

void cReplay::Clear() {
  m_nSeed = 0;
  // Unlike Assign, Clear also zeroes the file version and the playback position.
  m_nFileVersion = 0;
  m_vecDirection.clear();
  m_vecButtons.clear();
  m_vecDirectionRuns.clear();
  m_vecButtonRuns.clear();
  RewindPlayback();
}

void cReplay::Assign(const cReplay& other) {
  // m_nFileVersion is not copied either; LoadReplayFile sets it after this call.
  if (this == &other) return;
  m_nSeed = other.m_nSeed;
  m_vecDirection = other.m_vecDirection;
  m_vecButtons = other.m_vecButtons;
  m_vecDirectionRuns = other.m_vecDirectionRuns;
  m_vecButtonRuns = other.m_vecButtonRuns;
}

void cReplay::RewindPlayback() {
  m_nDirectionIndex = m_nButtonIndex = 0;
  m_nDirectionPlayed = m_nButtonPlayed = 0;
}
