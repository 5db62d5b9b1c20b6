/*
 * Builds the texts shown in the organiser's boxes, mostly by looking up templates in the
 * executable's texts and filling in names and numbers. graph_pack lays the gangs' figures into one
 * flat series and objectives_text reads one column back, so the two must agree on the layout that
 * graph_gangs derives from the series' length. Gang names are turned from Latin-1 into UTF-8 on
 * the way, and holds_gang is asked before gang_data is read for a slot.
 */
#include "game/organiser/base/confirm.hpp"

#include <algorithm>
#include <span>
#include <vector>

#include "base/utf8.hpp"
#include "formats/tables/ui_text.hpp"
#include "formats/tables/exe_news.hpp"
#include "game/org_art/exe.hpp"
#include "game/session/session.hpp"
#include "game/shell/setup.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/shell/names.hpp"
#include "sim/map/tile_virtuals.hpp"
#include "sim/week/access.hpp"
#include "sim/world/world.hpp"
#include "formats/exe_addr.hpp"

namespace game::organiser::confirm {

namespace {

std::string exe128(std::uint32_t va) {
  auto t = org_art::exe_text_at(va, 128);
  return t ? std::string(*t) : std::string();
}

// A name field of the gang record: Latin-1 up to the first zero byte.
template <class Field>
std::string latin1(const Field& f) {
  // Each byte is a code point of its own: 0xE9 becomes the two bytes C3 A9. A field without a zero
  // byte is taken whole.
  std::string out;
  for (std::uint8_t b : f) {
    if (b == 0) break;
    base::utf8::append(out, b);
  }
  return out;
}

// Removes one whole UTF-8 character: trailing bytes of the form 10xxxxxx go first, then the lead
// byte, so C3 A9 goes as a pair. An empty string stays empty.
void drop_last_char(std::string& s) {
  while (!s.empty() && (static_cast<std::uint8_t>(s.back()) & 0xC0) == 0x80) s.pop_back();
  if (!s.empty()) s.pop_back();
}

// Inserted text is not scanned again, so a name that contains the pattern is left as it is. The
// pattern must not be empty, since the position would then never move on.
std::string replace_all(std::string_view tmpl, std::string_view what, std::string_view with) {
  std::string out;
  for (std::size_t i = 0; i < tmpl.size();) {
    if (tmpl.substr(i, what.size()) == what) {
      out += with;
      i += what.size();
    } else {
      out += tmpl[i++];
    }
  }
  return out;
}

// The message of a stance change, empty for a stance above 4.
std::string_view change_message(std::uint8_t old_s, std::uint8_t new_s) {
  // Stances run 0 allied, 1 peace, 2 wary, 3 hostile, 4 at war. The first rule that fits wins: a
  // change from 0 to 4 misses the alliance rule, which stops at 3, and gets the blood message. Two
  // different stances in range get a message, equal ones an empty text.
  if (old_s > 4 || new_s > 4) return {};
  if (old_s == 0 && new_s >= 1 && new_s <= 3) return "%s has canceled the alliance! ";
  if (old_s <= 3 && new_s == 4) return "%s is after our blood! ";
  if (old_s >= 1 && new_s == 0) return "%s has offered an alliance! ";
  if (old_s == 1 && (new_s == 2 || new_s == 3)) return "%s has told us to stay away! ";
  if (old_s == 2 && new_s == 1) return "%s wants to make peace! ";
  if (old_s == 2 && new_s == 3) return "%s has told us to stay away! ";
  if (old_s >= 3 && new_s == 1) return "%s wants to make peace! ";
  if (old_s >= 3 && new_s == 2) return "%s has called a Cease-Fire! ";
  if (old_s == 4 && new_s == 3) return "%s has called off the war!";
  return {};
}

// True only for a slot in range whose object exists and is of class Gang. It says nothing of
// death; callers test that apart.
bool holds_gang(const sim::world::World& w, std::size_t slot) {
  if (slot >= w.gang_slots.size()) return false;
  const auto* o = w.objects.get(w.gang_slots[slot].gang);
  return o && o->cls == sim::world::object::Class::Gang;
}

}  // namespace

std::string loaded_text() { return exe128(formats::exe_addr::THE_GAME_HAS_BEEN_LOADED); }
std::string corrupt_text() { return exe128(formats::exe_addr::GAME_NOT_STARTED); }
std::string save_error_text() { return exe128(formats::exe_addr::GAME_NOT_SAVED); }
std::string autosave_error_text() { return exe128(formats::exe_addr::AUTOSAVE_FAILED); }
std::string generating_text() { return exe128(formats::exe_addr::BUILDING_A_NEW_CITY); }
std::string regenerating_text() { return exe128(formats::exe_addr::SETTING_THE_CITY_UP_AGAIN); }
std::string new_city_text() { return exe128(formats::exe_addr::START_A_NEW_CITY_THIS); }
std::string restart_text() { return exe128(formats::exe_addr::RESTART_THIS_GAME_FROM_ITS); }
std::string end_game_text() { return exe128(formats::exe_addr::LOADING_A_GAME_ENDS_THIS); }
std::string quit_text() { return exe128(formats::exe_addr::QUIT_QUESTION); }

// Texts of the executable are looked up each time, as the installation in
// force can change.
std::string BEGIN() { return std::string(formats::tables::ui_text::exe(formats::exe_addr::BEGIN_THE_WEEK)); }

std::string SAVING() { return std::string(formats::tables::ui_text::exe(formats::exe_addr::SAVING)); }

std::array<std::string, 5> STANCE_NAMES() {
  namespace ui = formats::tables::ui_text;
  return std::array<std::string, 5>{std::string(ui::exe(formats::exe_addr::ALLIED)), std::string(ui::exe(formats::exe_addr::PEACE)),
                                    std::string(ui::exe(formats::exe_addr::WARY)), std::string(ui::exe(formats::exe_addr::HOSTILE)),
                                    std::string(ui::exe(formats::exe_addr::AT_WAR))};
}

// Inverts a layout of one leading cell and 7 graphs of n + 1 rows of 8: for 4 gangs that is 1 + 7
// * 5 * 8 = 281 cells, and 280 / 8 = 35, 35 / 7 = 5, less 1 is 4. Lengths below 169 give 1.
std::size_t graph_gangs(std::size_t length) {
  const std::size_t a = length > 0 ? (length - 1) / 8 : 0;
  const std::size_t b = a / 7;
  return std::max<std::size_t>(b > 0 ? b - 1 : 0, 1);
}

// Cell 0 takes the week count; each graph then has a row of 8 per gang and one extra row with a
// copy of the player's. Cells that no input covers keep their old values, and figures past the end
// are dropped.
void graph_pack(std::vector<std::int32_t>& series, const std::array<GraphRows, 7>& rows, std::int32_t weeks,
                std::size_t player) {
  if (series.empty()) return;
  const std::size_t n = graph_gangs(series.size());
  series[0] = weeks;
  auto at = [&](std::size_t i) -> std::int32_t* { return i < series.size() ? &series[i] : nullptr; };
  for (std::size_t c = 0; c < rows.size(); ++c) {
    const std::size_t base = 1 + c * 8 * (n + 1);
    for (std::size_t g = 0; g < n && g < rows[c].size(); ++g)
      for (std::size_t k = 0; k < 8 && k < rows[c][g].size(); ++k)
        if (auto* e = at(base + 8 * g + k)) *e = static_cast<std::int32_t>(static_cast<std::uint32_t>(rows[c][g][k]));
  }
  // The extra row is filled last because it copies cells written above. A player outside the
  // stored rows has nothing to copy.
  if (player >= n) return;
  const std::size_t w = rows[0].empty() ? 0 : std::min<std::size_t>(rows[0][0].size(), 8);
  for (std::size_t c = 0; c < rows.size(); ++c) {
    const std::size_t base = 1 + c * 8 * (n + 1);
    for (std::size_t k = 0; k < w; ++k) {
      auto* to = at(base + 8 * n + k);
      auto* from = at(base + 8 * player + k);
      if (to && from) *to = *from;
    }
  }
}

namespace {

// Indexed by objective kind, then by gang slot; slots above 3 share the last column.
constexpr std::uint32_t STANDING[4][4] = {
    {formats::exe_addr::CONFIRM_STANDING_0, formats::exe_addr::CONFIRM_STANDING_1, formats::exe_addr::CONFIRM_STANDING_2, formats::exe_addr::CONFIRM_STANDING_3},
    {formats::exe_addr::CONFIRM_STANDING_4, formats::exe_addr::CONFIRM_STANDING_5, formats::exe_addr::CONFIRM_STANDING_6, formats::exe_addr::CONFIRM_STANDING_7},
    {formats::exe_addr::CONFIRM_STANDING_8, formats::exe_addr::CONFIRM_STANDING_9, formats::exe_addr::CONFIRM_STANDING_10, formats::exe_addr::CONFIRM_STANDING_11},
    {formats::exe_addr::CONFIRM_STANDING_12, formats::exe_addr::CONFIRM_STANDING_13, formats::exe_addr::CONFIRM_STANDING_14, formats::exe_addr::CONFIRM_STANDING_15},
};

// The ink code arrives as a UTF-8 string, not a single byte, so "%c" is turned into "%s" before
// the arguments are filled in.
std::string filled(std::uint32_t va, std::span<const std::string> args) {
  return formats::tables::exe_news::format_with(replace_all(formats::tables::ui_text::exe(va), "%c", "%s"), args);
}

}  // namespace

std::string objectives_text(const session::Session& s, const std::vector<std::int32_t>& series, bool use640) {
  namespace ui = formats::tables::ui_text;
  const sim::world::World& w = s.world;
  const std::uint8_t k = w.objective_kind;
  std::optional<std::string> title;
  if (s.launch.scenario_name) title = *s.launch.scenario_name;
  const auto& goals = w.game.settings;
  std::string out;
  switch (k) {
    case 0:
      // With a scenario title, kind 0 swaps its goal text for the scenario heading; kinds 1 to 3
      // keep their goal. The title itself is added at the very end.
      out = title ? std::string(ui::exe(formats::exe_addr::SCENARIO)) + "\n\n" : std::string(ui::exe(formats::exe_addr::YOUR_GOAL_RULE_THE_CITY));
      out += ui::exe(formats::exe_addr::THE_GANGS_SO_FAR);
      break;
    case 1:
      out = filled(formats::exe_addr::YOUR_GOAL_HOLD_BLOCKS, std::array{base::cat(static_cast<std::int32_t>(goals.territory_goal))}) +
            std::string(ui::exe(formats::exe_addr::OF_THE_CITY));
      break;
    case 2:
      out = filled(formats::exe_addr::YOUR_GOAL_MAKE, std::array{shell::setup::money(static_cast<std::int32_t>(goals.v_08))}) +
            std::string(ui::exe(formats::exe_addr::BEFORE_THE_REST));
      break;
    case 3:
      out = filled(formats::exe_addr::YOUR_GOAL_BE_THE_STRONGEST, std::array{base::cat(static_cast<std::int32_t>(goals.power_goal))}) +
            std::string(ui::exe(formats::exe_addr::OBJECTIVE_POWER_END));
      break;
    default:
      break;
  }
  if (k <= 3) {
    const std::size_t c = k == 1 ? 2 : k == 2 ? 1 : 0;
    const std::size_t n = graph_gangs(series.size());
    const std::int64_t weeks = series.empty() ? 0 : series[0];
    std::vector<std::pair<std::int32_t, std::string>> lines;
    for (std::size_t g = 0; g < w.gang_bytes(); ++g) {
      if (!holds_gang(w, g)) continue;
      const sim::world::ObjId id = w.gang_slots[g].gang;
      // Kind 3 skips this test, so a dead gang is still listed there unless its life state is 2.
      if (k <= 2 && w.is_dead(id)) continue;
      if (w.obj(id).data.life_state() == 2) continue;
      // The graphs start at cell 1, so adding the week count lands on its last column: with 4
      // gangs, graph 2, gang 1 and 3 weeks it is 80 + 8 + 3 = 91, the cell graph_pack reaches as
      // 81 + 8 + 2. The count has to be 1 to 8 to stay in the row.
      const std::int64_t i = static_cast<std::int64_t>(c * 8 * (n + 1) + 8 * g) + weeks;
      const std::int32_t v = i >= 0 && static_cast<std::size_t>(i) < series.size() ? series[static_cast<std::size_t>(i)] : 0;
      const auto& gd = sim::week::gang_data(w, static_cast<std::uint32_t>(g));
      std::string ink;
      base::utf8::append(ink, gang_ink_index(w, gd.gang_index, use640));
      const std::array<std::string, 5> args{ink, latin1(gd.first_name), latin1(gd.nick_name), latin1(gd.second_name),
                                            base::cat(v)};
      lines.emplace_back(v, filled(STANDING[k][std::min<std::size_t>(g, 3)], args));
    }
    // Highest figure first; the stable sort keeps gangs with equal figures in slot order.
    std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& l : lines) out += l.second;
  }
  if (title) {
    out += filled(formats::exe_addr::SCENARIO_2, std::array{std::string(1, '\x01')});
    out += *title;
  }
  return out;
}

