#pragma once
// The tile sync's check of one object, for a caller that writes an object
// whose sync key it knows stays.
#include <cstddef>
#include <cstdint>
#include <map>

#include "sim/world/object.hpp"
#include "sim/world/tile_people.hpp"
#include "sim/world/world.hpp"

namespace sim::world {

// The sync key of a record with these parts (never 0).
inline std::uint64_t sync_key_of(const object::rec::Actor* a, const object::rec::Entity* e) {
  std::uint64_t k = std::uint64_t{1} << 63;
  if (a) k |= std::uint64_t{1} << 56 | std::uint64_t{a->bits_24b} << 48;
  if (e)
    k += (std::uint64_t{1} << 40) + (std::uint64_t{e->kind} << 32) +
         (std::uint64_t{static_cast<std::uint16_t>(e->pos.x)} << 16) + static_cast<std::uint16_t>(e->pos.y);
  return k;
}

template <class R>
std::uint64_t record_sync_key(const R& r) {
  return sync_key_of(object::detail::part_of<const object::rec::Actor>(r),
                     object::detail::part_of<const object::rec::Entity>(r));
}

// Whether the object's listing stands as its last sync left it, so that a
// sync of it would only clear its mark; `key()` gives its record's sync key.
template <class Key>
[[gnu::always_inline]] inline bool settled_listing(const World& w, object::ObjId id, Key&& key) {
  const auto& tp = w.tile_people;
  const auto& sd = tp.sync;
  const std::uint64_t stored = sd.key(id);
  return stored != 0 && !sd.all_dirty && !sd.relisted.test(id) && key() == stored && !tp.off_pos.has(id) &&
         (tp.until_moved.empty() || !tp.until_moved.contains(id));
}

// settled_listing for an object whose record has the sync key `key`.
inline bool sync_settled(const World& w, object::ObjId id, std::uint64_t key) {
  return settled_listing(w, id, [key] { return key; });
}

// settled_listing for many objects in a row, the sync state read once.
// Valid while nothing changes the listings or the sync state but the marks.
class SettledRun {
 public:
  explicit SettledRun(const World& w)
      : keys_(w.tile_people.sync.keys.data()),
        relisted_(w.tile_people.sync.relisted.words.data()),
        off_pos_(&w.tile_people.off_pos),
        until_moved_(&w.tile_people.until_moved),
        key_n_(w.tile_people.sync.keys.size()),
        relisted_n_(w.tile_people.sync.relisted.words.size()),
        off_pos_n_(w.tile_people.off_pos.extent()),
        all_dirty_(w.tile_people.sync.all_dirty),
        none_until_moved_(w.tile_people.until_moved.empty()) {}
  // settled_listing of the object whose record has the sync key `key`.
  bool settled(object::ObjId id, std::uint64_t key) const {
    // A sync key is never 0: an equal stored key is one.
    if (id >= key_n_ || keys_[id] != key || all_dirty_) return false;
    const std::size_t w = id / 64;
    if (w < relisted_n_ && (relisted_[w] >> (id % 64) & 1) != 0) return false;
    if (id < off_pos_n_ && off_pos_->has(id)) return false;
    return none_until_moved_ || !until_moved_->contains(id);
  }

 private:
  const std::uint64_t* keys_;
  const std::uint64_t* relisted_;
  const tile_people::IdMap<tile_people::Tile>* off_pos_;
  const std::map<object::ObjId, tile_people::Tile>* until_moved_;
  std::size_t key_n_;
  std::size_t relisted_n_;
  std::size_t off_pos_n_;
  bool all_dirty_;
  bool none_until_moved_;
};

}  // namespace sim::world
