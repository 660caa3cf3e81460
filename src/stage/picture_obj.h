// A picture object of the stage (a picture shown by a command). The scene
// keeps them by value in a list; the pictures' own code gives them their
// contents, drawing and timing.
#pragma once

class cPictureObj {
 public:
  virtual ~cPictureObj() = default;
};
