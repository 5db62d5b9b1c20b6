/*
 * Holds the table of command-line options and judges a whole command line against it before the
 * program acts on it. check walks the arguments twice: first each option's spelling and value,
 * through find and value_fault, then what each option needs beside it, through missing. Faults
 * come back as text and an empty optional means good, so nothing here prints or ends the program.
 * help_text and nearest read the same table, so a new entry shows up in the help, the checks and
 * the spelling hints together. The only state is that constant table.
 */
#include "app/options.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "app/start_up.hpp"
#include "base/text.hpp"
#include "game/loop/scripted.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/shell/hires.hpp"
#include "game/shell/options.hpp"
#include "game/ui/uiscale.hpp"
#include "platform/display/settings.hpp"

namespace app::options {

namespace {

using V = Value;
using N = Needs;

// The headings are printed by help_text as they stand. It prints one whenever the section differs
// from the entry before, so the entries of a section have to stay together in TABLE or their
// heading appears twice.
constexpr std::string_view START = "Start-up";
constexpr std::string_view INSTALL = "The installed game";
// The only section with joined entries: --display and --display-filter also accept the "=" form,
// as in --display=fit.
constexpr std::string_view SHOW = "Window, sound and presentation";
constexpr std::string_view GAME = "Starting a game";
// The LIST of --fix-bug and --keep-bug is plain text to this table, so check does not look at the
// fault names in it.
constexpr std::string_view FAULTS = "The played game's faults";
constexpr std::string_view VIEW = "The first view of a game";
// --save-out and --png need nothing themselves, being what the other entries here ask for,
// directly or through --play-weeks.
constexpr std::string_view RUNS = "Headless runs";
// Each entry of this section carries N::picture, so without --png the command line is refused
// rather than the option passed over.
constexpr std::string_view INPUT = "Pictures and scripted input (a picture run)";
constexpr std::string_view MENU = "Main menu scripts";
// --street-zoom and --organiser-size show N in the help but are typed as text, so check takes
// whatever word follows them.
constexpr std::string_view EDITION = "Extended edition (read, but change nothing here)";

// clang-format off
constexpr Option TABLE[] = {
    {"--help", "", V::none, N::nothing, "", "print this list and end, before anything is read", "app::start_up", START},
    {"--version", "", V::none, N::nothing, "", "print the version line and end", "app::start_up", START},
    {"--mods-supported", "", V::none, N::nothing, "", "print \"mods-supported: yes\" and end", "app::start_up", START},
    {"--no-message-box", "", V::none, N::nothing, "", "start-up failures go to standard error only",
     "game::shell::diagnostics", START},

    {"--game-exe", "FILE", V::text, N::nothing, "", "the installed game's executable", "formats::game_dir", INSTALL},
    {"--game-dir", "FOLDER", V::text, N::nothing, "", "the installed game's folder", "formats::game_dir", INSTALL},

    {"--windowed", "", V::none, N::nothing, "", "a window of the frame's size", "platform::display::settings", SHOW},
    {"--fullscreen", "", V::none, N::nothing, "", "full screen (the default; F11 and Alt+Enter switch)",
     "platform::display::settings", SHOW},
    {"--display", "MODE", V::special, N::nothing, "", "the frame scaled by whole multiples (integer), to fit or stretched",
     "platform::display::settings", SHOW, true},
    {"--display-filter", "NAME", V::special, N::nothing, "", "pixel-art, sharp, smooth or linear sampling",
     "platform::display::settings", SHOW, true},
    {"--sharp", "", V::none, N::nothing, "", "sharp sampling", "platform::display::settings", SHOW},
    {"--smooth", "", V::none, N::nothing, "", "smooth sampling", "platform::display::settings", SHOW},
    {"--linear", "", V::none, N::nothing, "", "linear sampling", "platform::display::settings", SHOW},
    {"--res", "640|800|1024", V::choice, N::nothing, "640|800|1024", "the screen size of a game (wins over the menu's choice)",
     "app::start_up", SHOW},
    {"--view-size", "WxH", V::special, N::nothing, "", "a frame larger than 1024x768, up to 7680x4320",
     "app::start_up", SHOW},
    {"--ui-scale", "K", V::special, N::nothing, "", "with --view-size: the interface drawn at 1/K and enlarged (1 or 2)",
     "game::ui::uiscale", SHOW},
    {"--mute", "", V::none, N::nothing, "", "no sound output and no music", "app::start_up", SHOW},
    {"--no-video", "", V::none, N::nothing, "", "no videos and no loading screen", "game::menu::launch", SHOW},
    {"--no-intro", "", V::none, N::nothing, "", "the main menu opens without the opening video", "game::menu::launch",
     SHOW},

    {"--save", "NAME", V::text, N::nothing, "", "load that saved game at once (a name in the saves or a path)",
     "app::start_up", GAME},
    {"--new", "NAME", V::text, N::nothing, "", "start that scenario at once (wins over --save)", "app::start_up", GAME},
    {"--new-city", "SEED", V::special, N::nothing, "", "start a new city built on SEED (0 to 4294967295)",
     "app::start_up", GAME},
    {"--city-size", "WxH", V::special, N::nothing, "",
     "the new city's size in blocks: the game's 40x32 (the default) or the huge 80x64", "app::start_up", GAME},
    {"--gangs", "N", V::special, N::nothing, "", "the new city's number of gangs, 2 to 8 (4)", "app::start_up", GAME},
    {"--seed", "N", V::u32, N::nothing, "", "the seed of a new city started from the main menu", "app::start_up",
     GAME},
    {"--merger-answer", "yes|no", V::choice, N::nothing, "yes|no", "answer merger offers without asking",
     "app::start_up", GAME},
    {"--paused", "", V::none, N::nothing, "", "the game's loop starts paused", "game::loop::main_loop", GAME},
    {"--perf", "A[,B]", V::text, N::nothing, "", "run at speed A for B seconds (0: until the window closes), "
     "reporting every 5 seconds", "game::loop::main_loop", GAME},
    {"--menu", "WORD [PATH]", V::special, N::nothing, "", "the menu's choice without the menu: new, load PATH, "
     "scenario PATH, tutorial PATH (another word quits)", "game::menu::launch", GAME},

    {"--keep-bugs", "", V::none, N::nothing, "", "keep every fault of the played game", "game::shell::fixes", FAULTS},
    {"--original-bugs", "", V::none, N::nothing, "", "the same as --keep-bugs", "game::shell::fixes", FAULTS},
    {"--fix-bugs", "", V::none, N::nothing, "", "correct every fault (the default)", "game::shell::fixes", FAULTS},
    {"--fix-bug", "LIST", V::text, N::nothing, "", "correct the faults named (GA14,GU24 or all)", "game::shell::fixes",
     FAULTS},
    {"--keep-bug", "LIST", V::text, N::nothing, "", "keep the faults named, last of all", "game::shell::fixes", FAULTS},

    {"--overlay", "LIST", V::text, N::nothing, "", "the plan's overlays (land, territory, security, hostility, "
     "crime, lieutenant, controlled, types, events)", "game::shell::start_view", VIEW},
    {"--debug-info", "", V::none, N::nothing, "", "the plan's debug information", "game::shell::start_view", VIEW},
    {"--people", "", V::none, N::nothing, "", "the plan shows the people", "game::shell::start_view", VIEW},
    {"--building-buttons", "", V::none, N::nothing, "", "building windows show their personnel buttons",
     "game::shell::start_view", VIEW},
    {"--no-popup-strip", "", V::none, N::nothing, "", "person popups hide their strip", "game::shell::start_view",
     VIEW},
    {"--biz-type", "N", V::i32, N::nothing, "", "the overlays' business filter", "game::shell::start_view", VIEW},
    {"--biz-mode", "N", V::u8, N::nothing, "", "the overlays' business mode", "game::shell::start_view", VIEW},
    {"--lieutenant", "N", V::index, N::nothing, "", "the overlays' lieutenant", "game::loop::scripted", VIEW},
    {"--log", "N", V::index, N::nothing, "", "open message log N (0 to 3)", "game::loop::scripted", VIEW},
    {"--demo-msg", "", V::none, N::nothing, "", "an under-attack and a fight message for the player's gang",
     "game::shell::start_view", VIEW},

    {"--save-out", "FILE", V::text, N::nothing, "", "without a window: play what the options below ask, then "
     "save the game to FILE", "game::loop::headless", RUNS},
    {"--png", "FILE", V::text, N::nothing, "", "without a window: the picture of the final frame",
     "game::loop::headless", RUNS},
    {"--weeks", "N", V::u32, N::headless, "", "end N weeks, printing each week's box text", "game::loop::headless",
     RUNS},
    {"--ticks", "N", V::u32, N::headless, "", "then N ticks of the street week", "game::loop::headless", RUNS},
    {"--play-weeks", "N", V::u32, N::headless, "", "then N street weeks played tick by tick, a line each",
     "game::loop::headless", RUNS},
    {"--speed", "S", V::u8, N::headless, "", "the speed of --play-weeks (10 when absent)", "game::loop::headless",
     RUNS},
    {"--play-out", "FILE", V::text, N::play_weeks, "", "the last played week's saved bytes", "game::loop::headless",
     RUNS},
    {"--bench-week", "S", V::u8, N::headless, "", "time a street week at speed S", "game::loop::headless", RUNS},
    {"--bench-turn", "N", V::u32, N::headless, "", "time N weekly turns", "game::loop::headless", RUNS},
    {"--bench", "N", V::u32, N::picture, "", "time N ticks with a frame drawn between them", "game::loop::headless",
     RUNS},

    {"--processing", "", V::none, N::picture, "", "run the loaded game's pending week processing first",
     "game::loop::headless", INPUT},
    {"--week-box", "", V::none, N::picture, "", "end the week once and picture its box", "game::loop::headless",
     INPUT},
    {"--view", "street", V::choice, N::picture, "street", "picture a street view of the frame's size alone",
     "game::loop::headless", INPUT},
    {"--at", "X,Y", V::pair, N::picture, "", "scroll the plan there (the street view's tile with --view street)",
     "game::loop::headless", INPUT},
    {"--cut", "", V::none, N::picture, "", "the street picture's cut region off", "game::loop::headless", INPUT},
    {"--no-cut", "", V::none, N::picture, "", "the street picture's cut-away off", "game::loop::headless", INPUT},
    {"--flip", "", V::none, N::picture, "", "the street picture mirrored", "game::loop::headless", INPUT},
    {"--shown", "WxH", V::text, N::picture, "", "write what a window of that size shows", "game::loop::headless",
     INPUT},
    {"--autosave", "", V::none, N::picture, "", "the end of a turn saves automatically in a picture run too",
     "game::loop::main_loop", INPUT},
    {"--click", "X,Y;...", V::text, N::picture, "", "clicks (! a double click, >X2,Y2 the release point)",
     "game::loop::scripted", INPUT},
    {"--right-click", "X,Y;...", V::text, N::picture, "", "right presses", "game::loop::scripted", INPUT},
    {"--drag", "X,Y:X2,Y2;...", V::text, N::picture, "", "drags", "game::loop::scripted", INPUT},
    {"--keys", "K,...", V::text, N::picture, "", "virtual keys (decimal or 0x hexadecimal, bit 16 for Control)",
     "game::loop::scripted", INPUT},
    {"--type", "TEXT", V::text, N::picture, "", "typed text (< is Backspace)", "game::loop::scripted", INPUT},
    {"--hover", "X,Y", V::pair, N::picture, "", "the tooltip shown there", "game::loop::scripted", INPUT},
    {"--cursor", "X,Y", V::pair, N::picture, "", "the pointer for the picks and the pointer sprite",
     "game::loop::scripted", INPUT},
    {"--popup", "mwN|civN|N", V::text, N::picture, "", "open a person popup", "game::loop::scripted", INPUT},
    {"--building", "X,Y|auto-plain|auto-controlled", V::special, N::picture, "", "open a building window",
     "game::loop::scripted", INPUT},
    {"--organiser", "PAGE", V::special, N::picture, "", "open the organiser on that page", "game::loop::scripted",
     INPUT},
    {"--in-street", "", V::none, N::picture, "", "the street view", "game::loop::scripted", INPUT},
    {"--street-at", "X,Y", V::pair, N::picture, "", "the street view there", "game::loop::scripted", INPUT},
    {"--in-rooftop", "", V::none, N::picture, "", "the rooftop view", "game::loop::scripted", INPUT},
    {"--roof-at", "X,Y", V::pair, N::picture, "", "the rooftop view there", "game::loop::scripted", INPUT},
    {"--select-lieutenant", "N", V::index, N::picture, "", "press a hood of lieutenant N (1 to 8) in the street",
     "game::loop::scripted", INPUT},
    {"--target-hood", "SLOT", V::text, N::picture, "", "target a rival of that gang slot found in the street",
     "game::loop::scripted", INPUT},
    {"--mod-keys", "K,...", V::text, N::picture, "", "keys offered to the mods", "game::loop::scripted", INPUT},
    {"--script", "FILE", V::text, N::picture, "", "a play script, one step a line", "game::loop::scripted", INPUT},
    {"--weeks-after", "N", V::u32, N::picture, "", "N weekly turns after the scripted input", "game::loop::headless",
     INPUT},
    {"--world-hash", "", V::none, N::picture, "", "print the hash of the game's saved bytes", "game::loop::headless",
     INPUT},
    {"--log-report", "", V::none, N::picture, "", "print the player's message lists", "game::loop::headless", INPUT},
    {"--tile-report", "X,Y", V::pair, N::picture, "", "print a tile's controller, owner and building flags",
     "game::loop::headless", INPUT},
    {"--bench-frames", "N", V::u32, N::picture, "", "time N frames", "game::loop::headless", INPUT},
    {"--bench-switch", "PAGE", V::special, N::picture, "", "the frames switch between the street and that page",
     "game::loop::headless", INPUT},
    {"--bench-cursor", "", V::none, N::picture, "", "the frames move the pointer", "game::loop::headless", INPUT},
    {"--bench-scroll", "", V::none, N::picture, "", "the frames scroll the view", "game::loop::headless", INPUT},

    {"--menu-click", "SCRIPT", V::text, N::menu_run, "", "click the menu without a window and launch what it chose",
     "game::menu::launch", MENU},
    {"--menu-png", "FILE", V::text, N::nothing, "", "draw the menu into FILE after the --menu-click script",
     "game::menu::launch", MENU},
    {"--menu-rects", "", V::none, N::menu_png, "", "print every widget's rectangle too", "game::menu::launch", MENU},
    {"--game-over", "N", V::u8, N::nothing, "", "the menu after a game of ending N (the program passes it)",
     "game::menu::launch", MENU},
    {"--menu-page", "N", V::u8, N::nothing, "", "the page the menu returns to (the program passes it)",
     "game::menu::launch", MENU},
    {"--hof-rank", "N", V::u8, N::nothing, "", "the player's hall-of-fame place (the program passes it)",
     "game::menu::launch", MENU},

    {"--street-zoom", "N", V::text, N::nothing, "", "the street zoom", "game::shell::edition", EDITION},
    {"--organiser-size", "N", V::text, N::nothing, "", "the organiser's size", "game::shell::edition", EDITION},
    {"--no-lawyer-multi", "", V::none, N::nothing, "", "one job a lawyer", "game::shell::edition", EDITION},
    {"--no-collect-taken", "", V::none, N::nothing, "", "no collection from taken businesses",
     "game::shell::edition", EDITION},
    {"--no-gang-difficulty", "", V::none, N::nothing, "", "no per-gang difficulty", "game::shell::edition", EDITION},
};
// clang-format on

bool has(std::span<const std::string> args, std::string_view name) {
  // The first argument is the program path and is skipped; the test for an empty span keeps the
  // start from passing the end. Only a whole argument matches, so "--png=a.png" does not count as
  // --png.
  return std::any_of(args.begin() + (args.empty() ? 0 : 1), args.end(), [&](const std::string& a) { return a == name; });
}

// Compares whole words, case included: "80" is not accepted for "640|800|1024" although it is part
// of one.
bool in_choices(std::string_view choices, std::string_view word) {
  bool found = false;
  base::each_piece(choices, '|', [&](std::string_view w) { found = found || w == word; });
  return found;
}

// Joins words for the "expected ..." part of a message: three give "640, 800 or 1024", two give
// "yes or no", and a single one, as for --view, stands alone as "street".
std::string words_text(const std::vector<std::string_view>& words) {
  std::string out;
  // The test for the first word comes before the test for the last, so a list of one word gets no
  // " or " in front.
  for (std::size_t i = 0; i < words.size(); ++i)
    out += base::cat(i == 0 ? "" : i + 1 == words.size() ? " or " : ", ", words[i]);
  return out;
}

std::string choices_text(std::string_view choices) {
  std::vector<std::string_view> words;
  base::each_piece(choices, '|', [&](std::string_view w) { words.push_back(w); });
  return words_text(words);
}

// What a good value of the option is, when `v` is not one; none when it is.
std::optional<std::string> value_fault(const Option& o, std::string_view v) {
  namespace shell = game::shell;
  // A returned phrase ends the line that check builds, as in "--speed 300: expected a whole number
  // from 0 to 255", so it is written without a capital or a full stop. The special options leave
  // the switch and are told apart by name below it.
  switch (o.value) {
    case V::none:
    // An option without a value never gets here from check, and text is good whatever it holds,
    // even when empty.
    case V::text: return std::nullopt;
    case V::u8:
      if (shell::number<std::uint8_t>(v)) return std::nullopt;
      return std::string("a whole number from 0 to 255");
    case V::u32:
      if (shell::number<std::uint32_t>(v)) return std::nullopt;
      return std::string("a whole number from 0 to 4294967295");
    case V::i32:
      if (shell::number<std::int32_t>(v)) return std::nullopt;
      // The text gives no range, but a number that does not fit 32 signed bits is refused with it
      // too.
      return std::string("a whole number");
    case V::index:
      if (shell::number<std::size_t>(v)) return std::nullopt;
      return std::string("a whole number from 0");
    case V::pair:
      if (shell::pair(v)) return std::nullopt;
      return std::string("two whole numbers X,Y");
    case V::choice:
      if (in_choices(o.choices, v)) return std::nullopt;
      // The wording is made from the same choices string the test used, so a word added to the
      // table entry is accepted and named in the message at once.
      return choices_text(o.choices);
    case V::special: break;
  }
  // new_city_choice uses this same function at start-up, so both places accept the same values and
  // word the refusal alike.
  if (o.name == "--new-city" || o.name == "--city-size" || o.name == "--gangs") return app::new_city_fault(o.name, v);
  if (o.name == "--display") {
    if (platform::display::scale_mode::parse(v)) return std::nullopt;
    return std::string("integer, fit or stretch");
  }
  if (o.name == "--display-filter") {
    if (platform::display::sampling::parse(v)) return std::nullopt;
    return std::string("pixel-art, sharp, smooth or linear");
  }
  if (o.name == "--view-size") {
    // The larger sizes are refused here rather than cut down unseen.
    const auto size = shell::hires::size_pair(v);
    // The size is read only after parse has accepted the text, so the order of the tests matters.
    // Both limits are inclusive: 7680x4320 passes them, while 7680x4321 is refused for its height.
    if (shell::hires::parse(v) && size->first <= 7680 && size->second <= 4320) return std::nullopt;
    return std::string("WxH larger than 1024x768, at most 7680x4320 (e.g. 1920x1080)");
  }
  if (o.name == "--ui-scale") {
    if (game::ui::uiscale::named(v)) return std::nullopt;
    return std::string("1 or 2");
  }
  // Both options name an organiser page, and the message lists Page::names(), so no second list of
  // pages has to be kept here.
  if (o.name == "--organiser" || o.name == "--bench-switch") {
    if (game::organiser::Page::named(v)) return std::nullopt;
    return words_text(game::organiser::Page::names());
  }
  if (o.name == "--building") {
    if (game::loop::scripted::building_spec(v)) return std::nullopt;
    return std::string("X,Y, auto-plain or auto-controlled");
  }
  // Of the special options only --menu comes this far: it has no rule, since a word the menu does
  // not know is a choice too and quits. A new special option without a branch above would be
  // accepted unchecked in the same way.
  return std::nullopt;
}

// Counts only the two options that write a game's result. The flag of the same name in start_up is
// wider and also takes in --menu-png and --menu-click, so the two are not interchangeable.
bool headless(std::span<const std::string> args) { return has(args, "--save-out") || has(args, "--png"); }

// What the option needs that the command line lacks, as the rest of the line.
std::optional<std::string> missing(const Option& o, std::span<const std::string> args) {
  // Only the option's direct need is tested. A chain still holds because check asks this for each
  // option present: "--play-out f --play-weeks 2" satisfies --play-out, then fails on
  // --play-weeks, which needs --save-out or --png.
  switch (o.needs) {
    case N::nothing: return std::nullopt;
    case N::headless:
      if (headless(args)) return std::nullopt;
      return std::string("needs a run without a window (--save-out FILE or --png FILE)");
    case N::picture:
      if (has(args, "--png")) return std::nullopt;
      return std::string("needs a picture run (--png FILE)");
    case N::play_weeks:
      if (has(args, "--play-weeks")) return std::nullopt;
      return std::string("needs --play-weeks N");
    case N::menu_png:
      if (has(args, "--menu-png")) return std::nullopt;
      return std::string("needs --menu-png FILE");
    case N::menu_run:
      if (headless(args) || has(args, "--menu-png")) return std::nullopt;
      return std::string("needs --menu-png FILE, --png FILE or --save-out FILE");
  }
  return std::nullopt;
}

// Counts the fewest insertions, deletions and replacements that turn a into b, keeping one row of
// the usual table instead of all of it. For "ab" and "b" the row goes from 0 1 to 1 1 and then 2
// 1, and the last cell gives 1.
std::size_t distance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  // The row for an empty a: reaching the first j characters of b takes j insertions. With a empty
  // the loops below do not run and the result is the length of b.
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    // diag holds the cell up and to the left, from the row before. It has to be saved here because
    // the next line overwrites row[0].
    std::size_t diag = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      // The old cell is kept before it is overwritten, since it is the diagonal of the next
      // column.
      const std::size_t up = row[j];
      // In order: drop a character of a, add one of b, or go on from the diagonal, which costs
      // nothing when the two characters are equal. row[j] is still the old row here and row[j - 1]
      // already the new one.
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diag = up;
    }
  }
  return row[b.size()];
}

