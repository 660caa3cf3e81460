// The movement commands' shared arithmetic: direction codes resolved by
// facing and flight, velocities from a direction or an angle, and the step
// that adds a command's velocity to a character. The warp shares them.
#pragma once

class cChara;
class cEdMove;
class cRunCmd;

// A resolved direction (the input device's numbering).
enum MoveDir { kDirNone = 0, kDirLeft, kDirRight, kDirUp, kDirDown, kDirUpLeft, kDirDownLeft, kDirUpRight, kDirDownRight };

// Direction code 0..12 for a character facing `facing` (0 left, 1 right);
// code 12 takes `inputDir` (0 none = forward), and a character that does
// not fly has its input diagonals made horizontal.
int ResolveDirection(int code, int facing, bool flying, int inputDir);
// Velocity of `speed` in a resolved direction; facing result 1 left, 2 right,
// 0 none (always 0 for a fixed-direction character).
void VelocityFromDirection(int dir, double speed, bool flying, bool fixedDir, double& vx, double& vy, int& face);
// The same, turned by `angle` degrees from the direction's base angle.
void VelocityFromAngle(int dir, int angle, double speed, bool flying, bool fixedDir, double& vx, double& vy,
                       int& face);
// The command's angle from its record and the level, mirrored for a
// definition facing right, brought below 360.
int MoveAngle(const cEdMove& m, int level, bool defFacesRight);
// Adds the velocity (or accelerates the inertial speed) and switches the
// walking or flying pattern; `force` turns a fixed-direction character too.
void ApplyMove(cChara& chara, double vx, double vy, int face, cRunCmd& cmd, const cEdMove& m, int force);
// Whether the character's facing follows only the commands that force it.
bool FixedDirection(const cChara& chara);
bool Flying(const cChara& chara);
