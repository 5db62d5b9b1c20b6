// Keeping the tile people lists in step with where the objects are:
// placing, unlinking, bodies, the per-tick sync and the rebuild.
#include <algorithm>
#include <bit>
#include <variant>

#include "base/fatal.hpp"
#include "base/text.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/tile_sync.hpp"
#include "sim/world/world.hpp"

namespace sim::world {

using object::Class;
using object::ObjId;
using tile_people::Tile;

namespace {

constexpr std::uint8_t OFF_STREET = 15;  // entity kind of an object not on the street
constexpr std::uint8_t LIFE_DEAD = 2;
constexpr std::uint8_t LIFE_GONE = 3;

Tile tile_of(const object::rec::Entity& e) { return Tile{e.pos.x, e.pos.y}; }

// The first-listed child lists of the rebuild's order.
bool listed_first(Class cls, std::string_view field) {
  switch (cls) {
    case Class::Gangster:
    case Class::Lieutenant:
    case Class::Mayor:
      return field == link_names::GARAGE_CARS || field == link_names::GARAGE_TRUCKS;
    case Class::Gang:
      return field == link_names::ACCOUNTANT || field == link_names::LAWYER || field == link_names::GARAGE_CARS || field == link_names::GARAGE_TRUCKS;
    default:
      return false;
  }
}

}  // namespace

// ---- wanted tile and sync key -------------------------------------------------

namespace {

// A record's actor and entity parts.
struct Parts {
  // Either pointer is null when the record has no such part. Both point into the record itself, so
  // they hold only as long as it stays in place.
  const object::rec::Actor* actor = nullptr;
  const object::rec::Entity* entity = nullptr;
};

template <class Box>
Parts parts_in(const Box& box) {
  return Parts{object::detail::part_of<const object::rec::Actor>(box),
               object::detail::part_of<const object::rec::Entity>(box)};
}

Parts parts_of(const object::ObjData& d) {
  return std::visit([](const auto& box) { return parts_in(*box); }, d.variant());
}

// The sync key of a record, found in one visit.
std::uint64_t key_of(const object::ObjData& d) {
  return std::visit([](const auto& box) { return record_sync_key(*box); }, d.variant());
}

// wanted_tile; `seen` gets the record's parts when they were looked at.
std::optional<Tile> wanted(const World& w, ObjId id, std::optional<Parts>* seen) {
  const auto& tp = w.tile_people;
  // Three states rule out a listing whatever the position says: a removed object, one listed as a
  // body, and one taken off the map. Returning here leaves `seen` unset, which tells sync_tile
  // that the record was not looked at.
  if (w.is_dead(id) || tp.body_tile.has(id) || tp.off_map.contains(id)) return std::nullopt;
  const Parts p = parts_of(w.obj(id).data);
  if (seen) *seen = p;
  if (const auto* a = p.actor) {
    // A dead actor keeps the tile it is listed on, or stays unlisted, even if its position says
    // otherwise.
    if (a->bits_24b == LIFE_DEAD) return tp.listed_at.at(id);
    if (a->bits_24b == LIFE_GONE) return std::nullopt;
  }
  const auto* e = p.entity;
  if (!e || e->kind == OFF_STREET || !w.on_map(e->pos.x, e->pos.y)) return std::nullopt;
  return tile_of(*e);
}

}  // namespace

std::optional<Tile> World::wanted_tile(ObjId id) const { return wanted(*this, id, nullptr); }

std::uint64_t World::sync_key(ObjId id) const { return key_of(obj(id).data); }

namespace {

// The object's position tile when it has an entity head (of a street kind,
// when `street` is asked) whose tile lies on the map.
std::optional<Tile> map_tile(const World& w, ObjId id, bool street) {
  // Unlike wanted_tile this looks at the position alone: life state, bodies and the off-map set
  // play no part. That lets the code below ask where an unlinked object stands.
  const auto* e = w.obj(id).data.entity();
  if (!e || (street && e->kind == OFF_STREET) || !w.on_map(e->pos.x, e->pos.y)) return std::nullopt;
  return tile_of(*e);
}

}  // namespace

// ---- placing -------------------------------------------------------------------

void World::place_on_map(ObjId id) {
  auto& tp = tile_people;
  tp.mark(id);
  // The off-map entry has to go first, since wanted_tile gives none while it is there. The tile is
  // then worked out before leave, because for a dead actor the answer is read from its present
  // listing.
  tp.off_map.erase(id);
  tp.until_moved.erase(id);
  auto w = wanted_tile(id);
  tp.leave(id);
  if (w) tp.join(id, w->x, w->y);
}

// Only lifts the off-map state and marks the object; the lists themselves change at the next
// sync_tile, which bird_moved calls at once.
void World::walk_onto_tile(ObjId id) {
  auto& tp = tile_people;
  tp.mark(id);
  tp.off_map.erase(id);
  tp.until_moved.erase(id);
}

void World::unlink_from_map(ObjId id) {
  // An object whose position is not on the map is left wholly unchanged: it does not enter the
  // off-map set either. The entity kind is not asked here.
  if (!map_tile(*this, id, false)) return;
  auto& tp = tile_people;
  tp.leave(id);
  tp.remove_body(id);
  tp.off_map.insert(id);
  tp.mark(id);
}

void World::unlink_until_moved(ObjId id) {
  auto t = map_tile(*this, id, false);
  if (!t) return;
  auto& tp = tile_people;
  // Without this test, an object taken off the map for good would gain a waiting tile and come
  // back with its next step.
  if (tp.off_map.contains(id) && !tp.until_moved.contains(id)) return;  // off the map for another reason
  unlink_from_map(id);
  // The tile it left from is what sync_tile compares with. Unlinked at (12, 7), the object stays
  // off the map while it stands there; the first sync that finds it at (13, 7) drops both entries
  // and lists it again.
  tp.until_moved[id] = *t;
  tp.mark(id);
}

// Differs from unlink_until_moved in three ways: the object leaves its list even when it has no
// street tile, a body is not removed, and an earlier off-map entry is not respected but given a
// waiting tile.
void World::unlist_until_moved(ObjId id) {
  auto& tp = tile_people;
  tp.leave(id);
  auto t = map_tile(*this, id, true);
  if (!t) return;
  tp.off_map.insert(id);
  tp.until_moved[id] = *t;
  tp.mark(id);
}

void World::bird_moved(ObjId id, bool is_bird, std::uint8_t index, std::int16_t old_x, std::int16_t old_y,
                       std::int16_t new_x, std::int16_t new_y) {
  if (old_x == new_x && old_y == new_y) return;
  if (!is_bird) {
    walk_onto_tile(id);
    sync_tile(id);
    return;
  }
  // Birds are listed by owner and index, not by an object of their own, so they bypass the marks
  // and the sync. One that leaves the map is taken off its list.
  if (on_map(new_x, new_y)) tile_people.bird_move(id, index, new_x, new_y);
  else tile_people.bird_leave(id, index);
}

void World::bird_placed(ObjId id, bool is_bird, std::uint8_t index, std::int16_t x, std::int16_t y) {
  if (!is_bird) {
    place_on_map(id);
    return;
  }
  if (on_map(x, y)) tile_people.bird_move(id, index, x, y);
  else tile_people.bird_leave(id, index);
}

void World::join_bird_followers(tile_people::TilePeople& people, ObjId id) const {
  const auto* flock = obj(id).data.get<Class::Junction>();
  if (!flock) return;
  // The birds of the flock, the chains' markers in order.
  std::uint8_t i = 0;
  for (const auto* chain : {&flock->a, &flock->b, &flock->c})
    for (const auto& bird : chain->v) {
      const auto& pos = bird.base.pos;
      if (on_map(pos.x, pos.y)) people.bird_join(id, i, pos.x, pos.y);
      ++i;
    }
}

void World::lay_body(ObjId id, std::int16_t x, std::int16_t y) {
  if (!on_map(x, y)) return;
  // Blocks are stored row by row, and so are the tiles in a block, five to a row. In a city 10
  // blocks wide, block row 1, column 2 is index 12; inside it, row 3, column 2 is tile 17. A
  // missing block or tile ends the call before the hot spot or any list is touched.
  std::size_t block = std::size_t(world::block_of(y)) * std::size_t(city_width()) + std::size_t(world::block_of(x));
  const auto* b = game.city.blocks.get_mut(block);
  if (!b || std::size_t(world::in_block(y)) * 5 + std::size_t(world::in_block(x)) >= b->tiles.size()) return;
  or_hot_spot(x, y, 2);
  tile_people::lay_body_lists(tile_people, id, x, y, faults.qz11);
}

// ---- sync ----------------------------------------------------------------------

namespace {

inline bool listing_settled(const World& w, ObjId id) {
  // The key is passed as a function, so that the record need only be visited if the check comes to
  // need it.
  return settled_listing(w, id, [&] { return key_of(w.obj(id).data); });
}

}  // namespace

void World::sync_tile(ObjId id) {
  auto& tp = tile_people;
  auto& sd = tp.sync;
  // The quick way out: a listing that is still settled needs only its mark cleared. In verify mode
  // the wanted tile is worked out all the same, and a difference stops the program.
  if (listing_settled(*this, id)) {
    if (tile_people::synckey_verify()) {
      auto listed = tp.listed_at.at(id);
      auto wanted = wanted_tile(id);
      if (listed != wanted)
        base::fatal(base::cat("QZ_SYNCKEY_VERIFY: a skipped sync would move ObjId(", id, ") (",
                              tile_people::debug(listed), " -> ", tile_people::debug(wanted), ")"));
    }
    sd.marked.reset(id);
    return;
  }

  // Key 0 stands for "not settled", which works because a real sync key is never 0. It stays 0 for
  // a stale rider, whose listing is not touched further here.
  std::uint64_t key = 0;
  bool stale_rider = tp.off_pos.has(id) && tp.sync_stale_rider(id, map_tile(*this, id, true));
  if (!stale_rider) {
    if (auto u = tp.until_moved.find(id); u != tp.until_moved.end()) {
      auto now = map_tile(*this, id, true);
      // The wait ends only on another street tile of the map. An object that went off the street
      // or off the map keeps waiting.
      if (now && *now != u->second) {
        tp.until_moved.erase(u);
        tp.off_map.erase(id);
      }
    }
    std::optional<Parts> seen;
    auto w = wanted(*this, id, &seen);
    auto listed = tp.listed_at.at(id);
    // Lists are touched only when the wanted tile and the listed one differ, counting "none" as a
    // value, so an object that stays put keeps its place in the tile's list.
    if (listed ? w != listed : w.has_value()) tp.relist(id, w);
    // The listing is read again after the relist, and a key is kept only if it now agrees and
    // nothing is pending. Otherwise a later sync could skip an object that still has to move.
    bool settled = tp.listed_at.at(id) == w && !tp.off_pos.has(id) && !tp.until_moved.contains(id);
    // `seen` saves a second visit to the record; it is empty when wanted returned before reading
    // it.
    if (settled) key = seen ? sync_key_of(seen->actor, seen->entity) : sync_key(id);
  }

  sd.relisted.reset(id);
  // The table grows only for a real key, as a missing entry already means none. With 500 keys,
  // object 900 and key 0 change nothing, while a real key extends the table to 901.
  if (key != 0 && id >= sd.keys.size()) sd.keys.resize(std::size_t{id} + 1, 0);
  if (id < sd.keys.size()) sd.keys[id] = key;
  sd.marked.reset(id);
}

void World::sync_all_tiles() {
  auto& tp = tile_people;
  auto& sd = tp.sync;
  const std::size_t n = objects.size();
  if (sd.all_dirty) {
    // Everything known about earlier syncs is dropped first, so each object is worked through in
    // full, in slot order.
    sd.marked.words.clear();
    sd.relisted.words.clear();
    sd.keys.clear();
    sd.all_dirty = false;
    for (std::size_t i = 0; i < n; ++i) sync_tile(static_cast<ObjId>(i));
  } else {
    // Marking sets bits only: the two sets can be walked as they are.
    tp.off_pos.each([&](ObjId id, const Tile&) { tp.mark(id); });
    // Objects with a waiting tile are kept without a key, so they are looked at in every pass,
    // written to or not.
    for (const auto& [id, t] : tp.until_moved) tp.mark(id);
    const std::size_t words = sd.marked.words.size();
    for (std::size_t w = 0; w < words; ++w) {
      while (sd.marked.words[w] != 0) {
        // Takes the lowest set bit and clears it, so ids come in ascending order. In word 1, bits
        // 2 and 4 give ids 66 and then 68. The word is read anew each time round, so a mark set
        // meanwhile in the same word is still seen.
        auto bit = static_cast<std::uint32_t>(std::countr_zero(sd.marked.words[w]));
        sd.marked.words[w] &= sd.marked.words[w] - 1;
        auto id = static_cast<ObjId>(w * 64 + bit);
        if (id >= n) continue;
        // The bit is cleared already; a settled object needs nothing more
        // (the key check's self-check runs in sync_tile).
        if (!tile_people::synckey_verify() && listing_settled(*this, id)) continue;
        sync_tile(id);
      }
    }
  }
  // Marks set during the pass in words already walked are dropped here, not carried over to the
  // next pass.
  std::fill(sd.marked.words.begin(), sd.marked.words.end(), 0);

  if (tile_people::sync_verify()) {
    // The self-check syncs every object again and compares the lists with the copy. A difference
    // means that an object's wanted tile changed without a mark, as when a write goes round
    // obj_mut.
    tile_people::TilePeople before = tp;
    // Without the kept keys no object counts as settled: each is synced in full.
    sd.keys.clear();
    for (std::size_t i = 0; i < n; ++i) sync_tile(static_cast<ObjId>(i));
    if (!before.same_lists(tp)) {
      std::string who = "None None";
      // Names the first object whose listed tile differs. If the lists differ in some other way,
      // the text stays "None None".
      std::size_t extent = std::max(before.listed_at.extent(), tp.listed_at.extent());
      for (std::size_t i = 0; i < extent; ++i) {
        auto id = static_cast<ObjId>(i);
        if (before.listed_at.at(id) != tp.listed_at.at(id)) {
          std::string cls = id < n ? base::cat("Some(", object::class_name(objects[id].cls), ")") : "None";
          who = base::cat("Some(ObjId(", id, ")) ", cls);
          break;
        }
      }
      base::fatal(base::cat("QZ_SYNC_VERIFY: an unmarked object changed tile: ", who));
    }
  }
}

// ---- rebuild -------------------------------------------------------------------

std::vector<ObjId> World::load_order() const {
  // A depth-first walk with its own stack in place of recursion. Each object is emitted after its
  // first-listed child lists and before its other ones: a gang in slot 0 with garage car 5 and
  // another child 3 gives 5, 0, 3.
  const std::size_t n = objects.size();
  std::vector<ObjId> out;
  out.reserve(n);
  std::vector<bool> visited(n, false);
  struct Frame {
    ObjId id;
    bool after = false;  // the object itself is emitted; its other lists follow
    std::size_t list = 0;
    std::size_t child = 0;
  };
  std::vector<Frame> stack;
  auto visit = [&](ObjId id) {
    if (id >= n) base::fatal(base::cat("object ", id, " out of range (", n, ")"));
    // An object is marked when pushed, so one reached twice, or through a ring of owners, is
    // emitted once, at its first place.
    if (visited[id]) return;
    visited[id] = true;
    stack.push_back(Frame{id});
  };
  for (std::size_t root = 0; root < n; ++root) {
    visit(static_cast<ObjId>(root));
    while (!stack.empty()) {
      Frame& f = stack.back();
      const auto& o = objects[f.id];
      // Skips the lists that belong to the other phase: before the object is emitted the ordinary
      // ones, afterwards the first-listed ones.
      while (f.list < o.children.size() && listed_first(o.cls, o.children[f.list].field) == f.after) {
        ++f.list;
        f.child = 0;
      }
      if (f.list == o.children.size()) {
        if (f.after) {
          stack.pop_back();
        } else {
          out.push_back(f.id);
          // The same frame starts over on its lists for the second phase, and is popped when that
          // one ends.
          f.after = true;
          f.list = 0;
          f.child = 0;
        }
        continue;
      }
      const auto& ids = o.children[f.list].ids;
      if (f.child < ids.size()) {
        // The cursor moves on before the visit, so the frame resumes at the next child once this
        // one is finished.
        ObjId c = ids[f.child++];
        visit(c);  // may move the stack: f is not used after this
      } else {
        ++f.list;
        f.child = 0;
      }
    }
  }
  return out;
}

void World::build_tile_people() {
  // The new lists are built aside and moved in below. The steps after that move, for row 11 and
  // the riders, work on the member and so have to follow it.
  auto fresh = tile_people::TilePeople::fresh(city_width(), city_height());
  for (ObjId id : load_order()) {
    if (is_dead(id)) continue;
    if (auto t = map_tile(*this, id, true)) {
      fresh.join(id, t->x, t->y);
      const auto& o = objects[id];
      auto cls = static_cast<std::uint8_t>(o.cls);
      // Bodies are laid in the same walk, straight after the join, so they follow load order too.
      // Unlike lay_body, this sets no hot spot bit.
      if (cls >= 11 && cls <= 30 && o.cls != Class::Gang && o.data.life_state() == LIFE_DEAD)
        tile_people::lay_body_lists(fresh, id, t->x, t->y, faults.qz11);
    }
    join_bird_followers(fresh, id);
  }
  for (std::size_t i = 0; i < markers.effects.size(); ++i) fresh.add_effect();
  for (std::size_t i = 0; i < game.chunk19.type07s.size(); ++i) fresh.add_puff();
  tile_people = std::move(fresh);

  // The walk above listed these objects like any others, so they are unlinked again, which also
  // puts them in the new off-map set.
  const auto graveyard = lists.rows[11];
  for (ObjId id : graveyard)
    if (!is_dead(id)) unlink_from_map(id);
  for (std::size_t i = 0; i < objects.size(); ++i) {
    auto id = static_cast<ObjId>(i);
    // Riders were joined at their own position above; those still listed are handed over as stale
    // riders, which sync_tile treats apart.
    if (!is_dead(id) && tile_people.listed_at.has(id) && tile_people::riding(*this, id))
      tile_people.leave_stale_rider(id);
  }
}

// A reduced rebuild in the order of the given ids: it lays no bodies, adds no effects or puffs,
// and leaves row 11 and the riders as joined.
void World::build_tile_people_in(std::span<const ObjId> ids) {
  auto fresh = tile_people::TilePeople::fresh(city_width(), city_height());
  for (ObjId id : ids) {
    if (is_dead(id)) continue;
    if (auto t = map_tile(*this, id, true)) fresh.join(id, t->x, t->y);
    join_bird_followers(fresh, id);
  }
  tile_people = std::move(fresh);
}

}  // namespace sim::world
