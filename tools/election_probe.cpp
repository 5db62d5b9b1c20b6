// Plays a saved city week after week, on past a game's end, and prints per
// week what the city's elections and the gangs' staff run on: the books the
// weekly turn left, then after the gangs' turns the mayor's weeks, the race
// record, each gang's election figures, its goals of kinds 50, 39 and 53,
// its lawyers and accountants, the paper's politics items and the turns'
// election and staff notes. A developer's probe, not a test.
//
//   election_probe CITY [--weeks N]
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unistd.h>

#include "base/text.hpp"
#include "formats/game_dir.hpp"
#include "formats/settings.hpp"
#include "game/session/session.hpp"
#include "game/shell/edition.hpp"
#include "game/shell/fixes.hpp"
#include "sim/core/draw_probe.hpp"
#include "sim/law/election_week.hpp"
#include "sim/ai/officials.hpp"
#include "sim/law/vote_filter.hpp"
#include "sim/news/newspaper.hpp"
#include "sim/world/link_names.hpp"
#include "sim/world/world.hpp"
#include "synth/install.hpp"

namespace {

using sim::world::object::Class;

void out(const std::string& s) { std::printf("%s\n", s.c_str()); }

// Writes a goal tree as nested text, parent first: a root of kind 50 with children 39 and 53 gives
// "50[39 53]". Only the low byte of the kind word counts as the kind.
void tree_text(const formats::save::objects::person::TreeNode& n, std::string& t) {
  t += base::cat(n.head.kind_word & 0xFF);
  if (n.children.empty()) return;
  t += "[";
  // The space goes before each child but the first, so siblings stay apart without a trailing
  // blank.
  for (std::size_t i = 0; i < n.children.size(); ++i) {
    if (i) t += " ";
    tree_text(n.children[i], t);
  }
  t += "]";
}

// Tallies a whole tree by recursion, the node itself included. It adds to the caller's array,
// which therefore has to start at zero. The modulo keeps the index within the 64 counters, so a
// low byte of 114 is counted under 50 as well.
void count_kinds(const formats::save::objects::person::TreeNode& n, std::array<std::uint32_t, 64>& k) {
  ++k[(n.head.kind_word & 0xFF) % 64];
  for (const auto& c : n.children) count_kinds(c, k);
}

// Each entry brings its own leading space, so the result can follow the word "slots" directly. An
// empty slot still prints "-", which keeps the positions readable.
std::string slots_text(const sim::law::election_week::RaceState& r) {
  std::string t;
  for (const auto& s : r.slots) t += s ? base::cat(" #", *s) : std::string(" -");
  return t;
}

// Reads the world without changing it, but remembers each slot's staff between calls, so it has to
// run once a week and in week order for the departures to make sense.
void print_week(const game::session::Session& s, std::uint32_t n) {
  const auto& w = s.world;
  // This value stays, and prints as 4294967295, when there is no mayor or the listed object holds
  // no mayor record.
  std::uint32_t term = 0xFFFFFFFF;
  if (w.lists.mayor && w.obj(*w.lists.mayor).cls == Class::Mayor)
    if (const auto* m = w.obj(*w.lists.mayor).data.get<Class::Mayor>()) term = m->term_weeks;
  const auto race = sim::law::election_week::load(w);
  out(base::cat("week ", n, " counter ", w.week, " mayor ", w.lists.mayor ? base::cat("#", *w.lists.mayor) : "-",
                " term ", term, " running ", int(w.week_state.election_running), " race week ", int(race.week),
                " count ", int(race.count), " flag ", int(race.flag_bit), " slots", slots_text(race), " shares ",
                race.shares[0], ",", race.shares[1], ",", race.shares[2], ",", race.shares[3], ",", race.shares[4],
                ",", race.shares[5], " judges ", w.lists.rows[9].size()));
  for (std::uint32_t slot = 0; slot < w.gang_slots.size(); ++slot) {
    const auto g = w.gang_slots[slot].gang;
    // A gang index outside the object store marks a slot with no gang to show; the check has to
    // come before the object lookup.
    if (g >= w.objects.size()) continue;
    const auto* r = w.obj(g).data.get<Class::Gang>();
    if (!r) continue;
    std::array<std::uint32_t, 64> kinds{};
    if (r->tree.root) count_kinds(*r->tree.root, kinds);
    const auto f = sim::law::vote_filter::election_load(w, slot);
    const bool ai = slot < w.computer_gangs.size() && w.computer_gangs[slot] != 0;
    // The cost is land value over divisor, shown as 0 when the divisor is 0 so that the division
    // never runs. For example 9000/30 prints 300. Slots past the eighth show alive -1, since they
    // are not looked up in the alive table.
    out(base::cat("  slot ", slot, ai ? " ai" : " human", " alive ",
                  slot < 8 ? int(w.week_state.alive[slot]) : -1, " blocks ", f.blocks, "/", f.block_threshold,
                  " cash ", f.cash, " allowance ", f.allowance, " cost ", f.divisor ? f.land_value / f.divisor : 0,
                  " (", f.land_value, "/", f.divisor, ") lawyer ", int(f.has_lawyer), " running ", int(f.running),
                  " goals 50:", kinds[50], " 39:", kinds[39], " 53:", kinds[53], " lawyers ",
                  w.obj(g).child_list(sim::world::link_names::LAWYER).size(), " accountants ",
                  w.obj(g).child_list(sim::world::link_names::ACCOUNTANT).size(), " suspicion ",
                  sim::ai::officials::fbi_suspicion(w, slot).value_or(-1)));
  }
  // Goal trees are printed for computer gangs only, in a pass of their own after all the figures;
  // a gang without a tree gets "-".
  for (std::uint32_t slot = 0; slot < w.gang_slots.size(); ++slot) {
    const auto g = w.gang_slots[slot].gang;
    if (g >= w.objects.size() || w.computer_gangs[slot] == 0) continue;
    const auto* r = w.obj(g).data.get<Class::Gang>();
    std::string t;
    if (r && r->tree.root) tree_text(*r->tree.root, t);
    out(base::cat("  tree ", slot, ": ", t.empty() ? std::string("-") : t));
  }
  // Last week's staff by slot. It is empty on the first call, so the first week lists staff but
  // can report nobody as gone.
  static std::map<std::uint32_t, std::set<sim::world::object::ObjId>> staff;
  for (std::uint32_t slot = 0; slot < w.gang_slots.size(); ++slot) {
    const auto g = w.gang_slots[slot].gang;
    if (g >= w.objects.size()) continue;
    // Lawyers and accountants go into one set, so the comparison below handles both kinds
    // together.
    std::set<sim::world::object::ObjId> now;
    for (const char* list : {sim::world::link_names::LAWYER, sim::world::link_names::ACCOUNTANT})
      for (const auto id : w.obj(g).child_list(list)) now.insert(id);
    for (const auto id : now)
      if (const auto* h = w.obj(id).data.part<formats::save::objects::person::HoodBase>())
        out(base::cat("  staff slot ", slot, " #", id, " class ", int(w.obj(id).cls), " loyalty ", int(h->loyalty),
                      " paid ", static_cast<std::int16_t>(h->wage_paid), " demanded ",
                      static_cast<std::int16_t>(h->wage_demanded), " flags 0x", base::hex(h->flags, 8)));
    // Whoever was in this slot last week and is not there now gets a line that helps tell the
    // reason: dead or not, the life value, and the gang now linked. Someone who moved to another
    // gang's staff shows up here and also in that slot's staff list.
    for (const auto id : staff[slot])
      if (!now.contains(id)) {
        const auto& o = w.obj(id);
        const auto* a = o.data.actor();
        const auto holder = o.link(sim::world::link_names::GANG);
        out(base::cat("  staff gone slot ", slot, " #", id, " class ", int(o.cls), " dead ", int(w.is_dead(id)),
                      " life ", a ? int(a->bits_24b) : -1, " gang ",
                      holder && holder->to() ? base::cat("#", *holder->to()) : std::string("-")));
      }
    // The new set replaces the old one only after the comparison; stored any earlier, it would
    // match itself and no departure would be seen.
    staff[slot] = now;
  }
  {
    // Loyalty of every lawyer and accountant: free ones, candidates ("any") and hired ones.
    std::array<std::array<std::uint32_t, 3>, 2> low{}, all{};
    // The scan covers the whole object store instead of the gangs' lists, because people without
    // an owner are in none of those lists.
    for (sim::world::object::ObjId id = 0; id < w.objects.size(); ++id) {
      const auto c = w.obj(id).cls;
      if ((c != Class::Lawyer && c != Class::Accountant) || w.is_dead(id)) continue;
      const auto* h = w.obj(id).data.part<formats::save::objects::person::HoodBase>();
      if (!h) continue;
      const auto& owner = w.obj(id).owner;
      // Column 0 is a person with no owner, 1 one held under the "any" field, 2 one held under any
      // other field. Row 0 is lawyers and row 1 accountants.
      const std::size_t where = !owner ? 0 : owner->field == sim::world::link_names::ANY ? 1 : 2;
      const std::size_t k = c == Class::Lawyer ? 0 : 1;
      ++all[k][where];
      // Low is a subset of all, so the pair prints as a fraction: loyalties 10, 15 and 16 in one
      // column give 2/3.
      if (h->loyalty < 16) ++low[k][where];
    }
    out(base::cat("  loyalty<16 lawyers free ", low[0][0], "/", all[0][0], " offered ", low[0][1], "/", all[0][1],
                  " hired ", low[0][2], "/", all[0][2], "; accountants free ", low[1][0], "/", all[1][0],
                  " offered ", low[1][1], "/", all[1][1], " hired ", low[1][2], "/", all[1][2]));
  }
  if (s.newspaper)
    for (const auto& item : s.newspaper->section(sim::news::POLITICS)) out("  politics: " + item);
}

}  // namespace

