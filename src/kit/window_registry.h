// The program windows a modal dialog may hide or disable while it runs:
// modeless dialogs (which register themselves) and other window objects.
#pragma once

#include <list>

class cWindowBase;

class cWindowRegistry {
 public:
  void AddDialog(cWindowBase* dialog);
  void AddWindow(cWindowBase* window);
  void Remove(cWindowBase* window);
  bool Holds(const cWindowBase* window) const;

  std::list<cWindowBase*> m_lstDialogs;
  std::list<cWindowBase*> m_lstWindows;
};

extern cWindowRegistry WindowRegistry;

// Shows (SW_SHOW) or hides (SW_HIDE) every window of both lists.
void ShowAll(cWindowRegistry* registry, bool show);
// Clears or sets WS_DISABLED on every window of both lists.
void EnableAll(cWindowRegistry* registry, bool enable);
