// Plays a city's street weeks in-process on a synthetic installation and
// prints what each weekly turn recorded, step by step.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <bit>
#include <cmath>
#include <functional>
#include <map>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/fatal.hpp"
#include "base/text.hpp"
#include "formats/game_dir.hpp"
#include "formats/settings.hpp"
#include "game/loop/headless.hpp"
#include "game/loop/week_text.hpp"
#include "game/session/session.hpp"
#include "game/shell/edition.hpp"
#include "game/shell/fixes.hpp"
#include "sim/ai/gang_ai_turn.hpp"
#include "sim/ai/gang_intel.hpp"
#include "sim/core/draw_probe.hpp"
#include "sim/core/money_trace.hpp"
#include "sim/core/order_trace.hpp"
#include "sim/core/order_trace.hpp"
#include "sim/core/arith.hpp"
#include "sim/gangs/gang_merger.hpp"
#include "sim/people/hoods.hpp"
#include "sim/gangs/resources.hpp"
#include "sim/orders/order_issue.hpp"
#include "sim/world/order_flags.hpp"
#include "sim/plans/staff_jobs.hpp"
#include "sim/plans/store.hpp"
#include "sim/week/processing.hpp"
#include "sim/week/turn.hpp"
#include "sim/world/person.hpp"
#include "sim/week/week_end.hpp"
#include "synth/install.hpp"

