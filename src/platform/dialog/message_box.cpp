/*
 * Decides the answer of a message box and logs every box as one line on standard error. The answer
 * comes from the next scripted line if there is one, else from the screen through the installed
 * route or a window of its own, else from the unattended answer or the default button. The route
 * is copied under a mutex and called outside it, so another thread may set a new route while a box
 * waits. boxesShowing counts the boxes currently on screen across threads.
 */
#include "platform/dialog/message_box.h"

#include <atomic>
#include <cstdio>
#include <mutex>

#include "platform/dialog/answers.h"
#include "platform/dialog/message_box_window.h"
#include "platform/os/system_info.h"
#include "platform/os/text.h"

namespace platform {
namespace {

std::mutex routeMutex;
std::atomic<int> boxesShowing{0};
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
  // Lowercases ASCII letters only, so "YES" and "Yes" both match; CP932 bytes pass unchanged.
  for (char c : answer) a += static_cast<char>((c >= 'A' && c <= 'Z') ? c + 32 : c);
  switch (type & 0xF) {
    case MB_YESNO: return a == "yes" ? IDYES : a == "no" ? IDNO : 0;
    case MB_OKCANCEL: return a == "ok" ? IDOK : a == "cancel" ? IDCANCEL : 0;
    // An OK box takes any scripted line as OK.
    default: return IDOK;
  }
}

// A box's lines joined by single spaces; line breaks at either end (a text
// that ends with one) add nothing.
std::string OneLine(const std::string& s) {
  std::string out;
  bool breakPending = false;
  for (char c : s) {
    if (c == '\n' || c == '\r') {
      // A break becomes a space only once more text follows it: "A\n\nB" gives "A B", and leading
      // or trailing breaks vanish.
      breakPending = !out.empty();
    } else {
      if (breakPending) out += ' ';
      breakPending = false;
      out += c;
    }
  }
  return out;
}

}  // namespace

int DefaultButton(UINT type) {
  bool second = (type & MB_DEFBUTTON2) != 0;
  switch (type & 0xF) {
    case MB_YESNO: return second ? IDNO : IDYES;
    case MB_OKCANCEL: return second ? IDCANCEL : IDOK;
    default: return IDOK;
  }
}

bool MessageBoxShowing() { return boxesShowing.load() > 0; }

void SetMessageBoxRoute(MessageBoxRoute route) {
  std::lock_guard<std::mutex> lock(routeMutex);
  Route() = std::move(route);
}

int MessageBox(std::string_view text, std::string_view caption, UINT type, int unattendedAnswer, HWND owner) {
  std::string textUtf8 = Cp932ToUtf8(text);
  std::string captionUtf8 = Cp932ToUtf8(caption);
  int answer = 0;
  std::string scripted;
  if (NextScriptedAnswer(scripted)) {
    answer = ScriptedButton(scripted, type);
    if (answer == 0) answer = DefaultButton(type);
  } else if (HasDisplay()) {
    MessageBoxRoute route;
    {
      std::lock_guard<std::mutex> lock(routeMutex);
      route = Route();
    }
    // The counter brackets only the on-screen call, so MessageBoxShowing is true while a box waits
    // for an answer and false for scripted or headless boxes.
    ++boxesShowing;
    answer = route ? route(text, caption, type) : ShowMessageBoxWindow(text, caption, type, owner);
    --boxesShowing;
  } else {
    answer = unattendedAnswer ? unattendedAnswer : DefaultButton(type);
  }
  std::string line = "messagebox: " + OneLine(captionUtf8) + ": " + OneLine(textUtf8) + " -> " +
                     AnswerName(answer) + "\n";
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
  return answer;
}

}  // namespace platform
