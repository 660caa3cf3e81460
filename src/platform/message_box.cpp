/*
 * Emulates the Win32 MessageBox call on CP932 text and caption converted to UTF-8. The answer
 * comes from a queued scripted answer if there is one, else from the installed route or an SDL
 * dialog when a display exists, else from the box's default button. Only the yes/no and ok/cancel
 * button sets are told apart; any other type gets a single OK. The route is copied out under the
 * mutex and called without the lock held, and each answer is logged to stderr on one line.
 */
#include "platform/message_box.h"

#include <SDL.h>

#include <cstdio>
#include <mutex>

#include "platform/answers.h"
#include "platform/system_info.h"
#include "platform/text.h"

namespace platform {
namespace {

std::mutex routeMutex;
MessageBoxRoute& Route() {
  static MessageBoxRoute route;
  return route;
}

const char* AnswerName(int id) {
  switch (id) {
    case IDYES: return "yes";
    case IDNO: return "no";
    case IDCANCEL: return "cancel";
    default: return "ok";
  }
}

// The scripted answer as a button of this box; 0 when it does not fit.
int ScriptedButton(const std::string& answer, UINT type) {
  std::string a;
  // Only ASCII A–Z is lowercased, so "YES" and "Yes" both match "yes".
  for (char c : answer) a += static_cast<char>((c >= 'A' && c <= 'Z') ? c + 32 : c);
  switch (type & 0xF) {
    case MB_YESNO: return a == "yes" ? IDYES : a == "no" ? IDNO : 0;
    case MB_OKCANCEL: return a == "ok" ? IDOK : a == "cancel" ? IDCANCEL : 0;
    // Any other box has only OK, so every scripted answer maps to IDOK.
    default: return IDOK;
  }
}

std::string OneLine(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '\n') {
      out += "\\n";
    } else if (c != '\r') {
      out += c;
    }
  }
  return out;
}

}  // namespace

int DefaultButton(UINT type) {
  // For example, MB_YESNO with MB_DEFBUTTON2 gives IDNO, and MB_OKCANCEL alone gives IDOK.
  bool second = (type & MB_DEFBUTTON2) != 0;
  switch (type & 0xF) {
    case MB_YESNO: return second ? IDNO : IDYES;
    case MB_OKCANCEL: return second ? IDCANCEL : IDOK;
    default: return IDOK;
  }
}

int ShowSystemMessageBox(const std::string& textUtf8, const std::string& captionUtf8, UINT type) {
  SDL_MessageBoxButtonData buttons[2];
  int count = 0;
  int closeAnswer = IDOK;
  int def = DefaultButton(type);
  auto add = [&](int id, const char* label, bool escape) {
    Uint32 flags = 0;
    if (id == def) flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    if (escape) flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    buttons[count++] = SDL_MessageBoxButtonData{flags, id, label};
  };
  switch (type & 0xF) {
    case MB_YESNO:
      add(IDYES, "Yes", false);
      add(IDNO, "No", true);
      // Closing the window without a button counts as the escape button, No or Cancel.
      closeAnswer = IDNO;
      break;
    case MB_OKCANCEL:
      add(IDOK, "OK", false);
      add(IDCANCEL, "Cancel", true);
      closeAnswer = IDCANCEL;
      break;
    default:
      add(IDOK, "OK", true);
      break;
  }
  Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
  UINT icon = type & 0xF0;
  if (icon == MB_ICONERROR) flags = SDL_MESSAGEBOX_ERROR;
  if (icon == MB_ICONWARNING) flags = SDL_MESSAGEBOX_WARNING;
  SDL_MessageBoxData data{flags, nullptr, captionUtf8.c_str(), textUtf8.c_str(), count, buttons, nullptr};
  int pressed = -1;
  // If SDL cannot show the box, the default button is returned; a pressed value below zero means
  // no button was chosen.
  if (SDL_ShowMessageBox(&data, &pressed) != 0) return def;
  return pressed < 0 ? closeAnswer : pressed;
}

void SetMessageBoxRoute(MessageBoxRoute route) {
  std::lock_guard<std::mutex> lock(routeMutex);
  Route() = std::move(route);
}

int MessageBox(std::string_view text, std::string_view caption, UINT type) {
  std::string textUtf8 = Cp932ToUtf8(text);
  std::string captionUtf8 = Cp932ToUtf8(caption);
  int answer = 0;
  std::string scripted;
  if (NextScriptedAnswer(scripted)) {
    answer = ScriptedButton(scripted, type);
    // A scripted answer that does not fit this box falls back to its default button instead of
    // returning 0.
    if (answer == 0) answer = DefaultButton(type);
  } else if (HasDisplay()) {
    MessageBoxRoute route;
    {
      std::lock_guard<std::mutex> lock(routeMutex);
      route = Route();
    }
    answer = route ? route(textUtf8, captionUtf8, type)
                   : ShowSystemMessageBox(textUtf8, captionUtf8, type);
  } else {
    answer = DefaultButton(type);
  }
  // OneLine escapes newlines and drops carriage returns, so each box gives exactly one log line.
  std::string line = "messagebox: " + OneLine(captionUtf8) + ": " + OneLine(textUtf8) + " -> " +
                     AnswerName(answer) + "\n";
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
  return answer;
}

}  // namespace platform
