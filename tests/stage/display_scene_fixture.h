// A stage scene with a Direct3D 32-bit device (headless) and the message
// font (fixed 8-dot spacing, 16-dot lines): what message windows, pictures
// and effects need to be made and drawn.
#pragma once

#include <memory>

#include "../gfx/gfx_fixture.h"
#include "display/msg_text.h"
#include "media/font/font.h"
#include "platform/os/text.h"
#include "scene_fixture.h"

struct DisplaySceneTest : SceneTest {
  std::unique_ptr<gfxtest::GfxEnv> env;

  void SetUp() override {
    SceneTest::SetUp();
    env = std::make_unique<gfxtest::GfxEnv>(gfxtest::kD3D32);
    ASSERT_TRUE(env->ok);
    MsgFont().Create(Sjis("ＭＳ ゴシック").c_str(), 0, 16, 8, 16, 241, nullptr, 1, 240, nullptr, 0);
  }
  void TearDown() override {
    MsgFont().Release();
    env.reset();
    SceneTest::TearDown();
  }
};
