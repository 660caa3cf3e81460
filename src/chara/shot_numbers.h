// The angle convention of launches: degrees, 0 pointing left, 90 up; a
// speed s at angle a moves by (-cos a x s, -sin a x s).
#pragma once

#include "chara/chara_math.h"

constexpr double kDegToRad = 0.017453292519943295;
constexpr double kRadToDeg = 57.29577951308232;
// The diagonal factor of the launch layouts, 1 / sqrt(2).
constexpr double kDiagonal = 0.7071067811865475;
