/*
 * These functions send blocking window messages: a sound number in wParam, stage sounds shifted by
 * 16, and for music slot 4 in wParam with the number in lParam, set after the loop flag.
 */
#include "chara/sound_requests.h"

#include "base/game_messages.h"
#include "base/shell_state.h"
#include "records/progress.h"
#include "platform/os/messages.h"

namespace {
constexpr WPARAM kStageMusicSlot = 4;
}

void SendSoundRequest(int n) {
  SendMessageA(g_hwnd, WM_GAME_PLAYSOUND, static_cast<WPARAM>(static_cast<unsigned>(n)), 0);
}

void SendStageSoundRequest(std::int16_t n) {
  if (n == 0) return;
  SendSoundRequest(static_cast<int>(n) + 16);
}

void SendBgmRequest(int n, int loop) {
  Progress.m_bBgmLoop = loop;
  SendMessageA(g_hwnd, WM_GAME_BGM, kStageMusicSlot, static_cast<LPARAM>(n));
}
