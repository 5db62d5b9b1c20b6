#include "sim/world/person.hpp"
#include "sim/world/person_kept.hpp"
#include "sim/world/person_route.hpp"

#include <bit>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>

#include "base/fatal.hpp"
#include "base/text.hpp"
#include "sim/world/goal_steps.hpp"
#include "sim/world/world.hpp"

namespace sim::world {

namespace p = formats::save::objects::person;
using object::Class;
using object::ObjData;

namespace {

// (bit, width) of each saved bit byte in flags64.
constexpr std::array<std::pair<std::uint8_t, std::uint8_t>, 12> FLAG_BITS = {
    {{0, 1}, {1, 1}, {2, 5}, {8, 3}, {11, 1}, {12, 1}, {13, 3}, {16, 1}, {17, 1}, {18, 1}, {19, 1}, {20, 2}}};

}  // namespace

namespace {

// The saved bytes a word gives, in two words as they lie in memory: the
// part of each of the word's three low bytes, or-ed together (no saved
// byte takes bits from two of them).
struct SavedWords {
  std::uint64_t lo = 0;  // bytes 0 to 7
  std::uint32_t hi = 0;  // bytes 8 to 11
};
static_assert(std::endian::native == std::endian::little);

constexpr std::array<std::array<SavedWords, 256>, 3> SAVED_OF_BYTE = [] {
  std::array<std::array<SavedWords, 256>, 3> t{};
  for (std::uint32_t chunk = 0; chunk < 3; ++chunk)
    for (std::uint32_t v = 0; v < 256; ++v) {
      const std::uint32_t f = v << (8 * chunk);
      for (std::size_t i = 0; i < FLAG_BITS.size(); ++i) {
        const std::uint64_t b = (f >> FLAG_BITS[i].first) & ((1u << FLAG_BITS[i].second) - 1);
        if (i < 8)
          t[chunk][v].lo |= b << (8 * i);
        else
          t[chunk][v].hi |= static_cast<std::uint32_t>(b << (8 * (i - 8)));
      }
    }
  return t;
}();
// Each field lies within one of the three low bytes.
static_assert([] {
  for (std::size_t i = 0; i < FLAG_BITS.size(); ++i)
    if (FLAG_BITS[i].first / 8 != (FLAG_BITS[i].first + FLAG_BITS[i].second - 1) / 8 || FLAG_BITS[i].first >= 24)
      return false;
  return true;
}());

template <std::size_t... I>
std::uint32_t from_saved(const std::array<std::uint8_t, 12>& b, std::index_sequence<I...>) {
  return (((std::uint32_t{b[I]} & ((1u << FLAG_BITS[I].second) - 1)) << FLAG_BITS[I].first) | ...);
}

}  // namespace

std::uint32_t flags64_from_saved(const std::array<std::uint8_t, 12>& bytes) {
  return from_saved(bytes, std::make_index_sequence<FLAG_BITS.size()>{});
}

std::array<std::uint8_t, 12> flags64_to_saved(std::uint32_t f) {
  const SavedWords& a = SAVED_OF_BYTE[0][f & 0xFF];
  const SavedWords& b = SAVED_OF_BYTE[1][(f >> 8) & 0xFF];
  const SavedWords& c = SAVED_OF_BYTE[2][(f >> 16) & 0xFF];
  const std::uint64_t lo = a.lo | b.lo | c.lo;
  const std::uint32_t hi = a.hi | b.hi | c.hi;
  std::array<std::uint8_t, 12> out;
  std::memcpy(out.data(), &lo, 8);
  std::memcpy(out.data() + 8, &hi, 4);
  return out;
}

// The record's part read here directly: the take and the store ask for it at every step.
const p::Civilian* person_part(const ObjData& d) { return d.civilian(); }
p::Civilian* person_part(ObjData& d) { return d.civilian(); }

namespace {

using p::RouteHead;
static_assert(std::is_standard_layout_v<RouteHead> && std::is_standard_layout_v<formats::save::objects::Pos>);
// The plain fields from bits_0c to f_12 fill their bytes without a gap, and
// so do the two positions at the end.
constexpr std::size_t HEAD_PLAIN = offsetof(RouteHead, f_12) + sizeof(RouteHead::f_12);
static_assert(offsetof(RouteHead, bits_0c) == 0 &&
              sizeof(RouteHead::bits_0c) + sizeof(RouteHead::order_id) + sizeof(RouteHead::serial) +
                      sizeof(RouteHead::g_79d59c) + sizeof(RouteHead::countdown) + sizeof(RouteHead::order_type) +
                      sizeof(RouteHead::men) + sizeof(RouteHead::value) + sizeof(RouteHead::hire_kind) +
                      sizeof(RouteHead::f_49) + sizeof(RouteHead::setup_kind) + sizeof(RouteHead::f_12) ==
                  HEAD_PLAIN);
constexpr std::size_t HEAD_POS = offsetof(RouteHead, pos_14);
constexpr std::size_t HEAD_POS_SIZE = 2 * sizeof(formats::save::objects::Pos);
static_assert(sizeof(formats::save::objects::Pos) == 6 && offsetof(RouteHead, pos_4a) == HEAD_POS + 6);

// Equal bytes [At, At + N) of two heads, read as whole words.
template <std::size_t At, std::size_t N>
bool bytes_eq(const RouteHead& a, const RouteHead& b) {
  const auto* x = reinterpret_cast<const unsigned char*>(&a) + At;
  const auto* y = reinterpret_cast<const unsigned char*>(&b) + At;
  std::uint64_t diff = 0;
  std::size_t i = 0;
  for (; i + 8 <= N; i += 8) {
    std::uint64_t u = 0, v = 0;
    std::memcpy(&u, x + i, 8);
    std::memcpy(&v, y + i, 8);
    diff |= u ^ v;
  }
  if constexpr (N % 8 >= 4) {
    std::uint32_t u = 0, v = 0;
    std::memcpy(&u, x + i, 4);
    std::memcpy(&v, y + i, 4);
    diff |= u ^ v;
    i += 4;
  }
  for (; i < N; ++i) diff |= static_cast<std::uint64_t>(x[i] ^ y[i]);
  return diff == 0;
}

// Inlined whole: the store's grids mostly share their buffers.
[[gnu::always_inline]] inline bool grid_eq(const formats::save::objects::BitGrid& x,
                                           const formats::save::objects::BitGrid& y) {
  return x.w == y.w && x.h == y.h && x.data == y.data;
}

// head_eq, inlined into the store of every step.
[[gnu::always_inline]] inline bool heads_equal(const RouteHead& a, const RouteHead& b) {
  return bytes_eq<0, HEAD_PLAIN>(a, b) && bytes_eq<HEAD_POS, HEAD_POS_SIZE>(a, b) && grid_eq(a.grid_28, b.grid_28) &&
         grid_eq(a.grid_38, b.grid_38);
}

}  // namespace

bool head_eq(const RouteHead& a, const RouteHead& b) { return heads_equal(a, b); }

// ---- loading ---------------------------------------------------------------

namespace {

// The fields other than the goals and head, from the object's person part.
[[gnu::always_inline]] inline void load_fields(const object::Object& obj, const p::Civilian& civ, object::ObjId id, Person& into) {
  const p::Actor& actor = civ.base.base;
  const formats::save::objects::Entity& e = actor.base;
  into.id = id;
  into.seen_by_gang = civ.seen_by_gang.v;
  into.self_ref = id + 1;
  into.game_id = actor.game_id;
  into.flags64 = flags64_from_saved(civ.bits_64);
  const p::HoodBase* hb = obj.data.hood_base();
  into.hood_flags = hb ? hb->flags : 0;
  into.pos = e.pos;
  into.kind = e.kind;
  into.heading = e.heading;
  into.frame = e.frame;
  into.back_heading = e.back_heading;
  into.action = e.action;
  into.bits_24b = actor.bits_24b;
  into.tick_counter = actor.tick_counter;
  into.look = civ.base.look;
  into.anim = civ.base.anim;
  into.street_kind = civ.street_kind;
  into.variant = civ.variant;
  into.throws = 0;
}

}  // namespace

namespace {

// The person's live goal entry while it is valid, else null.
[[gnu::always_inline]] inline const LiveSlot* live_slot(const world::World& w, object::ObjId id) {
  const auto& cache = w.objects.goal_cache();
  if (id < cache.slots.size() && cache.slots[id].stamp != 0 && cache.slots[id].stamp == w.objects.stamp(id))
    return &cache.slots[id];
  return nullptr;
}

// The goals a load gives a person whose record has a route: the live entry
// while it is valid, else the steps decoded.
[[gnu::always_inline]] inline void load_goals(const world::World& w, object::ObjId id, const object::Object& obj,
                                              const p::Route& route, goals::GoalList& into) {
  if (const LiveSlot* live = live_slot(w, id)) {
    goals_assign(into, live->goals);
    if (PERSON_VERIFY.on()) {
      object::Object copy = obj;
      write_goals(copy, id, live->goals);
      const p::Civilian* c = person_part(copy.data);
      if (!c || !c->base.route) base::fatal("QZ_PERSON_VERIFY: a live entry without a route");
      goals::GoalList back;
      decode_goals(copy.links, c->base.route->steps, back);
      if (back != live->goals)
        base::fatal(base::cat("QZ_PERSON_VERIFY: the live goals of ", id, " differ from a store and load of them"));
    }
  } else {
    decode_goals(obj.links, route.steps, into);
  }
}

}  // namespace

bool Person::load_parts(const world::World& w, object::ObjId id, Person& into) {
  const auto& obj = w.obj(id);
  const p::Civilian* civ = person_part(obj.data);
  if (!civ) return false;
  const auto& route = civ->base.route;
  if (!route) {
    into.goals.clear();
    into.head.reset();
  } else {
    load_goals(w, id, obj, *route, into.goals);
    into.head = route->head;
  }
  load_fields(obj, *civ, id, into);
  return true;
}

const p::RouteHead* load_route(const world::World& w, object::ObjId id, goals::GoalList& goals) {
  const auto& obj = w.obj(id);
  const p::Civilian* civ = person_part(obj.data);
  if (!civ || !civ->base.route) return nullptr;
  load_goals(w, id, obj, *civ->base.route, goals);
  return &civ->base.route->head;
}

const p::RouteHead* view_route(const world::World& w, object::ObjId id, goals::GoalList& scratch,
                               const goals::GoalList*& goals) {
  const auto& obj = w.obj(id);
  const p::Civilian* civ = person_part(obj.data);
  if (!civ || !civ->base.route) return nullptr;
  if (const LiveSlot* live = live_slot(w, id)) {
    goals = &live->goals;
  } else {
    decode_goals(obj.links, civ->base.route->steps, scratch);
    goals = &scratch;
  }
  return &civ->base.route->head;
}

namespace {

// The self-check of reload_fields: the kept person is what a load gives.
[[gnu::noinline, gnu::cold]] void verify_kept(const world::World& w, object::ObjId id, const Person& into) {
  auto fresh = Person::load(w, id);
  if (!fresh || !(*fresh == into) || fresh->head.has_value() != into.head.has_value() ||
      (fresh->head && !head_eq(*fresh->head, *into.head)))
    base::fatal(base::cat("QZ_PERSON_VERIFY: a kept person differs from Person::load (", id, ")"));
}

}  // namespace

bool reload_fields(const world::World& w, object::ObjId id, Person& into) {
  const auto& obj = w.obj(id);
  const p::Civilian* civ = person_part(obj.data);
  if (!civ) return false;
  // The store wrote every other field from this copy and nothing wrote the
  // record since; the fields it does not write back are read again.
  into.id = id;
  into.self_ref = id + 1;
  into.game_id = civ->base.base.game_id;
  into.flags64 &= ~TRANSIENT_MASK;
  const p::HoodBase* hb = obj.data.hood_base();
  if (!hb) into.hood_flags = 0;
  into.kind = civ->base.base.base.kind;
  into.variant = civ->variant;
  into.throws = 0;
  if (PERSON_VERIFY.on()) verify_kept(w, id, into);
  return true;
}

std::optional<Person> Person::load(const world::World& w, object::ObjId id) {
  Person out;
  if (!load_parts(w, id, out)) return std::nullopt;
  return out;
}

bool Person::load_into(const world::World& w, object::ObjId id, Person& into) {
  if (!is_person_class(w.obj(id).data.cls()) || !person_part(w.obj(id).data)) return false;
  load_parts(w, id, into);
  if (PERSON_VERIFY.on()) {
    auto fresh = load(w, id);
    if (!fresh || !(*fresh == into) || fresh->head.has_value() != into.head.has_value() ||
        (fresh->head && !head_eq(*fresh->head, *into.head)))
      base::fatal(base::cat("QZ_PERSON_VERIFY: load_into differs from Person::load (", id, ")"));
  }
  return true;
}

// ---- storing ----------------------------------------------------------------

namespace {

// A record without a route takes the person's head and goals; out of the
// store's way, which meets it rarely.
[[gnu::noinline, gnu::cold]] void make_route(const Person& ps, p::Person& person) {
  // Made from the head, not over a default one with grids of its own.
  p::Route r{*ps.head, {}};
  r.steps.reserve(ps.goals.size());
  for (const auto& g : ps.goals) r.steps.push_back(step_from_goal(g));
  person.route = std::move(r);
}

// The live store's poisoned steps (QZ_LIVE_POISON).
[[gnu::noinline, gnu::cold]] void poison_steps(object::Object& obj, std::size_t goals) {
  auto& steps = person_part(obj.data)->base.route->steps;
  steps.assign(goals + 1, Step{POISON_KIND, formats::save::objects::person::args::None{}, 0});
  remove_route_links(obj.links);
}

// store_body on the record's person part `civ`; inlined into the store of
// every step.
[[gnu::always_inline]] inline bool store_fields(const Person& ps, ObjData& data, p::Civilian* civ) {
  if (!civ) return true;
  p::Person& person = civ->base;
  p::Actor& actor = person.base;
  formats::save::objects::Entity& e = actor.base;
  const bool same = e.pos.x == ps.pos.x && e.pos.y == ps.pos.y && actor.bits_24b == ps.bits_24b;
  e.pos = ps.pos;
  e.heading = ps.heading;
  e.back_heading = ps.back_heading;
  e.frame = ps.frame;
  e.action = ps.action;
  actor.bits_24b = ps.bits_24b;
  actor.tick_counter = ps.tick_counter;
  person.look = ps.look;
  person.anim = ps.anim;
  civ->seen_by_gang.v = ps.seen_by_gang;
  civ->bits_64 = flags64_to_saved(ps.flags64);
  civ->street_kind = ps.street_kind;
  if (ps.head && person.route) {
    const bool eq = heads_equal(person.route->head, *ps.head);
    if (PERSON_VERIFY.on() && eq != (person.route->head == *ps.head))
      base::fatal("QZ_PERSON_VERIFY: head_eq differs from RouteHead ==");
    if (!eq) person.route->head = *ps.head;
  } else if (ps.head) {
    make_route(ps, person);
  } else {
    person.route.reset();
  }
  if (auto* hb = data.hood_base()) hb->flags = ps.hood_flags;
  return same;
}

}  // namespace

bool Person::store_body(const Person& ps, ObjData& data) { return store_fields(ps, data, person_part(data)); }

namespace {

// The store; with `Answer`, `loads_back` is the object's stamp after the
// store when a load now gives the goals and head back as they are, else 0.
template <bool Answer>
void store_person(Person& ps, world::World& w, std::uint64_t& loads_back) {
  const object::ObjId id = ps.id;
  auto& store = w.objects;
  const auto& record = store[id];
  const p::Civilian* civ = person_part(record.data);
  bool same = false;
  if (LIVE.on() && ps.head && civ && civ->base.route) {
    object::Object& obj = store.touch(id);
    // The record touch hands out is the one `civ` is the person part of.
    same = store_fields(ps, obj.data, const_cast<p::Civilian*>(civ));
    auto& cache = store.goal_cache();
    if (cache.slots.size() <= id) cache.slots.resize(std::size_t{id} + 1);
    LiveSlot& slot = cache.slots[id];
    const bool canonical = canon_list_into(slot.goals, ps.goals);
    slot.stamp = store.stamp(id);
    if constexpr (Answer) loads_back = canonical ? slot.stamp : 0;
    if (!slot.live) {
      slot.live = 1;
      ++cache.live;
    }
    ++cache.stats.live_stores;
    if (LIVE_POISON.on()) poison_steps(obj, slot.goals.size());
  } else {
    object::Object& obj = store.at_mut(id);
    same = Person::store_body(ps, obj.data);
    write_goals(obj, id, ps.goals);
    ++store.goal_cache().stats.other_stores;
    // A person with no head and no goals leaves a record without a route,
    // which loads back as the same: no head, no goals.
    if constexpr (Answer) {
      const p::Civilian* stored = person_part(obj.data);
      if (!ps.head && ps.goals.empty() && stored && !stored->base.route) loads_back = store.stamp(id);
    }
  }
  // The writes above leave the sync state alone. A store that needs no sync
  // check leaves its bits as they were.
  auto& sync = w.tile_people.sync;
  const bool clean = same && !sync.all_dirty && !sync.marked.test(id) && !sync.relisted.test(id) &&
                     !w.tile_people.off_pos.has(id) && !w.tile_people.until_moved.contains(id);
  if (!clean) {
    if (!sync.all_dirty) sync.marked.set(id);
    w.sync_tile(id);
    if constexpr (Answer)
      if (loads_back != 0) loads_back = store.stamp(id);
    return;
  }
  if (tile_people::storesync_verify()) {
    auto listed = w.tile_people.listed_at.at(id);
    auto wanted = w.wanted_tile(id);
    if (listed != wanted)
      base::fatal(base::cat("QZ_STORESYNC_VERIFY: a skipped sync would move ObjId(", id, ") (",
                            tile_people::debug(listed), " -> ", tile_people::debug(wanted), ")"));
  }
}

}  // namespace

void Person::store(Person& ps, world::World& w) {
  std::uint64_t unused = 0;
  store_person<false>(ps, w, unused);
}

std::uint64_t store_kept(Person& ps, world::World& w) {
  std::uint64_t back = 0;
  store_person<true>(ps, w, back);
  return back;
}

// ---- flag table, run and pool ---------------------------------------------------

void FlagTable::set(object::ObjId id, std::uint32_t bits) {
  if (entries.size() <= id) entries.resize(std::size_t{id} + 1, {0, 0});
  entries[id] = {1, bits};
}

}  // namespace sim::world
