// The base of the six scenes. A scene is a state machine: a table of state
// handlers indexed by the state, whose first entry fades the scene in and
// whose last entry is the leave step. The state is -1 until Init has run.
#pragma once

#include <vector>

class cScene {
 public:
  using StateHandler = void (cScene::*)();

  virtual ~cScene() = default;
  // Init once (a thrown text closes the program), then the current state's handler.
  virtual void Run();
  virtual void Init() {}
  virtual void FadeIn() {}
  virtual void Leave() {}
  // The frame rate the frame step measured (the stage scene shows it).
  virtual void SetFrameRate(int /*fps*/) {}
  // True when the scene runs its frames faster than 60 per second.
  virtual bool RunsAbove60() const { return false; }

  int State() const { return m_nState; }

 protected:
  // Derived constructors install their table; handlers of derived classes
  // are converted with static_cast<StateHandler>.
  void SetStateTable(std::vector<StateHandler> table) { m_vecStates = std::move(table); }
  // The end of a finished fade-out: reset the menu cursor, record `ownKind`
  // as the scene left and make the next kind current.
  void HandOver(int ownKind);

  int m_nState = -1;
  int m_nSubStep = 0;
  std::vector<StateHandler> m_vecStates;
};
