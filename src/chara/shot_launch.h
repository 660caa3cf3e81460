// The launch record and the six launch patterns: where the objects of one
// volley start and how fast they leave. The patterns only lay positions out;
// what an object becomes (shot, block, character, item) and how a point is
// aimed at are the subclass's (launch.cpp for play, fakes in tests).
#pragma once

#include <cstdint>

class cEdShot;

// One volley's launch: filled from the definition and the launching
// character, then by the pattern for every object it creates.
struct SHOTLAUNCH {
  std::int16_t cloneIndex;  // volley index; becomes the shot's level
  double speed;             // pixels per frame
  std::int32_t angle;       // degrees added to the direction's angle
  std::int32_t distance;    // flight distance, 16-pixel units
  std::int32_t lifetime;    // tenths of a second
  double vx, vy;            // pixels per frame, written by the pattern
  std::int32_t x, y;        // the object being created (judge box corner)
  std::int32_t baseX, baseY;
  std::int32_t stepX, stepY;
  std::int32_t lineStepX, lineStepY;
  std::int32_t width, height;
  std::int8_t sizeFactor;   // written by the sword command
  std::int32_t offsetX, offsetY;
  std::int32_t direction;   // resolved code 2, 3 or 6..11
};

// What a layout reads of a character: its screen box and draw size as last
// computed, and its facing (1 right).
struct LaunchBox {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  std::int32_t width = 0, height = 0;
  std::int32_t facing = 0;
};

// Launch angle of each direction code (codes 0, 1, 4, 5 and 12 are resolved
// before use and have none).
extern const double DirectionAngleTable[13];
extern const std::int32_t DirectionAngleTableInt[13];
bool IsResolvedDirection(int code);
// Codes 0, 1, 4, 5 by facing; 12 from the input direction the running flow
// recorded (the front when that gives code 0); any other code stays.
int ResolveDirection(int code, int facing, int inputKind);

class cLaunchLayout {
 public:
  // The record's direction must be resolved (IsResolvedDirection) and the
  // width and height set; scroll x and y are the scroll axes' positions.
  cLaunchLayout(SHOTLAUNCH& record, const cEdShot& definition, const LaunchBox& self, double scrollX,
                double scrollY, bool lightningSpacingOff);
  virtual ~cLaunchLayout() = default;
  cLaunchLayout(const cLaunchLayout&) = delete;
  cLaunchLayout& operator=(const cLaunchLayout&) = delete;

  // The six patterns (ShotLaunchTable).
  void LaunchStraightA();
  void LaunchStraightB();
  void LaunchSpread();
  void LaunchLightning();
  void LaunchExplosion();
  void LaunchSurround();

  // Position operations: base position, steps and velocity in the record.
  void StraightARow();
  void StraightARowAngled();
  void StraightBColumn();
  void StraightBAngled();
  void SpreadPoint();
  void SpreadPointAngled();
  void LightningStart(const LaunchBox& reference, int lines);
  void LightningStartAngled(const LaunchBox& reference, int lines);
  void CentrePoint();
  void RingPosition(int angle);

 protected:
  // The angle from (x, y) toward the aim target; may replace the record's
  // speed.
  virtual int AimAngle(int x, int y) = 0;
  // Creates one object at the record's x and y.
  virtual void CreateLaunched(SHOTLAUNCH& record) = 0;
  // The reference of the lightning and surround patterns; false when there
  // is none (nothing is launched then).
  virtual bool FindReference(LaunchBox& box) = 0;

  SHOTLAUNCH& rec_;
  const cEdShot& def_;

 private:
  void SetVelocityOfAngle(double degrees);
  double DirectionAngle() const;
  void AddOffsets();
  // nShotCount objects from the base position, one step apart.
  void CreateStepped();

  LaunchBox self_;
  double scrollX_, scrollY_;
  bool lightningSpacingOff_;
};

using LaunchHandler = void (cLaunchLayout::*)();
constexpr int kLaunchHandlers = 6;
extern const LaunchHandler ShotLaunchTable[kLaunchHandlers];

// The most lines a lightning launch lays out (the parameter's own limit):
// a damaged value never multiplies the objects of a firing without bound.
constexpr int kMaxLightningLines = 50;
