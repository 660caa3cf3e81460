// The game's own window and thread messages (values fixed).
#pragma once

#include "platform/os/win_types.h"

constexpr UINT WM_GAME_NAMEENTRY = WM_USER + 1;
constexpr UINT WM_GAME_OPENSTAGE = WM_USER + 2;
constexpr UINT WM_GAME_OPENREPLAY = WM_USER + 3;
constexpr UINT WM_GAME_SAVEREPLAY = WM_USER + 4;
constexpr UINT WM_GAME_PLAYSOUND = WM_USER + 5;
constexpr UINT WM_GAME_BGM = WM_USER + 6;
// Sent by a thread that shows a message box: the window thread draws it.
constexpr UINT WM_GAME_MESSAGEBOX = WM_USER + 7;
// Sent by the options scene as it leaves: the music layer follows the music switch.
constexpr UINT WM_GAME_APPLYBGM = WM_USER + 8;
constexpr UINT WM_GAME_RESTOREDEVICE = WM_USER + 100;
constexpr UINT WM_GAME_DIALOGKEY = WM_USER + 1000;
// Posted to a new worker thread until it accepts it (it then owns a queue).
constexpr UINT WM_GAME_PING = WM_APP;
