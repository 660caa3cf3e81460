// WAV files read through the multimedia file functions: a RIFF "WAVE"
// file, a "fmt " chunk of at most 18 bytes with PCM, then a "data" chunk.
#include <cstring>
#include <new>
#include <string>

#include "base/attempt_notices.h"
#include "base/format.h"
#include "base/log.h"
#include "media/sound/sound.h"
#include "platform/audio/mmio.h"
#include "platform/os/text.h"

namespace {

// A notice: a Sound.dat can name the same bad file in thousands of entries.
bool Fail(HMMIO h, const char* utf8Format, const char* file) {
  const std::string text = StrFormat(Sjis(utf8Format).c_str(), file);
  AttemptNotice("%s", text.c_str());
  ErrorLog(text.c_str());
  mmioClose(h, 0);
  return false;
}

}  // namespace

bool DSReadWave(const char* file, DSWAVEDATA* wave) {
  HMMIO h = mmioOpenA(file, nullptr, MMIO_READ | MMIO_ALLOCBUF);
  if (!h) return false;

  MMCKINFO riff{};
  riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
  if (mmioDescend(h, &riff, nullptr, MMIO_FINDRIFF) != MMSYSERR_NOERROR)
    return Fail(h, "%s の読み込みに失敗しました…\n不正なファイルです。", file);

  MMCKINFO chunk{};
  chunk.ckid = mmioFOURCC('f', 'm', 't', ' ');
  if (mmioDescend(h, &chunk, &riff, MMIO_FINDCHUNK) != MMSYSERR_NOERROR) {
    mmioClose(h, 0);
    return false;
  }
  static const char* const kUnsupported =
      "%s の読み込みに失敗しました…\n対応していない形式か、不正なwavファイルです。\n本ソフトではPCM形式のみ再生できます。";
  if (chunk.cksize > sizeof(WAVEFORMATEX)) return Fail(h, kUnsupported, file);
  std::memset(&wave->format, 0, sizeof wave->format);
  if (mmioRead(h, reinterpret_cast<char*>(&wave->format), static_cast<LONG>(chunk.cksize)) !=
      static_cast<LONG>(chunk.cksize))
    return Fail(h, kUnsupported, file);
  if (wave->format.wFormatTag != WAVE_FORMAT_PCM)
    return Fail(h, "%s の読み込みに失敗しました…\nPCM形式以外の形式です。\n本ソフトではPCM形式のみ再生できます。", file);

  mmioAscend(h, &chunk, 0);
  chunk.ckid = mmioFOURCC('d', 'a', 't', 'a');
  if (mmioDescend(h, &chunk, &riff, MMIO_FINDCHUNK) != MMSYSERR_NOERROR) {
    mmioClose(h, 0);
    return false;
  }
  // The recorded size is not trusted: only the bytes the file holds are taken.
  const LONG here = mmioSeek(h, 0, SEEK_CUR);
  const LONG end = mmioSeek(h, 0, SEEK_END);
  mmioSeek(h, here, SEEK_SET);
  DWORD size = chunk.cksize;
  if (here >= 0 && end >= here && size > static_cast<DWORD>(end - here)) size = static_cast<DWORD>(end - here);
  if (size == 0) {
    mmioClose(h, 0);
    return false;
  }
  wave->data = new (std::nothrow) BYTE[size];
  if (!wave->data) {
    mmioClose(h, 0);
    return false;
  }
  wave->size = static_cast<DWORD>(mmioRead(h, reinterpret_cast<char*>(wave->data), static_cast<LONG>(size)));
  mmioClose(h, 0);
  return true;
}

void DSFreeWave(DSWAVEDATA* wave) {
  delete[] wave->data;
  wave->data = nullptr;
}
