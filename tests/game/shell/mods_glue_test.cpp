#include "game/shell/mods_glue.hpp"

#include <gtest/gtest.h>

#include <thread>

namespace {

namespace glue = game::shell::mods_glue;

// Until the mod layer exists a thread's glue has no mod manager.
void fresh_thread() {
  EXPECT_EQ(glue::glue(), nullptr);
  glue::init();
  const glue::Glue* g = glue::glue();
  ASSERT_NE(g, nullptr);
  glue::init();
  EXPECT_EQ(glue::glue(), g);  // made once per thread
  EXPECT_FALSE(glue::wants_wheel());
  EXPECT_FALSE(glue::hud_active());
  EXPECT_TRUE(glue::before_save().empty());
  EXPECT_EQ(glue::stored_street_zoom(), std::nullopt);
  EXPECT_FALSE(glue::key(0x41, false, false));
  EXPECT_FALSE(glue::pointer_click(1, 2) || glue::pointer_right(1, 2) || glue::pointer_release(1, 2));
  EXPECT_FALSE(glue::middle_button(1, 2, true) || glue::pointer_move(1, 2, true) || glue::wheel(1, 2, 120));
}

TEST(ModsGlue, WithoutAModManagerNoModTakesPartInAnything) {
  std::thread t(fresh_thread);  // the glue is the thread's own
  t.join();
}

}  // namespace
