/*
 * Runs one gang slot's weekly update on the world. The people, vehicle and recruit steps come
 * first; book_tally and book_figures then take a snapshot before wages are paid, and the campaign
 * divisor and bribes are added to it afterwards. close_books works on those plain values without
 * touching the world, and store_books writes its result back, including the mayor race, the
 * records and the illegal businesses. A gang out of the game takes a shorter path without books,
 * and one whose life state is set only has its lieutenants' areas trimmed.
 */
#include "sim/week/gang_week.hpp"

#include <algorithm>
#include <span>
#include <vector>

#include "sim/core/money_trace.hpp"
#include "sim/gangs/attitudes.hpp"
#include "sim/gangs/books.hpp"
#include "sim/gangs/gang_difficulty.hpp"
#include "sim/gangs/gang_week_update.hpp"
#include "sim/gangs/member_links.hpp"
#include "sim/law/captive_week.hpp"
#include "sim/law/election_week.hpp"
#include "sim/lifecycle/fix_refs_people.hpp"
#include "sim/map/person_place.hpp"
#include "sim/people/hoods.hpp"
#include "sim/plans/lt_week.hpp"
#include "sim/week/population_week.hpp"
#include "sim/week/access.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/life_state.hpp"
#include "sim/world/world.hpp"

namespace sim::week {

using world::World;
using world::object::ObjId;

namespace {

namespace rec = formats::save::objects::person;
namespace city = formats::save::city;
namespace gw = gangs::gang_week_update;
using world::object::Class;

// Puts the gang object at its stored position, tile lists and all.
void set_gang_pos(World& w, ObjId gang, formats::save::objects::Pos p) {
  // x fills bits 0 to 15, y bits 16 to 31, sx starts at bit 32 and sy at bit 40. The 16-bit casts
  // keep a negative coordinate from spreading into the fields above it.
  const auto packed = std::uint64_t{static_cast<std::uint16_t>(p.x)} |
                      std::uint64_t{static_cast<std::uint16_t>(p.y)} << 16 | std::uint64_t{p.sx} << 32 |
                      std::uint64_t{p.sy} << 40;
  map::person_place::person_set_pos(w, *w.place_map_shared(), gang, packed);
}

// The lieutenants' week of the gang's member lists, then its staff's week.
void lists_and_staff(World& w, std::uint32_t slot, bool g8, bool gw6) {
  gangs::takings::MemberWeekRecord record;
  plans::lt_week::gang_lists_week(w, slot, g8, gw6, record);
  (void)gw::staff_week(w, slot);
}

// Bit i of a grid, most significant bit of each byte first; bits past the
// bytes are clear.
bool grid_bit(const formats::save::objects::GridBytes& g, std::uint64_t i) {
  // Bit 10 is in byte 1 under mask 0x20. The size test must come first, since it guards the index.
  return i / 8 < g.size() && (g[i / 8] & (0x80u >> (i % 8))) != 0;
}

// The slot's gang object, checked to be a gang.
ObjId gang_id(const World& w, std::uint32_t slot) {
  (void)gang_data(w, slot);
  return w.gang_slots[slot].gang;
}

// Writes v low byte first. There is no bounds check, so the caller must make sure that at + 4 fits
// in the span.
void put_le32(std::span<std::uint8_t> b, std::size_t at, std::uint32_t v) {
  for (std::size_t i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

const rec::Actor& actor_of(const World& w, std::uint32_t slot) { return *w.obj(gang_id(w, slot)).data.actor(); }

// The mayor campaign's sum over the blocks of the gang's territory grid.
std::int32_t campaign_sum(const World& w, const rec::Gang& g) {
  const auto& blocks = w.game.city.blocks;
  const std::uint32_t width = w.game.city.width;
  // Summed unsigned so that a large territory wraps instead of overflowing a signed value; the
  // result is read as signed only on return.
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    // Blocks are stored row by row. A width of 0 is treated as one long row, which avoids dividing
    // by zero.
    const std::uint64_t x = width == 0 ? i : i % width, y = width == 0 ? 0 : i / width;
    // The grid has its own width, so the bit index is worked out afresh: block 23 of a city 10
    // wide is x 3, y 2, which is bit 19 in a grid 8 wide.
    if (x >= g.grid_b.w || y >= g.grid_b.h || !grid_bit(g.grid_b.data, x + std::uint64_t{g.grid_b.w} * y)) continue;
    const auto& b = blocks[i];
    // Four separate bytes form one 32-bit number with land_value lowest: land_value 5 and b_69 1
    // with the others 0 add 261.
    sum += std::uint32_t{b.land_value} | std::uint32_t{b.b_69} << 8 | std::uint32_t{b.b_6e} << 16 |
           std::uint32_t{b.b_6f} << 24;
  }
  return static_cast<std::int32_t>(sum);
}

std::uint32_t presence(const World& w, std::uint32_t slot) {
  std::uint32_t n = 0;
  // A slot past the end of a block's presence list counts as absent there.
  for (const auto& b : w.game.city.blocks)
    if (slot < b.presence.v.size() && b.presence.v[slot] != 0) ++n;
  return n;
}

// The gang's accountant record: the first member of its list "t1a" when
// that is one.
const rec::Type1A* accountant(const World& w, ObjId gang) {
  const auto ids = w.obj(gang).child_list(world::link_names::ACCOUNTANT);
  if (ids.empty()) return nullptr;
  return w.obj(ids.front()).data.get<Class::Accountant>();
}

std::uint8_t difficulty_class(const World& w, std::uint32_t slot) {
  // Levels 0 and 2 keep their own class; every other level falls into class 1.
  const std::uint8_t level = gangs::gang_difficulty::effective(w, slot);
  return level == 0 ? 0 : level == 2 ? 2 : 1;
}

std::int32_t as_signed(std::uint32_t v) { return static_cast<std::int32_t>(v); }

// Takes the slot out of the mayor race's standing gangs: the race's
// candidates after its first two places.
void leave_race(World& w, std::uint32_t slot) {
  auto race = law::election_week::load(w);
  // The race holds object ids, so they are turned into slot numbers here and back into ids before
  // storing. A candidate that matches no gang slot becomes an empty place.
  std::array<std::optional<std::uint32_t>, 4> slots{};
  for (std::size_t i = 0; i < 4; ++i) {
    if (!race.slots[2 + i]) continue;
    for (std::uint32_t k = 0; k < w.gang_slots.size(); ++k)
      if (w.gang_slots[k].gang == *race.slots[2 + i]) {
        slots[i] = k;
        break;
      }
  }
  if (race.count >= 3) {
    // race.count includes the first two places, so a count of 5 means three standing gangs.
    const std::size_t standing = std::min<std::size_t>(race.count - 2, 4);
    for (std::size_t i = 0; i < standing; ++i) {
      if (slots[i] != slot) continue;
      // Closes the gap so the standing gangs stay contiguous. With count 5 and the second of three
      // leaving, the third moves to index 1, index 2 is emptied and the count becomes 4.
      for (std::size_t j = i; j + 1 < 4; ++j) slots[j] = slots[j + 1];
      slots[race.count - 3] = std::nullopt;
      race.count -= 1;
      break;
    }
  }
  for (std::size_t i = 0; i < 4; ++i)
    race.slots[2 + i] = slots[i] ? std::optional<ObjId>(w.gang_slots[*slots[i]].gang) : std::nullopt;
  law::election_week::store(w, race);
}

// The hidden tax's effect on the gang's illegal businesses: the property
// tiles' blocks are stamped changed and each illegal business's byte moves by d.
void property_tiles_week(World& w, const std::vector<world::GangTiles::Tile>& tiles, std::uint8_t d) {
  auto& blocks = w.game.city.blocks;
  const std::uint32_t width = std::max<std::uint32_t>(w.game.city.width, 1);
  for (const auto& t : tiles) {
    const std::uint32_t bx = world::block_of(t.x), by = world::block_of(t.y);
    // Without this test a tile beyond the right edge would be taken for a block of the next row.
    if (bx >= width) continue;
    const std::uint64_t p = std::uint64_t{by} * width + bx;
    if (p >= blocks.size()) continue;
    // Tiles within a block are numbered five to a row: offset 2 across and 3 down is cell 17.
    const std::uint32_t cell = (t.x - world::block_start(bx)) + 5 * (t.y - world::block_start(by));
    if (cell >= tile_count(blocks[p])) continue;
    // get_mut is called before the body is tested, so the block counts as changed even when the
    // tile holds no illegal business.
    auto* block = blocks.get_mut(p);
    // The byte arithmetic is modulo 256, so d = 255 acts as minus one: 10 becomes 9.
    if (auto* k2 = std::get_if<city::body::Kind2>(&block->tiles[cell].body))
      k2->k2.suspicion = static_cast<std::uint8_t>(k2->k2.suspicion + d);
  }
}

// A new hood for a gang with nobody left.
std::optional<ObjId> new_hood(World& w) {
  const auto id = population_week::new_hood(w);
  return id ? std::optional<ObjId>(*id) : std::nullopt;
}

}  // namespace

ClosedBooks close_books(const Books& b, const BookFigures& f) {
  const auto i = [](std::uint32_t v) { return static_cast<std::int32_t>(v); };
  const auto u = [](std::int32_t v) { return static_cast<std::uint32_t>(v); };
  gangs::books::WeekFacts facts;
  facts.running = f.running ? 1 : 0;
  facts.land_value = f.campaign_sum;
  facts.bribes_ran = f.bribes ? 1 : 0;
  facts.bribes_paid = i(f.bribe_amount);
  facts.divisor = i(f.campaign_divisor);
  facts.computer_gang = f.human ? 0 : 1;
  facts.level = f.difficulty_class;
  facts.accountant_state = f.accountant_flag;
  // Undoes the packing of book_figures: 10241 splits into keeps_cut 1 and intelligence 40.
  facts.keeps_cut = static_cast<std::uint8_t>(f.accountant_word & 0xFF);
  facts.intelligence = static_cast<std::uint8_t>(f.accountant_word >> 8);
  const auto s = gangs::books::close_books(
      {i(b.legal_income), i(b.illegal_income), i(b.other_income), i(b.wages), i(b.f_500), i(b.f_504), i(b.f_508),
       i(b.cash)},
      facts);
  const auto& o = s.books;
  // Filled by position, so the order must follow the fields of ClosedBooks; s.hidden lands in cut.
  return {{u(o.legal_income), u(o.illegal_income), u(o.other_income), u(o.wages), u(o.f_500), u(o.f_504),
           u(o.f_508), u(o.cash)},
          u(s.tax),
          u(s.hidden),
          u(s.tax_paid),
          u(s.allowance),
          s.left_race != 0};
}

BookFigures book_figures(const World& w, std::uint32_t slot) {
  BookFigures figs;
  // A slot beyond the computer_gangs list counts as human.
  figs.human = slot >= w.computer_gangs.size() || w.computer_gangs[slot] == 0;
  figs.running = gang_data(w, slot).running_for_mayor != 0;
  figs.campaign_sum = figs.running ? campaign_sum(w, gang_data(w, slot)) : 0;
  if (const auto* acc = accountant(w, gang_id(w, slot))) {
    // Bit 7 of the flags gives 0 or 1, replacing the default 2 that stands for no accountant.
    figs.accountant_flag = (acc->base.flags >> 7) & 1;
    figs.accountant_word = static_cast<std::uint16_t>((acc->keeps_cut != 0) + 256 * acc->base.intelligence);
  }
  figs.difficulty_class = difficulty_class(w, slot);
  return figs;
}

BookTally book_tally(const World& w, std::uint32_t slot) {
  (void)gang_id(w, slot);
  // The tile list is copied, so store_books works on the properties as they were before the books
  // closed.
  return {presence(w, slot), people::hoods::slot_size(w, slot), w.gang_slots[slot].tiles.tiles_1fc};
}

std::uint32_t bribe_money(std::uint32_t cash, const BookFigures& f) {
  if (!f.running) return cash;
  // Needs campaign_divisor to be filled in already; book_figures leaves it at 0.
  const std::int32_t cost = gangs::books::campaign_cost(f.campaign_sum, as_signed(f.campaign_divisor)).quotient;
  // Read as signed to detect a shortfall: cash 1000 and cost 1200 give -200, so the full 1000 is
  // returned, while cost 300 leaves 700.
  const auto left = static_cast<std::int32_t>(cash - static_cast<std::uint32_t>(cost));
  return left >= 0 ? static_cast<std::uint32_t>(left) : cash;
}

void store_books(World& w, std::uint32_t slot, const ClosedBooks& closed, const BookTally& tally, Figures& figures) {
  const ObjId gang = gang_id(w, slot);
  {
    auto& g = gang_data_mut(w, slot);
    // Must be taken before g.cash is overwritten below; 64 bits keep the difference from
    // overflowing.
    const std::int64_t change = std::int64_t{as_signed(closed.books.cash)} - as_signed(g.cash);
    core::money_trace::book(slot, "tax", -std::int64_t{as_signed(closed.tax_paid)});
    // The two trace entries add up to the whole cash change: a change of -500 with 300 tax paid
    // books -300 and -200.
    core::money_trace::book(slot, "campaign", change + as_signed(closed.tax_paid));
    g.wages = closed.books.wages;
    g.f_504 = closed.books.f_504;
    g.cash = closed.books.cash;
    g.tax = closed.tax;
    g.tax_paid = closed.tax_paid;
    g.allowance = closed.allowance;
    if (closed.drop_out) {
      g.running_for_mayor = 0;
      figures[figure::MAYOR_DROPOUTS] += 1;
    }
    if (closed.cut != 0 && g.hidden_tax.has_value()) *g.hidden_tax += closed.cut;
  }
  if (closed.drop_out) leave_race(w, slot);

  // Computed after the closed cash is stored and the race is left, so the records are compared
  // with the gang's state after closing.
  const std::int32_t worth = net_worth(w, slot).total();
  std::uint8_t d = 255;
  {
    auto& g = gang_data_mut(w, slot);
    gangs::books::Records r{as_signed(g.record_blocks), as_signed(g.record_size), as_signed(g.record_net_worth),
                            as_signed(g.record_income)};
    (void)r.update(as_signed(tally.present), tally.size, worth, as_signed(g.legal_income), as_signed(g.illegal_income));
    g.record_blocks = static_cast<std::uint32_t>(r.blocks);
    g.record_size = static_cast<std::uint32_t>(r.size);
    g.record_net_worth = static_cast<std::uint32_t>(r.net_worth);
    g.record_income = static_cast<std::uint32_t>(r.income);
    // Uses the hidden tax with this week's cut already added. Division truncates toward zero: 3500
    // gives 2, 500 gives 0, and 0 gives -1, stored as 255, the same as when there is no hidden
    // tax.
    if (g.hidden_tax.has_value()) d = static_cast<std::uint8_t>((as_signed(*g.hidden_tax) - 1000) / 1000);
  }
  // The index limit of 15 keeps the four-byte entry at offset 60 or lower; a week without a cut
  // leaves the history as it was.
  if (closed.cut != 0) {
    const auto ids = w.obj(gang).child_list(world::link_names::ACCOUNTANT);
    if (!ids.empty())
      if (auto* acc = w.obj_mut(ids.front()).data.get<Class::Accountant>(); acc && acc->tax_cut_index <= 15)
        put_le32(acc->tax_cut_history, 4 * std::size_t{acc->tax_cut_index}, closed.cut);
  }
  property_tiles_week(w, tally.tiles, d);
}

Outcome gang_week_update(World& w, std::uint32_t slot, Figures& figures, bool g8, bool gw6) {
  if (gang_data(w, slot).out_of_game != 0) return gang_week_out_of_game(w, slot, g8, gw6);
  if (world::life_state(actor_of(w, slot)) != 0) {
    (void)trim_lieutenant_areas(w, slot);
    return {PhaseStatus::Skipped, {}};
  }
  const ObjId gang = gang_id(w, slot);
  (void)gw::hostile_blocks(w, slot);
  gw::intel_week(w, slot);
  (void)law::captive_week::captives_walk(w, slot, true);
  // A result of 2 ends the gang here, before wages, bribes and books.
  if (gw::hq_check(w, slot) == 2) {
    gw::gang_die(w, slot);
    return {};
  }
  (void)gw::vehicles_week(w, slot);
  (void)gw::lawyer_weeks(w, slot);
  // The life state is tested again because the steps since the first test may have changed it.
  if (world::life_state(actor_of(w, slot)) == 0) set_gang_pos(w, gang, gang_data(w, slot).pos_2d0);
  const auto owners = lifecycle::fix_refs_people::gangster_msgs_week_owners_of(w, slot);
  w.message_releases.insert(w.message_releases.end(), owners.begin(), owners.end());
  lists_and_staff(w, slot, g8, gw6);
  bool no_recruit = false;
  // new_recruit is tried only when one is needed. A failure does not stop the week; it is
  // remembered and reported as Partial at the end.
  if (gw::new_recruit_needed(w, slot) && gw::new_recruit(w, slot, new_hood) != 1) no_recruit = true;

  // Figures gathered before the books.
  const BookTally tally = book_tally(w, slot);
  BookFigures figs = book_figures(w, slot);

  {
    auto& g = gang_data_mut(w, slot);
    g.turf_people = 0;
    const auto susp = static_cast<std::int16_t>(g.base.suspicion);
    // Suspicion fades by a tenth, rounded down: 95 becomes 86, values below 10 stay, and a
    // negative one becomes 0.
    g.base.suspicion = static_cast<std::uint16_t>(std::max(susp - susp / 10, 0));
    auto& hostility = w.obj_mut(gang).data.actor()->hostility.v;
    const std::size_t gangs = std::min(w.gang_bytes(), hostility.size());
    for (std::size_t i = 0; i < gangs; ++i) hostility[i] = sim::gangs::attitudes::settled(hostility[i]);
    gang_data_mut(w, slot).size = static_cast<std::uint32_t>(tally.size);
  }
  const auto unpaid = people::hoods::gang_pay_wages(w, gang).hostility_rise;
  (void)gw::wage_hostility(w, slot, static_cast<std::int32_t>(unpaid));

  // Has to be set before bribe_money, which divides the campaign cost by it.
  figs.campaign_divisor = law::election_week::campaign_divisor(w);
  const auto [bribes, bribe_amount] =
      gw::lawyer_bribes_week(w, slot, static_cast<std::int32_t>(bribe_money(gang_data(w, slot).cash, figs)));
  figs.bribes = bribes;
  figs.bribe_amount = static_cast<std::uint32_t>(bribe_amount);

  // Read only now, so the books start from the words as the wage and bribe steps left them.
  const auto& g0 = gang_data(w, slot);
  const Books books{g0.legal_income, g0.illegal_income, g0.other_income, g0.wages,
                    g0.f_500,        g0.f_504,          g0.f_508,        g0.cash};
  store_books(w, slot, close_books(books, figs), tally, figures);
  gangs::member_links::gang_fix_member_links(w, gang);
  (void)trim_lieutenant_areas(w, slot);
  if (no_recruit) return {PhaseStatus::Partial, NOTE_NO_RECRUIT};
  return {};
}

Outcome gang_week_out_of_game(World& w, std::uint32_t slot, bool g8, bool gw6) {
  const ObjId gang = gang_id(w, slot);
  (void)law::captive_week::captives_walk(w, slot, false);
  (void)gw::vehicles_week(w, slot);
  lists_and_staff(w, slot, g8, gw6);
  gangs::member_links::gang_fix_member_links(w, gang);
  (void)trim_lieutenant_areas(w, slot);
  return {};
}

std::uint32_t trim_lieutenant_areas(World& w, std::uint32_t slot) {
  const ObjId gang = gang_id(w, slot);
  const std::vector<bool> present = block_flags(w, slot);
  const auto lts_span = w.obj(gang).child_list(world::link_names::LIEUTENANTS_A);
  // Copied because the loop modifies objects while it walks the list.
  const std::vector<ObjId> lts(lts_span.begin(), lts_span.end());
  const std::uint64_t cells = std::uint64_t{w.game.city.width} * w.game.city.height;
  std::uint32_t cleared = 0;
  for (ObjId id : lts) {
    if (w.obj(id).cls != Class::Lieutenant) continue;
    if (cells == 0) {
      (void)w.obj_mut(id);
      continue;
    }
    const auto* lt = w.obj(id).data.get<Class::Lieutenant>();
    if (!lt) continue;
    const auto& grid = lt->grid;
    // In a grid of another size, bit i would not mean city block i, so it is left alone.
    if (grid.w != w.game.city.width || grid.h != w.game.city.height) continue;
    // Collected first, so a lieutenant with nothing to clear is never opened for writing.
    std::vector<std::uint64_t> clear;
    for (std::uint64_t i = 0; i < cells && i / 8 < grid.data.size(); ++i)
      if (grid_bit(grid.data, i) && !(i < present.size() && present[i])) clear.push_back(i);
    if (clear.empty()) continue;
    auto& bytes = w.obj_mut(id).data.get<Class::Lieutenant>()->grid.data.make_mut();
    for (std::uint64_t i : clear) bytes[i / 8] = static_cast<std::uint8_t>(bytes[i / 8] & ~(0x80u >> (i % 8)));
    cleared += static_cast<std::uint32_t>(clear.size());
  }
  return cleared;
}

}  // namespace sim::week