// Names whoever controls the target's tile, trying a gang's record, then a person's three-part
// name, then first and last name. There is no text for a target not of kind 2, a tile without a
// controller or one held by the player's gang.
std::optional<std::string> running_text(const session::Session& s, const OrderTarget& target) {
  using sim::world::object::Class;
  const sim::world::World& w = s.world;
  if (target.kind != 2) return std::nullopt;
  sim::map::tile_virtuals::LazyAnchors anchors;
  const auto c = anchors.controller(w, static_cast<std::int16_t>(target.x), static_cast<std::int16_t>(target.y));
  if (!c) return std::nullopt;
  if (!w.gang_slots.empty() && w.gang_slots[std::min<std::size_t>(w.player_gang, w.gang_slots.size() - 1)].gang == *c)
    return std::nullopt;
  constexpr std::uint32_t THREE_NAMES = formats::exe_addr::THREE_NAMES, TWO_NAMES = formats::exe_addr::TWO_NAMES;
  for (std::size_t i = 0; i < w.gang_slots.size(); ++i) {
    if (w.gang_slots[i].gang != *c || !holds_gang(w, i)) continue;
    const auto& g = sim::week::gang_data(w, static_cast<std::uint32_t>(i));
    return filled(THREE_NAMES, std::array{latin1(g.first_name), latin1(g.nick_name), latin1(g.second_name)});
  }
  const auto* o = w.objects.get(*c);
  // Relies on the order of the Class enumerators from Accountant to Lieutenant. If parts gives
  // nothing, the two-name form below is used, with empty names as the last resort.
  if (o && o->cls >= Class::Accountant && o->cls <= Class::Lieutenant)
    if (auto p = shell::names::parts(w, *c))
      return filled(THREE_NAMES, std::array{std::string(p->first), std::string(p->nickname), std::string(p->last)});
  const auto fl = o ? shell::names::first_last(w, *c) : std::nullopt;
  return filled(TWO_NAMES, fl ? std::array{std::string(fl->first), std::string(fl->second)} : std::array<std::string, 2>{});
}

