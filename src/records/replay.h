// A recorded stage attempt: the random seed and the two input words of
// every play frame (direction bits and button bits of input device 0),
// each stream stored as values with run lengths.
#pragma once

#include <cstdint>
#include <vector>

#include "base/record.h"

class cReplay : public cRecord {
 public:
  cReplay();
  cReplay(const cReplay&) = default;
  cReplay& operator=(const cReplay&) = default;

  void RegisterFields(std::uint32_t version) override;
  bool Load(cRecordFile& file) override { return Read(file); }
  bool Save(cRecordFile& file) override { return Write(file); }
  // Fails when a stream's value and run counts differ.
  bool Read(cRecordFile& file);
  bool Write(cRecordFile& file);
  // The bytes Write adds.
  std::size_t WrittenSize() const;

  // One live frame: extends the last run or starts a new one per stream.
  void RecordFrame(std::uint16_t direction, std::uint16_t buttons);
  // The words of the next frame; 1 (words untouched) when the replay has ended.
  int PlayFrame(std::uint16_t& direction, std::uint16_t& buttons);
  void Clear();
  // Copies the seed and the streams, not the playback position.
  void Assign(const cReplay& other);
  void RewindPlayback();

  std::int32_t m_nSeed = 0;
  std::vector<std::uint16_t> m_vecDirection;
  std::vector<std::uint16_t> m_vecButtons;
  std::vector<std::uint32_t> m_vecDirectionRuns;
  std::vector<std::uint32_t> m_vecButtonRuns;

  // Memory only: the data version of the file the replay was read from
  // (0 for a recorded attempt). The rules of old replays test it, never
  // the version of the last file opened (stage play reads its ranking file
  // after the replay).
  std::uint32_t m_nFileVersion = 0;

  // Playback position: index of the current value and frames of it played.
  std::size_t m_nDirectionIndex = 0;
  std::uint32_t m_nDirectionPlayed = 0;
  std::size_t m_nButtonIndex = 0;
  std::uint32_t m_nButtonPlayed = 0;
};

// The attempt in progress (or being played back) and the one before it.
extern cReplay Replay;
extern cReplay PrevReplay;

// During replay playback the file version of the replay played; 0 outside
// playback.
std::uint32_t PlaybackReplayVersion();
