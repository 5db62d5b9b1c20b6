#include "sim/vehicles/vehicle_slots_run.hpp"

#include <algorithm>

#include "base/fatal.hpp"
#include "base/scratch.hpp"
#include "formats/save/game.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/map.hpp"
#include "sim/core/rng.hpp"
#include "sim/vehicles/vehicle/flag_bytes.hpp"
#include "sim/world/game_fields.hpp"
#include "sim/world/links.hpp"
#include "sim/world/object_store.hpp"
#include "sim/world/tile_people.hpp"

namespace sim::vehicles::vehicle_slots_run {

namespace fb = vehicle::flag_bytes;
namespace gf = world::game_fields;
namespace jn = vehicle::junction;
namespace lane = vehicle::slots::lane;
using world::object::Class;
using world::object::Link;
using world::object::Ref;

namespace {

bool lane_vehicle(Class c) { return c == Class::Tram || c == Class::Truck || c == Class::Car; }

const formats::save::city::Slot* slot_at(const formats::save::game::GameState& g, std::uint32_t index) {
  const auto& slots = g.city.slots;
  if (index >= slots.size() || !slots[index]) return nullptr;
  return &*slots[index];
}

class WorldLookups final : public vehicle::slots::Lookups {
 public:
  WorldLookups(const world::tile_people::TileLists& lists, const JWorld& jw, const Driven& v)
      : lists_(lists), jw_(jw), v_(v) {}
  std::optional<std::uint8_t> junction_kind(std::uint32_t index) override { return jw_.junction_kind(index); }
  std::span<const TileObj> tile_objects(std::int16_t x, std::int16_t y) override {
    vehicle_slots_run::tile_objects(lists_, jw_.objects, x, y, v_.id, v_.kind, v_.mark, buf_);
    return buf_;
  }

 private:
  const world::tile_people::TileLists& lists_;
  const JWorld& jw_;
  const Driven& v_;
  std::vector<TileObj> buf_;
};

// The link of that name and index. Names are short offsets ("+0x148") that
// mostly share their length and differ at the end, so they are compared in
// place from the last byte, unless they are the same static text; most
// links of another name differ there, before the index is read.
bool same_link(const Link& l, std::string_view field, const std::array<std::uint32_t, 3>& at) {
  if (l.field.size() != field.size()) return false;
  if (l.field.data() != field.data())
    for (std::size_t i = field.size(); i-- > 0;)
      if (l.field[i] != field[i]) return false;
  return l.at[0] == at[0] && l.at[1] == at[1] && l.at[2] == at[2];
}

const Link* find_link(std::span<const Link> links, std::string_view field, std::array<std::uint32_t, 3> at = {}) {
  for (const Link& l : links)
    if (same_link(l, field, at)) return &l;
  return nullptr;
}

}  // namespace

std::optional<ObjId> link_obj(std::span<const Link> links, std::string_view field, std::array<std::uint32_t, 3> at) {
  const Link* l = find_link(links, field, at);
  return l ? l->target.to() : std::nullopt;
}

bool set_link(std::vector<Link>& links, std::string_view field, std::array<std::uint32_t, 3> at,
              std::optional<ObjId> target) {
  const Ref want = target ? Ref(world::object::To{*target}) : Ref(world::object::Null{});
  for (Link& l : links)
    if (same_link(l, field, at)) {
      if (l.target == want) return false;
      l.target = want;
      return true;
    }
  if (!target) return false;
  links.push_back(Link{field, at, want});
  return true;
}

void working_route(std::span<const formats::save::objects::vehicle::Waypoint> saved, std::vector<world::Waypoint>& out) {
  out.resize(saved.size());
  for (std::size_t i = 0; i < saved.size(); ++i) out[i] = working_waypoint(saved[i]);
}

namespace {

// The street tiles (kind 0) of a map, as Map::kind_at answers them: the
// bounds as unsigned compares, the kind from the kind copy while it is valid.
class Streets {
 public:
  explicit Streets(const world::map::Map& m)
      : copy_(m.kinds.entries.size() == m.tiles.size() ? m.kinds.entries.data() : nullptr), tiles_(m.tiles.data()),
        n_(m.tiles.size()), across_(sides(m.width)), down_(sides(m.height)) {}
  bool copied() const { return copy_ != nullptr; }
  // The tile index, or n_ off the map.
  std::size_t index(std::int16_t x, std::int16_t y) const {
    const auto ux = static_cast<std::uint64_t>(std::int64_t{x}), uy = static_cast<std::uint64_t>(std::int64_t{y});
    if (ux >= across_ || uy >= down_) return n_;
    const std::uint64_t i = ux + uy * across_;
    return i < n_ ? static_cast<std::size_t>(i) : n_;
  }
  bool from_copy(std::int16_t x, std::int16_t y) const {
    const std::size_t i = index(x, y);
    return i < n_ && copy_[i].kind == 0;
  }
  bool from_tiles(std::int16_t x, std::int16_t y) const {
    const std::size_t i = index(x, y);
    return i < n_ && tiles_[i].kind == 0;
  }