// Menu words that take a path after them.
bool menu_path(std::string_view word) { return word == "load" || word == "scenario" || word == "tutorial"; }

}  // namespace

// The span points at the constant array, so it and the entries in it stay valid for the whole run.
std::span<const Option> table() { return TABLE; }

// Matches the exact name, dashes included, and gives null for an unknown one. The pointer is into
// the constant table, so callers may keep it and must not free it. Were a name listed twice, the
// first entry would win.
const Option* find(std::string_view name) {
  for (const Option& o : TABLE)
    if (o.name == name) return &o;
  return nullptr;
}

// Always gives a name, however far off the word is, so the caller needs no empty case. The
// beginning of a name is tried first and the edit distance only when no option begins that way:
// "--savd" begins none and is one replacement from "--save".
std::string_view nearest(std::string_view name) {
  // A short or cut word ("-h", "--ver") names the shortest option it begins.
  std::string_view stem = name;
  while (stem.starts_with("-")) stem.remove_prefix(1);
  // Every name begins with an empty stem, so a word of dashes alone would match them all; it goes
  // to the distance instead, where "--" gives "--res", the first of the shortest names.
  if (!stem.empty()) {
    const Option* begun = nullptr;
    // substr(2) drops the leading "--", so each name in the table must have at least those two
    // characters. On equal length the earlier entry stays: "--s" gives "--save", not "--seed".
    for (const Option& o : TABLE)
      if (o.name.substr(2).starts_with(stem) && (!begun || o.name.size() < begun->name.size())) begun = &o;
    if (begun) return begun->name;
  }
  // The search starts from the first entry and moves only to a strictly smaller distance, so ties
  // go to the option listed earlier.
  const Option* best = &TABLE[0];
  std::size_t d = distance(name, best->name);
  for (const Option& o : TABLE)
    if (const std::size_t e = distance(name, o.name); e < d) best = &o, d = e;
  return best->name;
}

