#pragma once
// Calls from the world into code that is not built yet.
//
// Each entry of `Calls` is a plain function pointer that starts out as the
// declared function, which stops through base::not_built. Tests replace one
// entry for the current thread with `CallSwap`, which puts the old value back
// on every exit path. Production code never writes the table. When a
// function is built, its entry goes and the callers call it directly.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "base/entry_swap.hpp"
#include "sim/actions.hpp"
#include "sim/new_city/world_map.hpp"
#include "sim/tick/people/live_table.hpp"
#include "sim/tick/people/person.hpp"
#include "sim/tick/sounds.hpp"
#include "sim/world/object.hpp"

namespace sim::world {

struct World;

struct Calls {
  // Entries are added here, one per call, next to a comment naming the
  // function they stand for.

  // sim::tick::people::write_goals
  bool (*write_goals)(object::Object&, object::ObjId, const tick::goals::GoalList&) = &tick::people::write_goals;
  // sim::new_city::world_map::junction_bits_in
  std::uint32_t (*junction_bits_in)(std::uint32_t, std::uint32_t, std::int32_t, std::int32_t,
                                    std::span<const std::int32_t>,
                                    std::span<const std::int32_t>) = &new_city::world_map::junction_bits_in;

  // sim::tick::sounds::gender
  std::uint8_t (*gender)(const World&, object::ObjId) = &tick::sounds::gender;
  // sim::actions::detach
  void (*detach)(World&, object::ObjId) = &actions::detach;

  // sim::tick::people::Person::load
  std::optional<tick::people::Person> (*person_load)(const World&, object::ObjId) = &tick::people::Person::load;

  // The table every thread starts with.
  static Calls standard() { return Calls{}; }
};

namespace detail {
inline Calls& calls_slot() {
  thread_local Calls table = Calls::standard();
  return table;
}
}  // namespace detail

// This thread's table.
inline const Calls& calls() { return detail::calls_slot(); }

// Replaces one entry of this thread's table while it lives.
template <class F>
class CallSwap : public base::EntrySwap<Calls, F> {
 public:
  CallSwap(F Calls::*entry, F value) : base::EntrySwap<Calls, F>(detail::calls_slot(), entry, value) {}
};

}  // namespace sim::world