std::optional<std::string> diplomacy_text(const sim::world::World& w, bool use640) {
  const std::size_t a = w.player_gang;
  std::vector<std::size_t> others;
  // Up to four gangs the slots are taken as a fixed four, so the player must be in 0 to 3 and the
  // other three are listed: player 1 gives 0, 2, 3.
  if (w.gang_count() <= 4) {
    if (a > 3) return std::nullopt;
    for (std::size_t i = 0; i < 4; ++i)
      if (i != a) others.push_back(i);
  } else {
    for (std::size_t i = 0; i < w.gang_count(); ++i)
      if (i != a) others.push_back(i);
  }
  // old_s and new_s are the other gang's stance towards the player, before and now. gone matters
  // only after the first week; the opening list does not test it.
  struct Entry {
    std::uint8_t old_s = 0, new_s = 0;
    bool gone = false;
    std::size_t slot = 0;
  };
  std::vector<Entry> entries;
  for (std::size_t i : others) {
    // One slot without a gang ends the whole report, not just its own entry.
    if (!holds_gang(w, i)) return std::nullopt;
    const auto& g = sim::week::gang_data(w, static_cast<std::uint32_t>(i));
    const auto& obj = w.obj(w.gang_slots[i].gang);
    entries.push_back({g.last_stance[a], g.stance[a], obj.data.life_state() == 2, i});
  }
  std::string out;
  if (w.week == 0) {
    for (const Entry& e : entries) {
      const auto& g = sim::week::gang_data(w, static_cast<std::uint32_t>(e.slot));
      out += '\x02';
      base::utf8::append(out, gang_ink_index(w, g.gang_index, use640));
      out += '"';
      out += latin1(g.nick_name);
      out += "\" ";
      out += latin1(g.second_name);
      out += ':';
      out += std::string(10, '\x01');
      if (e.new_s <= 4) out += STANCE_NAMES()[e.new_s];
      out += '\n';
    }
    return out;
  }
  // Stays true until a gang has a change to report: it keeps the line break from coming before the
  // first message and, if still true after the loop, means there is no report.
  bool first = true;
  for (const Entry& e : entries) {
    if (e.old_s == e.new_s || e.gone) continue;
    if (!first) out += '\n';
    first = false;
    const auto& g = sim::week::gang_data(w, static_cast<std::uint32_t>(e.slot));
    out += replace_all(change_message(e.old_s, e.new_s), "%s", latin1(g.second_name));
  }
  if (first) return std::nullopt;
  drop_last_char(out);
  return out;
}

}  // namespace game::organiser::confirm
