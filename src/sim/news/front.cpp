/*
 * Assembles the front page by walking the weekly report, the court cases and the gang state,
 * adding each item to its section of one Newspaper. The order of the calls in front sets both the
 * order of the items and the priority of the headline, because the setters here leave an existing
 * headline alone. Changing that order therefore changes which story leads the paper. The world is
 * only read; milestones found on the way are left in the paper for the caller.
 */
#include "sim/news/front.hpp"

#include <algorithm>

#include "base/text.hpp"
#include "sim/law/court_week/cases.hpp"
#include "sim/law/court_week/linked.hpp"
#include "sim/news/crime.hpp"
#include "sim/news/ctx.hpp"
#include "sim/news/gang_headlines.hpp"
#include "sim/news/inputs.hpp"
#include "sim/news/location.hpp"
#include "sim/news/obituaries.hpp"
#include "sim/news/politics.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/world.hpp"

namespace sim::news {

using world::object::Class;
using world::object::ObjId;
namespace rp = formats::save::report;

namespace {

std::string upper_of(const std::string& name) { return upper_text(name); }

// An arrest's linked object and whether a tip named it.
struct Linked {
  std::optional<ObjId> target;
  bool tip = false;
};

// The link is found by the entry's position in the report, so index must count all entries and not
// just the arrests. The first match wins.
Linked arrest_link(const world::World& w, std::size_t index) {
  Linked out;
  for (const auto& l : w.game_links.links()) {
    if (l.field != world::link_names::REPORT_KIND9 || l.at[0] != index) continue;
    out.target = l.target.to();
    break;
  }
  if (!out.target) return out;
  const auto& o = w.obj(*out.target);
  const auto c = static_cast<std::uint8_t>(o.data.cls());
  std::optional<std::uint32_t> word;
  // Tips name their event by game id, so the target's id is looked up only for classes 4 to 31;
  // other targets never count as tipped.
  if (c == 31 || (c >= 4 && c <= 9) || (c >= 10 && c <= 30)) word = o.data.game_id();
  if (word) {
    const auto& tips = w.tips;
    out.tip = std::any_of(tips.begin(), tips.end(), [&](const Tip& t) { return t.event == *word; });
  }
  return out;
}

void arrests(const Ctx& ctx, Newspaper& paper) {
  const auto& w = ctx.world;
  const auto& entries = w.game.report.entries;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].kind != 9) continue;
    const auto* v = std::get_if<rp::Value>(&entries[i].data);
    const Linked link = arrest_link(w, i);
    // The entry may name someone who can no longer be looked up, or hold no value. The arrest is
    // still printed then, with "?" as the name.
    const auto live = v ? w.lookup_live(v->value) : std::nullopt;
    const bool named = live.has_value();
    // The 0 is a filler that is read only when named is true; the target below is guarded by its
    // own flag in the same way.
    const ObjId person = live.value_or(0);
    const std::string name = named ? ctx.person_name(person) : std::string(NO_NAME);
    const std::string crime = crime_text(ctx, link.target.has_value(), link.target.value_or(0));
    // The two texts take their arguments in opposite order, crime first when a tip led to the
    // arrest.
    paper.add(POLICE, link.tip ? fmt(37, {crime, name}) : fmt(38, {name, crime}));
    if (named && w.obj(person).cls == Class::Gang && !paper.headline)
      paper.set_headline(text(39), fmt(40, {upper_of(name)}), PersonPortrait{person});
  }
}

