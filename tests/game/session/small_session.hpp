#pragma once
// A session whose street ticks and weekly turns run for real on a small
// world: four gangs with cash and stances toward each other on a one-block
// city, so that the game goes on, and a week a few ticks long. A watch records each report the session's runs finish.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/session/session.hpp"
#include "game/shell/crt.hpp"
#include "sim/support/city_fx.hpp"
#include "sim/world/clock.hpp"
#include "sim/world/world_fx.hpp"

namespace game_fx {

// The clock ends the week on the `ticks`-th tick from its start (2 or more)
// at speed 1.
inline void week_of(sim::people::TickState& t, std::uint32_t ticks) {
  t.clock.length = sim::world::WEEK_END_MARGIN + sim::world::UNITS_PER_SPEED * (ticks - 1);
}

// Every gang in a stance toward every other, also in the offers a human
// gang's turn takes its stances from, so that the game goes on.
inline void at_odds(sim::world::World& w) {
  using sim::world::object::Class;
  for (const auto& slot : w.gang_slots)
    if (auto* g = w.obj_mut(slot.gang).data.get<Class::Gang>())
      for (std::size_t j = 0; j < w.gang_slots.size() && j < 8; ++j)
        g->stance[j] = g->diplomacy_offer[j] = g->last_stance[j] = 1;
}

// `slots` gangs, each with cash and at odds with every other, the player in
// slot 0; a lawyer object stands for the police and the FBI.
inline sim::world::World small_world(std::size_t slots = 4) {
  using sim::world::object::Class;
  std::vector<sim::world::object::Object> objs;
  for (std::size_t i = 0; i < slots; ++i) objs.push_back(world_fx::obj(Class::Gang, 900 + i));
  objs.push_back(world_fx::obj(Class::Lawyer, 700));
  sim::world::World w = world_fx::world_of(std::move(objs));
  w.game.city = city_fx::city_of(1, 1).game.city;
  city_fx::tile(w, 0, 0).base.own_kind = 2;
  w.gang_slots.resize(slots);
  for (std::size_t i = 0; i < slots; ++i) {
    const auto id = static_cast<sim::world::object::ObjId>(i);
    w.gang_slots[i].gang = id;
    w.obj_mut(id).data.get<Class::Gang>()->cash = 1000;
  }
  at_odds(w);
  w.lists.police = w.lists.fbi = static_cast<sim::world::object::ObjId>(slots);
  w.rng.state = 12345;
  return w;
}

// A session over small_world() whose week is `ticks` ticks long, with no
// processing pending.
inline game::session::Session small_session(std::uint32_t ticks = 3, std::size_t slots = 4) {
  game::session::Session s;
  s.world = small_world(slots);
  s.tick = sim::people::TickState::make(s.world);
  week_of(s.tick, ticks);
  s.processing_pending = false;
  return s;
}

// The gang record of a slot.
inline auto& gang(sim::world::World& w, std::uint32_t slot) {
  return *w.obj_mut(w.gang_slots.at(slot).gang).data.get<sim::world::object::Class::Gang>();
}

// The reports of the weekly turns (no step) and steps a session finished
// while it named this watch, with whether the main stream was in use.
struct Reports {
  struct Seen {
    std::optional<std::uint32_t> step;
    sim::week::WeekReport report;
    bool on_main = false;
  };
  std::vector<Seen> seen;
  sim::week::Watch watch;
  explicit Reports(game::session::Session& s) {
    watch.done = [this](const sim::world::World& w, const sim::week::WeekReport& r, std::optional<std::uint32_t> step) {
      seen.push_back({step, r, game::shell::crt::in_main(*w.crt_streams)});
    };
    s.week_watch = &watch;
  }
  Reports(const Reports&) = delete;
  Reports& operator=(const Reports&) = delete;
  // The steps seen, in order.
  std::vector<std::uint32_t> steps() const {
    std::vector<std::uint32_t> out;
    for (const auto& r : seen)
      if (r.step) out.push_back(*r.step);
    return out;
  }
  int turns() const {
    int n = 0;
    for (const auto& r : seen) n += r.step ? 0 : 1;
    return n;
  }
  // Whether some entry of a seen report starts with `label`.
  bool ran(std::string_view label) const {
    for (const auto& r : seen)
      for (const auto& e : r.report.entries)
        if (e.label.starts_with(label)) return true;
    return false;
  }
};

}  // namespace game_fx
