#pragma once

// The block stamps a per-block cache was last brought up to, and the walk
// that finds the blocks stamped since.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "formats/save/city.hpp"

namespace sim::world {

class BlockStamps {
 public:
  using Blocks = formats::save::city::Blocks;

  // Whether these stamps were taken from this grid (same identity and
  // block count): only then can catch_up() bring a cache up to it.
  bool follows(const Blocks& blocks) const {
    return taken_ && id_ == blocks.id() && stamps_.size() == blocks.size() &&
           blocks.stamps().size() == blocks.size();
  }

  // Takes the grid's stamps as current, after a full rebuild.
  void take(const Blocks& blocks) {
    taken_ = true;
    id_ = blocks.id();
    generation_ = blocks.generation();
    stamps_ = blocks.stamps();
  }

  // For a followed grid: calls stale(j) once for every block stamped since,
  // in ascending order, and takes the new stamps. Returns whether any block
  // was stamped.
  template <class F>
  bool catch_up(const Blocks& blocks, F&& stale) {
    // Every stamp takes a new generation, so an unchanged generation means
    // nothing was stamped. Otherwise the grid's list of stamped blocks when
    // it still holds them all and is short against the grid (it lists a
    // block at each stamp), else every stamp, a run at a time.
    if (blocks.generation() == generation_) return false;
    const auto& now = blocks.stamps();
    bool any = false;
    auto visit = [&](std::size_t j) {
      if (stamps_[j] == now[j]) return;
      stamps_[j] = now[j];
      any = true;
      stale(j);
    };
    constexpr std::size_t SHORT = 16;  // list entries a block of the grid
    if (const auto since = blocks.stamped_since(generation_); since && since->size() * SHORT < stamps_.size()) {
      listed_.assign(since->begin(), since->end());
      std::sort(listed_.begin(), listed_.end());
      listed_.erase(std::unique(listed_.begin(), listed_.end()), listed_.end());
      for (const std::uint32_t j : listed_)
        if (j < stamps_.size()) visit(j);
    } else {
      constexpr std::size_t RUN = 32;
      const std::size_t n = stamps_.size();
      for (std::size_t j = 0; j < n; j += RUN) {
        const std::size_t m = std::min(RUN, n - j);
        if (std::memcmp(stamps_.data() + j, now.data() + j, m * sizeof(std::uint64_t)) != 0)
          for (std::size_t k = j; k < j + m; ++k) visit(k);
      }
    }
    generation_ = blocks.generation();
    return any;
  }

  // As catch_up, calling stale(j, tiles) with the tiles of block j the
  // stamps since may have changed (bit k for tile k; Blocks::ALL_TILES when
  // the grid no longer lists them). The list is read whatever its length:
  // a block refreshed by its tiles costs less than walking it again.
  template <class F>
  bool catch_up_tiles(const Blocks& blocks, F&& stale) {
    if (blocks.generation() == generation_) return false;
    const auto since = blocks.stamped_since(generation_);
    const auto tiles = blocks.stamped_tiles_since(generation_);
    if (!since || !tiles || tiles->size() != since->size())
      return catch_up(blocks, [&](std::size_t j) { stale(j, Blocks::ALL_TILES); });
    const auto& now = blocks.stamps();
    // The tiles of each listed block are joined in joined_ (kept zero
    // between calls), its blocks listed once in listed_.
    joined_.resize(stamps_.size());
    listed_.clear();
    for (std::size_t i = 0; i < since->size(); ++i) {
      const std::uint32_t j = (*since)[i];
      if (j >= stamps_.size()) continue;
      if (joined_[j] == 0) listed_.push_back(j);
      joined_[j] |= (*tiles)[i] | HELD;
    }
    std::sort(listed_.begin(), listed_.end());
    bool any = false;
    for (const std::uint32_t j : listed_) {
      const std::uint32_t t = joined_[j] & ~HELD;
      joined_[j] = 0;
      if (stamps_[j] == now[j]) continue;
      stamps_[j] = now[j];
      any = true;
      stale(j, t);
    }
    generation_ = blocks.generation();
    return any;
  }

  // Whether the grid is followed and nothing was stamped since.
  bool current(const Blocks& blocks) const { return follows(blocks) && blocks.generation() == generation_; }

  const std::vector<std::uint64_t>& stamps() const { return stamps_; }

 private:
  bool taken_ = false;
  std::uint64_t id_ = 0;
  std::uint64_t generation_ = 0;
  std::vector<std::uint64_t> stamps_;
  std::vector<std::uint32_t> listed_;  // catch_up's own list of stamped blocks
  std::vector<std::uint32_t> joined_;  // catch_up_tiles' tiles a block, zero between calls
  static constexpr std::uint32_t HELD = std::uint32_t{1} << 31;  // in joined_: the block is listed
};

}  // namespace sim::world
