/*
 * Turns a script's text into a list of parsed Steps before any of them runs. read_file loads the
 * text and read cuts it into numbered lines; read_line then looks the first word up in OPS and
 * parses the rest into the Step fields which that op uses. The first bad line ends the reading
 * with an error that names it, so a caller gets a whole Script or none. Path arguments are judged
 * here by their spelling alone; inside repeats that check and also follows links, at the time a
 * step needs the file.
 */
#include "game/loop/playscript/script.hpp"

#include <array>
#include <fstream>
#include <system_error>
#include <utility>

#include "base/files.hpp"
#include "base/text.hpp"
#include "formats/game_dir.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/session/save_out.hpp"
#include "game/shell/options.hpp"

namespace game::loop::playscript {

namespace {

// Searched both ways: read_line finds an Op by its word, op_name finds the word by its Op. An Op
// without a row could not be written in a script and would be named "?" in messages.
constexpr std::pair<std::string_view, Op> OPS[] = {
    {"click", Op::Click},
    {"drag", Op::Drag},
    {"keys", Op::Keys},
    {"type", Op::Type},
    {"hover", Op::Hover},
    {"popup", Op::Popup},
    {"building", Op::Building},
    {"organiser", Op::Organiser},
    {"in-street", Op::InStreet},
    {"in-rooftop", Op::InRooftop},
    {"street-at", Op::StreetAt},
    {"roof-at", Op::RoofAt},
    {"select-lieutenant", Op::SelectLieutenant},
    {"target-hood", Op::TargetHood},
    {"mod-keys", Op::ModKeys},
    {"f9", Op::F9},
    {"shiftf11", Op::ShiftF11},
    {"zoom", Op::Zoom},
    {"ticks", Op::Ticks},
    {"week", Op::Week},
    {"wait", Op::Wait},
    {"png", Op::Png},
    {"save", Op::Save},
    {"reload", Op::Reload},
    {"print", Op::Print},
    {"pick-near", Op::PickNear},
    {"pick-points", Op::PickPoints},
    {"expect", Op::Expect},
    {"turn", Op::Turn},
};

// Kept in the order of Print, because read_line casts an index here to Print and print_name
// indexes with the enumerator: "tile" at index 14 is Print::Tile. A name moved on its own would
// select another read-out without any error.
constexpr std::array<std::string_view, 18> PRINTS = {"buttons", "tips",      "boxes",   "running", "info",
                                                     "prefs",   "biz",       "look",    "markers", "reports",
                                                     "staff",   "roster",    "gangs",   "areas",   "tile",
                                                     "officials", "log",     "order"};

using Result = std::expected<std::optional<Step>, std::string>;

std::unexpected<std::string> fail(std::size_t line, std::string_view what) {
  return std::unexpected(base::cat("script ", line, ": ", what));
}

// Every piece of a list read by `one`, which gives how many values the piece
// made; a piece that makes none is the first bad item.
template <class F>
std::optional<std::string_view> bad_item(std::string_view list, char sep, F&& one) {
  std::optional<std::string_view> bad;
  base::each_piece(list, sep, [&](std::string_view item) {
    // The callback has no way to end the walk, so once bad is set the remaining pieces are passed
    // over and one, which appends to the step's lists, is not called again.
    if (!bad && !one(item)) bad = item;
  });
  return bad;
}

bool known_page(std::string_view name) {
  // A result of Lieutenants from from_name is taken as a name that was not found, so that page's
  // own name has to be matched by its text first.
  return name == "lieutenants" || organiser::Page::from_name(name) != organiser::Page::Lieutenants;
}

// A relative path whose lexical form stays inside its folder.
bool relative_inside(std::string_view name) {
  // A backslash separates folders on Windows but is an ordinary character elsewhere; refusing it
  // leaves a name only one reading.
  if (name.empty() || name.find('\0') != std::string_view::npos || name.find('\\') != std::string_view::npos)
    return false;
  const std::filesystem::path p(name);
  if (p.is_absolute() || p.has_root_name() || p.has_root_directory() || !p.has_filename()) return false;
  // Judged after normalising, so "a/../b.png" passes as "b.png", while "a/../../b.png" becomes
  // "../b.png" and is refused for its "..". "a/.." shrinks to "." and "a/." to "a/", which name no
  // file and are refused too.
  const std::filesystem::path n = p.lexically_normal();
  if (n.empty() || n == ".") return false;
  for (const auto& part : n)
    if (part == "..") return false;
  return !n.filename().empty() && n.filename() != ".";
}

}  // namespace

std::string_view op_name(Op op) {
  for (auto [name, o] : OPS)
    if (o == op) return name;
  return "?";
}

std::string_view print_name(Print p) {
  return std::size_t(p) < PRINTS.size() ? PRINTS[std::size_t(p)] : std::string_view("?");
}

// There are three outcomes: a step, an empty optional for a line to skip, or an error. The length
// limit applies before trimming, so surrounding blanks count towards it, and an indented "#" still
// starts a comment. For example, "click 10,20;30,40" splits into the word "click" and an argument
// whose two items become two entries in clicks.
Result read_line(std::string_view text, std::size_t line) {
  if (text.size() > MAX_LINE) return fail(line, base::cat("line over ", MAX_LINE, " bytes"));
  if (text.find('\0') != std::string_view::npos) return fail(line, "a NUL byte");
  text = base::trim(text);
  if (text.empty() || text.front() == '#') return std::optional<Step>{};
  const std::size_t gap = text.find_first_of(" \t");
  const std::string_view word = text.substr(0, gap);
  const std::string_view arg = gap == std::string_view::npos ? std::string_view{} : base::trim(text.substr(gap));

  Step s;
  s.line = line;
  s.arg = std::string(arg);
  bool known = false;
  for (auto [name, o] : OPS)
    if (name == word) {
      s.op = o;
      known = true;
    }
  if (!known) return fail(line, base::cat("unknown step \"", word, "\""));

  const auto needs = [&](std::string_view form) {
    return fail(line, base::cat(word, ": expected ", form, arg.empty() ? std::string() : base::cat(", got \"", arg, "\"")));
  };
  const auto point = [&](scripted::Point& out) {
    auto p = shell::pair(arg);
    if (p) out = *p;
    return p.has_value();
  };
  // Both limits are inclusive, and s.n is written only once the value has passed them.
  const auto count = [&](std::uint32_t lo, std::uint32_t hi) {
    auto v = shell::number<std::uint32_t>(arg);
    if (!v || *v < lo || *v > hi) return false;
    s.n = *v;
    return true;
  };

  // There is no default case: an Op added without a case here would be accepted with its argument
  // unchecked.
  switch (s.op) {
    case Op::Click:
      if (arg.empty() || bad_item(arg, ';', [&](std::string_view item) {
            auto c = scripted::clicks(item);
            // The parser returns a list, so an item has to give exactly one click; an item it
            // cannot read must not vanish from the step unnoticed.
            if (c.size() != 1) return false;
            s.clicks.push_back(c.front());
            return true;
          }))
        return needs("X,Y or X,Y>X2,Y2 items split at \";\"");
      break;
    case Op::Drag:
      if (arg.empty() || bad_item(arg, ';', [&](std::string_view item) {
            auto d = scripted::drags(item);
            if (d.size() != 1) return false;
            s.drags.push_back(d.front());
            return true;
          }))
        return needs("X,Y:X2,Y2 items split at \";\"");
      break;
    case Op::Keys:
    case Op::ModKeys:
      if (arg.empty() || bad_item(arg, ',', [&](std::string_view item) {
            auto k = scripted::key_code(base::trim(item));
            if (k) s.codes.push_back(*k);
            return k.has_value();
          }))
        return needs("key codes split at \",\"");
      break;
    case Op::Type:
      // The argument is already trimmed, so blanks at either end of the text are not part of what
      // is typed.
      if (arg.empty()) return needs("a text");
      s.codes = scripted::typed(arg);
      break;
    case Op::Hover:
    case Op::StreetAt:
    case Op::RoofAt:
      if (!point(s.at)) return needs("X,Y");
      break;
    case Op::Popup:
      s.popup = scripted::popup_spec(arg);
      break;
    case Op::Building:
      s.building = scripted::building_spec(arg);
      if (!s.building) return needs("X,Y, auto-plain or auto-controlled");
      break;
    case Op::Organiser:
      if (!known_page(arg)) return needs("a page name");
      break;
    case Op::SelectLieutenant:
      if (!count(0, UINT32_MAX)) return needs("a lieutenant number");
      break;
    case Op::PickPoints:
      if (!count(0, UINT32_MAX)) return needs("a target cell number");
      break;
    // These texts are only required to be present. An expect text is later searched for, as a
    // substring, in the lines kept from the step before it.
    case Op::TargetHood:
    case Op::Expect:
      if (arg.empty()) return needs("a text");
      break;
    case Op::Zoom:
      if (!count(1, MAX_ZOOM)) return needs(base::cat("a zoom of 1 to ", MAX_ZOOM));
      break;
    case Op::Ticks:
      if (!count(0, MAX_TICKS)) return needs(base::cat("a tick count of 0 to ", MAX_TICKS));
      break;
    case Op::Wait:
      if (!count(0, MAX_WAIT_MS)) return needs(base::cat("milliseconds, 0 to ", MAX_WAIT_MS));
      break;
    case Op::Png:
      // This looks at the spelling only, since folders and links may change before the step runs;
      // the png step calls inside for the full check.
      if (!relative_inside(arg)) return needs("a file name inside the script's folder");
      break;
    case Op::Save:
      if (!formats::is_plain_file_name(arg)) return needs("a bare save name");
      // Refused here rather than by the file system when the step runs.
      if (arg.size() > session::save_out::MAX_SAVE_NAME)
        return needs(base::cat("a save name of at most ", session::save_out::MAX_SAVE_NAME, " bytes"));
      break;
    case Op::Print: {
      // "tile" takes the tile's X,Y after it; the others stand alone.
      const std::size_t space = arg.find_first_of(" \t");
      const std::string_view name = arg.substr(0, space);
      const std::string_view rest =
          space == std::string_view::npos ? std::string_view{} : base::trim(arg.substr(space));
      bool found = false;
      for (std::size_t i = 0; i < PRINTS.size(); ++i)
        if (PRINTS[i] == name) {
          s.what = Print(i);
          found = true;
        }
      // "tile 12,7" gives the name "tile" and the rest "12,7", which goes to s.at. Clearing found
      // sends a bad pair, or extra text after another name, to the same error as an unknown name.
      if (found && s.what == Print::Tile) {
        const auto p = shell::pair(rest);
        found = p.has_value();
        if (p) s.at = *p;
      } else if (!rest.empty()) {
        found = false;
      }
      if (!found)
        return needs(
            "buttons, tips, boxes, running, info, prefs, biz, look, markers, reports, staff, roster, gangs, areas, "
            "officials, log, order or tile X,Y");
      break;
    }
    case Op::InStreet:
    case Op::InRooftop:
    case Op::F9:
    case Op::ShiftF11:
    case Op::Week:
    case Op::Turn:
    case Op::Reload:
    case Op::PickNear:
      if (!arg.empty()) return fail(line, base::cat(word, ": takes nothing, got \"", arg, "\""));
      break;
  }
  return std::optional<Step>{std::move(s)};
}

std::expected<Script, std::string> read(std::string_view text) {
  if (text.size() > MAX_SCRIPT) return std::unexpected(base::cat("script: over ", MAX_SCRIPT, " bytes"));
  Script out;
  std::size_t line = 0;
  // A final "\n" adds no extra line, because start then equals the size; without one, end is the
  // size and start moves past it. Empty text gives a script with no steps.
  for (std::size_t start = 0; start < text.size();) {
    ++line;
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view one = text.substr(start, end - start);
    // Dropped before read_line measures the line, so a Windows line ending does not count towards
    // MAX_LINE.
    if (one.ends_with('\r')) one.remove_suffix(1);
    auto step = read_line(one, line);
    if (!step) return std::unexpected(std::move(step.error()));
    // A blank or comment line adds no step but has been counted, so later errors still give the
    // line number an editor shows.
    if (*step) out.steps.push_back(std::move(**step));
    start = end + 1;
  }
  return out;
}

std::expected<Script, std::string> read_file(const std::filesystem::path& path) {
  // A pipe or a device is refused, never waited on; a longer file before it
  // is read.
  auto text = base::read_regular(path, MAX_SCRIPT);
  if (!text) return std::unexpected(base::cat("script: cannot read ", path.string(), ": ", text.error()));
  auto script = read(*text);
  // Empty when the script is given as a bare file name; inside reads an empty folder as the
  // current one.
  if (script) script->folder = path.parent_path();
  return script;
}

std::optional<std::filesystem::path> inside(const std::filesystem::path& folder, std::string_view name) {
  namespace fs = std::filesystem;
  if (!relative_inside(name)) return std::nullopt;
  const fs::path p = folder / fs::path(name).lexically_normal();
  // Where the parts that exist lead, links followed.
  std::error_code ec;
  // weakly_canonical resolves the part of a path that exists and keeps the rest as spelt, so a
  // file that is not made yet can still be compared.
  const fs::path home = fs::weakly_canonical(folder.empty() ? fs::path(".") : folder, ec);
  if (ec) return std::nullopt;
  // The file itself may be a link to a file not made yet.
  const auto target = base::link_target(p);
  if (!target) return std::nullopt;
  const fs::path real = fs::weakly_canonical(*target, ec);
  if (ec) return std::nullopt;
  auto r = real.begin();
  // Compared part by part, not as text: "/a/run2/x" begins with the characters of "/a/run" but
  // differs from it at the third part.
  for (auto h = home.begin(); h != home.end(); ++h, ++r) {
    if (h->empty()) continue;
    if (r == real.end() || *r != *h) return std::nullopt;
  }
  // Something must remain below the folder, so a target that resolves to the folder itself is
  // refused.
  if (r == real.end()) return std::nullopt;
  return p;
}

}  // namespace game::loop::playscript
