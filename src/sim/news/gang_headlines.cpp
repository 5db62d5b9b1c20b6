/*
 * Finds the gang stories worth a headline: a lucky member, and gangs whose share, money, income or
 * army passes a threshold for the first time. world_state tries them in a fixed order, and once a
 * headline stands the threshold stories return before looking at their figures. A passed threshold
 * is a bit first noted in the paper, which keeps the world const here, and apply_milestones later
 * copies the bits into the gang records so that the same story does not return next week.
 */
#include "sim/news/gang_headlines.hpp"

#include <array>

#include "base/text.hpp"
#include "sim/core/money_text.hpp"
#include "sim/news/ctx.hpp"
#include "sim/news/inputs.hpp"
#include "sim/news/location.hpp"
#include "sim/news/newspaper.hpp"
#include "sim/world/world.hpp"

namespace sim::news::headlines {

using world::object::Class;
namespace rec = world::object::rec;

namespace {

// Each row holds a limit the figure must exceed, its bit and the number to print; a share of 10
// passes limit 9. The bits of the four tables must stay distinct, since they share one milestones
// word, and must rise with the limits, since milestone compares them as numbers.
constexpr Threshold SHARE[] = {{9, 0x1, 10}, {24, 0x2, 25}, {49, 0x4, 50}, {74, 0x8, 75}};
constexpr Threshold MONEY[] = {{99999, 0x10, 100000},       {249999, 0x20, 250000},     {499999, 0x40, 500000},
                               {999999, 0x80, 1000000},     {2499999, 0x100, 2500000}, {4999999, 0x200, 5000000},
                               {9999999, 0x400, 10000000}};
constexpr Threshold INCOME[] = {{9999, 0x800, 10000},       {24999, 0x1000, 25000},    {49999, 0x2000, 50000},
                                {99999, 0x4000, 100000},    {249999, 0x8000, 250000},  {499999, 0x10000, 500000},
                                {999999, 0x20000, 1000000}};
constexpr Threshold HOODS[] = {{49, 0x40000, 50}, {74, 0x80000, 75}, {99, 0x100000, 100}};

const rec::Gang* gang_record(const world::World& w, ObjId id) { return w.obj(id).data.get<Class::Gang>(); }

void set(Newspaper& paper, std::uint8_t headline, std::string subhead, std::optional<ObjId> portrait) {
  std::optional<Portrait> p;
  if (portrait) p = PersonPortrait{*portrait};
  paper.set_headline(text(headline), std::move(subhead), p);
}

// Word `word` of slot i's entry in the newest history row; none beyond the data.
std::array<std::optional<std::int64_t>, 4> history_figures(const world::World& w, std::size_t word) {
  std::array<std::optional<std::int64_t>, 4> out;
  const History h = history_of(w);
  // A count outside 1 to 8 means there is no usable row, and no gang then gets a figure.
  if (h.count < 1 || h.count > 8) return out;
  const std::size_t per_row = w.gang_bytes() <= 4 ? 4 : 8;
  for (std::size_t i = 0; i < 4; ++i) {
    // Rows hold 4 or 8 entries of 24 bytes, and the newest is row count - 1. With count 3, four
    // entries a row, slot 1 and word 2, the offset is (2 * 4 + 1) * 24 + 8 = 224.
    const std::size_t at = ((h.count - 1) * per_row + i) * 24 + word * 4;
    if (at + 4 > h.data.size()) continue;
    // The bytes are joined lowest first and then read as a signed number, so a debt stays
    // negative.
    const std::uint32_t v = h.data[at] | h.data[at + 1] << 8 | h.data[at + 2] << 16 | std::uint32_t{h.data[at + 3]} << 24;
    out[i] = static_cast<std::int32_t>(v);
  }
  return out;
}

}  // namespace

std::string upper_name(const Ctx& ctx, ObjId id) { return upper_text(ctx.person_name(id)); }

std::optional<std::pair<ObjId, std::int32_t>> milestone(const world::World& w, Newspaper& paper,
                                                        std::span<const std::optional<std::int64_t>, 4> figures,
                                                        std::span<const Threshold> thresholds) {
  std::optional<std::size_t> kept;
  std::uint32_t kept_new = 0;
  std::array<std::uint32_t, 4> fresh{};
  for (std::size_t i = 0; i < 4 && i < w.gang_count(); ++i) {
    const ObjId g = w.gang_slots[i].gang;
    // A gang in life state 2 or without a figure is passed over and keeps its thresholds open.
    if (w.obj(g).data.life_state() == 2 || !figures[i]) continue;
    std::uint32_t e = 0;
    for (const auto& t : thresholds)
      if (t.limit < *figures[i]) e |= t.bit;
    const auto* rec = gang_record(w, g);
    const std::uint32_t c = rec ? rec->milestones : 0;
    // Bits count as fresh only if neither the gang's record nor this paper has them. A share of 30
    // sets 0x3; with 0x1 already recorded, 0x2 is fresh and 25 is shown.
    fresh[i] = e & ~(c | paper.milestones[i]);
    paper.milestones[i] |= fresh[i];
    // The gang with the highest fresh bits gets the story, the lower slot on a tie. Fresh bits of
    // the other gangs are noted all the same, so their thresholds are used up without a headline.
    if (fresh[i] > kept_new) kept = i, kept_new = fresh[i];
  }
  if (!kept) return std::nullopt;
  // Searching from the top row down shows the highest threshold when several were passed at once.
  for (auto t = thresholds.rbegin(); t != thresholds.rend(); ++t)
    if (kept_new & t->bit) return std::pair{w.gang_slots[*kept].gang, t->shown};
  return std::nullopt;
}

// Adds bits and never clears them, so a gang that falls below a threshold and passes it again
// makes no second story.
void apply_milestones(world::World& w, const Newspaper& paper) {
  for (std::size_t i = 0; i < 4 && i < w.gang_count(); ++i) {
    const ObjId g = w.gang_slots[i].gang;
    if (!gang_record(w, g)) continue;
    w.obj_mut(g).data.get<Class::Gang>()->milestones |= paper.milestones[i];
  }
}

void lucky(const Ctx& ctx, Newspaper& paper) {
  const auto& w = ctx.world;
  const std::size_t shift = w.record_shift;
  for (std::size_t i = 0; i < 4 && i < w.gang_count(); ++i) {
    const ObjId g = w.gang_slots[i].gang;
    for (const ObjId m : w.obj(g).child_list(world::link_names::ANY)) {
      const auto& d = w.obj(m).data;
      const auto* a = d.actor();
      // The member sought has 0 for both portrait numbers and belongs to name group 14.
      if (!world::object::is_actor(d.cls()) || !a || a->face != 0 || a->face_part != 0) continue;
      if (a->bits_24.v.size() < shift + 12 || (a->bits_24.v[shift + 11] & 15) != 14) continue;
      if (!paper.headline) set(paper, 102, fmt(103, {upper_name(ctx, g)}), m);
      // The search ends at the first such member even if another headline kept the story out.
      return;
    }
  }
}

namespace {
void story(const Ctx& ctx, Newspaper& paper, std::span<const std::optional<std::int64_t>, 4> figures,
           std::span<const Threshold> rows, std::uint8_t headline, bool as_money) {
  const auto m = milestone(ctx.world, paper, figures, rows);
  if (!m) return;
  const std::string shown = as_money ? sim::core::money_text::money(m->second) : base::cat(m->second);
  std::uint8_t h = headline;
  // Money stories pick their headline by the amount shown: 106 up to 500000, 108 for 1000000, 110
  // from 2500000 up. Income comes in with 112 and keeps it.
  if (as_money && headline == 106) h = m->second <= 500000 ? 106 : m->second > 2499999 ? 110 : 108;
  set(paper, h, fmt(static_cast<std::uint8_t>(h + 1), {upper_name(ctx, m->first), shown}), m->first);
}
}  // namespace

void influence(const Ctx& ctx, Newspaper& paper) {
  // Leaving before milestone is called matters: the thresholds are not marked as reported and can
  // still make a story in a later week.
  if (paper.headline) return;
  auto f = history_figures(ctx.world, 1);
  const std::uint32_t total = history_of(ctx.world).total;
  // A total of 0 is replaced by 1 to avoid dividing by zero.
  const std::int64_t div = total == 0 ? 1 : static_cast<std::int32_t>(total);
  for (auto& v : f)
    if (v) v = static_cast<std::int32_t>(static_cast<std::uint32_t>(*v) * 100u) / div;
  story(ctx, paper, f, SHARE, 104, false);
}

void money(const Ctx& ctx, Newspaper& paper) {
  if (paper.headline) return;
  story(ctx, paper, history_figures(ctx.world, 0), MONEY, 106, true);
}

void income(const Ctx& ctx, Newspaper& paper) {
  if (paper.headline) return;
  std::array<std::optional<std::int64_t>, 4> f;
  for (std::size_t i = 0; i < 4; ++i) {
    // An empty slot gets 0 instead of no figure, which lies below every income limit.
    f[i] = 0;
    if (i >= ctx.world.gang_count()) continue;
    if (const auto* g = gang_record(ctx.world, ctx.world.gang_slots[i].gang))
      f[i] = static_cast<std::int32_t>(g->legal_income + g->illegal_income);
  }
  story(ctx, paper, f, INCOME, 112, true);
}

void army(const Ctx& ctx, Newspaper& paper) {
  if (paper.headline) return;
  story(ctx, paper, history_figures(ctx.world, 2), HOODS, 114, false);
}

void world_state(const Ctx& ctx, Newspaper& paper) {
  lucky(ctx, paper);
  influence(ctx, paper);
  money(ctx, paper);
  income(ctx, paper);
  army(ctx, paper);
}

void bankrupt(const Ctx& ctx, Newspaper& paper, ObjId gang) {
  if (!paper.headline) set(paper, 118, fmt(119, {upper_name(ctx, gang)}), gang);
}

// The portrait and the name may belong to different people, so the caller passes both.
void succession(const Ctx& ctx, Newspaper& paper, ObjId portrait, ObjId name) {
  if (!paper.headline) set(paper, 116, fmt(117, {upper_name(ctx, name)}), portrait);
}

}  // namespace sim::news::headlines
