#pragma once
// The people pages as one family object that keeps their state.
#include <optional>

#include "game/organiser/base/people/state.hpp"
#include "game/organiser/base/page_family.hpp"

namespace game::organiser::people {

// The lieutenants, recruit, gangs and resources pages with their state.
struct PeoplePages final : PageFamily, State {
  void draw(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s, Page p) override;
  void open(Organiser& o, session::Session& s, Page p, Page from) override;
  void close(Organiser& o, session::Session& s, Page p, Page to) override;
  std::optional<OrgOutcome> key(Organiser& o, session::Session& s, Page p, const hotkeys::HotKey& k) override;
};

}  // namespace game::organiser::people
