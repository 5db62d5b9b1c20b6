// A key for the open organiser takes one way from the loop and from the
// scripted keys: a focused text field's lists, else the hot key.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/loop/org_result.hpp"
#include "game/loop/scripted.hpp"
#include "game/session/session.hpp"
#include "support/org_double.hpp"
#include "support/call_line.hpp"

namespace {

using Calls = std::vector<std::string>;

struct OrgKeys : ::testing::Test {
  game::session::Session s;
  game::gfx::Art art;
  game::loop::Ui ui;
  game::gfx::Frame frame{800, 600};
  test_support::CallLog rec;
  test_support::OrgDouble* org = test_support::install_organiser(ui, rec.calls);

  // The organiser's own calls of the last key, without the frame drawn
  // before a scripted key.
  Calls taken() {
    Calls out;
    for (const std::string& c : rec.take())
      if (c.starts_with("org_key(") || c.starts_with("org_hot_key(")) out.push_back(c);
    return out;
  }
};

TEST_F(OrgKeys, TheLoopAndTheScriptedKeysGoOneWay) {
  org->organiser = true;
  org->hot_keys.insert('V');  // the vehicles key
  struct Case {
    const char* what;
    bool focus;
    std::uint32_t key;
    bool taken;
    Calls want;
  } cases[] = {
      {"a typing field", true, 'V', true, {"org_key(86)", "org_key(86)"}},
      {"no field", false, 'V', true, {"org_hot_key(86,0,0)"}},
      {"no field, no hot key", false, 'X', false, {"org_hot_key(88,0,0)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    org->org_edit_focus_answer = c.focus;
    rec.take();
    EXPECT_EQ(game::loop::organiser_key(s, ui, c.key, false, false, false), c.taken);
    const Calls loop = taken();
    EXPECT_EQ(loop, c.want);
    if (!c.taken) continue;  // the scripted keys then go on to the lists
    std::vector<std::string> args = {"tolvane", "--keys", std::to_string(c.key)};
    game::loop::scripted::Run r{args, s, art, ui, 800, 600, 1, [](std::string_view) {}, &frame, {}};
    game::loop::scripted::organiser_keys_step(r);
    EXPECT_EQ(taken(), loop);
  }
  // A repeated hot key is taken and does nothing.
  org->org_edit_focus_answer = false;
  rec.take();
  EXPECT_TRUE(game::loop::organiser_key(s, ui, 'V', false, true, false));
  EXPECT_EQ(taken(), Calls{});
}

}  // namespace
