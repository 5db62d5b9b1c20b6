/*
 * Works out the percentage shares of a mayoral race and starts a new one. shares_world collects
 * attitudes, territory grids and campaign weights; gang_election_shares spreads the open blocks
 * over the gangs, counts each gang entry's blocks with gang_votes, leaves the unheld ones to the
 * two civic candidates and turns it all into percentages. These rules read the map through
 * ElectionMap, which WorldElection answers from the world. start_world picks and marks the two
 * candidates before it stores the race.
 */
#include "sim/law/election_shares.hpp"

#include <algorithm>
#include <bit>

#include "base/fatal.hpp"
#include "sim/ai/gang_intel.hpp"
#include "sim/core/arith.hpp"
#include "sim/map/path/doors.hpp"
#include "sim/map/saved_tile.hpp"
#include "sim/law/election_week.hpp"
#include "sim/law/vote_filter.hpp"
#include "sim/people/spawn.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/world.hpp"
#include "sim/map/ctrl_info.hpp"

namespace sim::law::election_shares {

using world::object::Class;
using world::object::ObjId;
namespace rec = world::object::rec;

namespace {

constexpr std::string_view RACE_LINK = world::link_names::RACES;

bool open_type(std::uint32_t t) { return t >= 11 && t <= 14; }
bool never_territory(std::uint32_t t) { return t == 4 || t == 7 || t == 9 || open_type(t); }

// Still open: an open type whose sample tile has a controller that is not gang-side.
bool still_open(const ElectionMap& m, std::int32_t col, std::int32_t row) {
  if (!open_type(m.block_type(col, row))) return false;
  // The sample is the first of the nine inner tiles that gang_votes also reads. A gang_link of 2
  // means that no controller was found.
  const ElectionTile t = m.tile(5 * col + 1, 5 * row + 1);
  return t.gang_link != 2 && !is_hood_class(t.ctrl_type);
}

BlockGrid empty_grid(std::int32_t cols, std::int32_t rows) {
  const auto w = static_cast<std::uint32_t>(std::max(cols, 0)), h = static_cast<std::uint32_t>(std::max(rows, 0));
  return BlockGrid{w, h, std::vector<std::uint8_t>(std::uint64_t{w} * h / 8)};
}

std::uint32_t set_bits(const BlockGrid& g) {
  std::uint32_t n = 0;
  for (const auto b : g.bytes) n += static_cast<std::uint32_t>(std::popcount(b));
  return n;
}

// Equal hostility and fear give 128, and a higher result is a worse opinion: hostility 200 and
// fear 100 give 178.
std::uint8_t attitude(const rec::Actor& a, std::size_t g) {
  return static_cast<std::uint8_t>((std::int32_t{a.hostility[g]} - std::int32_t{a.fear[g]} + 256) / 2);
}

[[noreturn]] void not_a_gang() { base::fatal("internal error: entered unreachable code: gang slot holds a gang"); }

const rec::Gang& gang_of_slot(const world::World& w, std::size_t g) {
  const auto& o = w.obj(w.gang_slots[g].gang);
  const auto* gang = o.data.get<Class::Gang>();
  if (o.cls != Class::Gang || !gang) not_a_gang();
  return *gang;
}

}  // namespace

// Turns the class number into a record type by fixed offsets, so the order of the Class values is
// part of the rule. The Tram to Car range is tested ahead of the Attorney bound and wins where
// both hold. Type tests such as is_hood_class work on the result.
std::uint8_t record_type(Class c) {
  const auto n = static_cast<std::uint8_t>(c);
  switch (c) {
    case Class::Plain:
    case Class::Junction:
    case Class::T7219:
    case Class::CrimeEvent: return 0;
    case Class::Smoke: return 0x07;
    default: break;
  }
  if (n >= static_cast<std::uint8_t>(Class::Tram) && n <= static_cast<std::uint8_t>(Class::Car)) return n + 4;
  if (n <= static_cast<std::uint8_t>(Class::Attorney)) return n + 5;
  return n + 6;
}

bool is_hood_class(std::uint8_t type) { return type >= 0x1A && type <= 0x1F; }

const rec::Actor* actor_of(const world::World& w, ObjId id) {
  const auto& o = w.obj(id);
  return world::object::is_actor(o.cls) ? o.data.actor() : nullptr;
}

// Slots without a race link stay empty; when two links name the same slot, the later one counts.
std::array<std::optional<ObjId>, 6> candidate_slots(const world::World& w) {
  std::array<std::optional<ObjId>, 6> slots{};
  for (const auto& l : w.game_links.links())
    if (l.field == RACE_LINK && l.at[0] <= 5) slots[l.at[0]] = l.target.to();
  return slots;
}

WorldElection::WorldElection(const world::World& w)
    : w_(w), controllers_(w.tile_links.link_map()), map_(w.place_map_shared()) {}

std::pair<std::int32_t, std::int32_t> WorldElection::size() const { return {w_.city_width(), w_.city_height()}; }

// Only the flattened index is checked, so callers keep col within the width from size(); one past
// it would read a block of the next row. A missing block gives type 0.
std::uint32_t WorldElection::block_type(std::int32_t col, std::int32_t row) const {
  const std::int64_t i = std::int64_t{row} * w_.city_width() + col;
  if (i < 0) return 0;
  const auto* b = w_.game.city.blocks.get(static_cast<std::size_t>(i));
  return b ? b->block_type : 0;
}

// Off the map or without a stored block the default tile comes back. Kind and anchor marks are
// filled in before the controller lookup, so a tile without a controller still carries them.
ElectionTile WorldElection::tile(std::int32_t x, std::int32_t y) const {
  ElectionTile t;
  if (!w_.on_map(x, y)) return t;
  const auto block = static_cast<std::uint32_t>(world::block_index(x, y, w_.city_width()));
  const auto cell = static_cast<std::uint32_t>(world::tile_in_block(x, y));
  const auto* b = w_.game.city.blocks.get(block);
  if (!b || cell >= b->tiles.size()) return t;
  const auto& tile = b->tiles[cell];
  const std::uint8_t k = tile.kind;
  std::int32_t ax = x, ay = y;
  // Offsets up to 4 point inside the same block, and the controller is then looked up at that
  // anchor tile. Larger ones leave the lookup on the tile itself, which still counts as anchored.
  if ((k == 3 || k == 9) && tile.a != -1) {
    t.anchored = 1;
    if (tile.a <= 4 && tile.b <= 4) {
      ax = world::block_corner(x) + tile.a;
      ay = world::block_corner(y) + tile.b;
    }
  }
  namespace body = formats::save::city::body;
  if (const auto* k8 = std::get_if<body::Kind8>(&tile.body)) {
    t.at_anchor = map::path::kind8_anchor(*map_, x, y, k8->business) == map::path::Xy{x, y} ? 1 : 0;
  } else if (k == 6 || k == 7) {
    t.at_anchor = map::path::tile_anchor(*map_, x, y) == map::path::Xy{x, y} ? 1 : 0;
  } else {
    t.at_anchor = 1;
  }
  t.kind = k;
  const auto key = std::pair<std::uint32_t, std::uint8_t>{
      static_cast<std::uint32_t>(world::block_index(ax, ay, w_.city_width())), static_cast<std::uint8_t>(world::tile_in_block(ax, ay))};
  const auto it = controllers_->find(key);
  // A link that is missing, empty or names an object past the table counts as no controller.
  if (it == controllers_->end() || !it->second.first.to() || *it->second.first.to() >= w_.objects.size()) {
    t.gang_link = 2;
    return t;
  }
  const ObjId id = *it->second.first.to();
  const auto& o = w_.obj(id);
  t.ctrl_type = record_type(o.cls);
  const auto info = map::ctrl_info(w_, it->second.first);
  t.gang_link = t.ctrl_type == 0x1C && info.slot ? 1 : 0;
  // A slot of 0 can also mean none, so gang_link has to be read first.
  t.ctrl_slot = static_cast<std::uint8_t>(info.slot.value_or(0));
  if (const auto* a = actor_of(w_, id)) {
    t.hostility = a->hostility.v;
    t.fear = a->fear.v;
  }
  // 255 matches none of the slots 0 to 7 that gang_votes compares it with.
  t.ctrl_number = 255;
  if (const auto* g = o.cls == Class::Gang ? o.data.get<Class::Gang>() : nullptr) t.ctrl_number = g->gang_index;
  if (const auto* l = o.cls == Class::Lieutenant ? o.data.get<Class::Lieutenant>() : nullptr)
    t.ctrl_number = l->base.garage.trucks.empty() ? 0 : 255;
  return t;
}

std::uint32_t free_blocks(const ElectionMap& m, BlockGrid& grid) {
  const auto [cols, rows] = m.size();
  std::uint32_t n = 0;
  for (std::int32_t j = 0; j < rows; ++j)
    for (std::int32_t k = 0; k < cols; ++k)
      if (still_open(m, k, j)) {
        ++n;
        grid.set(k, j, true);
      }
  return n;
}

// Takes blocks row by row until n are bought. The caller must not pass 0: the test follows the
// increment, so 0 would never match and all open blocks would go. Bought blocks leave open, so the
// next gang cannot take them.
void buy_blocks(const ElectionMap& m, BlockGrid& gang, BlockGrid& open, std::int32_t n) {
  const auto [cols, rows] = m.size();
  std::int32_t taken = 0;
  for (std::int32_t j = 0; j < rows; ++j)
    for (std::int32_t k = 0; k < cols; ++k) {
      if (!open.get(k, j) || !still_open(m, k, j)) continue;
      open.set(k, j, false);
      gang.set(k, j, true);
      if (++taken == n) return;
    }
}

// Changes the grid it is given, so the caller passes a copy. Each held block is judged by the
// average of its inner tiles, where low is good for the gang: below 64 it stays, from 64 to 163 it
// is contested, from 164 up it is lost. Blocks of a type that is never territory, or without a
// counting tile, stay untouched. The result is the number of blocks left.
std::int32_t gang_votes(const ElectionMap& m, std::uint8_t slot, BlockGrid& grid, bool qz13) {
  const auto [cols, rows] = m.size();
  BlockGrid kept{grid.w, grid.h, std::vector<std::uint8_t>(grid.bytes.size())};
  std::int64_t sum_all = 0, counted_blocks = 0;
  for (std::int32_t i = 0; i < rows; ++i)
    for (std::int32_t j = 0; j < cols; ++j) {
      if (!grid.get(j, i) || never_territory(m.block_type(j, i))) continue;
      std::int32_t sum = 0, count = 0;
      for (std::int32_t y = 5 * i + 1; y <= 5 * i + 3; ++y)
        for (std::int32_t x = 5 * j + 1; x <= 5 * j + 3; ++x) {
          const ElectionTile t = m.tile(x, y);
          if (t.gang_link == 2) continue;
          bool counts = false, unowned = false;
          switch (t.kind) {
            case 2: counts = true; break;
            case 3:
            case 9: counts = t.anchored == 0; break;
            case 6: counts = t.at_anchor == 1; break;
            case 7: counts = t.at_anchor != 0; break;
            case 8:
              counts = t.at_anchor != 0;
              unowned = true;
              break;
            default: break;
          }
          if (!counts) continue;
          std::optional<std::uint8_t> owner;
          // Type 0x1C owns through its slot; 0x1E, and kind 2 while qz13 is off, through its
          // number. An owner left empty equals no slot.
          if (!unowned) {
            if (t.ctrl_type == 0x1C) {
              if (t.gang_link == 1) owner = t.ctrl_slot;
            } else if (t.ctrl_type == 0x1E || (t.kind == 2 && !qz13)) {
              owner = t.ctrl_number;
            }
          }
          // Slots above 7 have no attitude values and keep the neutral 128. On a gang's own tile
          // its hostility is left out: fear 100 gives 78, while a foreign tile with hostility 200
          // and the same fear gives 178.
          std::int32_t v = 128;
          if (slot <= 7)
            v = owner == slot ? (256 - t.fear[slot]) / 2 : (std::int32_t{t.hostility[slot]} - t.fear[slot] + 256) / 2;
          sum += v;
          ++count;
        }
      if (count == 0) continue;
      const std::int32_t avg = sum / count;
      if (avg >= 164) {
        grid.set(j, i, false);
      } else if (avg >= 64) {
        grid.set(j, i, false);
        kept.set(j, i, true);
        sum_all += avg;
        ++counted_blocks;
      }
    }
  // Contested averages lie between 64 and 163, so f is 1 to 100 and works as the percentage kept:
  // 10 contested blocks averaging 104 keep 6. With none contested, kept is empty and the 164 has
  // no effect.
  const std::int64_t f = sum_all == 0 ? 164 : 164 - sum_all / counted_blocks;
  std::int64_t left = std::int64_t{set_bits(kept)} * f / 100;
  // Goes column by column, unlike the loop above, so the contested blocks in the lowest columns
  // survive. Swapping the loops would keep other blocks.
  for (std::int32_t j = 0; j < cols; ++j)
    for (std::int32_t i = 0; i < rows; ++i) {
      if (!kept.get(j, i)) continue;
      if (left > 0) {
        --left;
      } else {
        kept.set(j, i, false);
      }
    }
  for (std::size_t k = 0; k < grid.bytes.size() && k < kept.bytes.size(); ++k) grid.bytes[k] |= kept.bytes[k];
  return static_cast<std::int32_t>(set_bits(grid));
}

election::Shares gang_election_shares(const ElectionMap& m, const vote_filter::FilterMap& f, const SharesInput& in,
                                      bool qz13) {
  const auto [cols, rows] = m.size();
  BlockGrid open = empty_grid(cols, rows);
  const std::uint32_t open_count = free_blocks(m, open);
  std::vector<BlockGrid> grids;
  grids.reserve(in.grids.size());
  for (const auto& g : in.grids) {
    BlockGrid copy = empty_grid(cols, rows);
    std::copy_n(g.bytes.begin(), std::min(copy.bytes.size(), g.bytes.size()), copy.bytes.begin());
    grids.push_back(std::move(copy));
  }
  std::int32_t weight_sum = 0;
  for (const auto v : in.weights) weight_sum = core::arith::wrap_add(weight_sum, v);
  if (weight_sum != 0 && !grids.empty())
    for (std::size_t g = 0; g < std::min(in.weights.size(), grids.size()); ++g) {
      // The division truncates: weights 3 and 1 with 10 open blocks buy 7 and 2, and one stays
      // open. A result of 0 must not reach buy_blocks.
      const auto n = core::arith::div_or_zero(core::arith::wrap_mul(in.weights[g], static_cast<std::int32_t>(open_count)),
                                              weight_sum, election::NOTE_NO_VOTES);
      if (n != 0) buy_blocks(m, grids[g], open, n);
    }
  // Rounded up to whole bytes, so the last blocks have a bit when the count is no multiple of 8.
  const auto cells = std::uint64_t(std::max(cols, 0)) * std::uint64_t(std::max(rows, 0));
  BlockGrid pool{static_cast<std::uint32_t>(std::max(cols, 0)), static_cast<std::uint32_t>(std::max(rows, 0)),
                 std::vector<std::uint8_t>((cells + 7) / 8)};
  for (const auto& g : grids)
    for (std::size_t k = 0; k < pool.bytes.size() && k < g.bytes.size(); ++k) pool.bytes[k] |= g.bytes[k];
  for (auto& b : pool.bytes) b = static_cast<std::uint8_t>(~b);
  vote_filter::election_block_filter(pool, f);
  const std::uint32_t free_votes = pool.count();
  const std::int32_t total_free = pool.bytes.empty() || free_votes < 501 ? 500 : static_cast<std::int32_t>(free_votes);
  // The added 1 keeps wa + wb above 0 even without any attitudes.
  const auto weight = [](const std::vector<std::uint8_t>& a) {
    std::int32_t s = 0;
    for (const auto v : a) s += v;
    return s / 4 + 1;
  };
  const std::int32_t wa = weight(in.attitude_a), wb = weight(in.attitude_b);
  election::Shares votes{};
  // Each candidate gains from the other's bad standing: attitude sums of 400 and 800 give weights
  // 101 and 201, and 500 votes split into 332 and 168. The second takes the rest, so truncation
  // loses no vote.
  votes[0] = static_cast<std::int32_t>(std::int64_t{total_free} * wb / (wa + wb));
  votes[1] = total_free - votes[0];
  std::int32_t total = total_free;
  for (std::size_t k = 0; k < in.gangs.size() && k < 4; ++k) {
    const std::uint8_t s = in.gangs[k];
    BlockGrid g = s < grids.size() ? grids[s] : empty_grid(cols, rows);
    votes[k + 2] = gang_votes(m, s, g, qz13);
    total = core::arith::wrap_add(total, votes[k + 2]);
  }
  return election::to_percent(votes, total);
}

// One entry of type 13 with extra 113 decides at once with 3; otherwise any entry of type 13 gives
// 1. An unset extra never matches.
std::int32_t campaign_weight(std::span<const CampaignEntry> entries) {
  bool any = false;
  for (const auto& e : entries) {
    if (e.type != 13) continue;
    if (e.extra == 113) return 3;
    any = true;
  }
  return any ? 1 : 0;
}

std::int32_t campaign_weight_world(const world::World& w, std::uint32_t slot) {
  namespace body = formats::save::city::body;
  using map::saved_tile::at;
  std::vector<CampaignEntry> entries;
  for (const auto& p : w.gang_slots[slot].tiles.tiles_1fc) {
    const auto* t = at(w, p.x, p.y);
    const auto* k2 = t ? std::get_if<body::Kind2>(&t->body) : nullptr;
    if (!k2) continue;
    CampaignEntry e{k2->k2.business, std::nullopt};
    // A pair off the map, or an anchor of another kind, leaves extra unset, and the entry can then
    // give at most 1.
    const std::int32_t rx = k2->k2.rec_56.a, ry = k2->k2.rec_56.b;
    if (w.on_map(rx, ry)) {
      const auto [ax, ay] = ai::gang_intel::slot_anchor(w, rx, ry);
      if (const auto* anchor = at(w, ax, ay))
        if (const auto* k3 = std::get_if<body::Kind3>(&anchor->body)) e.extra = k3->k3.business;
    }
    entries.push_back(e);
  }
  return campaign_weight(entries);
}

std::optional<election::Shares> shares_world(const world::World& w, const election::Election& e) {
  const auto slots = candidate_slots(w);
  const rec::Actor* a = slots[0] ? actor_of(w, *slots[0]) : nullptr;
  const rec::Actor* b = slots[1] ? actor_of(w, *slots[1]) : nullptr;
  if (!a || !b) return std::nullopt;
  const std::size_t n = std::min<std::size_t>(w.gang_slots.size(), 8);
  // Two, three and five to eight gangs are taken as they are; 0 and 1 become 4, and slots past the
  // list are padded with an empty grid and weight 0.
  const std::size_t considered = n >= 5 || n == 2 || n == 3 ? n : 4;
  SharesInput in;
  for (std::size_t g = 0; g < considered; ++g) {
    in.attitude_a.push_back(attitude(*a, g));
    in.attitude_b.push_back(attitude(*b, g));
    if (g < w.gang_slots.size()) {
      const auto& grid = gang_of_slot(w, g).grid_b;
      in.grids.push_back(BlockGrid{grid.w, grid.h, grid.data.bytes()});
      in.weights.push_back(w.week_state.alive[g] == 0 ? 0 : campaign_weight_world(w, static_cast<std::uint32_t>(g)));
    } else {
      in.grids.push_back(empty_grid(w.city_width(), w.city_height()));
      in.weights.push_back(0);
    }
  }
  // The count includes the two civic places. An absent entry still fills its place, as slot 0, so
  // later entries keep theirs.
  if (e.count >= 3)
    for (std::size_t k = 0; k < std::min<std::size_t>(e.count - 2u, 4); ++k)
      in.gangs.push_back(e.entries[k].present ? e.entries[k].gang : 0);
  const WorldElection map(w);
  return gang_election_shares(map, vote_filter::FilterMap::from_world(w), in, w.faults.qz13);
}

// A mark anywhere asks for a new judge, with the index he will have at the end of the list;
// otherwise the last judge is taken. Flags 0, 0, 0 pick index 2, and once that is marked the next
// pick is a new judge at 3.
Pick judge_pick(std::span<const std::uint8_t> flags) {
  if (flags.empty()) return {};
  for (const auto f : flags)
    if (f != 0) return {Pick::NewJudge, flags.size()};
  return {Pick::Judge, flags.size() - 1};
}

namespace {
Pick pick_marking(std::vector<std::uint8_t>& flags) {
  const Pick p = judge_pick(flags);
  if (p.kind == Pick::Judge) flags[p.index] = 1;
  if (p.kind == Pick::NewJudge) flags.push_back(1);
  return p;
}

std::uint8_t* judge_flag(world::World& w, ObjId id) {
  if (w.obj(id).cls != Class::Judge) return nullptr;
  auto* j = w.obj_mut(id).data.get<Class::Judge>();
  return j ? &j->candidate : nullptr;
}
}  // namespace

std::pair<Pick, Pick> election_start(bool mayor_runs, std::vector<std::uint8_t>& flags) {
  // Has to finish before the second pick, which sees the mark left here and so cannot choose the
  // same judge.
  const Pick a = mayor_runs ? Pick{Pick::Mayor, 0} : pick_marking(flags);
  return {a, pick_marking(flags)};
}

// Picks on a copy of the flags and tests for judges and assets before the first write, so those
// refusals leave the world as it was.
std::variant<std::pair<Pick, Pick>, std::string> start_world(world::World& w) {
  const std::vector<ObjId> judges = w.lists.rows[election_week::JUDGES_ROW];
  std::vector<std::uint8_t> flags;
  flags.reserve(judges.size());
  for (const ObjId id : judges) {
    const auto& o = w.obj(id);
    const auto* j = o.cls == Class::Judge ? o.data.get<Class::Judge>() : nullptr;
    flags.push_back(j ? j->candidate : 0);
  }
  const auto mayor = w.lists.mayor;
  const bool mayor_runs = mayor && w.obj(*mayor).cls == Class::Mayor && w.obj(*mayor).data.life_state() == 0;
  if (!mayor_runs && flags.empty()) return std::string(NOTE_NO_JUDGE);
  const Pick a = mayor_runs ? Pick{Pick::Mayor, 0} : pick_marking(flags);
  // Catches the case of a running mayor with no judge to stand against him.
  if (flags.empty()) return std::string(NOTE_NO_JUDGE);
  const Pick b = pick_marking(flags);
  if ((a.kind == Pick::NewJudge || b.kind == Pick::NewJudge) && !w.assets)
    return std::string(NOTE_NO_TABLES);
  // flags can be longer than judges by the new ones, which have no object yet and get their mark
  // when they are made.
  for (std::size_t k = 0; k < judges.size(); ++k)
    if (auto* f = judge_flag(w, judges[k])) *f = flags[k];

  std::array<std::optional<ObjId>, 2> who{};
  const std::array<Pick, 2> picks{a, b};
  for (std::size_t k = 0; k < 2; ++k) {
    switch (picks[k].kind) {
      case Pick::Mayor: who[k] = mayor; break;
      case Pick::Judge:
        if (picks[k].index < judges.size()) who[k] = judges[picks[k].index];
        break;
      case Pick::NewJudge: {
        const auto made = sim::people::spawn::create_judge(w);
        if (!made) return std::string(NOTE_NO_TEMPLATE);
        if (auto* f = judge_flag(w, *made)) *f = 1;
        who[k] = made;
        break;
      }
      case Pick::None: break;
    }
  }

  election_week::RaceState s;
  s.flag_bit = true;
  s.week = 1;
  s.count = 2;
  s.slots[0] = who[0];
  s.slots[1] = who[1];
  election_week::store(w, s);
  election_week::store_slots(w, s.slots);
  if (who[0])
    if (const auto p = vote_filter::two_candidate_shares_world(w, *who[0])) {
      s.shares[0] = p->first;
      s.shares[1] = p->second;
      election_week::store_leader_shares(w, s.shares);
    }
  // Set last, after the returns that give up, so a refused start does not count as a running
  // election.
  w.week_state.election_running = true;
  return std::pair{a, b};
}

}  // namespace sim::law::election_shares
