#pragma once
// A menu on the shared synthetic installation, made in a working folder of
// its own (the player's saved games and hall of fame are kept there).
#include <string_view>

#include "game/menu/menu.hpp"
#include "game/menu/menu_install.hpp"
#include "support/scoped.hpp"

namespace menu_fx {

struct Fresh {
  test_support::TempDir user;
  test_support::ScopedCwd cwd{user.path()};
  game::menu::Menu m;
  Fresh() : m(make()) {}
  static game::menu::Menu make() { return game::menu::Menu::make(install()); }
  // The first button carrying the action, or null.
  game::menu::Button* find(const game::menu::Act& a) {
    for (auto& b : m.buttons)
      if (b.act == a) return &b;
    return nullptr;
  }
  // Presses and releases on the button's centre.
  std::optional<game::menu::Launch> click(const game::menu::Act& a) {
    auto* b = find(a);
    EXPECT_TRUE(b) << a.debug();
    if (!b) return std::nullopt;
    const std::int32_t x = b->x + b->w / 2, y = b->y + b->h / 2;
    if (auto l = m.press(x, y)) return l;
    return m.release(x, y);
  }
};

}  // namespace menu_fx
