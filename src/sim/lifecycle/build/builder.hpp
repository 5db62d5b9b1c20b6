#pragma once
// The object builder of a load: every saved record, nested ones included,
// becomes one object. An object's id is the slot the builder reserved for it,
// so objects are numbered in build order: a container reserves its own slot,
// builds what it holds (which takes the following slots) and is filled last.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/save/objects/object_chunks.hpp"
#include "formats/save/refs.hpp"
#include "sim/world/gang_tiles.hpp"
#include "sim/lifecycle/build/links.hpp"
#include "sim/world/object.hpp"

namespace sim::lifecycle::build {

using world::object::ChildList;
using world::object::ObjData;
using world::object::ObjId;
using world::object::Owner;
namespace rec = world::object::rec;
namespace chunks = formats::save::objects::chunks;
template <class T>
using Box = world::object::Box<T>;
using MaybeOwner = std::optional<Owner>;

class Builder {
 public:
  // ---- slots ----
  // Appends one slot and fills it with an object that holds no child lists.
  ObjId leaf(MaybeOwner owner, ObjData data, Links links);
  // Appends an empty slot for a container.
  ObjId reserve();
  // Fills a reserved slot; the game id comes from the data.
  void put(ObjId slot, MaybeOwner owner, ObjData data, std::vector<ChildList> children, Links links);
  // The objects in slot order; an unfilled slot stops the program.
  std::vector<world::object::Object> into_objects() &&;
  std::size_t size() const { return slots_.size(); }

  // Builds each record of a nested list with the reference record at its
  // position (when the list has one) and the owner (parent, list name).
  template <class T, class R, class F>
  std::vector<ObjId> list(std::vector<T>& records, const std::vector<R>* refs, ObjId parent, std::string_view name,
                          F build) {
    std::vector<ObjId> ids;
    ids.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
      const R* r = refs && i < refs->size() ? &(*refs)[i] : nullptr;
      ids.push_back(build(std::move(records[i]), r, Owner{parent, name}));
    }
    records.clear();
    return ids;
  }

  // ---- people ----
  ObjId actor(Box<rec::Actor> r, const refs::ActorRefs* refs, MaybeOwner owner);
  // A civilian-like record with the links of its civilian references; an
  // informer (T24) first has its f_90 mended.
  ObjId civ(ObjData data, const refs::CivRefs* refs, MaybeOwner owner);
  ObjId t11(Box<rec::Type11> r, const refs::Type11Refs* refs, MaybeOwner owner);
  ObjId t12(Box<rec::Type12> r, const refs::Type12Refs* refs, MaybeOwner owner);
  ObjId t13(Box<rec::Type13> r, const refs::Type11Refs* refs, MaybeOwner owner);
  ObjId t14(Box<rec::Type14> r, const refs::Type12Refs* refs, MaybeOwner owner);
  ObjId t19(Box<rec::Type19> r, const refs::Type19Refs* refs, MaybeOwner owner);
  ObjId hood(Box<rec::Hood> r, const refs::HoodRefs* refs, MaybeOwner owner);
  ObjId t1a(Box<rec::Type1A> r, const refs::Type1ARefs* refs, MaybeOwner owner);
  ObjId t1b(Box<rec::Type1B> r, const refs::Type1BRefs* refs, MaybeOwner owner);
  ObjId t1c(Box<rec::Type1C> r, const refs::Type1CRefs* refs, MaybeOwner owner);
  // The part a gangster and a lieutenant share: its links (with references),
  // then its garage's cars and trucks and its hoods; "garage.cars",
  // "garage.trucks", "hoods".
  std::array<ChildList, 3> t1c_parts(rec::Type1C& r, const refs::Type1CRefs* refs, ObjId parent, Links& links);
  ObjId t1f(Box<rec::Type1F> r, const refs::Type1FRefs* refs, MaybeOwner owner);
  // A mixed-list gang person by its kind; references of another kind are ignored.
  ObjId any_hood(formats::save::objects::person::AnyHood h, const refs::AnyHoodRefs* refs, MaybeOwner owner);

  // ---- gangs, groups, police, FBI ----
  std::pair<ObjId, world::GangTiles> gang(Box<rec::Gang> r, const refs::GangRefs* refs, MaybeOwner owner);
  // The links of one goal-tree node and its subtree, numbered in pre-order.
  static void tree_node(Links& links, const refs::TreeNodeRefs& node, std::uint32_t& counter);
  ObjId t20(Box<rec::Type20> r, const refs::CivRefs* refs, MaybeOwner owner);
  ObjId t21(Box<rec::Type21> r, const refs::Type21Refs* refs, MaybeOwner owner);
  ObjId t22(Box<rec::Type22> r, const refs::Type22Refs* refs, MaybeOwner owner);
  ObjId t23(Box<rec::Type23> r, const refs::Type23Refs* refs, MaybeOwner owner);
  std::vector<ObjId> events(std::vector<rec::CrimeEvent>& list, const std::vector<refs::CrimeEventRefs>* refs,
                            ObjId owner);

  // ---- vehicles and the rest ----
  ObjId train(Box<rec::Train> r, const refs::VehicleRefs* refs, MaybeOwner owner);
  // The holder's garage cars, then trucks: "garage.cars", "garage.trucks".
  std::array<ChildList, 2> garage(formats::save::objects::vehicle::Garage& g, ObjId holder);
  // A car as Car, a truck as Truck.
  ObjId road_vehicle(formats::save::objects::vehicle::RoadVehicle v, const refs::VehicleRefs* refs,
                     MaybeOwner owner);
  ObjId junction(Box<rec::Junction> r);
  // `entry` is the record's reference entry when the list has one: a "+0x28"
  // link, null when its id is unset; no entry, no link.
  ObjId t7219(rec::Type7219 r, std::optional<refs::OptId> entry);
  // One record of chunk 15's object list, by its kind.
  ObjId object(chunks::Object o, const refs::ObjectRefs* refs);

 private:
  // The optional car or truck of a squad, an accountant or a lawyer.
  std::vector<ObjId> lone_vehicle(std::optional<formats::save::objects::vehicle::RoadVehicle>& v,
                                  const refs::VehicleRefs* refs, bool with_links, ObjId owner);

  std::vector<std::optional<world::object::Object>> slots_;
};

}  // namespace sim::lifecycle::build
