// Scripted answers (QUILLMOTH_ANSWERS) played into a dialog through its controls.
#include "platform/dialog/dialog_detail.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/dialog/dialog_box.h"
#include "platform/dialog/answers.h"
#include "platform/dialog/dialog_canvas.h"
#include "platform/dialog/glyphs.h"
#include "platform/window/keyboard.h"
#include "platform/dialog/keyboard_hook.h"
#include "platform/os/system_info.h"
#include "platform/os/text.h"
#include "platform/window/video_sink.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window.h"

namespace platform::dialog_detail {

// ASCII-only lowercasing: bytes outside A to Z, including every byte of CP932 and UTF-8 multibyte
// characters, pass unchanged.
std::string Lower(std::string s) {
  for (char& ch : s) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch + 32);
  }
  return s;
}

// Splits at every '|' and keeps empty pieces: "a||b" gives "a", "", "b", and an answer without a
// bar gives one part.
std::vector<std::string> SplitAnswer(const std::string& answer) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t bar = answer.find('|', start);
    parts.push_back(answer.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return parts;
}

// Plays a scripted answer into the dialog through its own controls.
void ApplyAnswer(Dialog& d, const std::string& answer) {
  const std::string lower = Lower(answer);
  // The close is posted, so the dialog's procedure sees WM_CLOSE later from the run loop; the
  // default button is not pressed.
  if (lower == "cancel" || lower == "no") {
    PostMessageA(d.hwnd, WM_CLOSE, 0, 0);
    return;
  }
  // An empty answer, like "ok" and "yes", goes straight to pressing the default button.
  if (lower != "ok" && lower != "yes" && !lower.empty()) {
    for (const std::string& part : SplitAnswer(answer)) {
      Control* named = nullptr;
      for (auto& c : d.controls) {
        // Edit fields never match by caption, since their text is what a part is typed into;
        // captions are CP932 and are converted before the case-blind comparison with the UTF-8
        // part.
        if (c->item.kind != ControlKind::kEdit && !c->text.empty() &&
            Lower(Cp932ToUtf8(c->text)) == Lower(part)) {
          named = c.get();
          break;
        }
      }
      if (named) {
        SetFocusIndex(d, IndexOf(d, named));
        Click(d, *named);
        // A click may end the dialog, and the remaining parts are then dropped.
        if (d.ended) return;
        continue;
      }
      for (auto& c : d.controls) {
        if (c->item.kind != ControlKind::kEdit) continue;
        SetFocusIndex(d, IndexOf(d, c.get()));
        c->selStart = 0;
        c->selEnd = static_cast<DWORD>(c->text.size());
        // Typed one character at a time, as a person types: the dialog's
        // change check sees each one (and refuses those past a limit).
        const std::string typed = Utf8ToCp932(part);
        // An empty part still replaces the selection, which clears the whole field.
        if (typed.empty()) ReplaceSelection(d, *c, typed);
        for (size_t at = 0; at < typed.size() && !d.ended;) {
          // The max keeps the loop moving by at least one byte even if NextCharEnd does not
          // advance.
          const size_t next = std::max(at + 1, NextCharEnd(typed, at));
          ReplaceSelection(d, *c, typed.substr(at, next - at));
          at = next;
        }
        // Only the first edit field in control order receives a part.
        break;
      }
      if (d.ended) return;
    }
  }
  if (!d.ended) PressDefault(d);
}


}  // namespace platform::dialog_detail
