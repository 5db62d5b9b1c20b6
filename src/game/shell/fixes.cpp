/*
 * Decides which fault corrections a run uses and hands them out as flag records. build cuts the
 * configuration text and the options into upper-cased ids and works out one set; init prints the
 * warnings and stores the set in a cell behind a mutex, and global reads that cell. The FixSet
 * methods copy the set into flags through the header's tables. Call init before the first global:
 * global stores an empty set when it finds none, and a later init leaves that in place.
 */
#include "game/shell/fixes.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <mutex>

#include "base/text.hpp"
#include "formats/settings.hpp"
#include "base/utf8.hpp"

namespace game::shell::fixes {

namespace {

// choice_line and unknown_warning list ids in this order. An id entered twice would be counted
// twice, and fewer than 96 entries would leave empty ids at the end.
constexpr std::array<std::string_view, 96> CATALOGUE = {
    "GA1",  "GN1",  "GL1",  "G4",   "G5",   "G7",   "GC1",  "K7",   "GS1",  "GT1",  "GB2",  "GB3",
    "GO5",  "GP4",  "GP5",  "GP6",  "GU3",  "GA2",  "GA3",  "GA4",  "GA5",  "GA6",  "GA7",  "GA10",
    "GA12", "GA15", "GA16", "GA17", "GA22", "GA23", "GO3",  "G8",   "GE1",  "GP1",  "GP2",  "GA14",
    "GA19", "GA21", "QZ4",  "QZ5",  "GL2",  "GL3",  "GW5",  "OD1",  "GU4",  "GP7",  "GA26", "GU5",
    "GL4",  "GA27", "GM3",  "QZ7",  "GZ1",  "GU2",  "GU9",  "GU10", "GU12", "GY1",  "GA9",  "QZ9",
    "QZ10", "QZ11", "GL5",  "QZ12", "NC1",  "NC2",  "GW10", "GU13", "GU14", "QZ13", "GU15", "GU16",
    "GU18", "GU19", "GU20", "GL6",  "GP8",  "GW12", "GU22", "GU23", "GU24", "GU25", "GU27", "GU28",
    "GZ3",  "GA11", "GA13", "GB4",  "GB7",  "GB8",  "GW6",  "GM2",  "GK1",  "QZ1",  "GQ10", "GQ4"};

bool unicode_space(std::uint32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Quotes, commas and brackets separate too, so ["ga1", "g4"] and a plain ga1 g4 give the same two
// pieces.
bool separator(std::uint32_t c) { return c == '"' || c == ',' || c == '[' || c == ']' || unicode_space(c); }

// The pieces between separators, upper-cased.
std::vector<std::string> tokens(std::string_view text) {
  std::vector<std::string> out;
  std::string cur;
  for (std::size_t i = 0; i < text.size();) {
    base::utf8::Step st = base::utf8::next(text, i);
    if (separator(st.cp)) {
      if (!cur.empty()) out.push_back(std::move(cur));
      // A moved-from string has no promised content, so it is emptied before the next piece.
      cur.clear();
    } else {
      for (std::size_t k = 0; k < st.len; ++k) {
        char ch = text[i + k];
        cur.push_back(ch >= 'a' && ch <= 'z' ? char(ch - 'a' + 'A') : ch);
      }
    }
    i += st.len;
  }
  if (!cur.empty()) out.push_back(std::move(cur));
  return out;
}

bool says_true(std::string_view v) { return base::lower_ascii(unquoted(v)) == "true"; }

struct Global {
  std::mutex lock;
  // Empty means that nothing was stored yet, which differs from a stored set without ids.
  std::optional<FixSet> set;
};
Global& global_cell() {
  static Global g;
  return g;
}

}  // namespace

std::span<const std::string_view> catalogue() { return CATALOGUE; }

// Exact match against upper-case ids: "ga1" is not found, which is why build passes texts through
// tokens first.
bool in_catalogue(std::string_view id) { return std::ranges::find(CATALOGUE, id) != CATALOGUE.end(); }

bool FixSet::has(std::string_view id) const { return ids.find(std::string(id)) != ids.end(); }

std::vector<std::string> FixSet::unknown() const {
  std::vector<std::string> out;
  for (const std::string& id : ids)
    if (!in_catalogue(id)) out.push_back(id);
  return out;
}

std::vector<std::string> FixSet::all() { return {CATALOGUE.begin(), CATALOGUE.end()}; }

FixSet FixSet::original() { return {}; }

namespace {
// Each flag of the table set as the set has its id.
template <class Record, std::size_t N>
void fill_flags(const FixSet& s, Record& r, const std::array<sim::core::FlagOf<Record>, N>& table) {
  // Writes false as well as true; a field without a table entry keeps its default.
  for (const auto& f : table) r.*f.flag = s.has(f.id);
}
}  // namespace

TickOptions FixSet::tick_options() const {
  TickOptions t;
  fill_flags(*this, t, TICK_FLAGS);
  return t;
}

WeekOptions FixSet::week_options() const {
  WeekOptions w;
  fill_flags(*this, w.planning, PLANNING_FLAGS);
  fill_flags(*this, w, WEEK_FLAGS);
  return w;
}

sim::core::Faults FixSet::sim_faults() const {
  sim::core::Faults f;
  fill_flags(*this, f, sim::core::FAULT_FLAGS);
  return f;
}

OrganiserFaults FixSet::organiser_faults() const {
  OrganiserFaults f;
  fill_flags(*this, f, ORGANISER_FLAGS);
  return f;
}

ScreenFaults FixSet::screen_faults() const {
  ScreenFaults f;
  fill_flags(*this, f, SCREEN_FLAGS);
  return f;
}

const FaultOption* fault_option(std::string_view arg) {
  const auto it = std::ranges::find(FAULT_OPTIONS, arg, &FaultOption::name);
  return it == FAULT_OPTIONS.end() ? nullptr : &*it;
}

std::string choice_line(const FixSet& set) {
  std::string kept;
  std::size_t on = 0;
  // Walks the catalogue, not the set, so unknown texts never count. A set lacking only G4 and GA9
  // gives on = 94 and "94 of 96, kept: G4 GA9".
  for (std::string_view id : CATALOGUE) {
    if (set.has(id)) ++on;
    else kept += base::cat(" ", id);
  }
  std::string line = "fault corrections: ";
  if (on == CATALOGUE.size()) line += base::cat("all ", on);
  else if (on == 0) line += "none, the played game's faults kept";
  else line += base::cat(on, " of ", CATALOGUE.size(), ", kept:", kept);
  const std::vector<std::string> unknown = set.unknown();
  if (!unknown.empty()) {
    line += ", unknown:";
    for (const std::string& u : unknown) line += " " + u;
  }
  return line;
}

std::string unknown_warning(std::string_view id) {
  std::string have;
  for (std::string_view c : CATALOGUE) have += have.empty() ? std::string(c) : base::cat(", ", c);
  return base::cat("warning: no switch for bug ", id, " (have: ", have, ")");
}

Built build(Args args, std::optional<std::string_view> config) {
  std::vector<formats::ConfigLine> lines;
  if (config) lines = formats::config_lines(*config);
  // --original-bugs drops the configuration's fix_bugs list, while original_bugs = true in the
  // configuration only empties the starting set; --fix-bug options count in both cases.
  bool skip = !config || present(args, "--original-bugs");
  bool keep_all = std::ranges::any_of(lines, [](const formats::ConfigLine& l) {
                    return (l.key == "keep_bugs" || l.key == "original_bugs") && says_true(l.value);
                  }) ||
                  present(args, "--keep-bugs") || present(args, "--original-bugs");
  // For example, keep_bugs = true with fix_bugs = "g4" starts empty and ends as {G4}.
  FixSet set = keep_all ? FixSet{} : FixSet{{CATALOGUE.begin(), CATALOGUE.end()}};
  std::set<std::string> added;
  if (!skip)
    for (const formats::ConfigLine& l : lines)
      if (l.key == "fix_bugs")
        for (std::string& t : tokens(l.value)) added.insert(std::move(t));
  for (std::size_t i = 0; i + 1 < args.size(); ++i)
    if (args[i] == "--fix-bug")
      for (std::string& t : tokens(args[i + 1])) added.insert(std::move(t));
  // ALL is taken out because it is no catalogue id and would be reported as unknown.
  if (added.erase("ALL") > 0 || present(args, "--fix-bugs")) added.insert(CATALOGUE.begin(), CATALOGUE.end());
  set.ids.merge(added);
  // Runs last, so --keep-bug wins over the ways of switching on: --fix-bugs --keep-bug g4 leaves
  // 95 ids.
  for (std::size_t i = 0; i + 1 < args.size(); ++i)
    if (args[i] == "--keep-bug")
      for (std::string& t : tokens(args[i + 1])) {
        // An unknown text is put into the set so that the loop below warns about it.
        if (in_catalogue(t)) set.ids.erase(t);
        else set.ids.insert(std::move(t));
      }
  Built out{std::move(set), {}};
  for (const std::string& u : out.set.unknown()) out.warnings.push_back(unknown_warning(u));
  return out;
}

void init(Args args) {
  std::optional<std::string> text = formats::config_text();
  Built b = build(args, text ? std::optional<std::string_view>(*text) : std::nullopt);
  for (const std::string& w : b.warnings) std::fprintf(stderr, "%s\n", w.c_str());
  Global& g = global_cell();
  std::lock_guard lock(g.lock);
  // The first stored set stays, even though apply_edition calls init on each round of the menu
  // loop.
  if (!g.set) g.set = std::move(b.set);
}

const FixSet& global() {
  Global& g = global_cell();
  std::lock_guard lock(g.lock);
  if (!g.set) g.set = FixSet::original();
  // The reference is used after the lock is released; init and global write the cell only while it
  // is empty, so the set is not replaced under a reader.
  return *g.set;
}

}  // namespace game::shell::fixes
