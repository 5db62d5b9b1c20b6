/*
 * Numbers the objects of a save, then makes its reference lists name those numbers. One generic
 * walk over nested records serves both halves: it hands out ids on the object side and fills unset
 * ids on the reference side. In between, the ids are copied into pools by the sort of object that
 * holds them, and the filling steps draw from these in turn, sharing each pool's position, so the
 * same save gets the same links each time. The lists must already have their shape when linking
 * starts. The deliberately loose references go in last, over the finished links.
 */
#include "synth/save_links.hpp"

#include <optional>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace synth {

namespace fs = formats::save;
namespace ob = formats::save::objects;
namespace ch = formats::save::objects::chunks;
namespace p = formats::save::objects::person;
namespace v = formats::save::objects::vehicle;
namespace rf = formats::save::refs;

namespace {

// These traits tell Walk which template a field's type was made from, so that it can choose how to
// descend into it.
template <class T>
struct is_optional : std::false_type {};
template <class T>
struct is_optional<std::optional<T>> : std::true_type {};
template <class T>
struct is_vector : std::false_type {};
template <class T>
struct is_vector<std::vector<T>> : std::true_type {};
template <class T>
struct is_variant : std::false_type {};
template <class... T>
struct is_variant<std::variant<T...>> : std::true_type {};
template <class T>
struct is_box : std::false_type {};
template <class T>
struct is_box<ob::Box<T>> : std::true_type {};
template <class T>
struct is_array : std::false_type {};
template <class T, std::size_t N>
struct is_array<std::array<T, N>> : std::true_type {};

// Visits every value nested in a record, outer ones first, calling
// f(name, value) for each; `name` is the field's name, or "" for an element.
template <class F>
struct Walk {
  F& f;
  template <class T>
  void operator()(std::string_view name, T& x) {
    // The callback sees a value before its contents, and returning false keeps the walk out of
    // them.
    if (!f(name, x)) return;
    // A record with field descriptions takes the walk itself as the visitor of its fields, which
    // is how field names reach the callback.
    if constexpr (requires { T::tvn_name; }) {
      T::tvn_fields(x, *this);
    } else if constexpr (is_vector<T>::value || is_array<T>::value) {
      // Lists of plain numbers are not opened: the callback gets such a list whole or not at all.
      if constexpr (!std::is_arithmetic_v<typename T::value_type>)
        for (auto& e : x) (*this)("", e);
    } else if constexpr (is_optional<T>::value) {
      // An empty optional is still shown to the callback itself, which can therefore fill it.
      if (x) (*this)("", *x);
    } else if constexpr (is_box<T>::value) {
      (*this)("", *x);
    } else if constexpr (is_variant<T>::value) {
      std::visit([&](auto& e) { (*this)("", e); }, x);
    } else if constexpr (requires { x.v; }) {
      (*this)("", x.v);
    }
  }
};

template <class T, class F>
void walk(T& x, F&& f) {
  Walk<std::remove_reference_t<F>> w{f};
  w("", x);
}

// The actor part along a record's base chain.
template <class T>
p::Actor* actor_of(T& r) {
  if constexpr (std::is_same_v<T, p::Actor>) {
    return &r;
  } else if constexpr (requires { r.base; }) {
    return actor_of(r.base);
  } else {
    // Null means that the base chain ended without an actor part; id_of and set_id need a type
    // that has one.
    return nullptr;
  }
}

// Reads an id from the place where give_ids puts it: an event's own field, entry 7 of a vehicle's
// course, or the actor part. A new kind of id holder has to be added in both.
template <class T>
std::uint32_t id_of(T& r) {
  if constexpr (std::is_same_v<T, p::CrimeEvent>) {
    return r.event_id;
  } else if constexpr (std::is_same_v<T, v::RoadVehicle>) {
    return r.vehicle().course[7];
  } else if constexpr (requires { r.base.course; }) {
    return r.base.course[7];
  } else {
    return actor_of(r)->game_id;
  }
}

// Reaches actor ids only, not those of vehicles or crime events.
template <class T>
void set_id(T& r, std::uint32_t id) {
  actor_of(r)->game_id = id;
}

// Round-robin picks from a list of ids.
struct Pool {
  std::vector<std::uint32_t> ids;
  std::size_t at = 0;
  // Wraps around at the end: ids 5 and 9 come out as 5, 9, 5. An empty pool gives 0, the value
  // that fill_people treats as unset.
  std::uint32_t next() { return ids.empty() ? 0 : ids[at++ % ids.size()]; }
};

struct Pools {
  Pool people;    // found by identifier
  Pool gangs;     // the gang slots' gangs
  Pool vehicles;  // trams, trucks and cars
  Pool events21;  // the police's crime events
  Pool events22;  // the FBI's
};

template <class L>
void add_all(Pool& pool, L& list) {
  for (auto& x : list) pool.ids.push_back(id_of(x));
}

// Copies the ids as they stand, so a later change to an object's id would not show in the pools.
Pools pools_of(ch::Objects& o) {
  Pools out;
  auto& c5 = o.chunk5;
  for (auto& r : c5.residents) std::visit([&](auto& b) { out.people.ids.push_back(id_of(*b)); }, r.v);
  add_all(out.people, c5.t24);
  add_all(out.people, c5.hoods);
  add_all(out.people, c5.actors);
  add_all(out.people, o.chunk22.t15);
  add_all(out.people, o.chunk22.t16);
  std::vector<ch::ChunkGang*> gangs{&o.chunk6.gang, &o.gang7};
  if (o.gang8) gangs.push_back(&*o.gang8);
  if (o.chunk9.gang) gangs.push_back(&*o.chunk9.gang);
  for (auto& g : o.fan_gangs) gangs.push_back(&g);
  for (auto* g : gangs) {
    // A gang's id goes into two pools, as it can be named both as a gang and as a person.
    out.gangs.ids.push_back(id_of(g->gang));
    out.people.ids.push_back(id_of(g->gang));
    add_all(out.people, g->gang.hoods_a);
  }
  if (auto& police = o.chunk10.t21) {
    out.people.ids.push_back(id_of(*police));
    add_all(out.people, police->type11);
    add_all(out.events21, police->events);
  }
  if (auto& fbi = o.chunk10.t22) {
    out.people.ids.push_back(id_of(*fbi));
    add_all(out.people, fbi->type13);
    add_all(out.events22, fbi->events);
  }
  add_all(out.vehicles, o.chunk14.trams);
  add_all(out.vehicles, o.chunk14.trucks);
  add_all(out.vehicles, o.chunk14.cars);
  return out;
}

// Every id of every object, distinct; every fourth one at or above the
// direct table's limit.
void give_ids(ch::Objects& o) {
  std::uint32_t n = 0;
  auto take = [&] {
    // Counting starts at 1, which keeps 0 free to mean unset. The first five ids are 1, 2, 3,
    // 0x100004 and 5.
    ++n;
    return n % 4 == 0 ? 0x100000u + n : n;
  };
  walk(o, [&](std::string_view, auto& x) {
    using T = std::remove_cvref_t<decltype(x)>;
    if constexpr (std::is_same_v<T, p::Actor>) {
      x.game_id = take();
      return false;
    } else if constexpr (std::is_same_v<T, v::Vehicle>) {
      x.course[7] = take();
      return false;
    } else if constexpr (std::is_same_v<T, p::CrimeEvent>) {
      x.event_id = take();
      return false;
    }
    // Other values are descended into, so that objects nested in them, such as a gang's hoods, get
    // ids too.
    return true;
  });
}

// Every unset id of the lists names a person, every listed 0 too; the
// chunk-20 ids and the squads' event ids are left to later steps.
void fill_people(rf::Refs& r, Pool& people) {
  walk(r, [&](std::string_view name, auto& x) {
    using T = std::remove_cvref_t<decltype(x)>;
    if constexpr (std::is_same_v<T, rf::OptId>) {
      // The two fields left out are told apart by name alone, since they share their type with the
      // ids of people.
      if (name != "f_68" && name != "f_b" && (!x || *x == 0)) x = people.next();
      return false;
    } else if constexpr (std::is_same_v<T, rf::MaybeOptId>) {
      // An absent outer value stays absent; only a present one with nothing in it is filled.
      if (x && !*x) *x = people.next();
      return false;
    } else if constexpr (std::is_same_v<T, rf::IdList>) {
      // Entries that already hold an id are kept, and the list keeps its length.
      for (auto& id : x)
        if (id == 0) id = people.next();
      return false;
    } else if constexpr (std::is_same_v<T, rf::EventLink>) {
      if (x.id == 0) x.id = people.next();
      return false;
    }
    return true;
  });
}

// The squads' "+0xC0" and "+0xBC" event links: police squads name the
// police's events, FBI squads the FBI's.
void fill_squads(rf::Refs& r, Pools& pools) {
  if (r.t21)
    for (auto& group : r.t21->type12)
      for (auto& s : group) s.f_b = pools.events21.next();
  if (r.t22)
    for (auto& s : r.t22->type14) s.f_b = pools.events22.next();
  // Squads can also stand among the loose objects, and draw on from where the loops above left the
  // pools.
  for (auto& o : r.objects) {
    if (auto* b = std::get_if<ob::Box<rf::Type12Refs>>(&o.refs.v)) (*b)->f_b = pools.events21.next();
    if (auto* b = std::get_if<ob::Box<rf::object_refs::T14>>(&o.refs.v)) (*b)->v.f_b = pools.events22.next();
  }
}

// Lists the shaped form leaves empty get a few entries.
void fill_lists(rf::Refs& r, Pools& pools) {
  // These references occur in three places: the mixed lists, the objects' hood references and the
  // gangs. Each gets two people in place of what it held.
  auto lawyer = [&](rf::Type1BRefs& b) {
    b.ids_ac = {pools.people.next(), pools.people.next()};
  };
  for (auto* list : {&r.mixed_a, &r.mixed_b})
    for (auto& h : *list)
      if (auto* b = std::get_if<ob::Box<rf::Type1BRefs>>(&h.v)) lawyer(**b);
  for (auto& o : r.objects)
    if (auto* h = std::get_if<ob::Box<rf::AnyHoodRefs>>(&o.refs.v))
      if (auto* b = std::get_if<ob::Box<rf::Type1BRefs>>(&(*h)->v)) lawyer(**b);
  for (auto& g : r.gangs)
    if (g.gang.t1b) lawyer(*g.gang.t1b);

  r.g_1e4 = {pools.people.next(), pools.people.next()};
  if (!r.players.empty()) r.players[0].lists[1] = {pools.people.next()};
  if (!r.trams.empty()) r.trams[0].ids_28 = {pools.people.next()};
  if (!r.gangs.empty() && !r.gangs[0].gang.paths.empty()) r.gangs[0].gang.paths[0].ids_c = {pools.people.next()};
  if (r.t21) {
    // Row 0 of the patrol grid holds two people, row 5 one.
    r.t21->grid[0] = {pools.people.next(), pools.people.next()};
    r.t21->grid[5] = {pools.people.next()};
    r.t21->ids_70 = {pools.people.next()};
    for (auto& watch : r.t21->items)
      for (auto& ids : watch) ids = {pools.people.next()};
  }
  // The number beside the id goes with the pool: 0 for a police event, 1 for an FBI event.
  for (auto& g : r.t23) g.events = {{0, pools.events21.next()}, {1, pools.events22.next()}};
  // Owners rotate: with three gangs in the pool, the fourth tile goes to the first gang again.
  for (auto& t : r.tiles) t.owner = pools.gangs.next();
  for (auto& s : r.slots) {
    s.first = pools.vehicles.next();
    s.second = pools.vehicles.next();
  }
  // Entries of other kinds stay as they were shaped.
  for (auto& e : r.report)
    std::visit(
        [&](auto& x) {
          using T = std::remove_cvref_t<decltype(x)>;
          if constexpr (std::is_same_v<T, rf::report_refs::Id>) {
            x.id = pools.people.next();
          } else if constexpr (std::is_same_v<T, rf::report_refs::Kind9>) {
            x.id = pools.events22.next();
          } else if constexpr (std::is_same_v<T, rf::report_refs::Pair>) {
            x.first = pools.people.next();
            x.second = pools.people.next();
          }
        },
        e);
}

// The goal node that names a court case (the second child of the first
// gang's root).
p::TreeNode* court_node(ch::Objects& o) {
  auto& root = o.chunk6.gang.gang.tree.root;
  return root && root->children.size() > 1 ? &root->children[1] : nullptr;
}

}  // namespace

