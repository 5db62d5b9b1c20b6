#pragma once
// The staff pages as one family object that keeps their state.
#include <optional>

#include "game/organiser/base/money/state.hpp"
#include "game/organiser/base/page_family.hpp"

namespace game::organiser::money {

// The accountant's and the lawyer's pages with their state.
struct StaffPages final : PageFamily, State {
  void draw(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s, Page p) override;
  void open(Organiser& o, session::Session& s, Page p, Page from) override;
  void close(Organiser& o, session::Session& s, Page p, Page to) override;
  std::optional<OrgOutcome> key(Organiser& o, session::Session& s, Page p, const hotkeys::HotKey& k) override;
};

// The keys the people and staff pages share: the clipboard and the
// vehicles list, each fired through the first of its buttons on screen;
// none for other keys.
std::optional<OrgOutcome> clipboard_keys(Organiser& o, session::Session& s, const hotkeys::HotKey& k);

}  // namespace game::organiser::money
