// Heading for a point and swaying: the velocity toward a point (with the
// auto-scroll compensation and the interception of a scrolling target),
// and the two sway curves of movement commands and shots.
#pragma once

class cStageObj;

// Writes the velocity from (fromX, fromY) toward (toX, toY) at `speed` and
// the direction (1 left, 2 right, 0 none). A negative speed without the
// straight flag flees diagonally. 1 when the arrival test is on and the
// mover is within one step of the point.
int VelocityToward(double& vx, double& vy, int& direction, const cStageObj* target, double fromX, double fromY,
                   double toX, double toY, double speed, int follow, int straight, int arrivalTest);

// a x k x cos(k x (acc / S + phase)) / S with k = w in radians; then acc
// advances by step and wraps at S x 360.
double SwayCos(double amplitude, double angularSpeed, double& accumulator, double step, double phase);
double SwaySin(double amplitude, double angularSpeed, double& accumulator, double step, double phase);

// The definition's height byte in pixels; its deceleration in pixels per
// sub-step squared; a speed per second in pixels per sub-step.
int HeightToPixels(signed char halfBlocks);
double DecelerationFromSetting(short hundredths);
double SpeedPerFrame(double perSecond);

// (sqrt(1 + 128 |d| S) - 1) / (2 S) per axis, with the sign of d: the
// knock-back speed that carries 16 pixels per unit of impact.
void ImpactToVelocity(double& knockVx, double& knockVy, int impact, double dirX, double dirY);