// Has to run before the lists are shaped, as the node's kind must be in place by then. link_save
// later looks for the court case at the same spot, the root's second child.
void shape_for_links(ch::Objects& o, const SaveSpec& spec) {
  if (!spec.loose_refs) return;
  if (auto* node = court_node(o)) node->head.kind_word = rf::NODE_KIND_COURT_CASE;
}

void link_save(fs::Save& s, const SaveSpec& spec) {
  auto& o = s.objects;
  give_ids(o);
  if (spec.loose_refs) {
    // A hood shares the first resident's id, an actor the first informer's.
    auto& c5 = o.chunk5;
    // The shared ids are set after give_ids, which would overwrite them, and before pools_of,
    // which would otherwise hand out ids that their objects no longer have.
    if (!c5.residents.empty() && !c5.hoods.empty())
      set_id(c5.hoods[0], std::visit([](auto& b) { return id_of(*b); }, c5.residents[0].v));
    if (!c5.t24.empty() && !c5.actors.empty()) {
      // give_ids would reach this value only after some two million objects, so no third object
      // holds it.
      set_id(c5.t24[0], SHARED_LARGE_ID);
      set_id(c5.actors[0], SHARED_LARGE_ID);
    }
  }
  Pools pools = pools_of(o);
  auto& r = s.refs;
  fill_people(r, pools.people);
  fill_squads(r, pools);
  fill_lists(r, pools);
  if (!spec.loose_refs) return;
  // Appended only now because fill_lists assigns this list anew and would drop the entry.
  r.g_1e4.push_back(UNKNOWN_ID);
  // fill_people passed over this field, so it holds a marker id only here.
  if (!r.residents.empty()) r.residents[0].f_68 = CHUNK20_ID;
  if (!r.gangs.empty() && r.gangs[0].gang.tree.root) {
    auto& root = *r.gangs[0].gang.tree.root;
    root.ids_20.push_back(IGNORED_ID);
    if (root.children.size() > 1 && root.children[1].court_case) root.children[1].court_case = COURT_CASE_ID;
  }
  // References to the shared ids: the first holder in search order wins.
  auto& c5 = o.chunk5;
  // The id is read back from the resident because its number depends on where the walk met it.
  if (!c5.residents.empty()) r.g_2554[0] = std::visit([](auto& b) { return id_of(*b); }, c5.residents[0].v);
  r.g_2554[1] = SHARED_LARGE_ID;
}

}  // namespace synth
