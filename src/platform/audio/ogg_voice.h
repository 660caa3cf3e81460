// An Ogg Vorbis music stream in the mixer: the file is read into memory and
// decoded with libvorbisfile a little at a time on the mixing thread, so a
// loop joins its end to its start without a gap.
#pragma once

#include <memory>
#include <string_view>

namespace platform {

class OggStreamSource;

class OggVoice {
 public:
  // The loop count that repeats for ever.
  static constexpr int kLoopForever = 2147483647;

  OggVoice();
  ~OggVoice();
  OggVoice(const OggVoice&) = delete;
  OggVoice& operator=(const OggVoice&) = delete;

  // Back to the start state before a load: stopped, full volume, no loop.
  void Reset();
  // Opens a CP932 Windows-style path; false when it is no Ogg Vorbis file
  // or the mixer cannot open.
  bool Load(std::string_view winPath);
  // Plays the loaded file from its start.
  void Play();
  void Stop();
  // The times the file repeats after its first play (kLoopForever: endless).
  void SetLoopCount(int count);
  // A linear volume from 0 to 1.
  void SetVolume(float volume);
  bool IsPlaying() const;

 private:
  std::shared_ptr<OggStreamSource> source_;
};

}  // namespace platform
