#pragma once
// References that belong to no object: the saved tiles' controller and owner
// (TileLinks) and the world's own links with the junction slots (GameLinks).
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "sim/core/env_switch.hpp"
#include "sim/world/fast_hash.hpp"
#include "sim/world/id_set.hpp"
#include "sim/world/lazy.hpp"
#include "sim/world/object.hpp"

namespace sim::world {

// Compares each kept link map with the list walked from its end, and each
// find with a walk of the list.
inline constinit core::EnvCell LINK_MAP_VERIFY{"QZ_LINK_MAP_VERIFY", core::EnvRule::SetNotZero};

struct TileLink {
  std::uint32_t block = 0;
  std::uint8_t tile = 0;  // 0..24 inside the block
  object::Ref controller;
  object::Ref owner;
  bool operator==(const TileLink&) const = default;
};

class TileLinks {
 public:
  TileLinks() = default;
  explicit TileLinks(std::vector<TileLink> links) : links_(std::move(links)) {}

  // The first link of (block, tile); none for a block beyond 32 bits or a
  // tile of 256 and up.
  const TileLink* find(std::size_t block, std::size_t tile) const;
  // The last link of (block, tile): the one the link map holds.
  const TileLink* find_last(std::size_t block, std::size_t tile) const;
  // As find, for change of the references (not of block or tile).
  TileLink* find_mut(std::size_t block, std::size_t tile);
  // Clears the controller and owner of every link of (block, tile).
  void clear_refs(std::size_t block, std::size_t tile);
  // A snapshot that later changes leave alone.
  std::shared_ptr<const fast_hash::LinkMap> link_map() const;
  // Whether the object controls some tile.
  bool names_2c(object::ObjId id) const;
  void push_link(TileLink link);

  const std::vector<TileLink>& links() const { return links_; }
  // For bulk change: drops every index.
  std::vector<TileLink>& links_mut();
  std::size_t size() const { return links_.size(); }
  auto begin() const { return links_.cbegin(); }
  auto end() const { return links_.cend(); }

  bool operator==(const TileLinks& o) const { return links_ == o.links_; }

 private:
  // The place of the first link of each (block, tile): a table of 25 a
  // block for the city's blocks, a hash table for the rest; the later
  // places of a key with several links in `more`, in list order.
  struct FindIndex {
    static constexpr std::size_t DENSE_BLOCKS = 1 << 14;
    std::vector<std::uint32_t> dense;  // place + 1; 0: none
    std::unordered_map<std::uint64_t, std::size_t> rest;
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> more;
    // Keeps the first place given for a key.
    void add(std::uint32_t block, std::uint8_t tile, std::size_t place);
    std::optional<std::size_t> find(std::uint32_t block, std::uint8_t tile) const;
  };
  const FindIndex& find_index() const;
  void drop_shared();

  // The last link map built, for bringing up to date in place: the keys of
  // the links changed or added since the last bulk change are written again
  // at the next link_map() while nobody else holds it. A copy starts
  // without one.
  struct Kept {
    Kept() = default;
    Kept(const Kept&) {}
    Kept& operator=(const Kept&) {
      map.reset();
      touched.clear();
      return *this;
    }
    std::shared_ptr<fast_hash::LinkMap> map;
    std::unordered_set<std::uint64_t> touched;
    bool unique = false;  // every key has one link
  };
  void touch(std::uint64_t key);

  std::vector<TileLink> links_;
  Lazy<FindIndex> find_;
  Lazy<std::shared_ptr<const fast_hash::LinkMap>> map_;
  Lazy<id_set::IdSet> controllers_;
  mutable Kept kept_;
};

// The junction slot link names: slot 0 and slot 1.
inline constexpr std::array<std::string_view, 2> JUNCTION_SLOTS = {link_names::SLOTS_AT_18, link_names::SLOTS_AT_1C};

class GameLinks {
 public:
  static constexpr std::uint32_t NONE = 0xFFFFFFFFu;

  GameLinks() = default;
  explicit GameLinks(std::vector<object::Link> links) : links_(std::move(links)) {}

  // The position of the junction's slot link (slot 0 or 1).
  std::optional<std::uint32_t> junction_pos(std::uint8_t slot, std::uint32_t junction) const;
  // The object in the slot when resolved.
  std::optional<object::ObjId> junction_get(std::uint8_t slot, std::uint32_t junction) const;
  void junction_set(std::uint8_t slot, std::uint32_t junction, std::optional<object::ObjId> target);
  void push(object::Link link);
  object::Link remove(std::size_t pos);

  const std::vector<object::Link>& links() const { return links_; }
  // For bulk change: drops the junction index.
  std::vector<object::Link>& links_mut();
  std::size_t size() const { return links_.size(); }
  auto begin() const { return links_.cbegin(); }
  auto end() const { return links_.cend(); }

  bool operator==(const GameLinks& o) const { return links_ == o.links_; }

 private:
  using JunctionIndex = std::unordered_map<std::uint32_t, std::array<std::uint32_t, 2>, fast_hash::FastHash>;
  const JunctionIndex& junction_index() const;
  // Slot 0 or 1 when the link is a junction slot link, else none.
  static std::optional<std::uint8_t> slot_of(const object::Link& l);

  std::vector<object::Link> links_;
  Lazy<JunctionIndex> junctions_;
};

// QZ_GLINKS_VERIFY: every junction_pos is checked against a scan of the list.
inline constinit core::EnvCell GLINKS_VERIFY{"QZ_GLINKS_VERIFY", core::EnvRule::ExactlyOne};
inline bool glinks_verify() { return GLINKS_VERIFY.on(); }

}  // namespace sim::world
