/*
 * Keeps two global lists of window objects and acts on them together. AddDialog and AddWindow put
 * a window in one list unless either list already holds it, and Remove takes it out of both.
 * ShowAll and EnableAll walk both lists and change each window's visibility or disabled style.
 */
#include "kit/window_registry.h"

#include <algorithm>

#include "kit/window_base.h"

cWindowRegistry WindowRegistry;

void cWindowRegistry::AddDialog(cWindowBase* dialog) {
  if (!Holds(dialog)) m_lstDialogs.push_back(dialog);
}

void cWindowRegistry::AddWindow(cWindowBase* window) {
  if (!Holds(window)) m_lstWindows.push_back(window);
}

void cWindowRegistry::Remove(cWindowBase* window) {
  m_lstDialogs.remove(window);
  m_lstWindows.remove(window);
}

bool cWindowRegistry::Holds(const cWindowBase* window) const {
  auto has = [&](const std::list<cWindowBase*>& l) { return std::find(l.begin(), l.end(), window) != l.end(); };
  return has(m_lstDialogs) || has(m_lstWindows);
}

void ShowAll(cWindowRegistry* registry, bool show) {
  if (!registry) return;
  for (auto* list : {&registry->m_lstDialogs, &registry->m_lstWindows}) {
    for (cWindowBase* w : *list) {
      if (w->Handle()) ShowWindow(w->Handle(), show ? SW_SHOW : SW_HIDE);
    }
  }
}

void EnableAll(cWindowRegistry* registry, bool enable) {
  if (!registry) return;
  for (cWindowBase* w : registry->m_lstDialogs) {
    if (enable) {
      w->ClearStyle(WS_DISABLED);
    } else {
      w->AddStyle(WS_DISABLED);
    }
  }
  for (cWindowBase* w : registry->m_lstWindows) {
    if (!w->Handle()) continue;
    // Windows without a handle are skipped. The style is read, WS_DISABLED is set or cleared, and
    // the style is written back with its other bits unchanged.
    const LONG style = GetWindowLongA(w->Handle(), GWL_STYLE);
    SetWindowLongA(w->Handle(), GWL_STYLE,
                   enable ? (style & ~static_cast<LONG>(WS_DISABLED)) : (style | static_cast<LONG>(WS_DISABLED)));
  }
}
