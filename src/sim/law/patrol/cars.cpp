#include "sim/law/patrol/cars.hpp"

#include <array>
#include <string_view>

#include "sim/world/world.hpp"

namespace sim::law::patrol {

namespace {

using world::object::ObjId;

constexpr std::array<std::string_view, 5> POLICE_SQUADS = {world::link_names::TYPE12_0, world::link_names::TYPE12_1, world::link_names::TYPE12_2, world::link_names::TYPE12_3,
                                                           world::link_names::TYPE12_4};

// Inline, empty lists passed over: most bosses have no car.
inline void append(std::vector<ObjId>& out, std::span<const ObjId> ids) {
  if (!ids.empty()) out.insert(out.end(), ids.begin(), ids.end());
}

// A boss's car list, as child_list finds it; inline, as the pass asks it of
// every boss twice a tick.
inline std::span<const ObjId> cars_of(const world::object::Object& o) {
  constexpr std::string_view name = world::link_names::VEHICLE;
  for (const auto& c : o.children)
    if (c.field.size() == name.size() && (c.field.data() == name.data() || c.field == name)) return c.ids;
  return {};
}

// Calls `f` with each squad list of the police and then of the FBI, with
// the owner first seen.
template <class Owner, class Squads>
void each_list(const world::World& w, Owner&& owner, Squads&& squads) {
  if (w.lists.police) {
    owner(*w.lists.police);
    for (const auto name : POLICE_SQUADS) squads(w.obj(*w.lists.police).child_list(name));
  }
  if (w.lists.fbi) {
    owner(*w.lists.fbi);
    squads(w.obj(*w.lists.fbi).child_list(world::link_names::TYPE14));
  }
}

}  // namespace

std::vector<ObjId> patrol_cars(world::World& w) {
  std::vector<ObjId> out;
  each_list(
      w, [&](ObjId owner) { append(out, w.obj(owner).child_list(world::link_names::VEHICLES)); },
      [&](std::span<const ObjId> bosses) {
        for (const ObjId b : bosses) append(out, cars_of(w.obj(b)));
      });
  return out;
}

std::vector<ObjId> patrol_tick(world::World& w) {
  std::vector<ObjId> out;
  each_list(
      w, [](ObjId) {},
      [&](std::span<const ObjId> bosses) {
        for (const ObjId b : bosses) {
          out.push_back(b);
          append(out, w.obj(b).child_list(world::link_names::MEMBERS));
        }
      });
  return out;
}

}  // namespace sim::law::patrol
