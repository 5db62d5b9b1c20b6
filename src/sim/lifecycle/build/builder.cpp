/*
 * Turns the records of a load, paired by position with their saved references, into one flat run
 * of objects that name each other by id. A build method makes links from the references, moves
 * nested records out of the parent into objects of their own, and only then stores what is left of
 * the parent in its slot, so nothing is held twice. Slot numbers are the ids, so the order of the
 * calls decides the numbering, and swapping two of them renumbers objects. References that are
 * missing or of another kind cost an object its links, not its existence. Top-level records enter
 * through object(), gang(), junction() and t7219() among others, and into_objects() ends the build
 * once each reserved slot is filled.
 */
#include "sim/lifecycle/build/builder.hpp"

#include "base/fatal.hpp"
#include "base/text.hpp"

#include <type_traits>
#include <variant>

namespace sim::lifecycle::build {

namespace person = formats::save::objects::person;
namespace vehicle = formats::save::objects::vehicle;
using world::object::Lookup;

namespace {

// Tells at compile time whether a variant lists T among its alternatives. This primary template
// answers false for a V that is not a std::variant.
template <class T, class V>
struct has_alt : std::false_type {};
// The fold compares T with each alternative by exact type, so a Box<T> alternative does not count
// as T.
template <class T, class... A>
struct has_alt<T, std::variant<A...>> : std::bool_constant<(std::is_same_v<T, A> || ...)> {};

// The reference record of a variant, when it holds that one.
template <class T, class V>
const T* alt(const V* v) {
  // A null variant pointer gives a null result, so callers can pass on absent references without
  // testing them first.
  if (!v) return nullptr;
  using Var = std::remove_cvref_t<decltype(v->v)>;
  // The choice has to be made at compile time, because std::get_if does not compile for a type
  // that the variant does not list. A variant that lists neither Box<T> nor T is therefore a build
  // error here, not a null at run time.
  if constexpr (has_alt<Box<T>, Var>::value) {
    if (auto* b = std::get_if<Box<T>>(&v->v)) return &**b;
  } else {
    // The pointer leads into the caller's variant, boxed or not, so it is good only while the
    // references live.
    if (auto* b = std::get_if<T>(&v->v)) return b;
  }
  // Reached when the variant holds another kind. The build methods take this null as "no
  // references" and add no links.
  return nullptr;
}

// Folds two ways of being absent into one null: no parent references at all, or parent references
// whose optional entry is empty.
template <class T>
const T* opt_ptr(const std::optional<T>* o) {
  // The first star reaches the optional and the second its value. The value is read only after
  // both tests have passed.
  return o && *o ? &**o : nullptr;
}

// Child list names for the squads of t21, indexed by group number. t21 caps its index at 4, the
// last entry here, so the two must change together.
constexpr std::string_view SQUAD_GROUPS[] = {world::link_names::TYPE12_0, world::link_names::TYPE12_1, world::link_names::TYPE12_2, world::link_names::TYPE12_3, world::link_names::TYPE12_4};

// The actor part's "+0x48" and one "+0x2C" per listed id.
void actor_links(Links& out, const refs::ActorRefs& r) {
  // The order of these pushes is the order of the object's links, and the single link comes before
  // the listed ones.
  push(out, world::link_names::AT_48, target(r.f_48));
  // The listed ids carry the places (0, j), so the position in the saved list survives as the
  // second place while the first stays 0.
  for (std::size_t j = 0; j < r.f_2c.size(); ++j) push(out, world::link_names::AT_2C, target(r.f_2c[j]), 0, static_cast<std::uint32_t>(j));
}

}  // namespace

// ---- slots ------------------------------------------------------------------

ObjId Builder::reserve() {
  // The slot starts as an empty optional, which is how put() and into_objects() tell a reserved
  // slot from a filled one.
  slots_.emplace_back();
  // The id is the index of the slot just added: the first reserve() gives 0, the next 1.
  return static_cast<ObjId>(slots_.size() - 1);
}

// Each slot is filled exactly once. The slot number must come from reserve(), and the data must
// already be stripped of nested records that became objects.
void Builder::put(ObjId slot, MaybeOwner owner, ObjData data, std::vector<ChildList> children, Links links) {
  // An index past the end and a slot already filled stop the program with the same message. Going
  // on would overwrite an object whose id others may already hold.
  if (slot >= slots_.size() || slots_[slot]) base::fatal(base::cat("world: object slot ", slot, " filled twice"));
  world::object::Object o = world::object::make(std::move(data), owner);
  o.children = std::move(children);
  o.links = std::move(links);
  // The slot is looked up only now, after the children are built. Their reserve() calls can move
  // the vector's storage, so a container keeps its slot number and not a reference to the slot.
  slots_[slot] = std::move(o);
}

// Reserving and filling in one step suits only records that hold nothing. A record with nested
// ones would get its number too late, since children need the parent's id for their owner.
ObjId Builder::leaf(MaybeOwner owner, ObjData data, Links links) {
  ObjId id = reserve();
  put(id, owner, std::move(data), {}, std::move(links));
  return id;
}

// Callable only on an rvalue, because it empties the builder. The index of an object in the result
// equals its id, so the result must not be reordered or thinned while ids are in use.
std::vector<world::object::Object> Builder::into_objects() && {
  std::vector<world::object::Object> out;
  out.reserve(slots_.size());
  for (auto& s : slots_) {
    // A slot left empty means that some container called reserve() and never put(). Skipping it
    // would shift the later objects away from their ids.
    if (!s) base::fatal("world: object slot never filled");
    out.push_back(std::move(*s));
  }
  // The optionals are still engaged after the moves, so they are dropped here, which also brings
  // size() back to 0.
  slots_.clear();
  return out;
}

// ---- people -----------------------------------------------------------------

ObjId Builder::actor(Box<rec::Actor> r, const refs::ActorRefs* refs, MaybeOwner owner) {
  // Without references the actor is still built, with an empty link list. The same holds for the
  // other people below.
  Links links;
  if (refs) actor_links(links, *refs);
  return leaf(owner, ObjData(std::move(r)), std::move(links));
}

// Takes ObjData and not one record type, so that the several civilian-like kinds share this path.
// Only the informer is treated apart.
ObjId Builder::civ(ObjData data, const refs::CivRefs* refs, MaybeOwner owner) {
  // The repair needs f_9a to be both present and nonzero. Otherwise f_90 is kept bit for bit.
  if (auto* t24 = data.get<world::object::Class::Informer>(); t24 && t24->f_9a.has_value() && *t24->f_9a != 0) {
    std::uint32_t v = t24->f_90;
    // Bits 16 to 23 of f_90, which must not be 0 here and become 1 if they are.
    std::uint32_t third = (v >> 16) & 0xFF;
    if (third == 0) third = 1;
    // The low 16 bits stay, the third byte goes back and the top byte is cleared. For example
    // 0x12003456 has third byte 0 and becomes 0x00013456, while 0x12053456 becomes 0x00053456.
    t24->f_90 = (v & 0xFFFFu) | third << 16;
  }
  Links links;
  if (refs) L::civ(links, *refs);
  return leaf(owner, std::move(data), std::move(links));
}

// Used both for top-level records and for the members of t12 and t21; only the owner tells these
// cases apart.
ObjId Builder::t11(Box<rec::Type11> r, const refs::Type11Refs* refs, MaybeOwner owner) {
  Links links;
  if (refs) L::t11(links, *refs);
  return leaf(owner, ObjData(std::move(r)), std::move(links));
}

// Type13 has the same reference layout as Type11, so both kinds get their links from one helper.
ObjId Builder::t13(Box<rec::Type13> r, const refs::Type11Refs* refs, MaybeOwner owner) {
  Links links;
  if (refs) L::t11(links, *refs);
  return leaf(owner, ObjData(std::move(r)), std::move(links));
}

// Gives a list of no or one id, so that an optional vehicle is stored like any other child list.
// It must run before the parent record is moved into its slot, because it takes the vehicle out of
// that record.
std::vector<ObjId> Builder::lone_vehicle(std::optional<vehicle::RoadVehicle>& v, const refs::VehicleRefs* refs,
                                         bool with_links, ObjId owner) {
  std::vector<ObjId> ids;
  if (v) {
    // With with_links false the references are ignored even when given, and the vehicle gets no
    // links.
    ids.push_back(with_links ? road_vehicle(std::move(*v), refs, Owner{owner, world::link_names::VEHICLE})
                             : road_vehicle(std::move(*v), nullptr, Owner{owner, world::link_names::VEHICLE}));
    // Moving from an optional's value leaves the optional engaged, so without the reset the parent
    // would keep a hollow vehicle beside the real object.
    v.reset();
  }
  return ids;
}

// The slot is reserved first so that members and vehicle can name it as owner. If self is 10 and
// there are two members and a vehicle, the members take 11 and 12 and the vehicle 13.
ObjId Builder::t12(Box<rec::Type12> r, const refs::Type12Refs* refs, MaybeOwner owner) {
  ObjId self = reserve();
  Links links;
  if (refs) {
    L::t11(links, refs->base);
    push(links, world::link_names::AT_BC, target(refs->f_a));
    // This id is resolved among the events of a Type21 and not by the default lookup; t14 uses
    // EventOf22 for its counterpart.
    push(links, world::link_names::AT_C0, target(refs->f_b, Lookup::EventOf21));
  }
  auto members = list(r->members, refs ? &refs->members : nullptr, self, world::link_names::MEMBERS,
                      [&](rec::Type11 m, const refs::Type11Refs* mr, Owner o) { return t11(Box(std::move(m)), mr, o); });
  auto car = lone_vehicle(r->vehicle, opt_ptr(refs ? &refs->vehicle : nullptr), true, self);
  // By now list() has emptied the members and lone_vehicle() has reset the vehicle, so the record
  // that moves in holds only its own fields.
  put(self, owner, ObjData(std::move(r)), {{world::link_names::MEMBERS, std::move(members)}, {world::link_names::VEHICLE, std::move(car)}},
      std::move(links));
  return self;
}

// Built like t12, but the links have other names, the members are Type13 and the event lookup is
// the one for Type22. Both share Type12Refs, so f_a and f_b end up under different link names in
// the two methods.
ObjId Builder::t14(Box<rec::Type14> r, const refs::Type12Refs* refs, MaybeOwner owner) {
  ObjId self = reserve();
  Links links;
  if (refs) {
    L::t11(links, refs->base);
    push(links, world::link_names::AT_B8, target(refs->f_a));
    push(links, world::link_names::AT_BC, target(refs->f_b, Lookup::EventOf22));
  }
  auto members = list(r->members, refs ? &refs->members : nullptr, self, world::link_names::MEMBERS,
                      [&](rec::Type13 m, const refs::Type11Refs* mr, Owner o) { return t13(Box(std::move(m)), mr, o); });
  auto car = lone_vehicle(r->vehicle, opt_ptr(refs ? &refs->vehicle : nullptr), true, self);
  put(self, owner, ObjData(std::move(r)), {{world::link_names::MEMBERS, std::move(members)}, {world::link_names::VEHICLE, std::move(car)}},
      std::move(links));
  return self;
}

// The civilian links come first and the record's own link follows, as in the other kinds that
// extend the civilian references.
ObjId Builder::t19(Box<rec::Type19> r, const refs::Type19Refs* refs, MaybeOwner owner) {
  Links links;
  if (refs) {
    L::civ(links, refs->civ);
    push(links, world::link_names::AT_70, target(refs->f_70));
  }
  return leaf(owner, ObjData(std::move(r)), std::move(links));
}

namespace {

// Shared by hood() and t1c_parts(), because the references of a Type1C contain those of a hood. A
// link added here reaches gangsters and lieutenants too.
void hood_links(Links& links, const refs::HoodRefs& r) {
  L::hood_base(links, r.base);
  push(links, world::link_names::AT_BC, target(r.f_bc));
  push(links, world::link_names::AT_C0, target(r.f_c0));
}

}  // namespace

ObjId Builder::hood(Box<rec::Hood> r, const refs::HoodRefs* refs, MaybeOwner owner) {
  Links links;
  if (refs) hood_links(links, *refs);
  return leaf(owner, ObjData(std::move(r)), std::move(links));
}

ObjId Builder::t1a(Box<rec::Type1A> r, const refs::Type1ARefs* refs, MaybeOwner owner) {
  ObjId self = reserve();
  Links links;
  if (refs) {
    L::hood_base(links, refs->base);
    // One set of routes yields links under two names, which must be passed as a pair belonging to
    // the same list.
    L::routes(links, world::link_names::ROUTES_FC_STEP, world::link_names::ROUTES_FC_AT_1C, refs->routes);
    push(links, world::link_names::AT_F4, target(refs->f_f4));
  }
  // The vehicle is built without links here and in t1b, unlike a squad's, which gets the
  // references saved for it.
  auto car = lone_vehicle(r->vehicle, nullptr, false, self);
  put(self, owner, ObjData(std::move(r)), {{world::link_names::VEHICLE, std::move(car)}}, std::move(links));
  return self;
}

ObjId Builder::t1b(Box<rec::Type1B> r, const refs::Type1BRefs* refs, MaybeOwner owner) {
  ObjId self = reserve();
  Links links;
  if (refs) {
    L::hood_base(links, refs->base);
    // Places are (0, j) for this list, while the two lists below put j in the first place. Code
    // that reads these links relies on which place holds the index.
    for (std::size_t j = 0; j < refs->ids_ac.size(); ++j)
      push(links, world::link_names::AT_AC, target(refs->ids_ac[j]), 0, static_cast<std::uint32_t>(j));
    for (std::size_t j = 0; j < refs->items.size(); ++j)
      push(links, world::link_names::ITEMS, target(refs->items[j]), static_cast<std::uint32_t>(j));
    for (std::size_t j = 0; j < refs->pairs.size(); ++j)
      push(links, world::link_names::PAIRS_AT_4, target(refs->pairs[j]), static_cast<std::uint32_t>(j));
    L::routes(links, world::link_names::ROUTES_110_STEP, world::link_names::ROUTES_110_AT_1C, refs->routes);
  }
  auto car = lone_vehicle(r->vehicle, nullptr, false, self);
  put(self, owner, ObjData(std::move(r)), {{world::link_names::VEHICLE, std::move(car)}}, std::move(links));
  return self;
}

// Takes the record by reference and empties its garage and hoods, so the caller must still own the
// record and call put() afterwards. The links are appended to the caller's list, which lets t1f
// add its own after them.
std::array<ChildList, 3> Builder::t1c_parts(rec::Type1C& r, const refs::Type1CRefs* refs, ObjId parent,
                                            Links& links) {
  if (refs) {
    hood_links(links, refs->base);
    push(links, world::link_names::AT_154, target(refs->f_154));
    L::routes(links, world::link_names::ROUTES_140_STEP, world::link_names::ROUTES_140_AT_1C, refs->routes);
  }
  // The garage is built before the hoods, which fixes the ids: with parent 5, one car, one truck
  // and two hoods, the car is 6, the truck 7 and the hoods 8 and 9.
  auto [cars, trucks] = garage(r.garage, parent);
  auto hoods = list(r.hoods, refs ? &refs->hoods : nullptr, parent, world::link_names::HOODS,
                    [&](rec::Hood h, const refs::HoodRefs* hr, Owner o) { return hood(Box(std::move(h)), hr, o); });
  return {std::move(cars), std::move(trucks), ChildList{world::link_names::HOODS, std::move(hoods)}};
}

ObjId Builder::t1c(Box<rec::Type1C> r, const refs::Type1CRefs* refs, MaybeOwner owner) {
  ObjId self = reserve();
  Links links;
  // Works on the record inside the box, which moves into the slot on the next line, when its
  // nested lists are already empty.
  auto parts = t1c_parts(*r, refs, self, links);
  put(self, owner, ObjData(std::move(r)), {parts.begin(), parts.end()}, std::move(links));
  return self;
}

// A lieutenant contains a whole Type1C as its base, so the shared parts come first in links, ids
// and child lists. The hoods of that base stay a list apart from hoods_a and hoods_b.
ObjId Builder::t1f(Box<rec::Type1F> r, const refs::Type1FRefs* refs, MaybeOwner owner) {
  ObjId self = reserve();
  Links links;
  auto parts = t1c_parts(r->base, refs ? &refs->base : nullptr, self, links);
  if (refs) {
    for (std::size_t k = 0; k < refs->plans_a.size(); ++k) {
      const auto& p = refs->plans_a[k];
      const auto n = static_cast<std::uint32_t>(k);
      // A plan without a head is passed on as an unset id and not skipped, so the three calls are
      // made for each plan. The plan's index k is the place that ties them together.
      push(links, world::link_names::PLANS_A_HEAD, target(p.head ? *p.head : refs::OptId{}), n);
      push(links, world::link_names::PLANS_A_AT_58, target(p.f_58), n);
      push(links, world::link_names::PLANS_A_AT_6C, target(p.f_6c), n);
    }
    // These plans have no head reference, so they give two links each where plans_a gives three.
    for (std::size_t k = 0; k < refs->plans_b.size(); ++k) {
      const auto& p = refs->plans_b[k];
      const auto n = static_cast<std::uint32_t>(k);
      push(links, world::link_names::PLANS_B_AT_58, target(p.f_58), n);
      push(links, world::link_names::PLANS_B_AT_6C, target(p.f_6c), n);
    }
    for (std::size_t k = 0; k < refs->slots.size(); ++k) {
      const auto n = static_cast<std::uint32_t>(k);
      // Both halves of a slot's pair carry the slot's index under separate names, so a reader can
      // join them again by place.
      push(links, world::link_names::SLOTS_AT_0, target(refs->slots[k].first), n);
      push(links, world::link_names::SLOTS_AT_14, target(refs->slots[k].second), n);
    }
  }
  auto hood_of = [&](rec::Hood h, const refs::HoodRefs* hr, Owner o) { return hood(Box(std::move(h)), hr, o); };
  // From here the build order sets the ids, and the child lists are pushed in the same order
  // below. Keep the two in step, so that walking the children still meets ascending ids.
  auto hoods_a = list(r->hoods_a, refs ? &refs->hoods_a : nullptr, self, world::link_names::HOODS_A, hood_of);
  auto hoods_b = list(r->hoods_b, refs ? &refs->hoods_b : nullptr, self, world::link_names::HOODS_B, hood_of);
  auto type1c = list(r->type1c, refs ? &refs->type1c : nullptr, self, world::link_names::TYPE1C,
                     [&](rec::Type1C c, const refs::Type1CRefs* cr, Owner o) { return t1c(Box(std::move(c)), cr, o); });
  auto vehicles = list(r->vehicles, refs ? &refs->vehicles : nullptr, self, world::link_names::VEHICLES,
                       [&](vehicle::RoadVehicle v, const refs::VehicleRefs* vr, Owner o) {
                         return road_vehicle(std::move(v), vr, o);
                       });
  std::vector<ChildList> children(parts.begin(), parts.end());
  children.push_back({world::link_names::HOODS_A, std::move(hoods_a)});
  children.push_back({world::link_names::HOODS_B, std::move(hoods_b)});
  children.push_back({world::link_names::TYPE1C, std::move(type1c)});
  children.push_back({world::link_names::VEHICLES, std::move(vehicles)});
  put(self, owner, ObjData(std::move(r)), std::move(children), std::move(links));
  return self;
}

// Dispatches on the kind of the record, not of the references. A Type1A record with hood
// references, for example, gets null from alt() and is built without links.
ObjId Builder::any_hood(person::AnyHood h, const refs::AnyHoodRefs* refs, MaybeOwner owner) {
  return std::visit(
      [&](auto& box) -> ObjId {
        using T = std::remove_cvref_t<decltype(*box)>;
        if constexpr (std::is_same_v<T, rec::Type1A>) {
          return t1a(std::move(box), alt<refs::Type1ARefs>(refs), owner);
        } else if constexpr (std::is_same_v<T, rec::Type1B>) {
          return t1b(std::move(box), alt<refs::Type1BRefs>(refs), owner);
        } else if constexpr (std::is_same_v<T, rec::Type1C>) {
          return t1c(std::move(box), alt<refs::Type1CRefs>(refs), owner);
        } else if constexpr (std::is_same_v<T, rec::Hood>) {
          return hood(std::move(box), alt<refs::HoodRefs>(refs), owner);
        } else {
          // The remaining kind is the lieutenant.
          return t1f(std::move(box), alt<refs::Type1FRefs>(refs), owner);
        }
      },
      h.v);
}

// ---- gangs, groups, police, FBI ----------------------------------------------

void Builder::tree_node(Links& links, const refs::TreeNodeRefs& root, std::uint32_t& counter) {
  // Pre-order with an explicit stack: a tree built in code may be deep.
  struct Frame {
    const refs::TreeNodeRefs* node;
    // Fixed when the node is entered, because the shared counter has moved on by the time the
    // node's later links are pushed.
    std::uint32_t number;
    // Index of the next child to enter; once it reaches the number of children, the node can be
    // closed.
    std::size_t child = 0;
  };
  std::vector<Frame> stack;
  // Gives the node its number and pushes its first link at once, while the other links wait until
  // its children are done. For a root with children A and B, where A has child C, the numbers are
  // root 0, A 1, C 2, B 3, and the later links come in the order 2, 1, 3, 0.
  auto enter = [&](const refs::TreeNodeRefs& n) {
    std::uint32_t a = counter++;
    push(links, world::link_names::TREE_NODE_AT_10, target(n.f_10), a);
    stack.push_back(Frame{&n, a});
  };
  enter(root);
  while (!stack.empty()) {
    Frame& f = stack.back();
    if (f.child < f.node->children.size()) {
      // The child index is advanced before enter() runs, because its push_back can move the stack
      // and leave f dangling. The loop must start over after this call and fetch the top frame
      // again.
      enter(f.node->children[f.child++]);
      continue;
    }
    // Refers to the reference tree and not to the stack frame, so it does not depend on where the
    // stack keeps its frames.
    const auto& n = *f.node;
    const std::uint32_t a = f.number;
    // These ids are passed with Lookup::Ignored, unlike the node's other links.
    for (std::size_t i = 0; i < n.ids_20.size(); ++i)
      push(links, world::link_names::TREE_NODE_AT_20, target(n.ids_20[i], Lookup::Ignored), a, static_cast<std::uint32_t>(i));
    // Pushed only when the entry exists, so a node may lack this link altogether; the same goes
    // for the court case below.
    if (n.f_8) push(links, world::link_names::TREE_NODE_AT_8, target(*n.f_8), a);
    if (n.court_case) push(links, world::link_names::TREE_NODE_AT_C, target(*n.court_case, Lookup::CourtCase), a);
    stack.pop_back();
  }
}

// Returns the tile lists beside the id because they are not part of the object. Without references
// they stay default-constructed.
std::pair<ObjId, world::GangTiles> Builder::gang(Box<rec::Gang> r, const refs::GangRefs* refs, MaybeOwner owner) {
  ObjId self = reserve();
  Links links;
  world::GangTiles tiles;
  if (refs) {
    L::hood_base(links, refs->base);
    // Each path gives one link at place k, then one for each of its listed ids at places (k, j).
    for (std::size_t n = 0; n < refs->paths.size(); ++n) {
      const auto& p = refs->paths[n];
      const auto k = static_cast<std::uint32_t>(n);
      push(links, world::link_names::PATHS_AT_4, target(p.f_4), k);
      for (std::size_t j = 0; j < p.ids_c.size(); ++j)
        push(links, world::link_names::PATHS_AT_C, target(p.ids_c[j]), k, static_cast<std::uint32_t>(j));
    }
    push(links, world::link_names::TREE_AT_4, target(refs->tree.f_4));
    if (refs->tree.root) {
      // Numbering starts at 0 for each gang, so a node number means something only together with
      // the gang's id.
      std::uint32_t counter = 0;
      tree_node(links, *refs->tree.root, counter);
    }
    tiles = world::GangTiles{refs->tiles_1dc, refs->tiles_1fc, refs->tiles_21c, refs->tiles_23c, refs->tiles_25c};
  }
  // Each list holds at most one id. They are kept as lists so that both roles fit the common child
  // list form.
  std::vector<ObjId> accountant, lawyer;
  if (r->t1a) {
    accountant.push_back(t1a(Box(std::move(*r->t1a)), opt_ptr(refs ? &refs->t1a : nullptr), Owner{self, world::link_names::ACCOUNTANT}));
    // The optional stays engaged after the move and would leave an emptied accountant in the gang
    // record; the lawyer below is handled alike.
    r->t1a.reset();
  }
  if (r->t1b) {
    lawyer.push_back(t1b(Box(std::move(*r->t1b)), opt_ptr(refs ? &refs->t1b : nullptr), Owner{self, world::link_names::LAWYER}));
    r->t1b.reset();
  }
  // Ids follow the order of the builds from here on, and each nested person takes the slots of its
  // own subtree before the next one starts. A lieutenant at 20 with three objects beneath it puts
  // the next lieutenant at 24.
  auto [cars, trucks] = garage(r->garage, self);
  auto lieutenant = [&](rec::Type1F l, const refs::Type1FRefs* lr, Owner o) { return t1f(Box(std::move(l)), lr, o); };
  auto hood_of = [&](rec::Hood h, const refs::HoodRefs* hr, Owner o) { return hood(Box(std::move(h)), hr, o); };
  auto t1f_a = list(r->t1f_a, refs ? &refs->t1f_a : nullptr, self, world::link_names::LIEUTENANTS_A, lieutenant);
  auto t1f_b = list(r->t1f_b, refs ? &refs->t1f_b : nullptr, self, world::link_names::LIEUTENANTS_B, lieutenant);
  auto t1c_list = list(r->t1c, refs ? &refs->t1c : nullptr, self, world::link_names::GANGSTERS,
                       [&](rec::Type1C c, const refs::Type1CRefs* cr, Owner o) { return t1c(Box(std::move(c)), cr, o); });
  auto hoods_a = list(r->hoods_a, refs ? &refs->hoods_a : nullptr, self, world::link_names::HOODS_A, hood_of);
  auto hoods_b = list(r->hoods_b, refs ? &refs->hoods_b : nullptr, self, world::link_names::HOODS_B, hood_of);
  auto any = list(r->any.v, refs ? &refs->any : nullptr, self, world::link_names::ANY,
                  [&](person::AnyHood h, const refs::AnyHoodRefs* hr, Owner o) { return any_hood(std::move(h), hr, o); });
  auto vehicles = list(r->vehicles, refs ? &refs->vehicles : nullptr, self, world::link_names::VEHICLES,
                       [&](vehicle::RoadVehicle v, const refs::VehicleRefs* vr, Owner o) {
                         return road_vehicle(std::move(v), vr, o);
                       });
  std::vector<ChildList> children;
  // Matches the eleven lists pushed below. They are pushed even when empty, so a gang has the same
  // child lists in the same order whatever it holds.
  children.reserve(11);
  children.push_back({world::link_names::ACCOUNTANT, std::move(accountant)});
  children.push_back({world::link_names::LAWYER, std::move(lawyer)});
  children.push_back(std::move(cars));
  children.push_back(std::move(trucks));
  children.push_back({world::link_names::LIEUTENANTS_A, std::move(t1f_a)});
  children.push_back({world::link_names::LIEUTENANTS_B, std::move(t1f_b)});
  children.push_back({world::link_names::GANGSTERS, std::move(t1c_list)});
  children.push_back({world::link_names::HOODS_A, std::move(hoods_a)});
  children.push_back({world::link_names::HOODS_B, std::move(hoods_b)});
  children.push_back({world::link_names::ANY, std::move(any)});
  children.push_back({world::link_names::VEHICLES, std::move(vehicles)});
  // The record's nested lists have all been emptied above, so this must stay the last step that
  // touches r.
  put(self, owner, ObjData(std::move(r)), std::move(children), std::move(links));
  return {self, std::move(tiles)};
}

// Has no reference type of its own and uses the civilian one, so its garage vehicles are its only
// children and carry no links.
ObjId Builder::t20(Box<rec::Type20> r, const refs::CivRefs* refs, MaybeOwner owner) {
  ObjId self = reserve();
  Links links;
  if (refs) L::civ(links, *refs);
  auto g = garage(r->garage, self);
  put(self, owner, ObjData(std::move(r)), {g.begin(), g.end()}, std::move(links));
  return self;
}

// Serves both t21 and t22. The list is emptied by the call, so it must come before the parent's
// put().
std::vector<ObjId> Builder::events(std::vector<rec::CrimeEvent>& list_, const std::vector<refs::CrimeEventRefs>* refs,
                                   ObjId owner) {
  return list(list_, refs, owner, world::link_names::EVENTS, [&](rec::CrimeEvent e, const refs::CrimeEventRefs* er, Owner o) {
    Links links;
    // Reads e.owner before e is moved away on the next line; the two lines cannot be swapped.
    if (er) L::event(links, *er, e.owner);
    return leaf(o, ObjData(Box(std::move(e))), std::move(links));
  });
}

ObjId Builder::t21(Box<rec::Type21> r, const refs::Type21Refs* refs, MaybeOwner owner) {
  ObjId self = reserve();
  Links links;
  if (refs) {
    L::civ(links, refs->civ);
    for (std::size_t j = 0; j < refs->ids_70.size(); ++j)
      push(links, world::link_names::AT_70, target(refs->ids_70[j]), 0, static_cast<std::uint32_t>(j));
    // Places are (row, i), so rows of unequal length keep their shape and an empty row simply adds
    // no links.
    for (std::size_t row = 0; row < refs->grid.size(); ++row)
      for (std::size_t i = 0; i < refs->grid[row].size(); ++i)
        push(links, world::link_names::GRID, target(refs->grid[row][i]), static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(i));
    // Three levels of nesting become the three places (a, b, c); the id at items[1][0][2] is found
    // again at (1, 0, 2).
    for (std::size_t a = 0; a < refs->items.size(); ++a)
      for (std::size_t b = 0; b < refs->items[a].size(); ++b)
        for (std::size_t c = 0; c < refs->items[a][b].size(); ++c)
          push(links, world::link_names::GUARDS, target(refs->items[a][b][c]), static_cast<std::uint32_t>(a),
               static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(c));
  }
  auto g = garage(r->garage, self);
  std::vector<ChildList> children(g.begin(), g.end());
  children.push_back({world::link_names::EVENTS, events(r->events, refs ? &refs->events : nullptr, self)});
  auto& groups = r->type12.v;
  for (std::size_t n = 0; n < groups.size(); ++n) {
    // The saved references may have fewer groups than the record. The extra squads are then built
    // without links, and the index never runs past the end.
    const auto* gr = refs && n < refs->type12.size() ? &refs->type12[n] : nullptr;
    // Groups from index 4 on share the last name but remain separate child lists. With six groups,
    // 4 and 5 both appear under TYPE12_4, so a lookup by that name has to allow for more than one
    // list.
    std::string_view name = SQUAD_GROUPS[std::min<std::size_t>(n, 4)];
    children.push_back({name, list(groups[n], gr, self, name, [&](rec::Type12 s, const refs::Type12Refs* sr, Owner o) {
                          return t12(Box(std::move(s)), sr, o);
                        })});
  }
  // list() empties each group but leaves the outer vector with its empty groups, so that is
  // cleared as well.
  groups.clear();
  children.push_back({world::link_names::TYPE11, list(r->type11, refs ? &refs->type11 : nullptr, self, world::link_names::TYPE11,
                                     [&](rec::Type11 p, const refs::Type11Refs* pr, Owner o) {
                                       return t11(Box(std::move(p)), pr, o);
                                     })});
  children.push_back({world::link_names::VEHICLES, list(r->vehicles, refs ? &refs->vehicles : nullptr, self, world::link_names::VEHICLES,
                                       [&](vehicle::RoadVehicle v, const refs::VehicleRefs* vr, Owner o) {
                                         return road_vehicle(std::move(v), vr, o);
                                       })});
  put(self, owner, ObjData(std::move(r)), std::move(children), std::move(links));
  return self;
}

// Follows t21 with Type14 squads and Type13 people, but its squads form one flat list and not
// numbered groups. The squads are built before the loose people in both methods.
ObjId Builder::t22(Box<rec::Type22> r, const refs::Type22Refs* refs, MaybeOwner owner) {
  ObjId self = reserve();
  Links links;
  if (refs) {
    L::civ(links, refs->civ);
    for (std::size_t j = 0; j < refs->ids_b0.size(); ++j)
      push(links, world::link_names::AT_B0, target(refs->ids_b0[j]), 0, static_cast<std::uint32_t>(j));
  }
  auto g = garage(r->garage, self);
  std::vector<ChildList> children(g.begin(), g.end());
  children.push_back({world::link_names::EVENTS, events(r->events, refs ? &refs->events : nullptr, self)});
  children.push_back({world::link_names::TYPE14, list(r->type14, refs ? &refs->type14 : nullptr, self, world::link_names::TYPE14,
                                     [&](rec::Type14 s, const refs::Type12Refs* sr, Owner o) {
                                       return t14(Box(std::move(s)), sr, o);
                                     })});
  children.push_back({world::link_names::TYPE13, list(r->type13, refs ? &refs->type13 : nullptr, self, world::link_names::TYPE13,
                                     [&](rec::Type13 p, const refs::Type11Refs* pr, Owner o) {
                                       return t13(Box(std::move(p)), pr, o);
                                     })});
  children.push_back({world::link_names::VEHICLES, list(r->vehicles, refs ? &refs->vehicles : nullptr, self, world::link_names::VEHICLES,
                                       [&](vehicle::RoadVehicle v, const refs::VehicleRefs* vr, Owner o) {
                                         return road_vehicle(std::move(v), vr, o);
                                       })});
  put(self, owner, ObjData(std::move(r)), std::move(children), std::move(links));
  return self;
}

ObjId Builder::t23(Box<rec::Type23> r, const refs::Type23Refs* refs, MaybeOwner owner) {
  ObjId self = reserve();
  Links links;
  if (refs) {
    L::civ(links, refs->civ);
    for (std::size_t j = 0; j < refs->events.size(); ++j) {
      const auto& e = refs->events[j];
      // The first half of the pair picks the lookup: 0 searches the events of a Type21, any other
      // value those of a Type22. It is also stored as the second place, so (0, id) at j = 2
      // becomes a link with places (2, 0) and a reader can still tell which kind was meant.
      push(links, world::link_names::NOTED_EVENTS, target(e.second, e.first != 0 ? Lookup::EventOf22 : Lookup::EventOf21),
           static_cast<std::uint32_t>(j), e.first);
    }
  }
  auto members = list(r->members, refs ? &refs->members : nullptr, self, world::link_names::MEMBERS,
                      [&](rec::Type19 m, const refs::Type19Refs* mr, Owner o) { return t19(Box(std::move(m)), mr, o); });
  put(self, owner, ObjData(std::move(r)), {{world::link_names::MEMBERS, std::move(members)}}, std::move(links));
  return self;
}

// ---- vehicles and the rest ---------------------------------------------------

ObjId Builder::train(Box<rec::Train> r, const refs::VehicleRefs* refs, MaybeOwner owner) {
  ObjId self = reserve();
  Links links;
  if (refs) L::vehicle(links, *refs);
  std::vector<ObjId> carriages;
  // Carriages are leaves with no links, numbered right after the train: a train at 30 with three
  // carriages takes 30 to 33.
  for (auto& c : r->carriages.v) carriages.push_back(leaf(Owner{self, world::link_names::CARRIAGES}, ObjData(Box(std::move(c))), {}));
  // Drops the moved-from carriages so that the train's record does not keep hollow copies of them.
  r->carriages.v.clear();
  put(self, owner, ObjData(std::move(r)), {{world::link_names::CARRIAGES, std::move(carriages)}}, std::move(links));
  return self;
}

// The holder's slot must already be reserved. All cars are numbered before the first truck, and
// both lists are returned even when empty.
std::array<ChildList, 2> Builder::garage(vehicle::Garage& g, ObjId holder) {
  std::vector<ObjId> cars, trucks;
  for (auto& c : g.cars) cars.push_back(leaf(Owner{holder, world::link_names::GARAGE_CARS}, ObjData(Box(std::move(c))), {}));
  for (auto& t : g.trucks) trucks.push_back(leaf(Owner{holder, world::link_names::GARAGE_TRUCKS}, ObjData(Box(std::move(t))), {}));
  // The vehicles now exist as objects, so clearing the garage keeps them from being counted a
  // second time through the holder's record.
  g.cars.clear();
  g.trucks.clear();
  return {ChildList{world::link_names::GARAGE_CARS, std::move(cars)}, ChildList{world::link_names::GARAGE_TRUCKS, std::move(trucks)}};
}

ObjId Builder::road_vehicle(vehicle::RoadVehicle v, const refs::VehicleRefs* refs, MaybeOwner owner) {
  Links links;
  if (refs) L::vehicle(links, *refs);
  // The visitor runs once, for the kind actually held, so moving the links inside it cannot leave
  // a later call with an empty list.
  return std::visit([&](auto& box) { return leaf(owner, ObjData(std::move(box)), std::move(links)); }, v.v);
}

ObjId Builder::junction(Box<rec::Junction> r) { return leaf(std::nullopt, ObjData(std::move(r)), {}); }

ObjId Builder::t7219(rec::Type7219 r, std::optional<refs::OptId> entry) {
  Links links;
  // The outer optional decides whether there is a link at all and the inner one only what it
  // points to, so the two must not be merged.
  if (entry) push(links, world::link_names::AT_28, target(*entry));
  return leaf(std::nullopt, ObjData(Box(std::move(r))), std::move(links));
}

ObjId Builder::object(chunks::Object o, const refs::ObjectRefs* refs) {
  return std::visit(
      [&](auto& box) -> ObjId {
        using T = std::remove_cvref_t<decltype(*box)>;
        using refs::ObjectRefs;
        // Records of this list stand on their own, so each branch passes no owner.
        const std::optional<Owner> none;
        if constexpr (std::is_same_v<T, rec::Train>) {
          // Trains from this list are built without links, whatever the references hold.
          return train(std::move(box), nullptr, none);
        } else if constexpr (std::is_same_v<T, rec::Actor>) {
          return actor(std::move(box), alt<refs::ActorRefs>(refs), none);
        } else if constexpr (std::is_same_v<T, rec::Civilian> || std::is_same_v<T, rec::Type15> ||
                             std::is_same_v<T, rec::Type16> || std::is_same_v<T, rec::Type18> ||
                             std::is_same_v<T, rec::Type24>) {
          // The civilian-like kinds share one reference type, and civ() picks out the informer by
          // itself.
          return civ(ObjData(std::move(box)), alt<refs::CivRefs>(refs), none);
        } else if constexpr (std::is_same_v<T, rec::Type11>) {
          return t11(std::move(box), alt<refs::Type11Refs>(refs), none);
        } else if constexpr (std::is_same_v<T, rec::Type12>) {
          return t12(std::move(box), alt<refs::Type12Refs>(refs), none);
        } else if constexpr (std::is_same_v<T, rec::Type13>) {
          // Type13 and Type14 use the reference types of Type11 and Type12, so the variant wraps
          // theirs in types of their own to keep the kinds apart. The wrapper is opened only after
          // the null test.
          const auto* r = alt<refs::object_refs::T13>(refs);
          return t13(std::move(box), r ? &r->v : nullptr, none);
        } else if constexpr (std::is_same_v<T, rec::Type14>) {
          const auto* r = alt<refs::object_refs::T14>(refs);
          return t14(std::move(box), r ? &r->v : nullptr, none);
        } else if constexpr (std::is_same_v<T, rec::Type19>) {
          return t19(std::move(box), alt<refs::Type19Refs>(refs), none);
        } else if constexpr (std::is_same_v<T, rec::Type1A> || std::is_same_v<T, rec::Type1B> ||
                             std::is_same_v<T, rec::Type1C> || std::is_same_v<T, rec::Hood> ||
                             std::is_same_v<T, rec::Type1F>) {
          // These references are a variant within a variant: this step finds the gang person's
          // entry, and any_hood() then checks that its kind agrees with the record. A mismatch at
          // either step means no links.
          const auto* h = alt<refs::AnyHoodRefs>(refs);
          return any_hood(formats::save::objects::person::AnyHood(std::move(*box)), h, none);
        } else if constexpr (std::is_same_v<T, rec::Gang>) {
          // Only the id is kept and the tile lists are dropped, so a caller that needs them must
          // call gang() directly.
          return gang(std::move(box), alt<refs::GangRefs>(refs), none).first;
        } else if constexpr (std::is_same_v<T, rec::Type20>) {
          return t20(std::move(box), alt<refs::CivRefs>(refs), none);
        } else if constexpr (std::is_same_v<T, rec::Type21>) {
          return t21(std::move(box), alt<refs::Type21Refs>(refs), none);
        } else if constexpr (std::is_same_v<T, rec::Type22>) {
          return t22(std::move(box), alt<refs::Type22Refs>(refs), none);
        } else if constexpr (std::is_same_v<T, rec::Type23>) {
          return t23(std::move(box), alt<refs::Type23Refs>(refs), none);
        } else {
          // Plain entities, T07 records, trams, Vehicle0B, trucks and cars.
          return leaf(none, ObjData(std::move(box)), {});
        }
      },
      o.v);
}

}  // namespace sim::lifecycle::build
