/*
 * Chooses which economics record is built on a block's lot, and what shape and block type go with
 * a building, from tiles and records passed in. A choice runs from choose through free_run, whose
 * count limits the building size, to pick, which turns the block type into a class, a starting
 * offset and a limit for search. Given a LotRecords, search tries the kept bits first and must
 * find the same record as the full walk, so the two searches have to change together. The number
 * and order of random draws belong to the result: an extra or missing draw shifts the later ones.
 */
#include "sim/economy/lot_build.hpp"

#include <algorithm>
#include <bit>
#include <bitset>

#include "base/fatal.hpp"
#include "formats/save/city.hpp"
#include "sim/core/arith.hpp"

namespace sim::economy::lot_build {

namespace {

// The middle 3 x 3 tiles of the 5 x 5 block. Callers cast from unsigned, so a huge coordinate
// turns negative and fails here.
bool inner(std::int32_t v) { return v >= 1 && v <= 3; }
bool corner(std::uint32_t x, std::uint32_t y) { return (x == 1 || x == 3) && (y == 1 || y == 3); }

// Enough demand for what the record holds.
bool has_demand(const LotRecord& r) {
  // Tests demand * 32768 / (held + 32) > 32768, in effect demand above held + 32: with 64 held, a
  // demand of 96 gives exactly 32768 and fails, while 97 gives 33109 and passes. The shift goes
  // through unsigned so that it wraps; a demand of 65536 turns negative and counts as none.
  const std::int32_t shifted = static_cast<std::int32_t>(static_cast<std::uint32_t>(r.demand) << 15);
  const std::int32_t divisor = static_cast<std::int32_t>(static_cast<std::uint32_t>(r.held) + 32u);
  const auto share = core::arith::checked_div(shifted, divisor);
  return share && *share > 32768;
}

bool in_land(const LotRecord& r, std::uint8_t land) { return r.min_value <= land && land <= r.max_value; }

// Whether the record may open on the block: enough demand, small enough,
// the land value in its range.
bool takes(const LotRecord& r, std::uint8_t limit, std::uint8_t land) {
  return has_demand(r) && r.size <= limit && in_land(r, land);
}

// The business bytes of the inner legal businesses of lot group 0: an
// offset whose low byte is one of them takes no candidate.
std::bitset<256> blocked_offsets(const LotTiles& tiles) {
  // Indexed by the business byte, so 256 bits cover each possible value. Buildings of other groups
  // block nothing.
  std::bitset<256> blocked;
  for (std::uint32_t y = 1; y <= 3; ++y)
    for (std::uint32_t x = 1; x <= 3; ++x)
      if (const LotTile& t = tiles[lot_index(x, y)]; t.kind == formats::save::city::tile_kind::LEGAL && t.group == 0) blocked.set(t.business);
  return blocked;
}

// The candidates from offset o: the i-th is s + (o + i) % n with o moved on
// by one each step, back to 0 at the count of classes 0 and 1.
std::uint8_t search_all(const LotTiles& tiles, const RecordClasses& classes, std::span<const LotRecord> records,
                        std::int32_t s, std::int32_t n, std::int32_t o, std::uint8_t limit, std::uint8_t land) {
  const auto blocked = blocked_offsets(tiles);
  // The offset wraps at the size of both classes together, not at n, so it can run past the class
  // searched; the remainder by n brings the candidate back.
  const std::int32_t wrap = classes.count[0] + classes.count[1];
  for (std::int32_t i = 0; i < n; ++i) {
    // Both o and i grow, so the candidate moves on by two records a step: with n = 5 and o = 0 the
    // places are 0, 2, 4, 1, 3, and with n = 4 they are 0, 2, 0, 2. A negative o can give a
    // negative remainder and so a candidate below s.
    const std::int64_t cand = std::int64_t{s} + (std::int64_t{o} + i) % n;
    // The range test must stay first, as it guards the index into records. The blocked test looks
    // at o itself, not at the candidate's place in the class.
    const bool ok = cand >= 0 && cand < static_cast<std::int64_t>(records.size()) &&
                    takes(records[static_cast<std::size_t>(cand)], limit, land) &&
                    !blocked.test(static_cast<std::uint8_t>(o));
    if (ok) return static_cast<std::uint8_t>(cand);
    if (++o == wrap) o = 0;
  }
  return classes.no_choice();
}

// Whether a record of [s, s + n) that the bits let open takes the land.
bool any_opens(const LotRecords::Bits& bits, std::span<const LotRecord> records, std::size_t s, std::size_t n,
               std::uint8_t land) {
  // Walks the 64-bit words that overlap the range and masks the ends. For s = 70 and n = 10 that
  // is word 1: the first mask drops bits 0 to 5, the second keeps bits 0 to 15, which leaves
  // records 70 to 79. The caller must keep s + n within both the bits and the records.
  for (std::size_t w = s / 64; w * 64 < s + n; ++w) {
    std::uint64_t word = bits[w];
    if (w == s / 64) word &= ~std::uint64_t{0} << (s % 64);
    if ((w + 1) * 64 > s + n) word &= ~std::uint64_t{0} >> ((w + 1) * 64 - (s + n));
    for (; word != 0; word &= word - 1)
      if (in_land(records[w * 64 + static_cast<std::size_t>(std::countr_zero(word))], land)) return true;
  }
  return false;
}

// search_all's order over the kept bits: none at once when no record of
// the class opens on the land, else each step without a division.
std::optional<std::uint8_t> search_kept(const LotTiles& tiles, const RecordClasses& classes,
                                        const LotRecords& kept, std::int32_t s, std::int32_t n, std::int32_t o,
                                        std::uint8_t limit, std::uint8_t land) {
  const auto records = kept.all();
  const std::int32_t wrap = classes.count[0] + classes.count[1];
  const std::size_t end = std::min(records.size(), LotRecords::KEPT);
  // An empty result means the bits cannot answer and the full walk has to, unlike no_choice, which
  // is an answer. The stepping below relies on 0 <= o < wrap, and records from KEPT on have no
  // bits.
  if (limit > LotRecords::MAX_LIMIT || s < 0 || o < 0 || o >= wrap || std::int64_t{s} + n > static_cast<std::int64_t>(end))
    return std::nullopt;
  const auto& bits = kept.opens(limit);
  // The blocked offsets can only take candidates away, so with no open record on this land the
  // answer is known before the tiles are read.
  if (!any_opens(bits, records, static_cast<std::size_t>(s), static_cast<std::size_t>(n), land)) return classes.no_choice();
  const auto blocked = blocked_offsets(tiles);
  std::int32_t r = o % n;  // (o + i) % n
  for (std::int32_t i = 0; i < n; ++i) {
    const auto cand = static_cast<std::size_t>(s + r);
    // The bit already stands for demand and size, which leaves the land value and the blocked
    // offset to test.
    if ((bits[cand / 64] >> (cand % 64) & 1) && in_land(records[cand], land) && !blocked.test(static_cast<std::uint8_t>(o)))
      return static_cast<std::uint8_t>(cand);
    if (++o == wrap) {
      o = 0;
      // With o back at 0 the next place is (0 + i + 1) % n, and i + 1 is below n whenever another
      // step follows.
      r = i + 1;
    } else {
      // o and i each grew by one, so the remainder grows by two. The second subtraction matters
      // for n = 1, where r goes from 0 to 2, to 1 and back to 0.
      r += 2;
      if (r >= n) r -= n;
      if (r >= n) r -= n;
    }
  }
  return classes.no_choice();
}

std::uint8_t search(const LotTiles& tiles, const RecordClasses& classes, std::span<const LotRecord> records,
                    const LotRecords* kept, std::int32_t s, std::int32_t n, std::int32_t o, std::uint8_t limit,
                    std::uint8_t land) {
  // Keeps the remainders by n in both searches from dividing by zero.
  if (n <= 0) return classes.no_choice();
  if (kept) {
    if (const auto found = search_kept(tiles, classes, *kept, s, n, o, limit, land)) {
      // Checks only answers the bits gave; a search they declined goes straight to the full walk.
      if (LOT_CHOICE_VERIFY.on() && *found != search_all(tiles, classes, records, s, n, o, limit, land))
        base::fatal("QZ_LOT_CHOICE_VERIFY: the search over the kept bits chose another record");
      return *found;
    }
  }
  return search_all(tiles, classes, records, s, n, o, limit, land);
}

// Maps a block type to a record in one of three ways: a fixed index with no search, a search from
// a fixed record, or a search from a drawn offset. An empty result means the type builds nothing,
// while no_choice means the search found no record. may_choose and reads_tiles repeat these type
// lists and must follow a change here.
std::optional<std::uint8_t> pick(const LotTiles& tiles, std::uint32_t type, std::uint8_t land, std::uint8_t run,
                                 const RecordClasses& classes, std::span<const LotRecord> records,
                                 const LotRecords* kept, core::rng::GameRng& rng) {
  const auto& first = classes.first;
  const auto& count = classes.count;
  if (type == 1 || type == 2 || type == 3 || type == 39) return static_cast<std::uint8_t>(first[7]);
  if (type == 10) return static_cast<std::uint8_t>(first[3]);
  // The search starts at the named record when that lies in the class, as its offset is counted
  // from the class's first record; a class that starts later gives a negative offset.
  const auto fixed = [&](std::size_t cls, std::int32_t record, std::uint8_t limit) {
    return search(tiles, classes, records, kept, first[cls], count[cls], record - first[cls], limit, land);
  };
  switch (type) {
    case 4: return fixed(1, 142, 9);
    case 7: return fixed(1, 139, 9);
    case 9: return fixed(1, 124, 9);
    case 49: return fixed(0, 31, run);
    case 50: return fixed(0, 67, run);
    case 55: return fixed(0, 68, run);
    default: break;
  }
  const auto drawn = [&](std::size_t cls, std::uint8_t limit) {
    // Drawn before the empty-class test, so an empty class uses up one number as well.
    const std::uint32_t r = rng.next();
    if (count[cls] <= 0) return classes.no_choice();
    return search(tiles, classes, records, kept, first[cls], count[cls], static_cast<std::int32_t>(r % count[cls]),
                  limit, land);
  };
  if (type >= 11 && type <= 14) return drawn(1, 9);
  // Class 0 is limited by the free run, whereas the class 1 searches above pass 9, the largest
  // kept limit.
  if (type >= 15 && type <= 18) return drawn(0, run);
  return std::nullopt;
}

std::optional<std::uint8_t> choose(const LotTiles& tiles, std::uint32_t x, std::uint32_t y, std::uint32_t type,
                                   std::uint8_t land, const RecordClasses& classes,
                                   std::span<const LotRecord> records, const LotRecords* kept,
                                   core::rng::GameRng& rng) {
  const auto run = free_run(tiles, x, y);
  if (!run) return std::nullopt;
  std::optional<std::uint8_t> picked;
  // Size 3 records need a corner, the only place size3_shape can start from. Elsewhere such a pick
  // is thrown away and made again, up to 100 times. Types that draw use a new number on each try;
  // the others repeat the same pick and end with none.
  if (corner(x, y)) {
    picked = pick(tiles, type, land, *run, classes, records, kept, rng);
  } else {
    for (int tries = 0;; ++tries) {
      if (tries == 100) return std::nullopt;
      picked = pick(tiles, type, land, *run, classes, records, kept, rng);
      if (!picked) return std::nullopt;
      if (*picked >= records.size() || records[*picked].size != 3) break;
    }
  }
  // Turns the no-choice value and indexes past the records into an empty result, so a caller can
  // index records with what it gets.
  if (!picked || *picked == classes.no_choice() || *picked >= records.size()) return std::nullopt;
  return picked;
}

}  // namespace

// Walks the ring of eight inner tiles from the start and counts the lots it could build over. For
// example, from an empty lot of group 2 at (1, 1), an empty (2, 1) of group 2 and an empty (3, 1)
// of group 5 give 3: the last lot is counted, then its other group ends the run. The centre tile
// is not on the ring and gets 8.
std::optional<std::uint8_t> free_run(const LotTiles& tiles, std::uint32_t x, std::uint32_t y) {
  if (x == 2 && y == 2) return 8;
  if (!inner(static_cast<std::int32_t>(x)) || !inner(static_cast<std::int32_t>(y))) return std::nullopt;
  std::int32_t dx = 0, dy = 0;
  if (y == 1 && x <= 2) dx = 1;
  else if (x == 3 && y <= 2) dy = 1;
  else if (y == 3 && x >= 2) dx = -1;
  else dy = -1;
  const LotTile& start = tiles[lot_index(x, y)];
  std::uint8_t count = 1;
  std::uint8_t group = start.group, business = start.business;
  // True until a building has been met; the first one then sets the group and business that later
  // buildings must share.
  bool open = start.kind != formats::save::city::tile_kind::LEGAL && start.kind != formats::save::city::tile_kind::HOUSES;
  std::int32_t cx = static_cast<std::int32_t>(x), cy = static_cast<std::int32_t>(y);
  // Tiles that are passed over add nothing to the count, so the step limit is what ends a walk
  // that keeps circling. The walk can pass the start again on a later lap.
  for (int step = 0; step < 64 && count <= 7; ++step) {
    // Leaving the inner tiles means a corner was reached. The direction turns from (1, 0) to (0,
    // 1), (-1, 0) and (0, -1).
    if (!inner(cx + dx) || !inner(cy + dy)) {
      const std::int32_t t = dx;
      dx = -dy;
      dy = t;
    }
    cx += dx;
    cy += dy;
    const LotTile& t = tiles[lot_index(static_cast<std::uint32_t>(cx), static_cast<std::uint32_t>(cy))];
    if (t.kind == formats::save::city::tile_kind::EMPTY_LOT) {
      ++count;
      if (t.group != group) break;
    } else if (t.kind == formats::save::city::tile_kind::LEGAL || t.kind == formats::save::city::tile_kind::HOUSES) {
      if (open) {
        // A first building of group 0 ends the run uncounted.
        if (t.group == 0) break;
        group = t.group;
        business = t.business;
      }
      if (t.group != group || t.business != business) break;
      ++count;
      open = false;
    } else if (t.kind >= 2 && t.kind <= 10) {
      // Other kinds of the same group are stepped over without being counted.
      if (t.group != group) break;
    } else {
      break;
    }
  }
  return count;
}

std::optional<std::uint8_t> pick_business(const LotTiles& tiles, std::uint32_t type, std::uint8_t land,
                                          std::uint8_t run, const RecordClasses& classes,
                                          std::span<const LotRecord> records, core::rng::GameRng& rng) {
  return pick(tiles, type, land, run, classes, records, nullptr, rng);
}

std::optional<std::uint8_t> choose_record(const LotTiles& tiles, std::uint32_t x, std::uint32_t y,
                                          std::uint32_t type, std::uint8_t land, const RecordClasses& classes,
                                          std::span<const LotRecord> records, core::rng::GameRng& rng) {
  return choose(tiles, x, y, type, land, classes, records, nullptr, rng);
}

std::optional<std::uint8_t> choose_record(const LotTiles& tiles, std::uint32_t x, std::uint32_t y,
                                          std::uint32_t type, std::uint8_t land, const RecordClasses& classes,
                                          const LotRecords& records, core::rng::GameRng& rng) {
  return choose(tiles, x, y, type, land, classes, records.all(), &records, rng);
}

// Accepts exactly the types for which pick gives a value, on the tiles where free_run does.
bool may_choose(std::uint32_t x, std::uint32_t y, std::uint32_t type) {
  if (!inner(static_cast<std::int32_t>(x)) || !inner(static_cast<std::int32_t>(y))) return false;
  return (type >= 1 && type <= 4) || type == 7 || (type >= 9 && type <= 18) || type == 39 || type == 49 ||
         type == 50 || type == 55;
}

// May answer true without need, but false has to be certain, since it promises that the tiles do
// not matter. The free run and the blocked offsets can only narrow a search, so a search with no
// open record at the largest limit ends the same for any tiles.
bool reads_tiles(std::uint32_t type, std::uint8_t land, const RecordClasses& classes, const LotRecords& records) {
  // The class searched and the record it starts from; none when drawn.
  std::size_t cls = 0;
  std::optional<std::int32_t> from;
  switch (type) {
    case 4: cls = 1; from = 142; break;
    case 7: cls = 1; from = 139; break;
    case 9: cls = 1; from = 124; break;
    case 49: from = 31; break;
    case 50: from = 67; break;
    case 55: from = 68; break;
    default:
      if (type >= 11 && type <= 14) cls = 1;
      else if (type < 15 || type > 18) return false;  // no search
  }
  const std::int32_t s = classes.first[cls], n = classes.count[cls];
  // An empty class ends in no_choice whatever the tiles hold.
  if (n <= 0) return false;
  // any_opens would not look at those records.
  if (from && *from < s) return true;  // offsets below zero reach outside the class
  const std::size_t end = std::min(records.all().size(), LotRecords::KEPT);
  if (s < 0 || std::int64_t{s} + n > static_cast<std::int64_t>(end)) return true;
  // Every size limit's records are among those of the largest.
  return any_opens(records.opens(LotRecords::MAX_LIMIT), records.all(), static_cast<std::size_t>(s),
                   static_cast<std::size_t>(n), land);
}

// A record's bit is set at each limit from its size up to MAX_LIMIT, so size 3 sets limits 3 to 9
// and a size above 9 sets none. A null record clears the bit at each limit.
void LotRecords::put_bits(std::size_t i, const LotRecord* r) {
  if (i >= KEPT) return;
  const bool open = r && has_demand(*r);
  const std::uint64_t bit = std::uint64_t{1} << (i % 64);
  for (std::uint8_t limit = 0; limit <= MAX_LIMIT; ++limit) {
    auto& word = opens_[limit][i / 64];
    word = open && r->size <= limit ? word | bit : word & ~bit;
  }
}

void LotRecords::resize(std::size_t n) {
  // Clears the bits of dropped records while the old size is still known; stale bits would let a
  // search index past the end. Added records have no demand, so their clear bits are already
  // right.
  for (std::size_t i = n; i < records_.size() && i < KEPT; ++i) put_bits(i, nullptr);
  records_.resize(n);
}

// Reached from set when the record differs. A change of the land value range alone leaves the bits
// as they are, because searches read the range from the record.
void LotRecords::change(std::size_t i, const LotRecord& r) {
  LotRecord& kept = records_[i];
  // The bits read only the demand, the lots held and the size.
  if (r.demand != kept.demand || r.held != kept.held || r.size != kept.size) put_bits(i, &r);
  kept = r;
}

void LotRecords::assign(std::vector<LotRecord> next) {
  // The size is settled first, because set needs index i to exist.
  resize(next.size());
  for (std::size_t i = 0; i < next.size(); ++i) set(i, next[i]);
}

// Fits a three-tile building along one side of the ring, starting at a corner. The three tiles
// must be empty lots of one group. From (1, 1) clockwise the result is start 6, others 11 and 16,
// corner 0, direction 1.
std::optional<Size3Shape> size3_shape(const LotTiles& tiles, std::uint32_t x, std::uint32_t y) {
  struct Corner {
    std::uint32_t x, y;
    std::uint8_t code;
    std::array<std::array<std::uint32_t, 2>, 2> cw, ccw;  // (x, y) of the two tiles each way
  };
  static constexpr std::array<Corner, 4> CORNERS = {{
      {1, 1, 0, {{{2, 1}, {3, 1}}}, {{{1, 2}, {1, 3}}}},
      {3, 1, 2, {{{3, 2}, {3, 3}}}, {{{2, 1}, {1, 1}}}},
      {3, 3, 4, {{{2, 3}, {1, 3}}}, {{{3, 2}, {3, 1}}}},
      {1, 3, 6, {{{1, 2}, {1, 1}}}, {{{2, 3}, {3, 3}}}},
  }};
  for (const auto& c : CORNERS) {
    if (c.x != x || c.y != y) continue;
    const LotTile& start = tiles[lot_index(x, y)];
    if (start.kind != formats::save::city::tile_kind::EMPTY_LOT) return std::nullopt;
    const auto fits = [&](const std::array<std::array<std::uint32_t, 2>, 2>& pair) {
      for (const auto& p : pair) {
        const LotTile& t = tiles[lot_index(p[0], p[1])];
        if (t.kind != formats::save::city::tile_kind::EMPTY_LOT || t.group != start.group) return false;
      }
      return true;
    };
    const auto shape = [&](const std::array<std::array<std::uint32_t, 2>, 2>& pair, std::int8_t dir) {
      return Size3Shape{static_cast<std::uint8_t>(lot_index(x, y)),
                        {static_cast<std::uint8_t>(lot_index(pair[0][0], pair[0][1])),
                         static_cast<std::uint8_t>(lot_index(pair[1][0], pair[1][1]))},
                        c.code,
                        dir};
    };
    // Clockwise wins when both sides fit.
    if (fits(c.cw)) return shape(c.cw, 1);
    if (fits(c.ccw)) return shape(c.ccw, -1);
    return std::nullopt;
  }
  return std::nullopt;
}

// Undoes pick's mapping: a record that a fixed type starts from or returns gives that type back,
// so the block goes on choosing the same way. The other records of class 0 give 58, a type for
// which may_choose says no. The comparisons rely on the class starts rising.
std::uint32_t block_type_after_big(std::uint8_t c, const RecordClasses& classes, core::rng::GameRng& rng) {
  if (c < classes.first[1]) {
    if (c == 31) return 49;
    if (c == 67) return 50;
    if (c == 68) return 55;
    return 58;
  }
  if (c >= classes.first[2]) return c == classes.first[3] ? 10 : 58;
  if (c == 124) return 9;
  if (c == 139) return 7;
  if (c == 142) return 4;
  // The one path that draws. It gives 11 to 14, the types pick searches in class 1.
  return 11 + (rng.next() & 3);
}

// The result is one of the types that pick searches in class 0 from a drawn offset; a draw of 7
// gives 15 + 3 = 18.
std::uint32_t reroll_small(std::uint32_t type, core::rng::GameRng& rng) {
  if (type >= 15 && type <= 18) return type;
  return 15 + (rng.next() & 3);
}

}  // namespace sim::economy::lot_build