std::string help_text() {
  std::string out =
      "Usage: tolvane [OPTION]...\n"
      "Plays the installed game in a window; without options it opens the main menu.\n";
  // Empty at first, which differs from the first entry's heading, so that heading is printed as
  // well.
  std::string_view section;
  for (const Option& o : TABLE) {
    if (o.section != section) {
      section = o.section;
      out += base::cat("\n", section, ":\n");
    }
    std::string head = base::cat("  ", o.name, o.arg.empty() ? "" : " ", o.arg);
    // The help texts start at column 28. "  --res 640|800|1024" has 20 characters and gets 8
    // spaces; a head of 28 or more gets two, so that it never runs into its help text.
    if (head.size() < 28) head.resize(28, ' ');
    else head += "  ";
    out += base::cat(head, o.help, " [", o.reader, "]\n");
  }
  return out;
}

// Reports only the first fault found, and faults of spelling or value come before missing needs
// wherever they stand on the line. An empty list, or the program path alone, is good.
std::optional<std::string> check(std::span<const std::string> args) {
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string_view a = args[i];
    // One dash is enough to pass here, so that "-h" reaches the unknown-option message below and
    // is answered with "--help". An empty argument stops here.
    if (!a.starts_with("-")) return base::cat("unexpected argument \"", a, "\": options begin with --; --help lists them");
    std::string_view name = a, joined;
    bool has_joined = false;
    // Splits at the first "=", so a later one stays in the value. has_joined is kept apart from
    // the text because "--display=" has a value, an empty one, and must not take the next argument
    // instead.
    if (const auto eq = a.find('='); eq != std::string_view::npos) {
      name = a.substr(0, eq), joined = a.substr(eq + 1), has_joined = true;
    }
    const Option* o = find(name);
    if (!o) return base::cat("unknown option ", name, " (the nearest is ", nearest(name), "; --help lists them all)");
    // The split is made for every option, but only those marked joined may use it. "--mute=1" is
    // told that it takes no value, and "--png=a.png" is shown the form to write, "--png a.png".
    if (has_joined && !o->joined) {
      if (o->value == V::none) return base::cat(a, ": ", name, " takes no value");
      return base::cat(a, ": write the value after a space (", name, " ", joined, ")");
    }
    if (o->value == V::none) continue;
    std::string_view v = joined;
    if (!has_joined) {
      // A following option of the table means the value was left out: "--save --mute" says that
      // --save needs a value. Other words with a dash go on to value_fault, so a number such as -3
      // can still be given.
      if (i + 1 >= args.size() || (args[i + 1].starts_with("--") && find(args[i + 1])))
        return base::cat(name, " needs a value (", o->arg, ")");
      // Steps over the value as well, or the next round would judge it as an option.
      v = args[++i];
    }
    // An empty value is shown as "" so that the message does not have a gap where the value should
    // be.
    if (auto fault = value_fault(*o, v)) return base::cat(name, " ", v.empty() ? "\"\"" : v, ": expected ", *fault);
    // --menu is the one option that may take a second word. In "--menu load a.sav" the path is
    // stepped over here, or it would be refused as an unexpected argument; after "new" it is
    // refused. A path left out is not reported.
    if (o->name == "--menu" && menu_path(v) && i + 1 < args.size() && !args[i + 1].starts_with("--")) ++i;
  }
  // A second pass, so that the order on the line does not matter: "--weeks 3 --png a.png" and the
  // reverse are both good. The first pass has refused table names in the place of a value, so each
  // name found here is a real option. The "=" form is not found, which is enough while the two
  // joined options need nothing; one with a need would have to be split here too.
  for (std::size_t i = 1; i < args.size(); ++i)
    if (const Option* o = find(args[i]))
      if (auto m = missing(*o, args)) return base::cat(o->name, " ", *m);
  return std::nullopt;
}

}  // namespace app::options
