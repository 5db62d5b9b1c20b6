/*
 * Turns the current week's state of each gang into power shares and stored history rows, and
 * supplies small figures for money, grids and tiles. The history path reads the packed block in
 * the report, has history_row build a row per slot, pushes the week and writes block, count and
 * first value back together. Those three must stay in step, because the next read unpacks the
 * block by the other two. tile_worth feeds the controller it finds into share.
 */
#include "sim/week/power.hpp"

#include <algorithm>
#include <bit>

#include "base/fatal.hpp"
#include "sim/core/money_trace.hpp"
#include "sim/economy/buildings.hpp"
#include "sim/economy/net_worth.hpp"
#include "sim/map/tile_controller.hpp"
#include "sim/people/hoods.hpp"
#include "sim/week/access.hpp"
#include "sim/world/game_fields.hpp"
#include "sim/world/life_state.hpp"
#include "sim/world/world.hpp"

namespace sim::week {

namespace wr = weekly_report;
using world::object::Class;

namespace {

std::vector<std::uint8_t>& history_block(world::World& w) { return w.game.report.gang_history; }

}  // namespace

// A slot whose life state is not 0 keeps an empty input, which keeps the positions of inputs and
// shares equal to the slot numbers.
Outcome power_share(world::World& w) {
  const std::size_t g = w.gang_bytes();
  std::vector<std::optional<wr::PowerInputs>> inputs(g);
  for (std::uint32_t s = 0; s < g; ++s) {
    const auto& gang = gang_data(w, s);
    if (world::life_state(gang) != 0) continue;
    inputs[s] = wr::PowerInputs{static_cast<std::int32_t>(gang.cash), people::hoods::slot_size(w, s), grid_count(gang.grid_b)};
  }
  const auto shares = wr::power_shares_of(inputs);
  for (std::size_t s = 0; s < g && s < w.week_state.power.size(); ++s) w.week_state.power[s] = shares[s];
  return {};
}

BlockCounts block_counts(const world::World& w) {
  BlockCounts c;
  for (const auto& b : w.game.city.blocks) {
    // Any nonzero presence counts once, whatever its size, so a block held by three gangs adds one
    // to each of three columns.
    for (std::size_t g = 0; g < c.present.size(); ++g) c.present[g] += b.presence.v[g] != 0 ? 1 : 0;
    if (b.block_type >= 1 && b.block_type <= 18) ++c.business;
  }
  return c;
}

wr::HistoryRow history_row(world::World& w, std::uint32_t slot, const BlockCounts& counts) {
  const auto& gang = gang_data(w, slot);
  const world::ObjId id = w.gang_slots[slot].gang;
  wr::HistoryRow r;
  r.net_worth = sim::week::net_worth(w, slot).total();
  // The mask picks the presence column and keeps it inside the eight counted ones: with four gang
  // slots, slot 5 reads column 1; with six, it reads column 5.
  const std::uint32_t column = slot & (w.gang_slots.size() < 5 ? 3u : 7u);
  r.blocks = static_cast<std::int32_t>(counts.present[column]);
  const auto& o = w.obj(id);
  // At most one is taken off for each of the two lists, however long it is: a size of 12 with both
  // lists filled gives 10 members.
  r.members = static_cast<std::int32_t>(gang.size) - (o.child_list(world::link_names::ACCOUNTANT).empty() ? 0 : 1) -
              (o.child_list(world::link_names::LAWYER).empty() ? 0 : 1);
  r.avg_9c = economy::net_worth::gang_avg_9c(w, id);
  r.crimes = slot < w.week_state.crimes.size() ? w.week_state.crimes[slot] : 0;
  r.suspicion = static_cast<std::int16_t>(gang.base.suspicion);
  return r;
}

Outcome history_week(world::World& w) {
  const std::size_t g = w.gang_bytes();
  auto& rep = w.game.report;
  // Checked before the block is unpacked, so a bad count leaves the stored history as it was.
  if (rep.tail_a > wr::WEEKS) return {PhaseStatus::Missing, "history count out of range"};
  wr::History h = wr::read_history(rep.gang_history, g, rep.tail_a, rep.tail_b);
  std::vector<std::optional<wr::HistoryRow>> rows(g);
  std::vector<std::optional<std::uint8_t>> erase(g);
  // The rows' net worths write no block, so one pass counts the blocks first.
  const BlockCounts counts = block_counts(w);
  for (std::uint32_t s = 0; s < g; ++s) {
    rows[s] = history_row(w, s, counts);
    const auto& gang = gang_data(w, s);
    // Only life state 2 hands its gang index to the erase list; the slot still gets a row for this
    // week.
    if (world::life_state(gang) == 2) erase[s] = gang.gang_index;
  }
  h.push_week_of(rows, g, erase, counts.business);
  rep.tail_a = h.count;
  rep.tail_b = h.first_value;
  wr::write_history(h, g, history_block(w));
  return {};
}

std::array<std::int32_t, 3> last_history_row(const world::World& w, std::uint32_t slot) {
  const auto& rep = w.game.report;
  // Three zeros stand for no stored week; a caller that must tell this from a real row of zeros
  // needs saved_history_row.
  if (rep.tail_a == 0) return {};
  const auto r = wr::read_row(rep.gang_history, w.gang_bytes(), rep.tail_a - 1, slot);
  return {r.net_worth, r.blocks, r.members};
}

std::optional<wr::HistoryRow> saved_history_row(const world::World& w, std::uint32_t slot) {
  const auto& rep = w.game.report;
  if (rep.tail_a == 0 || rep.tail_a > wr::WEEKS) return std::nullopt;
  // The count is one past the latest week, so a count of 3 reads week 2; the test above keeps the
  // subtraction from wrapping at 0.
  return wr::read_row(rep.gang_history, w.gang_bytes(), rep.tail_a - 1, slot);
}

// The count has to be cleared before history_week runs, since that appends after whatever count it
// finds.
Outcome new_city_history(world::World& w) {
  auto& rep = w.game.report;
  rep.tail_a = 0;
  rep.tail_b = 0;
  std::fill(rep.gang_history.begin(), rep.gang_history.end(), 0);
  return history_week(w);
}

std::pair<std::uint16_t, std::uint32_t> share(const formats::save::economy::Business& b, bool present,
                                              std::uint32_t n, std::uint32_t c) {
  const std::uint32_t m = std::min<std::uint32_t>(c, 8);
  if (!present) return {0, m};
  // Places 0 to 7 are the first tally, 8 to 15 the second.
  if (n < 4 || (c > 4 && n < m)) return {world::game_fields::business_protection(b, n), m};
  // Reached by n from 4 to 7 when n is not below c: with c = 4, n = 5 reads place 9, while with c
  // = 6 it reads place 5.
  if (n < 8) return {world::game_fields::business_protection(b, n + 4), m};
  return {0, m};
}

void credit(world::World& w, std::optional<world::object::ObjId> owner, std::int16_t amount, bool legal) {
  if (!owner) return;
  // The sign is extended before the unsigned add, so a loss subtracts by wraparound: -5 becomes
  // 0xFFFFFFFB and takes 100 down to 95.
  const auto add = static_cast<std::uint32_t>(static_cast<std::int32_t>(amount));
  auto& o = w.obj_mut(*owner);
  // A gang is credited in two places, income and cash, whereas a gangster's takings leave the
  // gang's cash alone; owners of other classes get nothing.
  if (auto* gang = o.cls == Class::Gang ? o.data.get<Class::Gang>() : nullptr) {
    (legal ? gang->legal_income : gang->illegal_income) += add;
    gang->cash += add;
    core::money_trace::book(gang->gang_index, legal ? "legal businesses' profit" : "illegal businesses' profit", amount);
  } else if (auto* squad = o.cls == Class::Gangster ? o.data.get<Class::Gangster>() : nullptr) {
    squad->takings += add;
  }
}

std::int32_t grid_count(const formats::save::objects::BitGrid& grid) {
  // Widened to 64 bits before multiplying, so large sides cannot overflow.
  const std::uint64_t cells = std::uint64_t{grid.w} * grid.h;
  const auto& bytes = grid.data.bytes();
  std::int32_t n = 0;
  const std::uint64_t whole = std::min<std::uint64_t>(cells / 8, bytes.size());
  for (std::uint64_t i = 0; i < whole; ++i) n += std::popcount(bytes[i]);
  const std::uint64_t rest = cells % 8;
  // Counts the last partial byte through a mask of its top bits: 35 cells leave a rest of 3, the
  // mask's low byte is 0xE0, and padding bits stay out. Data that ends early is counted as far as
  // it goes.
  if (rest != 0 && whole < bytes.size() && whole == cells / 8)
    n += std::popcount(static_cast<std::uint8_t>(bytes[whole] & (0xFF00u >> rest)));
  return n;
}

TileWorth tile_worth(const world::World& w, std::uint32_t block, std::uint32_t tile) {
  world::object::Ref first;
  bool owner_linked = false;
  const auto links = w.tile_links.link_map();
  if (const auto it = links->find({block, static_cast<std::uint8_t>(tile)}); it != links->end()) {
    first = it->second.first;
    owner_linked = it->second.second.to().has_value();
  }
  const map::CtrlInfo info = map::ctrl_info(w, first);
  const auto& t = map::tile_controller::tile_at(w, block, tile);
  TileWorth out;
  // One byte each from the bottom up: kind 2 with bytes 5 and 1 packs to 0x10502.
  out.kind = std::uint32_t{info.kind} | std::uint32_t{info.byte_a} << 8 | std::uint32_t{info.byte_b} << 16;
  out.value = info.wage_paid;
  out.owner_linked = owner_linked;
  const auto& businesses = w.game.economy.businesses;
  // The share stays 0 unless the tile's body has a business, its index is in range and a
  // controller is present.
  if (const auto* k3 = economy::buildings::business_of(t.body); k3 && k3->business < businesses.size() && info.present)
    out.share = share(businesses[k3->business], true, info.gang, static_cast<std::uint32_t>(w.gang_slots.size())).first;
  return out;
}

}  // namespace sim::week
