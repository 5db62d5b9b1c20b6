#pragma once
// What the paper reads of other subsystems: the court cases, the election
// race and the gang history (read from the world's stored block). Each entry
// is the function or field reader that provides it; tests replace entries
// with `InputSwap`.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "base/entry_swap.hpp"
#include "sim/law/court_week/cases.hpp"
#include "sim/law/election_week.hpp"
#include "sim/map/gang_bits/tiles.hpp"
#include "sim/world/object.hpp"
#include "sim/world/world.hpp"

namespace sim::news {

using world::GangChange;
using world::Tip;

// The eight-week gang history: six words a gang slot a row.
struct History {
  std::span<const std::uint8_t> data;
  std::uint32_t count = 0;  // rows filled, 1 to 8
  std::uint32_t total = 0;
};

struct Elections {
  std::uint8_t state = 0;  // 6: the result week
  std::uint8_t flags = 0;  // bit 7: a vote has been called
};
Elections elections_of(const world::World& w);
void store_leader_of(world::World& w, const law::election_week::Leader& l);

struct Inputs {
  std::vector<law::court_week::CourtCase> (*cases_of)(const world::World&) = &law::court_week::cases_of;
  std::optional<world::object::ObjId> (*find_event)(const world::World&, bool, std::uint32_t) =
      &law::court_week::find_event;
  law::election_week::RaceState (*race)(const world::World&) = &law::election_week::load;
  law::election_week::Leader (*leader_world)(const world::World&) = &law::election_week::leader_world;
  void (*store_leader)(world::World&, const law::election_week::Leader&) = &store_leader_of;
  Elections (*elections)(const world::World&) = &elections_of;
  History (*history)(const world::World&);
  void (*tile_mark)(world::World&, std::uint32_t, std::uint32_t, std::uint32_t) = &map::gang_bits::tile_mark;

  static Inputs standard();
};

namespace detail {
Inputs& inputs_slot();
}

inline const Inputs& inputs() { return detail::inputs_slot(); }

template <class F>
class InputSwap : public base::EntrySwap<Inputs, F> {
 public:
  InputSwap(F Inputs::*entry, F value) : base::EntrySwap<Inputs, F>(detail::inputs_slot(), entry, value) {}
};

}  // namespace sim::news
