/*
 * Keeps a process-wide key state that any thread can query with GetAsyncKeyState. The window
 * thread reports SDL scancodes, which are mapped to virtual-key codes. For each scancode a down
 * flag is kept, and for each virtual key a count of the physical keys holding it, so two keys that
 * share a code stay held until both are up. Scripted input and tests write a separate set of
 * per-key flags, and a key reads as held when either source holds it. All state is atomic, so
 * readers take no lock.
 */
#include "platform/window/keyboard.h"

#include <SDL_scancode.h>

#include <array>
#include <atomic>

#include "platform/window/virtual_keys.h"

namespace {

constexpr int kScancodeCount = SDL_NUM_SCANCODES;

// Indexed by SDL scancode. It records which physical keys are down, so repeated down or up events
// change the counts only once.
std::array<std::atomic<bool>, kScancodeCount> scancodeDown{};
// Number of physical keys holding each virtual-key code.
std::array<std::atomic<int>, 256> heldCount{};
// Written only by SetScriptedKeys and SetKeyDownForTest. It is kept apart from the counts so that
// scripted input never cancels a real key press.
std::array<std::atomic<bool>, 256> scriptedDown{};

bool Held(int vk) { return heldCount[vk].load() > 0 || scriptedDown[vk].load(); }

}  // namespace

SHORT GetAsyncKeyState(int vk) {
  // This check also keeps the arrays below from being indexed out of range.
  if (vk < 0 || vk > 255) return 0;
  bool down = Held(vk);
  // The generic modifiers also read the side-specific codes, because SetScancodeDown only ever
  // records left or right Shift, Ctrl and Alt.
  switch (vk) {
    case VK_SHIFT: down = down || Held(VK_LSHIFT) || Held(VK_RSHIFT); break;
    case VK_CONTROL: down = down || Held(VK_LCONTROL) || Held(VK_RCONTROL); break;
    case VK_MENU: down = down || Held(VK_LMENU) || Held(VK_RMENU); break;
    default: break;
  }
  return down ? static_cast<SHORT>(0x8000) : 0;
}