// Exit code 2 means bad arguments, 1 a failed setup or load, 0 a full run.
int main(int argc, char** argv) {
  std::optional<std::string> city;
  std::uint32_t weeks = 52;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--weeks" && i + 1 < argc) {
      const std::string_view v = argv[++i];
      auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), weeks);
      // The whole text has to be a number: "12x" leaves the end pointer short of the end and is
      // refused, as are a negative and an overflowing value.
      if (ec != std::errc{} || end != v.data() + v.size()) return 2;
    } else if (!city) {
      city = std::string(a);
    } else {
      std::fprintf(stderr, "usage: election_probe CITY [--weeks N]\n");
      return 2;
    }
  }
  if (!city) {
    std::fprintf(stderr, "usage: election_probe CITY [--weeks N]\n");
    return 2;
  }
  std::string pattern = (std::filesystem::temp_directory_path() / "election-probe-XXXXXX").string();
  // mkdtemp overwrites the X characters in place and creates the folder, so the path is taken from
  // the pattern only after this call.
  if (!::mkdtemp(pattern.data())) return 1;
  const std::filesystem::path install = pattern;
  if (auto built = synth::build(install); !built) {
    std::fprintf(stderr, "election_probe: %s\n", built.error().c_str());
    return 1;
  }
  ::setenv("TOLVANE_XTX_KEY", std::string(synth::XTX_KEY_TEXT).c_str(), 1);
  ::setenv("TOLVANE_XTX_TAIL", std::string(synth::XTX_TAIL_TEXT).c_str(), 1);
  // The program's corrections and rules, as a headless run sets them.
  const std::optional<std::string> config_text = formats::config_text();
  (void)game::shell::apply_edition(
      {}, config_text ? std::optional<std::string_view>(*config_text) : std::nullopt, true);
  out(game::shell::fixes::choice_line(game::shell::fixes::global()));
  // The session is loaded last because the install folder, the environment variables and the rules
  // above have to be in place first.
  auto session = game::session::Session::load(formats::GameDir::from_root(install), *city);
  if (!session) {
    std::fprintf(stderr, "%s\n", session.error().c_str());
    std::filesystem::remove_all(install);
    return 1;
  }
  auto& s = *session;
  s.close_week_box();
  // Starts the first street week; the later ones are started near the end of the loop body.
  s.hit_the_streets();
  for (std::uint32_t n = 1; n <= weeks; ++n) {
    s.set_speed(10);
    std::uint32_t tick = 0;
    // Collects the lawyers of all gangs in one set, so one who passes from one gang to another
    // within a single tick is not reported as having left.
    const auto lawyers = [&s] {
      std::set<sim::world::object::ObjId> ids;
      for (const auto& gs : s.world.gang_slots)
        if (gs.gang < s.world.objects.size())
          for (const auto id : s.world.obj(gs.gang).child_list(sim::world::link_names::LAWYER)) ids.insert(id);
      return ids;
    };
    // The baseline is taken before the first tick, so a departure during tick 0 is caught too.
    auto before = lawyers();
    // A week can stop in three ways: the game leaves its playing phase, a week box opens, or the
    // tick itself reports the end.
    while (s.playing() && !s.week_box) {
      const bool ended = s.tick_once();
      auto now = lawyers();
      for (const auto id : before)
        if (!now.contains(id)) out(base::cat("  lawyer #", id, " left at tick ", tick, ended ? " (the week's end)" : ""));
      before = std::move(now);
      ++tick;
      if (ended) break;
    }
    if (!s.playing()) {
      out(base::cat("week ", n, ": the game ended; playing on"));
      // Putting the playing phase back lets the next week's tick loop run at all, and the pending
      // flag makes the step below start that week.
      s.phase = game::session::Playing{};
      s.processing_pending = true;
    }
    s.close_week_box();
    // The week's books as the weekly turn left them, before the gangs' turns.
    std::string books = "  books";
    for (std::uint32_t slot = 0; slot < s.world.gang_slots.size(); ++slot) {
      const auto g = s.world.gang_slots[slot].gang;
      if (g >= s.world.objects.size()) continue;
      // The casts to signed make a loss readable: a stored 0xFFFFFFFF prints as -1. Suspicion also
      // prints -1 when there is no value for the slot.
      if (const auto* r = s.world.obj(g).data.get<Class::Gang>())
        books += base::cat(" slot ", slot, " legal ", static_cast<std::int32_t>(r->legal_income), " illegal ",
                           static_cast<std::int32_t>(r->illegal_income), " suspicion ",
                           sim::ai::officials::fbi_suspicion(s.world, slot).value_or(-1), ";");
    }
    out(books);
    // Note taking starts just before the gangs' turns and is read out after the week is printed,
    // so notes from the street ticks are not mixed in.
    sim::core::draw_probe::start_notes();
    if (s.playing() && s.processing_pending) s.hit_the_streets();
    print_week(s, n);
    // Notes may be absent; of those taken, only the ones that begin with "elections" or "staff"
    // are shown.
    if (auto notes = sim::core::draw_probe::take_notes())
      for (const auto& note : *notes)
        if (note.starts_with("elections") || note.starts_with("staff")) out("  note " + note);
  }
  std::filesystem::remove_all(install);
  return 0;
}
