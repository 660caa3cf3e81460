// The parade stage: the hero and twenty computer characters side by side,
// over every sheet kind, sizes 1 to 3 and both facings, with a block
// character, a flying one, characters whose flows start timed and untimed
// animations, and one character 352 pixels tall on the top row. The
// sample writer and the character tests build it from this one table.
#pragma once

struct ParadeEntry {
  int sheet;     // sheet kind 0..4
  int graphic;   // sheet number
  int size;      // size factor
  int facing;    // 0 left, 1 right
  int flying;
  int block;     // a block character
  int column, row;
  int animeSet;
  int anime;     // 0 none, 1 a timed animation from a flow, 2 the animation command (untimed)
};

constexpr int kParadeWidth = 48;
constexpr int kParadeHeight = 15;
constexpr int kParadeHeroColumn = 1;
constexpr int kParadeHeroRow = 12;

constexpr ParadeEntry kParade[] = {
    {1, 16, 1, 0, 0, 0, 3, 12, 1, 0},   {1, 16, 1, 1, 0, 0, 5, 12, 1, 1},  {1, 31, 2, 0, 0, 0, 7, 11, 2, 0},
    {1, 46, 3, 1, 0, 0, 10, 10, 1, 2},  {0, 5, 1, 0, 0, 0, 13, 12, 0, 0},  {0, 20, 2, 1, 0, 0, 15, 11, 0, 0},
    {2, 3, 1, 0, 0, 0, 17, 12, 0, 0},   {2, 17, 2, 1, 0, 0, 19, 11, 0, 0}, {3, 1, 1, 0, 0, 0, 21, 12, 0, 0},
    {3, 31, 3, 1, 0, 0, 23, 10, 0, 0},  {4, 1, 1, 0, 0, 0, 26, 12, 0, 0},  {4, 1, 2, 1, 0, 0, 28, 11, 0, 0},
    {0, 7, 1, 0, 0, 1, 31, 12, 0, 0},   {1, 31, 1, 1, 1, 0, 33, 6, 2, 0},  {1, 61, 11, 0, 0, 0, 38, 0, 1, 0},
    {1, 1, 1, 1, 0, 0, 35, 12, 0, 1},   {1, 16, 2, 0, 0, 0, 36, 11, 1, 2}, {2, 1, 3, 0, 0, 0, 44, 10, 0, 0},
    {0, 2, 3, 1, 0, 0, 8, 4, 0, 0},     {1, 46, 1, 0, 1, 0, 46, 5, 2, 0},
};
constexpr int kParadeCount = static_cast<int>(sizeof(kParade) / sizeof(kParade[0]));