namespace {

// Scripts read these line forms, so a change to a printer below has to be matched here. Two kinds
// of number appear in the output: places marked "game ids" go through game_id(), while the tick,
// squad, queue and member lines print the object's index in the world.
constexpr std::string_view USAGE =
    "usage: week_report CITY [--weeks N] [--every K] [--tsv] [--notes] [--play-out FILE] [FAULT OPTIONS]\n"
    "       week_report CITY --ticks N [--every K]\n"
    "       week_report CITY --plans\n"
    "       week_report CITY --roster\n"
    "       week_report --phase-table\n"
    "Loads the saved game CITY with a synthetic installation, plays N street weeks\n"
    "(1 without --weeks) as --play-weeks does and prints, per week, one line per step\n"
    "each weekly turn recorded (index, gang slot, status, tag, draws, serial, label,\n"
    "note) and the week's figures, then one line per computer gang's planning (\"ai\n"
    "plan slot S: jobs J, lieutenants L, plans P placed / F failed, shrinks A, armed W,\n"
    "recruits R/Q\", with its notes; with --notes also the probe notes of the turn's\n"
    "planning, \"probe note: TEXT\"), and after each week's line each gang's money since the\n"
    "line before, rule by rule (\"income week W slot S: legal L, illegal I\" for what its\n"
    "businesses and the men posted at them made, \"money week W slot S: cash A to B,\n"
    "credits C, debits D\", then \"money week W slot S credit|debit RULE N\", and \"...\n"
    "unbooked N\" for a change no rule booked, or \"... new gang ID\" when another gang\n"
    "holds the slot since the line before, whose books start afresh), its holdings (\"gang week W slot S: people N, legal L, ..., candidates C\", C the people\n"
    "signed up in the street and not yet hired or let go), what changed\n"
    "(\"event week W slot S: ...\") and its lieutenants' orders by type (\"orders week W slot S:\n"
    "TYPExN ...\"), then the orders its people carried out in the street week, by\n"
    "type and how each ended (\"carried week W slot S type T: started N, done D,\n"
    "failed F, given up G, released R, cancelled C, set aside A, open O\", then\n"
    "\"carried week W slot S type T: failed|given up N by WHY\" for the step or rule\n"
    "of each, and \"... done by phase P:N ...\"), and how far each of its lieutenants and squad leaders went (\"walked\n"
    "week W slot S: ID:T ...\", game ids, T in tiles) and what each of the first four\n"
    "gangs knows of the others (\"intel week W slot S: of O lots L buildings B owned N\n"
    "people P blocks K; ...\"), and each computer gang's goal tree as its goals' kinds,\n"
    "children in brackets (\"tree week W slot S: 49[50 25[22 24]]\"); with --tsv the fields are\n"
    "separated by tabs; with --play-out FILE the last played week's saved game is\n"
    "written to FILE, as the program's --play-out writes it. A run\n"
    "that reaches a part of the game not built yet prints what was recorded and\n"
    "\"stopped: not built yet: NAME\" and ends with status 2. With --ticks, runs N ticks\n"
    "of the street week as --ticks does and prints what the gangs' message logs hold\n"
    "(\"log SLOT LIST KIND DETAIL FROM\"), each squad leader's state (\"squad ...\"), his\n"
    "orders (\"queue ID SLOT TYPE...\", the current one first) and men (\"member ...\"),\n"
    "each gang's lawyers and accountants (\"staff ID CLASS slot S order T phase P f_08 C\n"
    "at X,Y queue TYPE...\", game ids),\n"
    "the report list's entries (\"entry KIND SUBJECT\", with \"VALUE X Y\" for a\n"
    "kidnapping), every accountant's \"+0xF4\" link (\"link +0xF4 FROM TO\", game ids)\n"
    "and the ticks' notes (\"note COUNT TEXT\"). With --every K, every K ticks from\n"
    "the first (with --weeks, of the whole run) also one line per gang member who leads\n"
    "or may lead a squad (\"tick T\n"
    "ID CLASS slot S flags F at X,Y+SX,SY order T phase P target X,Y area WxH:SET life L\n"
    "goals K... (the first three walks with their targets, \"2@X,Y\")\").\n"
    "With --plans, prints the loaded game's plans without playing: per gang slot each\n"
    "lieutenant's plans and week copies (\"plan SLOT LT a|b ID TYPE at X,Y person P men M\n"
    "money N flags F area WxH:SET\", game ids, \"-\" for no tile or person) and its lawyers' and\n"
    "accountants' queued jobs (\"job SLOT ROLE ID TYPE target P\") and the lawyers' jobs\n"
    "given this turn, which the week start queues (\"given SLOT lawyer ID TYPE target P\").\n"
    "With --roster, prints each gang's people and holdings without playing, one line\n"
    "each (game ids, \"-\" for none): \"gang SLOT ID cash N weapons W0,...,W5 vehicles\n"
    "S,T,C\" (the gang's stock), \"lieutenant SLOT ID weapons ... vehicles ... squad\n"
    "H ... L[H,...]\" (his hoods, then each squad leader with his men), \"pool SLOT H ...\"\n"
    "and \"staff SLOT accountants A ... lawyers L ...\".\n"
    "The fault options are the program's (--keep-bugs, --original-bugs, --fix-bugs,\n"
    "--fix-bug IDS, --keep-bug IDS), read with ./tolvane.toml as the program reads\n"
    "them: without any, every fault is corrected, as in the program. The second\n"
    "line says which corrections are on (\"fault corrections: ...\").";

// Status 0 is the answer to --help and goes to stdout; with any other status the text goes to
// stderr, so it does not mix with a report being piped. The status is handed back so that main can
// end with "return usage(2)". The length is passed along with the pointer because a string_view
// promises no closing zero byte.
int usage(int status) {
  std::fprintf(status == 0 ? stdout : stderr, "%.*s\n", static_cast<int>(USAGE.size()), USAGE.data());
  return status;
}

// Each line is flushed at once. The stop handlers end the process with std::_Exit, which need not
// flush stdio buffers, so a line left in the buffer could be lost.
void out(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// Only print_report, print_money and the helpers they call follow this switch. The other printers
// keep one form whatever it says.
bool tsv = false;
// The turn's reports are printed while a week is still being played, so they read this counter
// instead of getting the week as an argument. The print callback in main moves it on.
std::uint32_t week_number = 1;
std::filesystem::path install_dir;  // the run's synthetic installation, removed at its end

// Called from RemoveInstall on a normal return and from print_so_far before std::_Exit, which runs
// no destructors. The path is empty until the folder has been made, so an earlier exit removes
// nothing. The error_code form keeps a failed removal from throwing out of a destructor or
// changing the exit status.
void remove_install() {
  std::error_code ec;
  if (!install_dir.empty()) std::filesystem::remove_all(install_dir, ec);
}

// Prints a report as soon as its part of the turn has recorded it.
void print_report(const sim::week::WeekReport& r, std::string_view part) {
  // The name marks the lines as belonging to one part of one week, for example "week 3 step 5" or
  // "week 1 turn".
  const std::string name = base::cat("week ", week_number, " ", part);
  if (!tsv) out(name + ":");
  for (const auto& line : game::loop::week_text::step_lines(r, name, tsv)) out(line);
  out(game::loop::week_text::figures_line(r, name, tsv));
  for (const auto& plan : sim::ai::gang_ai_turn::take_plan_reports()) {
    out(sim::ai::gang_ai_turn::report_line(plan));
    for (const auto& note : plan.notes) out(base::cat("ai plan slot ", plan.slot, " note: ", note));
  }
  // Taking the notes is followed by a new start, so that the next report collects notes of its
  // own. The first start is made in main when --notes is read.
  if (const auto notes = sim::core::draw_probe::take_notes()) {
    for (const auto& n : *notes) out(base::cat("probe note: ", n));
    sim::core::draw_probe::start_notes();
  }
}

// Each gang's cash at the last money lines, by slot.
std::vector<std::int64_t> cash_before;

// Each slot's gang at the last money lines, by game id: a slot whose gang is
// another since then starts its books afresh.
std::vector<std::uint32_t> gangs_before;

// The result has one entry for each slot, so its index is the slot number. A slot whose gang index
// lies outside the object list, or whose object has no actor part, gives 0. The range test has to
// come before w.obj, which is called with that index.
std::vector<std::uint32_t> gangs_now(const sim::world::World& w) {
  std::vector<std::uint32_t> g;
  for (const auto& slot : w.gang_slots) {
    const auto* a = slot.gang < w.objects.size() ? w.obj(slot.gang).data.actor() : nullptr;
    g.push_back(a ? a->game_id : 0);
  }
  return g;
}

// Cash is asked for by slot, not by the gang's object, and every slot gets an entry, so the result
// lines up with gangs_now and with the slot numbers in the money entries.
std::vector<std::int64_t> cash_now(const sim::world::World& w) {
  std::vector<std::int64_t> c;
  for (std::uint32_t slot = 0; slot < w.gang_slots.size(); ++slot) c.push_back(sim::gangs::gang_merger::cash(w, slot));
  return c;
}

// The rules that count in a gang's legal and in its illegal income.
constexpr std::array<std::string_view, 4> LEGAL_RULES = {"legal businesses' profit", "squads' takings, legal",
                                                         "building upkeep", "store charges"};
// Entries are matched to both lists by the exact text of their rule. If a rule's text changes
// where it is booked, its amounts drop out of the income line without a message, though they still
// show in the money lines. Amounts are added with their sign, so a debit under one of these rules
// lowers the income.
constexpr std::array<std::string_view, 2> ILLEGAL_RULES = {"illegal businesses' profit", "squads' takings, illegal"};

// Each gang's credits and debits since the last call, by rule in the order
// first booked, and what no rule booked.
void print_money(const sim::world::World& w, std::uint32_t week) {
  // The entries are taken once and then walked for each slot, since one list holds the bookings of
  // all the gangs.
  const auto entries = sim::core::money_trace::take();
  const auto now = cash_now(w);
  const std::string_view sep = tsv ? "\t" : " ";
  for (std::uint32_t slot = 0; slot < now.size(); ++slot) {
    // A vector searched from the front keeps the rules in the order they were first booked; a map
    // would sort them by name.
    std::vector<std::pair<std::string_view, std::pair<std::int64_t, std::int64_t>>> rules;  // credits, debits
    // Debits are summed as negative numbers, so cash before plus credits plus debits is the cash
    // the bookings account for: 1000 + 300 + (-200) = 1100.
    std::int64_t credits = 0, debits = 0;
    for (const auto& e : entries) {
      if (e.slot != slot) continue;
      auto it = std::find_if(rules.begin(), rules.end(), [&](const auto& r) { return r.first == e.rule; });
      // Adding to the vector can move its contents, so the iterator is taken anew from insert
      // before the amount is added through it.
      if (it == rules.end()) it = rules.insert(rules.end(), {e.rule, {0, 0}});
      (e.amount > 0 ? it->second.first : it->second.second) += e.amount;
      (e.amount > 0 ? credits : debits) += e.amount;
    }
    // A slot that had no figure at the last call is compared with its present cash, so its line
    // shows no change.
    const std::int64_t before = slot < cash_before.size() ? cash_before[slot] : now[slot];
    // The week's income as the gang's books count it: what its legal and
    // illegal businesses made, with the takings of the men posted at them.
    std::int64_t legal = 0, illegal = 0;
    for (const auto& e : entries)
      if (e.slot == slot) {
        if (std::ranges::find(LEGAL_RULES, e.rule) != LEGAL_RULES.end()) legal += e.amount;
        if (std::ranges::find(ILLEGAL_RULES, e.rule) != ILLEGAL_RULES.end()) illegal += e.amount;
      }
    const std::string head = base::cat("money", sep, "week", sep, week, sep, "slot", sep, slot);
    out(tsv ? base::cat("income", sep, "week", sep, week, sep, "slot", sep, slot, sep, legal, sep, illegal)
            : base::cat("income week ", week, " slot ", slot, ": legal ", legal, ", illegal ", illegal));
    out(tsv ? base::cat(head, sep, "cash", sep, before, sep, now[slot], sep, credits, sep, debits)
            : base::cat(head, ": cash ", before, " to ", now[slot], ", credits ", credits, ", debits ", debits));
    // Credits and debits of one rule are kept apart and do not cancel out: a rule that booked 50
    // and then -50 prints a credit line of 50 and a debit line of -50.
    for (const auto& [rule, sums] : rules) {
      if (sums.first != 0) out(base::cat(head, sep, "credit", sep, rule, sep, sums.first));
      if (sums.second != 0) out(base::cat(head, sep, "debit", sep, rule, sep, sums.second));
    }
    // When another gang has taken the slot, the old cash says nothing about the new one, so the
    // "new gang" line takes the place of the unbooked check. Otherwise the rest is what no entry
    // explains: cash 1000 to 1150 with credits 300 and debits -200 leaves 1150 - 1000 - 300 + 200
    // = 50, printed as "unbooked 50".
    const auto gangs = gangs_now(w);
    if (slot < gangs_before.size() && gangs_before[slot] != gangs[slot])
      out(base::cat(head, sep, "new gang", sep, gangs[slot]));
    else if (const std::int64_t left = now[slot] - before - credits - debits; left != 0)
      out(base::cat(head, sep, "unbooked", sep, left));
  }
  // Both baselines move on together, and only after the loop, because each slot is compared with
  // the old values. Main fills them before the first week is played.
  cash_before = now;
  gangs_before = gangs_now(w);
}

// Declared ahead of its body because holdings() needs it to turn staff objects into game ids.
std::uint32_t game_id(const sim::world::World& w, sim::world::object::ObjId id);

// What a gang holds at a week's line: its people, properties by list,
// blocks, staff and whether it runs for mayor.
struct Holdings {
  std::uint32_t people = 0, blocks = 0;
  std::uint32_t candidates = 0;  // signed up in the street, not yet hired or let go
  // The cells are kept as well as their number, so that print_holdings can name each block that is
  // new since the last line.
  std::set<std::uint32_t> block_cells;  // x | y << 16
  // The position in this array has to agree with the order of the tile lists in holdings() and
  // with the names in print_holdings. The third list has no figure in the "gang week" line and
  // shows up only through its events.
  std::array<std::set<std::uint32_t>, 5> lists;  // legal, illegal, third, stores, kind 7: packed x | y << 16
  std::set<std::uint32_t> lawyers, accountants;  // game ids
  bool running = false;
};
// Indexed by slot. Main fills it from the loaded game, so the first week's events are changes
// against the saved state.
std::vector<Holdings> held_before;

// The set cells of a block grid, as x | y << 16.
std::set<std::uint32_t> grid_cells(const formats::save::objects::BitGrid& g) {
  std::set<std::uint32_t> cells;
  // Cells run row by row, eight to a byte, with the highest bit first. In a grid 10 cells wide,
  // cell 13 is bit 2 of byte 1 and stands for x 3, y 1, packed as 65539. The product is taken in
  // 64 bits so that large sizes do not wrap, and the second test ends the walk where the stored
  // bytes run out. With a width of 0 the loop never starts, so nothing is divided by it.
  for (std::uint64_t i = 0; i < std::uint64_t{g.w} * g.h && i / 8 < g.data.size(); ++i)
    if ((g.data[i / 8] >> (7 - i % 8)) & 1)
      cells.insert(static_cast<std::uint32_t>(i % g.w | (i / g.w) << 16));
  return cells;
}

std::vector<Holdings> holdings(const sim::world::World& w) {
  std::vector<Holdings> all;
  for (const auto& slot : w.gang_slots) {
    // A slot without a gang still gets an entry, with zero people and staff, so that the index
    // stays the slot number. The tile lists further down belong to the slot itself and are read
    // whether or not there is a gang.
    Holdings h;
    const auto* g = slot.gang < w.objects.size() ? w.obj(slot.gang).data.get<sim::world::object::Class::Gang>() : nullptr;
    if (g) {
      h.people = sim::people::hoods::gang_size(w, slot.gang);
      h.block_cells = grid_cells(g->grid_b);
      h.blocks = static_cast<std::uint32_t>(h.block_cells.size());
      h.running = g->running_for_mayor != 0;
      h.candidates = static_cast<std::uint32_t>(w.obj(slot.gang).child_list("any").size());
      for (const auto id : w.obj(slot.gang).child_list("t1b")) h.lawyers.insert(game_id(w, id));
      for (const auto id : w.obj(slot.gang).child_list("t1a")) h.accountants.insert(game_id(w, id));
    }
    const auto& t = slot.tiles;
    std::size_t k = 0;
    // The order of this list decides which set of Holdings each one fills: legal, illegal, third,
    // stores, kind 7. Moving one here changes the meaning of the figures without any error.
    for (const auto* list : {&t.tiles_1dc, &t.tiles_1fc, &t.tiles_21c, &t.tiles_23c, &t.tiles_25c}) {
      for (const auto& p : *list) h.lists[k].insert(p.x | std::uint32_t{p.y} << 16);
      ++k;
    }
    all.push_back(std::move(h));
  }
  return all;
}

// Each gang's holdings at a week's line and what changed since the last one:
// "gang week W slot S: people N, ..." and "event week W slot S: ...".
void print_holdings(const sim::world::World& w, std::uint32_t week) {
  const auto now = holdings(w);
  for (std::uint32_t slot = 0; slot < now.size(); ++slot) {
    const auto& h = now[slot];
    out(base::cat("gang week ", week, " slot ", slot, ": people ", h.people, ", legal ", h.lists[0].size(), ", illegal ",
                  h.lists[1].size(), ", stores ", h.lists[3].size(), ", kind-7 ", h.lists[4].size(), ", blocks ",
                  h.blocks, ", lawyers ", h.lawyers.size(), ", accountants ", h.accountants.size(), ", running ",
                  h.running ? 1 : 0, ", candidates ", h.candidates));
    // A slot that was not there at the last call has nothing to be compared with, so it gets its
    // holdings line and no events.
    if (slot >= held_before.size()) continue;
    // Events tell of gains only: what is in the new set and not in the old one. A business, block
    // or lawyer that is gone shows just as a smaller figure in the line above. One lost and
    // another gained leaves the figure as it was but still prints an event for the new one.
    const auto& b = held_before[slot];
    const std::string head = base::cat("event week ", week, " slot ", slot, ": ");
    const char* names[] = {"legal business", "illegal business", "third-list property", "store", "kind-7 property"};
    for (std::size_t k = 0; k < 5; ++k)
      for (const std::uint32_t p : h.lists[k])
        if (!b.lists[k].contains(p)) out(base::cat(head, "new ", names[k], " at ", p & 0xFFFF, ",", p >> 16));
    for (const std::uint32_t id : h.lawyers)
      if (!b.lawyers.contains(id)) out(base::cat(head, "hires lawyer ", id));
    for (const std::uint32_t id : h.accountants)
      if (!b.accountants.contains(id)) out(base::cat(head, "hires accountant ", id));
    if (h.running && !b.running) out(base::cat(head, "enters the election"));
    // Each new block gets a line, and all of them carry the totals for the whole week. Two blocks
    // gained and none lost from 4 print two lines that both end in "blocks 4 to 6".
    for (const std::uint32_t c : h.block_cells)
      if (!b.block_cells.contains(c))
        out(base::cat(head, "gains territory, block ", c & 0xFFFF, ",", c >> 16, ", blocks ", b.blocks, " to ", h.blocks));
  }
  held_before = now;
}

// The orders each gang's lieutenants hold for the coming street week, by
// order type, once the last processing step has planned them: "orders week
// W slot S: TYPExN ...".
void print_orders(const sim::world::World& w, std::uint32_t week) {
  namespace store = sim::plans::store;
  // A slot without a gang prints nothing, while a gang whose lieutenants hold no orders prints the
  // bare heading. The two cases can therefore be told apart in the output.
  for (std::uint32_t slot = 0; slot < w.gang_slots.size(); ++slot) {
    const auto g = w.gang_slots[slot].gang;
    if (g >= w.objects.size()) continue;
    // Counting into an array indexed by type gives the line in rising order of type. Three plans
    // of type 7 and one of type 12 read " 7x3 12x1".
    std::array<std::uint32_t, 256> by_type{};
    for (const char* list : {"t1f_a", "t1f_b"})
      for (const auto lt : w.obj(g).child_list(list)) {
        // The class is checked because store::t1f is about to read the object as a lieutenant;
        // other ids in the list are passed over.
        if (lt >= w.objects.size() || w.obj(lt).cls != sim::world::object::Class::Lieutenant) continue;
        // Both lists go into the same counters, so an order that stands in list A and again in
        // list B counts twice.
        for (const auto which : {store::List::A, store::List::B})
          for (const auto& plan : store::plans_of(store::t1f(w, lt), which)) ++by_type[plan.head.order_type];
      }
    std::string line = base::cat("orders week ", week, " slot ", slot, ":");
    for (std::size_t t = 0; t < by_type.size(); ++t)
      if (by_type[t] != 0) line += base::cat(" ", t, "x", by_type[t]);
    out(line);
  }
}

// The gang members who lead or may lead a squad: the gangs' bosses, squad
// leaders (class Gangster) and lieutenants, alive, with a gang slot.
std::vector<sim::world::object::ObjId> leaders(const sim::world::World& w) {
  std::vector<sim::world::object::ObjId> v;
  for (sim::world::object::ObjId id = 0; id < w.objects.size(); ++id) {
    const auto cls = w.obj(id).cls;
    if ((cls != sim::world::object::Class::Gangster && cls != sim::world::object::Class::Lieutenant &&
         cls != sim::world::object::Class::Gang) ||
        w.is_dead(id))
      continue;
    // Not every object has this part, so the pointer is tested before its flags are read. The low
    // five bits of the flags are the gang slot, and only slots 0 to 7 count as a gang here; 0x1F,
    // for instance, is left out.
    const auto* hb = w.obj(id).data.part<formats::save::objects::person::HoodBase>();
    if (hb && (hb->flags & 0x1F) < 8) v.push_back(id);
  }
  return v;
}

// An area grid: its size and the number of its set cells.
std::string area(const formats::save::objects::BitGrid& g) {
  // Only the number of set bits matters, so their order within a byte plays no part: an 8 by 2
  // grid with the bytes 0xC0 and 0x01 gives "8x2:3".
  std::size_t set = 0;
  for (const auto b : g.data.bytes()) set += static_cast<std::size_t>(std::popcount(b));
  return base::cat(g.w, "x", g.h, ":", set);
}

// One leader's state, for --every.
void print_leader(const sim::world::World& w, std::uint32_t tick, sim::world::object::ObjId id) {
  const auto p = sim::world::Person::load(w, id);
  if (!p) return;
  std::string goals;
  // Counts walks and not goals. The && evaluates the increment only for a walk, so other kinds in
  // between do not use up the three targets, and a fourth walk shows its kind alone.
  std::size_t shown = 0;
  for (const auto& g : p->goals) {
    goals += base::cat(" ", int{g.kind()});
    // A walk goal's target: the first few, then only the kinds.
    if (g.kind() == sim::world::goals::kind::WALK && shown++ < 3) {
      const auto t = g.pos(10);
      goals += base::cat("@", t.x, ",", t.y);
    }
  }
  // A person may have no current order. The line keeps all its fields then, with order -1, phase
  // 0, target -1,-1 and "-" for the area.
  const auto& h = p->head;
  out(base::cat("tick ", tick, " ", id, " ", sim::world::object::class_name(w.obj(id).cls), " slot ", p->hood_flags & 0x1F,
                " flags 0x", base::hex(p->hood_flags), " at ", p->pos.x, ",", p->pos.y, "+", int{p->pos.sx}, ",", int{p->pos.sy}, " order ",
                h ? int{h->order_type} : -1, " phase ",
                h ? sim::world::order_flags::phase_of(sim::world::order_flags::get(*h)) : 0, " target ",
                h ? h->pos_14.x : -1, ",", h ? h->pos_14.y : -1, " area ", h ? area(h->grid_28) : std::string("-"),
                " life ", int{p->bits_24b}, " goals", goals));
}

// How far each leader went in the street week, in fine units (96 a tile).
struct Walked {
  // Kept from one week to the next, unlike the distances below, so the first tick of a new week is
  // measured from the last position seen.
  std::map<std::uint32_t, std::pair<std::int64_t, std::int64_t>> last;  // by game id: fine x, y
  // Emptied by print_carried once the week's distances are printed.
  std::map<std::uint32_t, std::pair<std::uint32_t, double>> fine;       // by game id: slot, fine units

  // Has to run on every tick, because the test for a placement below judges the distance covered
  // in a single tick. Sampled less often, a long walk would pass for a placement and be dropped.
  void sample(const sim::world::World& w) {
    for (const auto id : leaders(w)) {
      const auto p = sim::world::Person::load(w, id);
      if (!p) continue;
      // Widened to 64 bits before the multiplication. A whole tile counts 96, so tile 10 with 48
      // more is 1008.
      const std::pair<std::int64_t, std::int64_t> at{std::int64_t{p->pos.x} * 96 + p->pos.sx,
                                                     std::int64_t{p->pos.y} * 96 + p->pos.sy};
      // For a leader already known, emplace leaves the old position in place, and it is needed
      // below to measure the step. One seen for the first time only has his position noted.
      const auto [it, fresh] = last.emplace(p->game_id, at);
      // The entry is made even if he does not move, so a leader who stood still all week is listed
      // with 0. His slot is the one he had at the first sample of the week; a later change of gang
      // does not move him to another line.
      auto& f = fine.try_emplace(p->game_id, p->hood_flags & 0x1F, 0.0).first->second;
      if (!fresh) {
        // The straight distance is added: 30 one way and 40 the other make 50 fine units. The
        // comparison works on squares, with 192 units being two tiles.
        const double dx = double(at.first - it->second.first), dy = double(at.second - it->second.second);
        // A jump of more than two tiles in one tick is a placement, not a walk.
        if (dx * dx + dy * dy <= 192.0 * 192.0) f.second += std::sqrt(dx * dx + dy * dy);
        // The position is taken over even when the jump was not counted, so the next tick is
        // measured from the new place and not from the old one.
        it->second = at;
      }
    }
  }
};
Walked walked;

// A goal tree as its kinds, children in brackets: "49[50 25[22]]".
void tree_text(const formats::save::objects::person::TreeNode& n, std::string& t) {
  // Only the low byte of the word is printed as the kind. A node without children ends here, with
  // no brackets, which also ends the recursion.
  t += base::cat(n.head.kind_word & 0xFF);
  if (n.children.empty()) return;
  t += "[";
  for (std::size_t i = 0; i < n.children.size(); ++i) {
    if (i) t += " ";
    tree_text(n.children[i], t);
  }
  t += "]";
}

void print_trees(const sim::world::World& w, std::uint32_t week) {
  for (std::uint32_t slot = 0; slot < w.gang_slots.size(); ++slot) {
    const auto g = w.gang_slots[slot].gang;
    // The table of computer gangs may be shorter than the list of slots, so its size is checked
    // before the slot is looked up. A slot beyond its end counts as not run by the computer.
    if (g >= w.objects.size() || slot >= w.computer_gangs.size() || w.computer_gangs[slot] == 0) continue;
    const auto* r = w.obj(g).data.get<sim::world::object::Class::Gang>();
    if (!r) continue;
    std::string t;
    // The root may be missing. The text then stays empty and is printed as "-".
    if (r->tree.root) tree_text(*r->tree.root, t);
    out(base::cat("tree week ", week, " slot ", slot, ": ", t.empty() ? std::string("-") : t));
  }
}

// What each gang knows of the others, as its tree turn rebuilds it.
void print_intel(const sim::world::World& w, std::uint32_t week) {
  // The limit holds for both sides: at most four gangs have a line, and each line covers at most
  // the other three.
  const std::size_t n = std::min<std::size_t>(w.gang_slots.size(), 4);
  for (std::uint32_t own = 0; own < n; ++own) {
    const auto records = sim::ai::gang_intel::intel_update_world(w, own);
    std::string line = base::cat("intel week ", week, " slot ", own, ":");
    for (std::uint32_t o = 0; o < records.size() && o < n; ++o) {
      if (o == own) continue;
      const auto& r = records[o];
      line += base::cat(" of ", o, " lots ", r.lots.size(), " buildings ", r.buildings.size(), " owned ", r.owned.size(),
                        " people ", r.people.size(), " blocks ", r.blocks(), ";");
    }
    out(line);
  }
}

// Takes the street week's order events, adds them up by slot and order type and prints the sums,
// then prints and clears the distances in walked. It needs to run once a week, or the figures of
// two weeks would run together.
void print_carried(std::uint32_t week) {
  namespace ot = sim::core::order_trace;
  struct Tally {
    // Indexed by the value of the event, so each kind of event must have a value below 8.
    std::array<std::uint32_t, 8> by{};
    std::map<std::pair<ot::Event, std::string_view>, std::uint32_t> why;
    // An order is known by the person and the serial together.
    std::set<std::pair<sim::world::object::ObjId, std::uint16_t>> open;
    std::map<std::uint8_t, std::uint32_t> done_at;  // by phase
    std::int64_t money = 0, counted = 0;            // the squads' takings; what the gang's counters grew by
  };
  std::map<std::pair<std::uint32_t, std::uint32_t>, Tally> t;  // (slot, type)
  // The order of the events matters, since an order is put into the open set by its start and
  // taken out by a later event.
  for (const auto& e : ot::take()) {
    if (e.slot >= 8) continue;
    auto& x = t[{e.slot, e.type}];
    ++x.by[static_cast<std::size_t>(e.event)];
    // A reason is counted for these three kinds of event only; the others show up just in the
    // totals.
    if (e.event == ot::Event::Failed || e.event == ot::Event::GivenUp || e.event == ot::Event::Released)
      ++x.why[{e.event, e.why}];
    if (e.event == ot::Event::Ended) ++x.done_at[e.phase];
    // Takings are figures about an order and not a stage of it. The jump past the rest keeps them
    // from taking the order out of the open set.
    if (e.event == ot::Event::Takings) {
      x.money += e.amount;
      x.counted += e.figure;
      continue;
    }
    // A failure neither opens nor closes an order. One that starts and then fails with no further
    // event counts as started 1, failed 1, open 1; if it is then given up, open goes back to 0.
    if (e.event == ot::Event::Started)
      x.open.insert({e.person, e.serial});
    else if (e.event != ot::Event::Failed)
      x.open.erase({e.person, e.serial});
  }
  // The map is sorted by slot and then by type, so a gang's lines stay together.
  for (const auto& [key, x] : t) {
    const auto [slot, type] = key;
    const auto n = [&](ot::Event e) { return x.by[static_cast<std::size_t>(e)]; };
    out(base::cat("carried week ", week, " slot ", slot, " type ", type, ": started ", n(ot::Event::Started), ", done ",
                  n(ot::Event::Ended), ", failed ", n(ot::Event::Failed), ", given up ", n(ot::Event::GivenUp),
                  ", released ", n(ot::Event::Released), ", cancelled ", n(ot::Event::Cancelled), ", set aside ",
                  n(ot::Event::Replaced), ", open ", x.open.size()));
    if (!x.done_at.empty()) {
      std::string line = base::cat("carried week ", week, " slot ", slot, " type ", type, ": done by phase");
      for (const auto& [ph, count] : x.done_at) line += base::cat(" ", int{ph}, ":", count);
      out(line);
    }
    if (x.by[static_cast<std::size_t>(ot::Event::Takings)] != 0)
      out(base::cat("carried week ", week, " slot ", slot, " type ", type, ": takings ", x.money, " in ",
                    x.by[static_cast<std::size_t>(ot::Event::Takings)], " orders, counted for the gang ", x.counted));
    for (const auto& [ew, count] : x.why)
      out(base::cat("carried week ", week, " slot ", slot, " type ", type, ": ", ot::event_name(ew.first), " ", count,
                    " by ", ew.second));
  }
  std::map<std::uint32_t, std::string> lines;
  // The distance is cut to whole tiles, so 250 fine units print as 2. The entries come in order of
  // game id and are gathered into one line for each slot.
  for (const auto& [id, f] : walked.fine)
    if (f.first < 8) lines[f.first] += base::cat(" ", id, ":", static_cast<std::int64_t>(f.second / 96.0));
  for (const auto& [slot, line] : lines) out(base::cat("walked week ", week, " slot ", slot, ":", line));
  walked.fine.clear();
}

// The report a turn is recording, for a stop half way; in a run of weeks
// each finished report is also printed before the session goes on.
sim::week::Watch recorded;

// Without a step the report is for the whole turn. With steps there are two for each gang byte,
// counted from 0, so with 8 gang bytes the last is step 15, and the orders are printed right after
// it.
void print_finished(const sim::world::World& w, const sim::week::WeekReport& r, std::optional<std::uint32_t> step) {
  if (!step) return print_report(r, "turn");
  print_report(r, base::cat("step ", *step));
  if (*step + 1 == 2 * w.gang_bytes()) print_orders(w, week_number);
}

// A stop in a part of the game not built yet: what the turn had recorded,
// then the stop line.
void print_so_far() {
  std::fflush(stdout);
  // The pointer is set only while a report is being recorded. A stop outside a turn, as in a run
  // of ticks, has nothing to add here.
  if (const sim::week::WeekReport* partial = recorded.recording) print_report(*partial, "turn, so far");
  // Needed here because both callers end the process without running main's destructors.
  remove_install();
}

// Does not return: the part that was asked for cannot go on. Status 2 is shared with a wrong
// command line, so the "stopped:" line on stdout is what tells the two apart.
void on_not_built(std::string_view name) {
  print_so_far();
  out(base::cat("stopped: not built yet: ", name));
  std::_Exit(2);
}

// Prints what was recorded as for a part not built yet, but puts the message on stderr and ends
// with status 3.
void on_fatal(std::string_view message, const std::source_location&) {
  print_so_far();
  std::fprintf(stderr, "week_report: %.*s\n", static_cast<int>(message.size()), message.data());
  std::fflush(stderr);
  std::_Exit(3);
}

// The game id of an object, or 0 for one without an actor part.
std::uint32_t game_id(const sim::world::World& w, sim::world::object::ObjId id) {
  // The id is an index into the world's objects and the result is the number the game itself gives
  // the actor. An index outside the list also gives 0.
  const auto* a = id < w.objects.size() ? w.obj(id).data.actor() : nullptr;
  return a ? a->game_id : 0;
}

// The week end's two tables and the computer turn's phases, one row each:
// table, order, label, tag.
int print_phase_table() {
  // These rows are tab-separated with or without --tsv. The order number starts again at 0 for
  // each table.
  const auto row = [](std::string_view table, std::size_t i, std::string_view label, std::uint32_t tag) {
    out(base::cat(table, "\t", i, "\t", label, "\t0x", base::hex(tag)));
  };
  std::size_t i = 0;
  for (const auto& r : sim::week::opening_phases()) row("opening", i++, r.label, r.tag);
  i = 0;
  for (const auto& r : sim::week::closing_phases()) row("closing", i++, r.label, r.tag);
  i = 0;
  for (const auto& r : sim::week::ai_turn_phases()) row("ai_turn", i++, r.label, r.tag);
  return 0;
}

// The message logs and the report list after the ticks.
void print_logs(const sim::world::World& w) {
  for (std::size_t slot = 0; slot < w.logs.logs.size(); ++slot)
    for (std::size_t list = 0; list < w.logs.logs[slot].lists.size(); ++list)
      for (const auto& m : w.logs.logs[slot].lists[list])
        out(base::cat("log ", slot, " ", list, " ", m.kind, " ", m.detail, " ", m.from));
  for (sim::world::object::ObjId id = 0; id < w.objects.size(); ++id) {
    if (w.obj(id).cls != sim::world::object::Class::Gangster || w.is_dead(id)) continue;
    const auto p = sim::world::Person::load(w, id);
    if (!p) continue;
    const auto* hb = w.obj(id).data.part<formats::save::objects::person::HoodBase>();
    // The squad, queue and member lines give object indexes, while the staff and link lines
    // further down give game ids. The same person can therefore appear under two numbers.
    out(base::cat("squad ", id, " slot ", hb ? hb->flags & 0x1F : 0, " order ", p->head ? int{p->head->order_type} : -1,
                  " phase ", p->head ? sim::world::order_flags::phase_of(sim::world::order_flags::get(*p->head)) : 0, " goal ",
                  p->goals.empty() ? -1 : int{p->goals.front().kind()}, " at ", p->pos.x, ",", p->pos.y, " queued ",
                  hb ? hb->routes.size() : 0));
    // With no current order the list starts with the first waiting one; the squad line above then
    // shows order -1, which tells the cases apart.
    std::string queue = base::cat("queue ", id, " ", hb ? hb->flags & 0x1F : 0);
    if (p->head) queue += base::cat(" ", p->head->order_type);
    if (hb)
      for (const auto& r : hb->routes) queue += base::cat(" ", r.head.order_type);
    out(queue);
    for (const auto m : w.obj(id).child_list("hoods"))
      if (const auto q = sim::world::Person::load(w, m))
        out(base::cat("member ", m, " of ", id, " order ", q->head ? int{q->head->order_type} : -1, " goal ",
                      q->goals.empty() ? -1 : int{q->goals.front().kind()}, " at ", q->pos.x, ",", q->pos.y));
  }
  // The gangs' lawyers and accountants: current order, phase, countdown, queue.
  for (sim::world::object::ObjId id = 0; id < w.objects.size(); ++id) {
    const auto cls = w.obj(id).cls;
    if ((cls != sim::world::object::Class::Accountant && cls != sim::world::object::Class::Lawyer) || w.is_dead(id)) continue;
    const auto* hb = w.obj(id).data.part<formats::save::objects::person::HoodBase>();
    // A slot value of 0x1F means that the lawyer or accountant belongs to no gang.
    if (!hb || (hb->flags & 0x1F) == 0x1F) continue;
    const auto p = sim::world::Person::load(w, id);
    if (!p) continue;
    std::string line = base::cat("staff ", game_id(w, id), " ", sim::world::object::class_name(cls), " slot ",
                                 hb->flags & 0x1F, " order ", p->head ? int{p->head->order_type} : -1, " phase ",
                                 p->head ? sim::world::order_flags::phase_of(sim::world::order_flags::get(*p->head)) : 0,
                                 " f_08 ", p->head ? int{p->head->countdown} : 0, " at ", p->pos.x, ",", p->pos.y,
                                 " queue");
    for (const auto& r : hb->routes) line += base::cat(" ", r.head.order_type);
    out(line);
  }
  // The class is not tested: any object with a link of this name is printed, provided the link has
  // a target.
  for (sim::world::object::ObjId id = 0; id < w.objects.size(); ++id)
    for (const auto& l : w.obj(id).links)
      if (l.field == "+0xF4")
        if (const auto to = l.target.to()) out(base::cat("link +0xF4 ", game_id(w, id), " ", game_id(w, *to)));
  // Every entry prints its first two numbers. The three further ones exist only in entries that
  // hold a ValuePlace, hence the test on the variant.
  for (const auto& e : w.game.report.entries) {
    std::string line = base::cat("entry ", e.kind, " ", e.v_04);
    if (const auto* v = std::get_if<formats::save::report::ValuePlace>(&e.data))
      line += base::cat(" ", v->value, " ", v->pos_a.v, " ", v->pos_b.v);
    out(line);
  }
}

// A game id, or "-" for none.
std::string id_text(const sim::world::World& w, std::optional<sim::world::object::ObjId> id) {
  // An id outside the object list is treated like a missing one. An object that is there but has
  // no actor part gives "0", not "-".
  if (!id || *id >= w.objects.size()) return "-";
  return std::to_string(game_id(w, *id));
}

// Every gang's lieutenants' plans and its staff's queued jobs.
void print_plans(const sim::world::World& w) {
  namespace store = sim::plans::store;
  for (std::uint32_t slot = 0; slot < w.gang_slots.size(); ++slot) {
    const auto g = w.gang_slots[slot].gang;
    if (g >= w.objects.size()) continue;
    const auto& gang = w.obj(g);
    for (const char* list : {"t1f_a", "t1f_b"})
      for (const auto lt : gang.child_list(list)) {
        if (lt >= w.objects.size() || w.obj(lt).cls != sim::world::object::Class::Lieutenant) continue;
        for (const auto& [which, name] : {std::pair{store::List::A, "a"}, std::pair{store::List::B, "b"}}) {
          const auto& plans = store::plans_of(store::t1f(w, lt), which);
          // Counted by index because the person a plan is aimed at is not in the plan but in a
          // separate set of links, looked up by the plan's position in its list.
          for (std::size_t i = 0; i < plans.size(); ++i) {
            const auto& h = plans[i].head;
            // The cast makes the test work whether x is held as a signed or an unsigned number: -1
            // becomes 0xFFFF too, which means that the plan has no tile.
            const bool tile = static_cast<std::uint16_t>(h.pos_14.x) != 0xFFFF;
            const std::string at = tile ? base::cat(h.pos_14.x, ",", h.pos_14.y) : std::string("-");
            out(base::cat("plan ", slot, " ", game_id(w, lt), " ", name, " ", static_cast<std::int32_t>(plans[i].plan_id),
                          " ", int{h.order_type}, " at ", at, " person ",
                          id_text(w, store::plan_link(w, lt, store::links_of(which).head, i)), " men ", int{h.men},
                          " money ", static_cast<std::uint32_t>(h.value), " flags 0x",
                          base::hex(store::plan_flags(plans[i])), " area ", area(h.grid_28)));
          }
        }
      }
    // The same queue function serves both roles; the list a person comes from decides which word
    // is printed.
    for (const auto& [list, role] : {std::pair{"t1b", "lawyer"}, std::pair{"t1a", "accountant"}})
      for (const auto p : gang.child_list(list))
        for (const auto& [type, target] : sim::plans::staff_jobs::accountant_queue(w, p))
          out(base::cat("job ", slot, " ", role, " ", id_text(w, p), " ", int{type}, " target ", id_text(w, target)));
    // The lawyers' jobs given this turn, which the week start queues.
    for (const auto p : gang.child_list("t1b"))
      for (const auto& j : sim::orders::order_issue::lawyer_jobs(w, p))
        out(base::cat("given ", slot, " lawyer ", id_text(w, p), " ", int{j.type}, " target ", id_text(w, j.target)));
  }
}

// A holder's weapons of the six kinds and vehicles of the three, "a,b,...".
std::string counts(const sim::world::World& w, sim::world::object::ObjId holder, bool gang) {
  namespace res = sim::gangs::resources;
  // A gang's own stock and what a single person holds are read by different functions, which the
  // flag chooses between. Vehicles are counted the same way for both.
  std::string t = "weapons ";
  for (std::uint32_t k = 0; k < 6; ++k)
    t += base::cat(k ? "," : "", gang ? res::stock(w, holder, k) : res::held(w, holder, k));
  t += " vehicles ";
  for (std::uint32_t k = 0; k < 3; ++k) t += base::cat(k ? "," : "", res::count_vehicles(w, holder, k));
  return t;
}

// The game ids of a child list, " A B ...", or " -" for an empty one.
std::string ids(const sim::world::World& w, sim::world::object::ObjId owner, std::initializer_list<const char*> lists) {
  // The result begins with a space, also when it is only a dash, so callers join it straight onto
  // the text before it.
  std::string t;
  for (const char* list : lists)
    for (const auto id : w.obj(owner).child_list(list)) t += " " + id_text(w, id);
  return t.empty() ? " -" : t;
}

// Every gang's lieutenants with their squads, pool, staff and holdings.
void print_roster(const sim::world::World& w) {
  for (std::uint32_t slot = 0; slot < w.gang_slots.size(); ++slot) {
    const auto g = w.gang_slots[slot].gang;
    if (g >= w.objects.size()) continue;
    out(base::cat("gang ", slot, " ", id_text(w, g), " cash ", sim::gangs::gang_merger::cash(w, slot), " ",
                  counts(w, g, true)));
    for (const char* list : {"t1f_a", "t1f_b"})
      for (const auto lt : w.obj(g).child_list(list)) {
        if (lt >= w.objects.size()) continue;
        std::string squad = ids(w, lt, {"hoods_a", "hoods_b"});
        // The dash is dropped here because squad leaders may still follow; it is put back when the
        // line is printed if there are none either. Two hoods and a leader with two men read " 12
        // 15 20[21,22]".
        if (squad == " -") squad.clear();
        for (const auto c : w.obj(lt).child_list("type1c")) {
          std::string men;
          if (c < w.objects.size())
            for (const auto h : w.obj(c).child_list("hoods")) men += (men.empty() ? "" : ",") + id_text(w, h);
          squad += base::cat(" ", id_text(w, c), "[", men, "]");
        }
        out(base::cat("lieutenant ", slot, " ", id_text(w, lt), " ", counts(w, lt, false), " squad",
                      squad.empty() ? std::string(" -") : squad));
      }
    out(base::cat("pool ", slot, ids(w, g, {"hoods_a", "hoods_b", "t1c"})));
    out(base::cat("staff ", slot, " accountants", ids(w, g, {"t1a"}), " lawyers", ids(w, g, {"t1b"})));
  }
}

// Ties the removal to the end of main's scope, so each return after the folder is made cleans up
// without a call of its own.
struct RemoveInstall {
  ~RemoveInstall() { remove_install(); }
};

}  // namespace

int main(int argc, char** argv) {
  // The program path and the fault options, read as the program reads them.
  std::vector<std::string> program_args = {argc > 0 ? argv[0] : "week_report"};
  std::optional<std::string> city;
  std::uint32_t weeks = 1;
  // Optional, so that "--ticks 0" differs from no --ticks at all: it plays nothing and prints the
  // logs of the loaded game.
  std::optional<std::uint32_t> ticks;
  std::uint32_t every = 0;
  bool plans = false;
  bool roster = false;
  std::optional<std::string> play_out;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    // This and --phase-table act as soon as they are met, so later arguments are not looked at and
    // no city is needed.
    if (a == "--help" || a == "-h") return usage(0);
    if (a == "--phase-table") return print_phase_table();
    if (a == "--tsv") {
      tsv = true;
    } else if (a == "--plans") {
      plans = true;
    } else if (a == "--notes") {
      sim::core::draw_probe::start_notes();
    } else if (a == "--roster") {
      roster = true;
    } else if (a == "--weeks" && i + 1 < argc) {
      // When the value is missing, the test above fails and the option falls through to the last
      // branch, which prints the usage.
      const std::string_view v = argv[++i];
      auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), weeks);
      // The whole text has to be a number: "12x" stops the reading before the end and is refused,
      // as is a negative number.
      if (ec != std::errc{} || end != v.data() + v.size()) return usage(2);
    } else if (a == "--play-out" && i + 1 < argc) {
      play_out = std::string(argv[++i]);
    } else if (a == "--every" && i + 1 < argc) {
      const std::string_view v = argv[++i];
      std::uint32_t n = 0;
      auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
      // Zero is refused because every is used as a divisor, and because 0 already stands for no
      // tick lines at all.
      if (ec != std::errc{} || end != v.data() + v.size() || n == 0) return usage(2);
      every = n;
    } else if (a == "--ticks" && i + 1 < argc) {
      const std::string_view v = argv[++i];
      std::uint32_t n = 0;
      auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
      if (ec != std::errc{} || end != v.data() + v.size()) return usage(2);
      ticks = n;
    } else if (const auto* f = game::shell::fixes::fault_option(a)) {
      // The option and its value are passed on unread in the order given, for apply_edition to
      // interpret.
      program_args.emplace_back(a);
      if (f->takes_value) {
        if (i + 1 >= argc) return usage(2);
        program_args.emplace_back(argv[++i]);
      }
    } else if (!a.starts_with("-") && !city) {
      // Only the first bare word is taken as the city; a second one ends in the usage text.
      city = std::string(a);
    } else {
      return usage(2);
    }
  }
  if (!city) return usage(2);

  // The installation lives in a folder of its own for the run.
  std::string pattern = (std::filesystem::temp_directory_path() / "week-report-XXXXXX").string();
  // mkdtemp writes the folder's real name over the X's, so it needs a string it may change. The
  // path is stored in install_dir only after this has worked.
  if (!::mkdtemp(pattern.data())) {
    std::fprintf(stderr, "week_report: cannot make a temporary folder\n");
    return 1;
  }
  install_dir = pattern;
  // Declared before the session and so destroyed after it: the folder is still there while the
  // session is being taken down.
  RemoveInstall removed;
  if (auto built = synth::build(install_dir); !built) {
    std::fprintf(stderr, "week_report: synthetic installation: %s\n", built.error().c_str());
    return 1;
  }
  ::setenv("TOLVANE_XTX_KEY", std::string(synth::XTX_KEY_TEXT).c_str(), 1);
  ::setenv("TOLVANE_XTX_TAIL", std::string(synth::XTX_TAIL_TEXT).c_str(), 1);
  const auto dir = formats::GameDir::from_root(install_dir);

  out(game::loop::week_text::env_line());
  // The corrections, and the program's other rules, set as its start-up sets
  // them for a headless run.
  const std::optional<std::string> config_text = formats::config_text();
  (void)game::shell::apply_edition(program_args, config_text ? std::optional<std::string_view>(*config_text)
                                                             : std::nullopt,
                                   true);
  // Printed after the options and the settings have been applied, so it shows the outcome of both.
  out(game::shell::fixes::choice_line(game::shell::fixes::global()));
  auto session = game::session::Session::load(dir, *city);
  if (!session) {
    std::fprintf(stderr, "%s\n", session.error().c_str());
    return 1;
  }
  // Both may be given, and the plans come first. Either one leaves before anything is played, so
  // --weeks and --ticks have no effect then.
  if (plans || roster) {
    base::set_fatal_handler(on_fatal);
    base::set_not_built_hook(on_not_built);
    if (plans) print_plans(session->world);
    if (roster) print_roster(session->world);
    return 0;
  }
  // The record is a global because the stop handlers receive no session, yet must find the report
  // that was being made.
  session->week_watch = &recorded;
  if (ticks) {
    base::set_fatal_handler(on_fatal);
    base::set_not_built_hook(on_not_built);
    if (every == 0) {
      game::loop::headless::run_ticks(*session, *ticks);
    } else {
      // Ticks are run one at a time so that the leaders can be shown in between, and the loop ends
      // early if the session stops playing. The state is printed before its tick is run: with 25
      // ticks and --every 10 the lines are for ticks 0, 10 and 20.
      for (std::uint32_t t = 0; t < *ticks && session->playing(); ++t) {
        if (t % every == 0)
          for (const auto id : leaders(session->world)) print_leader(session->world, t, id);
        game::loop::headless::run_ticks(*session, 1);
      }
    }
    print_logs(session->world);
    for (const auto& [note, n] : session->tick.notes.counts) out(base::cat("note ", n, " ", note));
    return 0;
  }
  // Set only for a run of weeks; a run of ticks has left main by now and does not print finished
  // reports.
  recorded.done = print_finished;
  base::set_fatal_handler(on_fatal);
  base::set_not_built_hook(on_not_built);
  std::vector<std::string> args = {"--speed", "10"};
  if (play_out) args.insert(args.end(), {"--play-out", *play_out});
  // Recording starts and the three baselines are taken before the first week, because the first
  // week's lines compare against them. Taken any later, money already moved would be missing from
  // the comparison.
  sim::core::money_trace::start();
  cash_before = cash_now(session->world);
  gangs_before = gangs_now(session->world);
  held_before = holdings(session->world);
  const game::loop::headless::Print print = [&session](std::string_view line) {
    out(line);
    // The weekly blocks hang on the wording of this line. If play_weeks printed its week line with
    // another beginning, the money, holdings, order, intel and tree lines would all be left out
    // without an error.
    if (line.starts_with("play-week ")) {
      print_money(session->world, week_number);
      print_holdings(session->world, week_number);
      print_carried(week_number);
      print_intel(session->world, week_number);
      print_trees(session->world, week_number);
    }
    // The number moves on only after the blocks above, so they carry the same week as the turn
    // reports printed before them.
    ++week_number;
  };
  sim::core::order_trace::start();
  // Counts through the whole run and does not start again with each week, so tick numbers in the
  // leaders' lines never repeat.
  std::uint32_t tick = 0;
  const std::function<void()> each_tick = [&] {
    // Sampled on each tick, whatever --every says; only the printing of the leaders is spaced out.
    walked.sample(session->world);
    if (every != 0 && tick % every == 0)
      for (const auto id : leaders(session->world)) print_leader(session->world, tick, id);
    ++tick;
  };
  // The callbacks refer to locals of main, which outlive this call. A failure ends with status 1
  // after the lines of the weeks already played have been printed.
  if (auto played = game::loop::headless::play_weeks(args, *session, weeks, print, nullptr, &each_tick); !played) {
    std::fprintf(stderr, "%s\n", played.error().c_str());
    return 1;
  }
  return 0;
}
