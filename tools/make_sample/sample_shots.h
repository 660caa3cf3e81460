// The shot gallery stage of the sample game (see sample_shots.cpp).
#pragma once

inline constexpr const char* kSampleShotStage = "default\\stg4\\shots.stg4_000";
inline constexpr int kSampleLaunchKinds = 6;
inline constexpr int kSampleMotionKinds = 10;