void court_results(const Ctx& ctx, Newspaper& paper) {
  const auto& w = ctx.world;
  for (const auto& c : law::court_week::cases_of(w)) {
    if (c.state != 3) continue;
    const auto event = law::court_week::find_event(w, c.police, c.event);
    if (!event) continue;
    const auto defendants = law::court_week::linked(w, *event, world::link_names::PERPETRATORS);
    const std::uint8_t v = c.verdict;
    // Verdicts outside 1 to 3 are skipped. A case without defendants is printed only with verdict
    // 3, which has its own text 51.
    if ((defendants.empty() && v != 3) || v < 1 || v > 3) continue;
    const std::string crime = crime_text(ctx, true, *event);
    // Texts come in steps of four per verdict. Verdict 1 uses 42 for one defendant and 41 for
    // several, verdict 2 uses 46 and 45, verdict 3 uses 50 and 49.
    const auto t = static_cast<std::uint8_t>(4 * v);
    if (defendants.size() == 1) {
      paper.add(POLICE, fmt(static_cast<std::uint8_t>(t + 38), {ctx.person_name(defendants[0]), crime}));
    } else if (!defendants.empty()) {
      std::string line;
      // At most ten names are listed; further defendants are left out without a note.
      for (std::size_t k = 0; k < defendants.size() && k < 10; ++k)
        line += (k ? ", " : "") + ctx.person_name(defendants[k]);
      paper.add(POLICE, line + text(static_cast<std::uint8_t>(t + 37)) + crime + ".");
    } else {
      paper.add(POLICE, fmt(51, {crime}));
    }
    if (defendants.empty() || paper.headline) continue;
    for (const ObjId d : defendants) {
      const auto* e = w.obj(d).data.entity();
      // The headline goes to the first defendant of entity kind 30, and the loop stops there. The
      // verdict picks headline 43, 47 or 52, each with its subhead in the next text.
      if (!e || e->kind != 30) continue;
      static constexpr std::uint8_t HEADS[] = {0, 43, 47, 52};
      paper.set_headline(text(HEADS[v]), fmt(static_cast<std::uint8_t>(HEADS[v] + 1), {upper_of(ctx.person_name(d))}),
                         std::nullopt);
      break;
    }
  }
}

// One item per office, however many entries report it: kind 10 gives text 65 and kind 11 text 66.
// The name is that of the present head of the list, not one read from the entry.
void appointments(const Ctx& ctx, Newspaper& paper) {
  const auto& w = ctx.world;
  const auto& entries = w.game.report.entries;
  const std::pair<std::uint32_t, std::optional<ObjId>> rows[] = {{10, w.lists.police}, {11, w.lists.fbi}};
  for (const auto& [kind, head] : rows) {
    if (std::none_of(entries.begin(), entries.end(), [&](const rp::Entry& e) { return e.kind == kind; })) continue;
    paper.add(POLITICS, fmt(static_cast<std::uint8_t>(55 + kind), {head ? ctx.person_name(*head) : std::string(NO_NAME)}));
  }
}

void raids(const Ctx& ctx, Newspaper& paper) {
  for (const auto& e : ctx.world.game.report.entries) {
    if (e.kind != 8) continue;
    const auto* b = std::get_if<rp::BytePlace>(&e.data);
    if (!b) continue;
    paper.add(POLICE, fmt(b->byte ? 36 : 35, {ctx.place(b->pos_a, b->pos_b)}));
  }
}

void appeals(const Ctx& ctx, Newspaper& paper) {
  const auto& w = ctx.world;
  const std::int64_t width = w.city_width(), height = w.city_height();
  for (const ObjId id : w.lists.rows[0]) {
    const auto& o = w.obj(id);
    if (o.cls != Class::CityPerson) continue;
    const auto* e = o.data.entity();
    if (!e) continue;
    const std::int64_t bx = world::block_of(e->pos.x), by = world::block_of(e->pos.y);
    // Averages the land value over the 11 by 11 blocks around the person. Blocks outside the city
    // are left out of both the sum and the count, so the edge does not lower the average.
    std::uint64_t sum = 0, count = 0;
    for (std::int64_t r = by - 5; r <= by + 5; ++r)
      for (std::int64_t c = bx - 5; c <= bx + 5; ++c) {
        if (c < 0 || c >= width || r < 0 || r >= height) continue;
        const auto* b = w.game.city.blocks.get(static_cast<std::size_t>(r * width + c));
        if (!b) continue;
        sum += b->land_value;
        ++count;
      }
    // The division drops the fraction: a sum of 3999 over 100 blocks gives 39 and still makes an
    // appeal, 4000 gives 40 and does not.
    if (count == 0 || sum / count > 39) continue;
    // The district name is taken from the street name of the person's block row; a row past the
    // list leaves it empty.
    const auto& rows = w.game.street_names.y_names;
    const auto row = static_cast<std::size_t>(std::max<std::int64_t>(by, 0));
    std::string district = row < rows.size() ? cut_name(rows[row].bytes) : std::string();
    title_case(district);
    if (!district.empty() && district[0] >= 'a' && district[0] <= 'z') district[0] = static_cast<char>(district[0] - 0x20);
    paper.add(CHARITY, fmt(67, {ctx.person_name(id), latin1(district)}));
  }
}

