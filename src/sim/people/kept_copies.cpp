#include "sim/people/kept_copies.hpp"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "sim/world/person_kept.hpp"
#include "sim/world/world.hpp"

namespace sim::people::kept {

namespace {

struct Kept {
  std::vector<std::unique_ptr<world::Person>> by_id;
  std::vector<std::uint8_t> busy;  // by id
  // By id: the object's stamp when its copy was handed back equal to what a
  // load gives; 0 when it was not.
  std::vector<std::uint64_t> loads_back;
  std::vector<std::unique_ptr<world::Person>> nested;
};

Kept& kept() {
  thread_local Kept k;
  return k;
}

}  // namespace

world::Person* take(const world::World& w, world::object::ObjId id) {
  Kept& k = kept();
  if (k.by_id.size() <= id) {
    k.by_id.resize(std::size_t{id} + 1);
    k.busy.resize(std::size_t{id} + 1, 0);
    k.loads_back.resize(std::size_t{id} + 1, 0);
  }
  const bool nested = k.busy[id] != 0;
  auto& box = nested ? k.nested.emplace_back() : k.by_id[id];
  if (!box) box = std::make_unique<world::Person>();
  world::Person* p = box.get();
  if (!nested) {
    // Unwritten since its store: the copy's goals and head are the object's.
    const std::uint64_t stamp = std::exchange(k.loads_back[id], 0);
    if (stamp != 0 && stamp == w.objects.stamp(id) && world::reload_fields(w, id, *p)) {
      k.busy[id] = 1;
      return p;
    }
  }
  if (!world::Person::load_into(w, id, *p)) {
    if (nested) k.nested.pop_back();
    return nullptr;
  }
  if (!nested) k.busy[id] = 1;
  return p;
}

void give(const world::World& w, world::object::ObjId id, world::Person& p, bool loads_back) {
  Kept& k = kept();
  if (!k.nested.empty() && k.nested.back().get() == &p) return k.nested.pop_back();
  if (id >= k.busy.size()) return;
  k.busy[id] = 0;
  k.loads_back[id] = loads_back && p.id == id ? w.objects.stamp(id) : 0;
}

bool store(world::World& w, const PeopleRun& run, world::Person& p) {
  const bool back = world::store_kept(p, w);
  if (run.flags) run.flags->keep(p.id, p.flags64);
  return back;
}

bool in_use(world::object::ObjId id) {
  const Kept& k = kept();
  return (id < k.busy.size() && k.busy[id] != 0) || !k.nested.empty();
}

}  // namespace sim::people::kept
