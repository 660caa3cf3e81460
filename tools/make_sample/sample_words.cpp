#include "make_sample/sample_words.h"

Canvas StageWords() {
  Canvas c(320, 192);
  c.Text(8, 6, "STAGE", kGold, 4);      // start banner with the part number beside it
  c.Text(8, 38, "REPLAY", kWhite, 4);   // replay start banner
  c.Text(164, 6, "READY", kWhite, 3);   // short start banner
  c.Text(8, 70, "CLEAR", kGold, 4);     // stage clear banner
  c.Text(4, 102, "GAME OVER", kRed, 3);  // game over banner
  for (int d = 0; d < 10; ++d) {
    const char digit[2] = {static_cast<char>('0' + d), 0};
    c.Text(d * 32 + 10, 134, digit, kGold, 4);   // part number digits
    c.Text(d * 32 + 10, 166, digit, kWhite, 4);  // time digits
  }
  return c;
}
