// Firing and summoning: the shot command's volleys and the three summon
// commands, each laid out by its launch pattern, and the creation of one
// launched object (a shot, a block, a character or an item).
#pragma once

#include "chara/object_lists.h"

class cChara;
class cEdShot;
class cShot;
struct SHOTLAUNCH;

// Command kinds of the launched objects.
constexpr int kLaunchShot = 11;
constexpr int kLaunchSword = 12;
constexpr int kLaunchBlock = 13;
constexpr int kLaunchChara = 14;
constexpr int kLaunchItem = 15;

// `inputKind` is the input direction the running flow recorded (read only
// for the direction code 12 "入力方向").
// nCloneCount + 1 volleys of the definition's pattern into the shot list.
void FireShots(ShotObjectList& list, cChara& chara, int inputKind, cEdShot& definition);
// One volley of blocks, characters or items.
void SummonBlocks(cChara& chara, int inputKind, cEdShot& definition);
void SummonCharas(cChara& chara, int inputKind, cEdShot& definition);
void SummonItems(cChara& chara, int inputKind, cEdShot& definition);

// The sword command's swing: one sword of the definition's sword type
// beside the character, appended to the shot list.
void LaunchSword(ShotObjectList& list, cChara& chara, cEdShot& definition);

// One object of command kind `kind` at the record's x and y.
void CreateLaunched(ShotObjectList* list, SHOTLAUNCH& record, cChara& chara, int kind, cEdShot& definition);
// Kinds 13..15: the summoned block, character or item at the record's x, y.
void CreateSummoned(const SHOTLAUNCH& record, cChara& chara, int kind, cEdShot& definition);
// The angle in whole degrees from (x, y) toward the character's aim target;
// when the target moves with a scrolling screen the shot is aimed ahead of
// it and the record's speed replaced.
int AimAngle(int x, int y, cChara& chara, cEdShot& definition, SHOTLAUNCH& record);