 private:
  static std::uint64_t sides(std::int32_t blocks) {
    const std::int64_t n = world::tiles_across(std::int64_t{blocks});
    return n > 0 ? static_cast<std::uint64_t>(n) : 0;
  }
  const world::map::KindEntry* copy_;
  const world::map::Tile* tiles_;
  std::size_t n_;
  std::uint64_t across_, down_;
};

}  // namespace

SlotSet load_slots(const rec::Vehicle& v, std::span<const Link> links, const world::map::Map& m, const TurnCodes& codes) {
  bool clears_wait = false;
  return load_slots(v, links, m, codes, clears_wait);
}

SlotSet load_slots(const rec::Vehicle& v, std::span<const Link> links, const world::map::Map& m, const TurnCodes& codes,
                   bool& clears_wait) {
  return load_slots(v, links, m, codes, clears_wait, vehicle::slots::SLOTS);
}

namespace {

// The record's slots [from, to) into the set, the rest of it untouched;
// `street` tells whether a tile is a street.
template <class Street>
void read_slots_with(SlotSet& s, const rec::Vehicle& v, const TurnCodes& codes, std::size_t from, std::size_t to,
                     Street street) {
  const formats::save::objects::vehicle::VehicleTile* tiles = v.tiles.size() ? &v.tiles[0] : nullptr;
  for (std::size_t i = from; i < to; ++i) {
    const auto& t = tiles[i];
    const std::uint32_t bits = std::uint32_t{t.bits[0]} | std::uint32_t{t.bits[1]} << 8;
    const auto x = static_cast<std::int16_t>(static_cast<std::uint16_t>(t.x));
    const auto y = static_cast<std::int16_t>(static_cast<std::uint16_t>(t.y));
    s.slots[i] = vehicle::slots::Slot{(bits & 0x1FF) | std::uint32_t{codes[i] & 3u} << 9 | ((bits >> 9) & 0x1F) << 11, x,
                                      y, street(x, y)};
  }
}

void read_slots(SlotSet& s, const rec::Vehicle& v, const world::map::Map& m, const TurnCodes& codes, std::size_t from,
                std::size_t to) {
  // One loop per way of reading a tile's kind, so that none tests it per slot.
  auto fill = [&](auto street) { read_slots_with(s, v, codes, from, to, street); };
  const Streets streets(m);
  if (world::map::KINDS_VERIFY.on()) [[unlikely]]
    fill([&](std::int16_t x, std::int16_t y) { return m.kind_at(x, y) == std::uint8_t{0}; });
  else if (streets.copied())
    fill([&](std::int16_t x, std::int16_t y) { return streets.from_copy(x, y); });
  else
    fill([&](std::int16_t x, std::int16_t y) { return streets.from_tiles(x, y); });
}

std::size_t record_slots(const rec::Vehicle& v) {
  const std::size_t n = v.tiles.size();
  if (n > vehicle::slots::SLOTS) base::fatal(base::cat("vehicle record with ", n, " lane-slot tiles"));
  return n;
}

}  // namespace

SlotSet load_slots(const rec::Vehicle& v, std::span<const Link> links, const world::map::Map& m, const TurnCodes& codes,
                   bool& clears_wait, std::size_t head) {
  const std::size_t n = record_slots(v);
  SlotSet s;
  read_slots(s, v, m, codes, 0, std::min(n, head));
  s.depth = v.depth;
  s.b0_word = fb::widen(v.flags, fb::B0);
  s.lane_word = fb::widen(v.bits_140, fb::LANE);
  s.b158_word = fb::widen(v.bits_158, fb::B158);
  s.junction = static_cast<std::int32_t>(v.junction);
  clears_wait = false;
  if (const Link* l = find_link(links, WAITS_BEHIND)) {
    if (const auto b = l->target.to()) {
      s.blocked = true;
      s.blocker = *b;
    } else {
      clears_wait = !l->target.is_null();
    }
  }
  return s;
}

void load_rest_slots(SlotSet& s, const rec::Vehicle& v, const world::map::Map& m, const TurnCodes& codes,
                     std::size_t from) {
  const std::size_t n = record_slots(v);
  if (from < n) read_slots(s, v, m, codes, from, n);
}

namespace {

// The kept codes as a store gives them for the slots it does not write; one
// pass over the whole array, which the slots it writes then overwrite.
TurnCodes kept_codes(const TurnCodes& kept) {
  TurnCodes codes;
  for (std::size_t i = 0; i < codes.size(); ++i) codes[i] = static_cast<std::uint8_t>(kept[i] & 3);
  return codes;
}

// store_slots writing only the first `head` tiles; the codes of the others
// are the kept ones.
TurnCodes store_head(const SlotSet& s, rec::Vehicle& v, std::vector<Link>& links, std::size_t head,
                     const TurnCodes& kept) {
  if (v.tiles.size() != vehicle::slots::SLOTS)
    base::fatal(base::cat("vehicle record with ", v.tiles.size(), " lane-slot tiles"));
  head = std::min(head, vehicle::slots::SLOTS);
  TurnCodes codes = kept_codes(kept);
  for (std::size_t i = 0; i < head; ++i) {
    const auto& slot = s.slots[i];
    auto& t = v.tiles[i];
    t.x = static_cast<std::uint16_t>(slot.x);
    t.y = static_cast<std::uint16_t>(slot.y);
    t.bits[0] = static_cast<std::uint8_t>(slot.bits & 0xFF);
    t.bits[1] = static_cast<std::uint8_t>((t.bits[1] & 0xC0) | ((slot.bits >> 8) & 1) | ((slot.bits >> 11) & 0x1F) << 1);
    codes[i] = static_cast<std::uint8_t>((slot.bits >> 9) & 3);
  }
  v.depth = s.depth;
  v.bits_140 = fb::narrow(s.lane_word, fb::LANE);
  v.junction = static_cast<std::uint32_t>(s.junction);
  set_link(links, WAITS_BEHIND, {}, s.blocked ? std::optional<ObjId>(s.blocker) : std::nullopt);
  return codes;
}

// Stops when storing the set would change the record or its links, or give other codes.
void verify_stored(const SlotSet& s, const rec::Vehicle& v, const std::vector<Link>& links, const TurnCodes& codes) {
  rec::Vehicle copy = v;
  std::vector<Link> copy_links = links;
  if (store_slots(s, copy, copy_links) != codes || !(copy == v) || copy_links != links)
    base::fatal("QZ_SLOTS_VERIFY: a loaded slot set stored differs from its record");
}

// The set with the record's slots from `head` on, as load_slots reads them
// but with no street marks, which a store does not write.
SlotSet with_rest(const SlotSet& s, const rec::Vehicle& v, std::size_t head, const TurnCodes& kept) {
  SlotSet whole = s;
  read_slots_with(whole, v, kept, head, std::min(v.tiles.size(), vehicle::slots::SLOTS),
                  [](std::int16_t, std::int16_t) { return false; });
  return whole;
}

}  // namespace

namespace {

// store_unread_slots without its self-check.
TurnCodes unread_codes(const rec::Vehicle& v, std::vector<Link>& links, const TurnCodes& kept) {
  if (v.tiles.size() != vehicle::slots::SLOTS)
    base::fatal(base::cat("vehicle record with ", v.tiles.size(), " lane-slot tiles"));
  // A waiting link to a vehicle is the blocker a load keeps; any other that
  // is not null is cleared as the store clears it.
  if (const Link* l = find_link(links, WAITS_BEHIND); l && !l->target.to() && !l->target.is_null())
    set_link(links, WAITS_BEHIND, {}, std::nullopt);
  return kept_codes(kept);
}

}  // namespace

TurnCodes store_slots(const SlotSet& s, rec::Vehicle& v, std::vector<Link>& links) {
  return store_head(s, v, links, vehicle::slots::SLOTS, {});
}

TurnCodes store_slots(const SlotSet& s, rec::Vehicle& v, std::vector<Link>& links, std::size_t head,
                      const TurnCodes& kept) {
  if (!SLOTS_VERIFY.on()) return store_head(s, v, links, head, kept);
  rec::Vehicle want = v;
  std::vector<Link> want_links = links;
  const TurnCodes want_codes = store_slots(with_rest(s, v, head, kept), want, want_links);
  const TurnCodes codes = store_head(s, v, links, head, kept);
  if (codes != want_codes || !(v == want) || links != want_links)
    base::fatal("QZ_SLOTS_VERIFY: a slot set stored in part differs from the whole store");
  return codes;
}

TurnCodes store_loaded_slots(const SlotSet& s, rec::Vehicle& v, std::vector<Link>& links) {
  return store_loaded_slots(s, v, links, true);
}

namespace {

// store_loaded_slots without its self-check: the codes of the first `head`
// slots from the set, the later ones as kept.
[[gnu::always_inline]] inline TurnCodes loaded_codes(const SlotSet& s, rec::Vehicle& v, std::vector<Link>& links,
                                                     bool clears_wait, std::size_t head, const TurnCodes& kept) {
  if (v.tiles.size() != vehicle::slots::SLOTS)
    base::fatal(base::cat("vehicle record with ", v.tiles.size(), " lane-slot tiles"));
  TurnCodes codes = kept_codes(kept);
  for (std::size_t i = 0; i < head; ++i) codes[i] = static_cast<std::uint8_t>((s.slots[i].bits >> 9) & 3);
  // A set loaded as blocked has the link to its blocker; any other waiting
  // link (an unresolved one) is cleared as store_slots clears it.
  if (!s.blocked && clears_wait) set_link(links, WAITS_BEHIND, {}, std::nullopt);
  return codes;
}

}  // namespace

TurnCodes store_loaded_slots(const SlotSet& s, rec::Vehicle& v, std::vector<Link>& links, bool clears_wait) {
  const TurnCodes codes = loaded_codes(s, v, links, clears_wait, vehicle::slots::SLOTS, {});
  if (SLOTS_VERIFY.on()) verify_stored(s, v, links, codes);
  return codes;
}

TurnCodes store_loaded_slots(const SlotSet& s, rec::Vehicle& v, std::vector<Link>& links, bool clears_wait,
                             std::size_t head, const TurnCodes& kept) {
  if (head >= vehicle::slots::SLOTS) return store_loaded_slots(s, v, links, clears_wait);
  const TurnCodes codes = loaded_codes(s, v, links, clears_wait, head, kept);
  if (SLOTS_VERIFY.on()) verify_stored(with_rest(s, v, head, kept), v, links, codes);
  return codes;
}

TurnCodes store_unread_slots(const rec::Vehicle& v, std::vector<Link>& links, const world::map::Map& m,
                             const TurnCodes& kept) {
  if (SLOTS_VERIFY.on()) {
    rec::Vehicle want = v;
    std::vector<Link> want_links = links;
    bool clears_wait = false;
    const SlotSet s = load_slots(want, want_links, m, kept, clears_wait);
    const TurnCodes want_codes = store_loaded_slots(s, want, want_links, clears_wait);
    const TurnCodes codes = unread_codes(v, links, kept);
    if (codes != want_codes || !(v == want) || links != want_links)
      base::fatal("QZ_SLOTS_VERIFY: a slot set stored unread differs from the loaded store");
    return codes;
  }
  return unread_codes(v, links, kept);
}

std::uint32_t Lanes::get(ObjId v) {
  if (v == driven_) return word_;
  const auto* o = store_.get(v);
  if (!o || !lane_vehicle(o->data.cls())) return 0;
  return fb::widen(o->data.vehicle()->bits_140, fb::LANE);
}

void Lanes::set(ObjId v, std::uint32_t w) {
  if (v == driven_) {
    word_ = w;
    return;
  }
  const auto* o = store_.get(v);
  if (!o || !lane_vehicle(o->data.cls())) return;
  const std::uint8_t b = fb::narrow(w, fb::LANE);
  if (o->data.vehicle()->bits_140 == b) return;
  store_.get_mut(v)->data.vehicle()->bits_140 = b;
}

namespace {

// Fills `j` (its queue's storage kept) with the junction and `head` with
// its head link's vehicle; false without a slot.
bool load_junction_into(const formats::save::game::GameState& g, const world::GameLinks& links,
                        const world::object_store::ObjectStore& store, std::uint32_t index, jn::Junction& j,
                        std::optional<ObjId>& head) {
  const auto* slot = slot_at(g, index);
  if (!slot) return false;
  j.queue.clear();
  for (std::size_t s = 0; s < 4; ++s) j.masks[s] = gf::junction_mask(*slot, s);
  j.kind = gf::junction_kind(*slot);
  std::optional<ObjId> at = links.junction_get(0, index);
  head = at;
  while (at) {
    if (std::find(j.queue.begin(), j.queue.end(), *at) != j.queue.end()) break;
    if (j.queue.size() > store.size()) break;
    j.queue.push_back(*at);
    const auto* o = store.get(*at);
    if (!o) break;
    at = link_obj(o->links, QUEUE_NEXT);
  }
  return true;
}

// The junction and its old queue of a call, kept between calls.
struct JunctionBuffers {
  jn::Junction j;
  std::vector<ObjId> old;
};

}  // namespace

std::optional<jn::Junction> load_junction(const formats::save::game::GameState& g, const world::GameLinks& links,
                                          const world::object_store::ObjectStore& store, std::uint32_t index) {
  jn::Junction j;
  std::optional<ObjId> head;
  if (!load_junction_into(g, links, store, index, j, head)) return std::nullopt;
  return j;
}

std::optional<std::uint8_t> JWorld::junction_kind(std::uint32_t index) const {
  const auto* slot = slot_at(game, index & 0xFFFF);
  if (!slot) return std::nullopt;
  return gf::junction_kind(*slot);
}

namespace {

// Whether setting the link of that name to `t` changes the links, as set_link
// sets it: `l` is the first link of the name, null when there is none.
bool relink_changes(const Link* l, std::optional<ObjId> t) {
  if (!l) return t.has_value();
  return l->target.to() != t || (!t && !l->target.is_null());
}

// The answer of an enter by a vehicle already queued that changes nothing:
// the vehicle is not the head waiting for its grant, so the queue, the masks
// and the lane words stay, and the junction's links are those the call would
// write back (the tail link names the last vehicle, each vehicle's next and
// previous links its neighbours). None when the call would write anything.
std::optional<std::uint32_t> settled_enter(const JWorld& jw, std::uint32_t ix, ObjId vehicle, std::uint32_t lane_word,
                                           std::vector<ObjId>& queue) {
  if (!(lane_word & lane::QUEUED) || !slot_at(jw.game, ix)) return std::nullopt;
  const std::optional<ObjId> head = jw.links.junction_get(0, ix);
  if (!head || (*head == vehicle && !(lane_word & lane::GRANTED))) return std::nullopt;
  // The walk of load_junction_into, each vehicle's links searched once for
  // both names; a walk that ends on a vehicle already queued or on the store's
  // size leaves a next link that the call clears.
  queue.clear();
  std::optional<ObjId> at = head, prev;
  while (at) {
    if (std::find(queue.begin(), queue.end(), *at) != queue.end() || queue.size() > jw.objects.size())
      return std::nullopt;
    queue.push_back(*at);
    const auto* o = jw.objects.get(*at);
    if (!o) break;
    const Link *next_link = nullptr, *prev_link = nullptr;
    for (const Link& l : o->links) {
      if (!next_link && same_link(l, QUEUE_NEXT, {})) next_link = &l;
      else if (!prev_link && same_link(l, QUEUE_PREV, {})) prev_link = &l;
      if (next_link && prev_link) break;
    }
    if (relink_changes(prev_link, prev)) return std::nullopt;
    const std::optional<ObjId> next = next_link ? next_link->target.to() : std::nullopt;
    if (!next && relink_changes(next_link, std::nullopt)) return std::nullopt;
    prev = at;
    at = next;
  }
  if (jw.links.junction_get(1, ix) != queue.back()) return std::nullopt;
  return (lane_word & lane::GRANTED) ? 1u : 0u;
}

}  // namespace

std::uint32_t JWorld::call(std::uint8_t op, std::int32_t index, ObjId vehicle, std::uint32_t& lane_word) {
  if (index < 0) return 0;
  const std::uint32_t ix = static_cast<std::uint32_t>(index);
  if (op == 0) {
    base::Scratch<std::vector<ObjId>> queue;
    if (const auto settled = settled_enter(*this, ix, vehicle, lane_word, *queue)) {
      if (SLOTS_VERIFY.on()) verify_settled(ix, vehicle, lane_word, *queue, *settled);
      return *settled;
    }
  }
  return call_full(op, ix, vehicle, lane_word);
}

void JWorld::verify_settled(std::uint32_t ix, ObjId vehicle, std::uint32_t lane_word, std::span<const ObjId> queue,
                            std::uint32_t granted) {
  const auto slot = game.city.slots[ix];
  const world::GameLinks links_before = links;
  std::vector<std::vector<Link>> members;
  for (ObjId v : queue)
    if (const auto* o = objects.get(v)) members.push_back(o->links);
  std::uint32_t word = lane_word;
  const std::uint32_t full = call_full(0, ix, vehicle, word);
  bool same = full == granted && word == lane_word && game.city.slots[ix] == slot && links == links_before;
  std::size_t m = 0;
  for (ObjId v : queue)
    if (const auto* o = objects.get(v)) same = same && o->links == members[m++];
  if (!same) base::fatal("QZ_SLOTS_VERIFY: a junction enter taken as settled changes the junction");
}

std::uint32_t JWorld::call_full(std::uint8_t op, std::uint32_t ix, ObjId vehicle, std::uint32_t& lane_word) {
  base::Scratch<JunctionBuffers> kept;
  jn::Junction& j = kept->j;
  std::optional<ObjId> head;
  if (!load_junction_into(game, links, objects, ix, j, head)) return 0;
  std::vector<ObjId>& old = kept->old;
  old.assign(j.queue.begin(), j.queue.end());
  Lanes lanes(objects, lane_word, vehicle);
  std::uint32_t granted = 0;
  if (op == 0) granted = jn::enter(j, vehicle, lanes) ? 1 : 0;
  else if (op == 1) jn::leave(j, vehicle, lanes);
  else jn::requeue(j, vehicle, lanes);

  auto& slot = *game.city.slots[ix];
  for (std::size_t s = 0; s < 4; ++s) gf::set_junction_mask(slot, s, static_cast<std::uint16_t>(j.masks[s]));
  if (!j.queue.empty()) {
    // A head link that names the head already stays as it is.
    if (head != j.queue.front()) links.junction_set(0, ix, j.queue.front());
    links.junction_set(1, ix, j.queue.back());
  } else {
    links.junction_set(0, ix, std::nullopt);
    links.junction_set(1, ix, std::nullopt);
  }
  auto relink = [&](ObjId v, std::optional<ObjId> next, std::optional<ObjId> prev) {
    const auto* o = objects.get(v);
    if (!o) return;
    auto changes = [&](std::string_view f, std::optional<ObjId> t) {
      for (const Link& l : o->links)
        if (same_link(l, f, {})) return l.target.to() != t || (!t && !l.target.is_null());
      return t.has_value();
    };
    if (!changes(QUEUE_NEXT, next) && !changes(QUEUE_PREV, prev)) return;
    auto& links_mut = objects.get_mut(v)->links;
    set_link(links_mut, QUEUE_NEXT, {}, next);
    set_link(links_mut, QUEUE_PREV, {}, prev);
  };
  for (ObjId v : old)
    if (std::find(j.queue.begin(), j.queue.end(), v) == j.queue.end()) relink(v, std::nullopt, std::nullopt);
  for (std::size_t m = 0; m < j.queue.size(); ++m)
    relink(j.queue[m], m + 1 < j.queue.size() ? std::optional<ObjId>(j.queue[m + 1]) : std::nullopt,
           m > 0 ? std::optional<ObjId>(j.queue[m - 1]) : std::nullopt);
  return granted;
}

std::uint32_t junction_lane(std::uint8_t kind, std::uint32_t w, const world::Pos& pos) {
  const std::uint32_t side = vehicle::slots::lane::side(w);
  const bool along_x = side == 0 || side == 2;
  const bool kinds = along_x ? kind <= 3 : (kind == 0 || (kind >= 4 && kind <= 6));
  auto with = [&](std::uint32_t stage) { return (w & ~(3u << 4)) | stage << 4; };
  if (!kinds) return kind < 16 ? with(0) : w;
  const std::int32_t c = along_x ? world::in_block(pos.x) : world::in_block(pos.y);
  const bool low = static_cast<std::uint8_t>(along_x ? pos.sx : pos.sy) < 48;
  if (side < 2) {
    switch (c) {
      case 0: return with(0);
      case 1: return with(low ? 1 : 2);
      case 2: return with(3);
      default: return w;
    }
  }
  switch (c) {
    case 4: return with(0);
    case 3: return with(low ? 2 : 1);
    case 2: return with(3);
    default: return w;
  }
}

void tile_objects(const world::tile_people::TileLists& lists, const world::object_store::ObjectStore& store,
                  std::int16_t x, std::int16_t y, ObjId self, std::uint8_t kind, std::uint8_t mark,
                  std::vector<TileObj>& out) {
  out.clear();
  for (ObjId id : lists.get({x, y})) {
    if (id == self) {
      out.push_back(TileObj{id, kind, mark});
      continue;
    }
    const auto* o = store.get(id);
    if (!o) continue;
    const auto* e = o->data.entity();
    if (!e) continue;
    const std::uint8_t m = lane_vehicle(o->data.cls()) ? o->data.vehicle()->motion[7] : 0;
    out.push_back(TileObj{id, e->kind, m});
  }
}

void refill(SlotSet& set, const world::Pos& pos, std::span<const Waypoint> route, world::map::Map& m,
            const world::tile_people::TileLists& lists, JWorld& jw, core::rng::GameRng& rng, const Driven& v) {
  WorldLookups look(lists, jw, v);
  const auto [left, j] = vehicle::slots::fill_slots(set, pos, route, m, look, rng);
  if (left) jw.call(1, j, v.id, set.lane_word);
}

void on_tile_change(SlotSet& set, const world::Pos& pos, std::span<const Waypoint> route, world::map::Map& m,
                    world::tile_people::TilePeople& people, JWorld& jw, core::rng::GameRng& rng, const Driven& v) {
  vehicle::slots::slot0_release(set, pos, route, m);
  people.leave(v.id);
  people.join(v.id, pos.x, pos.y);
  refill(set, pos, route, m, people.lists, jw, rng, v);
}

void set_destination_slots(SlotSet& set, const world::Pos& pos, std::span<const Waypoint> old_route,
                           std::span<const Waypoint> new_route, world::map::Map& m,
                           const world::tile_people::TileLists& lists, JWorld& jw, core::rng::GameRng& rng,
                           const Driven& v) {
  vehicle::slots::slot0_release(set, pos, old_route, m);
  refill(set, pos, new_route, m, lists, jw, rng, v);
}

}  // namespace sim::vehicles::vehicle_slots_run