void donations(const Ctx& ctx, Newspaper& paper) {
  const auto& w = ctx.world;
  std::array<std::int64_t, 4> t{};
  for (const auto& e : w.game.report.entries) {
    if (e.kind != 12) continue;
    const auto* d = std::get_if<rp::ByteValue>(&e.data);
    // Values are added as signed 32-bit numbers, so entries of one gang can cancel out. A total of
    // 0 prints nothing.
    if (d && d->byte < 4) t[d->byte] += static_cast<std::int32_t>(d->value);
  }
  for (std::size_t s = 0; s < 4; ++s) {
    if (t[s] == 0 || s >= w.gang_count()) continue;
    const auto amount = static_cast<std::int32_t>(static_cast<std::uint32_t>(t[s]));
    paper.add(CHARITY, fmt(68, {ctx.person_name(w.gang_slots[s].gang), base::cat(amount)}));
  }
}

}  // namespace

Newspaper front(const Ctx& ctx) {
  const auto& w = ctx.world;
  Newspaper paper;
  std::vector<const rp::Entry*> deaths;
  for (const auto& e : w.game.report.entries)
    if (e.kind == 6) deaths.push_back(&e);
  headlines::election_news(ctx, paper);
  const auto& changes = w.gang_changes;
  // All bankruptcies go before any succession, whatever their order in the list, so a bankruptcy
  // has first claim on the headline.
  for (const auto& c : changes)
    if (c.flag == 0) headlines::bankrupt(ctx, paper, c.a);
  for (const auto& c : changes)
    if (c.flag != 0) headlines::succession(ctx, paper, c.a, c.b);
  // An entry that cannot be read as a death notice counts as not being a boss and is handled in
  // the later pass.
  const auto boss = [](const rp::Entry* e) {
    const auto n = DeathNotice::of(*e);
    return n && n->boss;
  };
  // Bosses are printed right under the section's opening line; the other deaths follow further
  // down, after the arrests, court and election news.
  if (!deaths.empty()) {
    paper.add(OBITUARIES, text(71));
    for (const auto* e : deaths)
      if (boss(e)) death(ctx, paper, *e);
  }
  headlines::world_state(ctx, paper);
  arrests(ctx, paper);
  court_results(ctx, paper);
  headlines::elections(ctx, paper);
  headlines::election_called(ctx, paper);
  headlines::fbi_crackdown(ctx, paper);
  for (const auto* e : deaths)
    if (!boss(e)) death(ctx, paper, *e);
  const auto [bombings, killings] = headlines::police_counts(w);
  // Nine events of either sort are enough; the two counts are not added together.
  if (bombings >= 9 || killings >= 9) headlines::mayor_slams(ctx, paper);
  appointments(ctx, paper);
  crime_reports(ctx, paper);
  raids(ctx, paper);
  // Eight deaths make a headline only if no story above has claimed it. The portraits are of the
  // first eight in report order, bosses and others alike.
  if (deaths.size() >= 8 && !paper.headline) {
    paper.set_headline(text(120), text(121), std::nullopt);
    for (std::uint32_t k = 0; k < 8; ++k) paper.portraits.push_back(DeathNotice::of(*deaths[k])->face(k));
  }
  appeals(ctx, paper);
  donations(ctx, paper);
  return paper;
}

}  // namespace sim::news
