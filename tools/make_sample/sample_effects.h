// The sample database's character effects: one entry of each of the
// seventeen draw-effect kinds (looping when started with repeat), and the
// defeat effect of the effects stage.
#pragma once

constexpr int kSampleDrawEffectKinds = 17;

// The CharaEffect entry of a kind (0..16).
int SampleDrawEffectNumber(int kind);
int SampleDefeatEffectNumber();
