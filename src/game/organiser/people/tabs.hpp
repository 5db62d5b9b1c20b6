#pragma once
// The lieutenant tabs: which lieutenant the card shows, the tab slots, the
// tab strip and the left side of the lieutenants and recruit pages.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/organiser/base/buttons.hpp"

namespace sim::world {
struct World;
}
namespace game::session {
struct Session;
}
namespace game::gfx {
struct Art;
struct Frame;
}

namespace game::organiser {
struct Organiser;
}

namespace game::organiser::people {

struct State;

using Id = std::uint32_t;

// The player's lieutenants: "t1f_a", then "t1f_b", duplicates kept.
std::vector<Id> lieutenants(const sim::world::World& w);
// The first eight of them, the ones with a slot.
std::vector<Id> slotted(const sim::world::World& w);

// The lieutenant whose card the page shows.
std::optional<Id> card_lt(const State& st, const sim::world::World& w);
// A person's slot: his place among the first eight lieutenants, 0 when absent.
std::uint8_t slot_of(const sim::world::World& w, Id person);
// The card lieutenant's slot, 0 without one.
std::size_t slot_ix(const Organiser& o, const sim::world::World& w);
// Brings the tab index and the card's and tab's lieutenants in line with
// the lieutenants of the world; run at the start of every frame.
void lt_sync(State& st, const sim::world::World& w);
// A tab's lieutenant chosen (`Btn::TeamLt`).
void lt_select_tab(Organiser& o, session::Session& s, Id lt);

// The frame of the busy picture: 0 idle, 1 to 12 by the week's load; 0 for
// anyone but a lieutenant.
std::uint8_t busy_frame(const sim::world::World& w, Id person);

// The tab strip; `shown` is the highlighted lieutenant and `maker` the
// kind of button a tab pushes (`Person` or `TeamLt`).
void lt_tabs(Organiser& o, gfx::Frame& f, const sim::world::World& w, std::optional<Id> shown, Btn::Kind maker);
// The left side below the card: the tabs, the reports tabs, the clipboard
// and mode buttons, the reports panel and the lieutenant panel. Gives the
// squad member shown.
// What the left side leaves: whether it drew a squad member's card
// (`flag`), and the member the lieutenant's card shows.
struct LeftRest {
  bool flag = false;
  std::optional<Id> person;
};
LeftRest lt_left_rest(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s, Id shown,
                      Btn::Kind maker);
// The lieutenant panel's toggle button.
void lt_panel_btn(Organiser& o, gfx::Frame& f, bool member_card);

// One lieutenant's tab text: `first "nick" last`, a line break, the team
// name; a person without names gives empty parts.
std::string tab_text(const sim::world::World& w, Id lt);
// The texts of the first eight lieutenants.
std::vector<std::string> lt_tab_texts(const sim::world::World& w);
// A lieutenant's team name, its stored Latin-1 bytes as UTF-8; empty for
// anyone but a lieutenant.
std::string team_name(const sim::world::World& w, Id person);

// Sprite `sprite` of sheet 16 at the page origin plus (x, y), registered as
// `b`; without organiser art a text button with the label.
void spr_btn(Organiser& o, gfx::Frame& f, gfx::Art& art, std::uint16_t sprite, std::int32_t x, std::int32_t y,
             std::string_view label, const Btn& b);

}  // namespace game::organiser::people
