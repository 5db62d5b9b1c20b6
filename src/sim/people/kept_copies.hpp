#pragma once
// Working copies of people kept per person between their steps: a step
// takes the copy that held the same person last time, which reuses its goal
// storage and shares its grid buffers again, and when nothing wrote the
// record since the copy's store, keeps the copy's goals and head as they are
// and reads only the fields a store does not write back.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "sim/people/people_run.hpp"
#include "sim/world/object.hpp"
#include "sim/world/person.hpp"
#include "sim/world/person_kept.hpp"
#include "sim/world/world.hpp"

namespace sim::people::kept {

namespace detail {

// One person's kept copy.
struct Entry {
  std::unique_ptr<world::Person> box;
  // The object's stamp when the copy was handed back equal to what a load
  // gives; 0 when it was not.
  std::uint64_t loads_back = 0;
  // The object's stamp when its gang links were last seen pointing to no
  // object (hood_tick's question); 0 when unknown.
  std::uint64_t unlinked = 0;
  bool busy = false;
};

struct Kept {
  std::vector<Entry> by_id;
  std::vector<std::unique_ptr<world::Person>> nested;
};

inline Kept& kept() {
  thread_local Kept k;
  return k;
}

// take's nested load: a copy of its own.
world::Person* take_nested(const world::World& world, world::object::ObjId id);

}  // namespace detail

// The person's copy for one step, its fields as a fresh load reads them. A
// nested take of a person whose copy is in use gets a copy of its own. Null
// when the object does not load as a person. Inlined: every step takes one.
[[gnu::always_inline]] inline world::Person* take(const world::World& w, world::object::ObjId id) {
  detail::Kept& k = detail::kept();
  if (k.by_id.size() <= id) k.by_id.resize(std::size_t{id} + 1);
  detail::Entry& e = k.by_id[id];
  if (e.busy) return detail::take_nested(w, id);
  if (!e.box) e.box = std::make_unique<world::Person>();
  world::Person* p = e.box.get();
  // Unwritten since its store: the copy's goals and head are the object's.
  const std::uint64_t stamp = std::exchange(e.loads_back, 0);
  if (!(stamp != 0 && stamp == w.objects.stamp(id) && world::reload_fields(w, id, *p)) &&
      !world::Person::load_into(w, id, *p))
    return nullptr;
  e.busy = true;
  return p;
}

// The store of the run (PeopleRun::store): store_kept's stamp, not 0 when a
// load now gives the copy's goals and head back as they are.
// A store writes no gang link, so a gang link answer noted at the stamp
// the store found holds at the stamp it leaves.
inline std::uint64_t store(world::World& w, const PeopleRun& run, world::Person& p) {
  detail::Kept& k = detail::kept();
  const world::object::ObjId id = p.id;
  const bool carry = id < k.by_id.size() && k.by_id[id].unlinked != 0 && k.by_id[id].unlinked == w.objects.stamp(id);
  const std::uint64_t back = world::store_kept(p, w);
  if (run.flags) run.flags->keep(p.id, p.flags64);
  if (carry) k.by_id[id].unlinked = w.objects.stamp(id);
  return back;
}

// Whether the object's gang links (GANG, AT_BC, AT_C0) were seen pointing
// to no object and the object is unwritten since.
inline bool known_unlinked(const world::World& w, world::object::ObjId id) {
  const detail::Kept& k = detail::kept();
  if (id >= k.by_id.size()) return false;
  const std::uint64_t s = k.by_id[id].unlinked;
  return s != 0 && s == w.objects.stamp(id);
}

// Notes that the object's gang links point to no object now.
inline void note_unlinked(const world::World& w, world::object::ObjId id) {
  detail::Kept& k = detail::kept();
  if (k.by_id.size() <= id) k.by_id.resize(std::size_t{id} + 1);
  k.by_id[id].unlinked = w.objects.stamp(id);
}

// Hands the copy back; `loads_back` is store's answer (0 when the step
// stored nothing). A copy whose goals and head a load would give back skips
// loading them at its next take while nothing writes the object in between.
inline void give(world::object::ObjId id, world::Person& p, std::uint64_t loads_back) {
  detail::Kept& k = detail::kept();
  if (!k.nested.empty() && k.nested.back().get() == &p) return k.nested.pop_back();
  if (id >= k.by_id.size()) return;
  detail::Entry& e = k.by_id[id];
  e.busy = false;
  e.loads_back = p.id == id ? loads_back : 0;
}

// Whether the person's copy is taken and not yet handed back.
bool in_use(world::object::ObjId id);

}  // namespace sim::people::kept