namespace platform {

int VirtualKeyFromScancode(int sc) {
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return 'A' + (sc - SDL_SCANCODE_A);
  // SDL numbers the 0 key after 9, and keypad 0 after keypad 9, so both zeros are mapped in the
  // switch below rather than by these ranges.
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return '1' + (sc - SDL_SCANCODE_1);
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return VK_F1 + (sc - SDL_SCANCODE_F1);
  if (sc >= SDL_SCANCODE_F13 && sc <= SDL_SCANCODE_F24) return VK_F13 + (sc - SDL_SCANCODE_F13);
  // Example: keypad 3 gives VK_NUMPAD0 + 1 + 2, which is VK_NUMPAD0 + 3.
  if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9) return VK_NUMPAD0 + 1 + (sc - SDL_SCANCODE_KP_1);
  switch (sc) {
    case SDL_SCANCODE_0: return '0';
    case SDL_SCANCODE_RETURN: return VK_RETURN;
    // Keypad Enter shares VK_RETURN with the main Enter key; heldCount keeps the code held while
    // either one is down.
    case SDL_SCANCODE_KP_ENTER: return VK_RETURN;
    case SDL_SCANCODE_ESCAPE: return VK_ESCAPE;
    case SDL_SCANCODE_BACKSPACE: return VK_BACK;
    case SDL_SCANCODE_TAB: return VK_TAB;
    case SDL_SCANCODE_SPACE: return VK_SPACE;
    case SDL_SCANCODE_MINUS: return VK_OEM_MINUS;
    case SDL_SCANCODE_EQUALS: return VK_OEM_PLUS;
    case SDL_SCANCODE_LEFTBRACKET: return VK_OEM_4;
    case SDL_SCANCODE_RIGHTBRACKET: return VK_OEM_6;
    case SDL_SCANCODE_BACKSLASH: return VK_OEM_5;
    case SDL_SCANCODE_NONUSHASH: return VK_OEM_5;
    case SDL_SCANCODE_SEMICOLON: return VK_OEM_1;
    case SDL_SCANCODE_APOSTROPHE: return VK_OEM_7;
    case SDL_SCANCODE_GRAVE: return VK_OEM_3;
    case SDL_SCANCODE_COMMA: return VK_OEM_COMMA;
    case SDL_SCANCODE_PERIOD: return VK_OEM_PERIOD;
    case SDL_SCANCODE_SLASH: return VK_OEM_2;
    case SDL_SCANCODE_CAPSLOCK: return VK_CAPITAL;
    case SDL_SCANCODE_PRINTSCREEN: return VK_SNAPSHOT;
    case SDL_SCANCODE_SCROLLLOCK: return VK_SCROLL;
    case SDL_SCANCODE_PAUSE: return VK_PAUSE;
    case SDL_SCANCODE_INSERT: return VK_INSERT;
    case SDL_SCANCODE_HOME: return VK_HOME;
    case SDL_SCANCODE_PAGEUP: return VK_PRIOR;
    case SDL_SCANCODE_DELETE: return VK_DELETE;
    case SDL_SCANCODE_END: return VK_END;
    case SDL_SCANCODE_PAGEDOWN: return VK_NEXT;
    case SDL_SCANCODE_RIGHT: return VK_RIGHT;
    case SDL_SCANCODE_LEFT: return VK_LEFT;
    case SDL_SCANCODE_DOWN: return VK_DOWN;
    case SDL_SCANCODE_UP: return VK_UP;
    case SDL_SCANCODE_NUMLOCKCLEAR: return VK_NUMLOCK;
    case SDL_SCANCODE_KP_DIVIDE: return VK_DIVIDE;
    case SDL_SCANCODE_KP_MULTIPLY: return VK_MULTIPLY;
    case SDL_SCANCODE_KP_MINUS: return VK_SUBTRACT;
    case SDL_SCANCODE_KP_PLUS: return VK_ADD;
    case SDL_SCANCODE_KP_0: return VK_NUMPAD0;
    case SDL_SCANCODE_KP_PERIOD: return VK_DECIMAL;
    case SDL_SCANCODE_NONUSBACKSLASH: return VK_OEM_102;
    case SDL_SCANCODE_APPLICATION: return VK_APPS;
    // Japanese keyboards: ro, yen, henkan, muhenkan.
    case SDL_SCANCODE_INTERNATIONAL1: return VK_OEM_102;
    case SDL_SCANCODE_INTERNATIONAL3: return VK_OEM_5;
    case SDL_SCANCODE_INTERNATIONAL4: return VK_CONVERT;
    case SDL_SCANCODE_INTERNATIONAL5: return VK_NONCONVERT;
    case SDL_SCANCODE_LCTRL: return VK_LCONTROL;
    case SDL_SCANCODE_LSHIFT: return VK_LSHIFT;
    case SDL_SCANCODE_LALT: return VK_LMENU;
    case SDL_SCANCODE_LGUI: return VK_LWIN;
    case SDL_SCANCODE_RCTRL: return VK_RCONTROL;
    case SDL_SCANCODE_RSHIFT: return VK_RSHIFT;
    case SDL_SCANCODE_RALT: return VK_RMENU;
    case SDL_SCANCODE_RGUI: return VK_RWIN;
    default: return 0;
  }
}

void SetScancodeDown(int sc, bool down) {
  if (sc < 0 || sc >= kScancodeCount) return;
  int vk = VirtualKeyFromScancode(sc);
  // Scancodes with no virtual key are dropped, so their down state is never recorded.
  if (vk == 0) return;
  // Only the window thread writes; exchange keeps auto-repeat from counting twice.
  bool was = scancodeDown[sc].exchange(down);
  // Releasing a key that was not down, or a repeat of a key already held, leaves the count as it
  // is.
  if (was == down) return;
  if (down) {
    heldCount[vk].fetch_add(1);
  } else {
    heldCount[vk].fetch_sub(1);
  }
}

void SetMouseButtonDown(int vk, bool down) {
  static std::array<std::atomic<bool>, 3> buttonDown{};
  if (vk != VK_LBUTTON && vk != VK_RBUTTON) return;
  // The same guard as for scancodes: a second down without an up does not add to the count.
  if (buttonDown[vk].exchange(down) == down) return;
  heldCount[vk].fetch_add(down ? 1 : -1);
}

void ReleaseAllKeys() {
  // Goes through SetScancodeDown, so only keys recorded as down are subtracted. Mouse buttons and
  // scripted keys keep their state.
  for (int sc = 0; sc < kScancodeCount; ++sc) SetScancodeDown(sc, false);
}

void SetScriptedKeys(const bool (&held)[256]) {
  // Every code is written, so keys missing from the new set are released. A key set by
  // SetKeyDownForTest is overwritten here too.
  for (int vk = 0; vk < 256; ++vk) scriptedDown[vk].store(held[vk]);
}

void SetKeyDownForTest(int vk, bool down) {
  if (vk >= 0 && vk < 256) scriptedDown[vk].store(down);
}

}  // namespace platform
