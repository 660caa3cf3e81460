// A message window of the stage (text, pictures, the extra-life icon). The
// scene keeps them by value in a list; the message windows' own code gives
// them their contents, drawing and timing.
#pragma once

class cMsgWnd {
 public:
  virtual ~cMsgWnd() = default;
};
