#include "game/shell/cheats.hpp"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "platform/headless/system.hpp"
#include "platform/win32/window.hpp"

namespace {

namespace cheats = game::shell::cheats;

struct Bank final : cheats::Gangs {
  std::vector<std::uint32_t> cash;
  std::uint32_t count() const override { return std::uint32_t(cash.size()); }
  std::uint32_t& money(std::uint32_t slot) override { return cash.at(slot); }
};

struct Fresh {
  Fresh() {
    cheats::CHORD_LATCH.store(false);
    cheats::TESSEL_AT.store(0);
  }
  ~Fresh() {
    cheats::CHORD_LATCH.store(false);
    cheats::TESSEL_AT.store(0);
  }
};

TEST(Cheats, TheChordGivesOnceUntilTheTriggerIsReleased) {
  Fresh f;
  Bank b;
  b.cash = {0, 0};
  using K = std::array<bool, 4>;
  struct Turn {
    K keys;
    bool gives;
  } turns[] = {
      {{true, true, true, false}, false},   // one key short
      {{true, true, true, true}, true},     // fires
      {{true, true, true, true}, false},    // held: latched
      {{true, true, false, true}, false},   // another key let go...
      {{true, true, true, true}, false},    // ...and pressed again: still latched
      {{false, true, true, true}, false},   // the trigger let go clears the latch
      {{true, true, true, true}, true},     // fires again
      {{false, false, false, false}, false},
  };
  for (const Turn& t : turns) EXPECT_EQ(cheats::key_chord(b, 0, t.keys), t.gives);
  EXPECT_EQ(b.cash, (std::vector<std::uint32_t>{2000, 2200}));  // not both sums for every gang
  b.cash = {0xFFFFFFFFu, 5, 7};
  cheats::key_chord(b, 2, {false, false, false, false});
  cheats::key_chord(b, 2, {true, true, true, true});
  EXPECT_EQ(b.cash, (std::vector<std::uint32_t>{1099, 1105, 1007}));  // the money word wraps
}

TEST(Cheats, TheChordKeysAreReadByPosition) {
  namespace w32 = platform::win32;
  auto owned = std::make_unique<platform::headless::System>();
  auto* sys = owned.get();
  w32::use_system(std::move(owned));
  {
    auto win = w32::Window::create("Tolvane", 640, 480, 1, false);
    ASSERT_TRUE(win);
    EXPECT_EQ(cheats::key_chord_keys(), (std::array<bool, 4>{false, false, false, false}));
    for (std::uint32_t scan : {0x2Cu, 0x16u, 0x31u}) sys->post(w32::WM_KEYDOWN, 'A', std::int64_t(scan) << 16);
    win->poll_events(false);
    EXPECT_EQ(cheats::key_chord_keys(), (std::array<bool, 4>{true, true, true, false}));
  }
  w32::use_system(nullptr);
}

// Types a text and counts the completions.
int type(Bank& b, std::uint32_t slot, std::u32string_view text) {
  int n = 0;
  for (char32_t c : text) n += cheats::tessel(b, slot, c) ? 1 : 0;
  return n;
}

TEST(Cheats, ThePhraseSetsTheMoney) {
  Fresh f;
  Bank b;
  b.cash = {10, 20};
  EXPECT_EQ(type(b, 1, U"WE ADORE MAPS"), 1);
  EXPECT_EQ(b.cash, (std::vector<std::uint32_t>{10, 50000}));
  b.cash[1] = 7;
  EXPECT_EQ(type(b, 1, U"WE ADORE MAPSWE ADORE MAPS"), 2);
  EXPECT_EQ(b.cash[1], 50000u);  // set twice, not added
  b.cash[1] = 7;
  EXPECT_EQ(type(b, 1, U"WE ADXRE MAPS"), 0);  // a wrong character starts over
  EXPECT_EQ(type(b, 1, U"WWE ADORE MAPS"), 0);  // the mismatch is not a new start
  EXPECT_EQ(type(b, 1, U"we adore maps"), 0);
  EXPECT_EQ(b.cash[1], 7u);
  EXPECT_EQ(type(b, 5, U"WE ADORE MAPS"), 1);  // a slot out of range: completed, no effect
  EXPECT_EQ(b.cash, (std::vector<std::uint32_t>{10, 7}));
  EXPECT_EQ(cheats::TESSEL_AT.load(), 0u);
}

}  // namespace
