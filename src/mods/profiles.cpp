/*
 * Finds, reads and writes the file that says which mods are on and what their settings are. read()
 * loads the text and hands it to parse(), which starts from defaults() and replaces just the
 * values that pass its checks, noting a problem for what it refuses. write() goes the other way
 * through format(). States are matched to known mods by position, so the order made by defaults()
 * must be kept.
 */
#include "mods/profiles.hpp"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

#include "base/files.hpp"
#include "base/text.hpp"
#include "formats/game_dir.hpp"
#include "formats/settings.hpp"
#include "game/session/save_out.hpp"

namespace mods {

// With choices, the value must equal one of them. Otherwise the whole text must be an integer from
// lo to hi: for 1 to 10, "10" passes, while "11", "3x", "+3" and an empty text fail.
bool Setting::accepts(std::string_view value) const {
  if (!choices.empty()) return std::find(choices.begin(), choices.end(), value) != choices.end();
  std::int32_t n = 0;
  const char* end = value.data() + value.size();
  const auto [p, ec] = std::from_chars(value.data(), end, n);
  return !value.empty() && ec == std::errc{} && p == end && lo <= n && n <= hi;
}

}  // namespace mods

namespace mods::profiles {

namespace fs = std::filesystem;

std::optional<fs::path> folder() {
  if (const char* dir = std::getenv("TOL_VANE_MODS_DIR"); dir && *dir) return fs::path(dir);
  // A relative path is passed over here, not resolved against the working directory, and the
  // search goes on to HOME.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/') return fs::path(xdg) / "tolvane" / "mods";
  if (const char* home = std::getenv("HOME"); home && home[0] == '/')
    return fs::path(home) / ".config" / "tolvane" / "mods";
  return std::nullopt;
}

bool plain_name(std::string_view n) {
  if (n.empty() || n.size() > 64) return false;
  // The ranges are spelled out, so the locale has no say. Neither '.' nor '/' passes, which keeps
  // the name a single file name inside the folder.
  return std::all_of(n.begin(), n.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
  });
}

std::string name() {
  const char* n = std::getenv("TOL_VANE_MODS_PROFILE");
  return n && plain_name(n) ? std::string(n) : std::string("default");
}

fs::path file(const fs::path& dir, std::string_view n) { return dir / base::cat(n, ".profile"); }

namespace {

State default_state(const Known& k) {
  State s{k.id, k.on, {}};
  if (k.settings)
    for (const Setting& set : *k.settings) s.settings[set.name] = set.fallback;
  return s;
}

}  // namespace

std::vector<State> defaults(std::span<const Known> known) {
  std::vector<State> out;
  for (const Known& k : known) out.push_back(default_state(k));
  return out;
}

Read parse(std::string_view text, std::span<const Known> known) {
  Read r{defaults(known), {}};
  // Lines without '=' that are not blank or comments do not read.
  std::size_t n = 0;
  // The bound includes text.size(), and a last line without a newline moves at to size + 1, which
  // ends the loop. For "a\nb" at takes 0, 2 and then 4.
  for (std::size_t at = 0; at <= text.size(); ++n) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = base::trim(text.substr(at, end - at));
    if (!line.empty() && line[0] != '#' && line.find('=') == std::string_view::npos)
      r.problems.push_back(base::cat("line ", n + 1, " does not read: ", line));
    at = end + 1;
  }
  for (const formats::ConfigLine& l : formats::config_lines(text)) {
    const std::string_view key = l.key;
    const std::string_view value = base::trim(l.value);
    const std::size_t dot = key.find('.');
    // Without a dot, substr gets npos as its length and id is the whole key.
    const std::string_view id = key.substr(0, dot);
    const auto k = std::find_if(known.begin(), known.end(), [&](const Known& m) { return m.id == id; });
    if (k == known.end()) {
      r.problems.push_back(base::cat("unknown mod \"", id, "\""));
      continue;
    }
    State& s = r.states[static_cast<std::size_t>(k - known.begin())];
    if (dot == std::string_view::npos) {
      if (value == "on" || value == "off") s.on = value == "on";
      else r.problems.push_back(base::cat(id, ": \"", value, "\" is neither on nor off"));
      continue;
    }
    const std::string_view setting = key.substr(dot + 1);
    // There is no list to check the setting against, so its value is kept unchecked under a plain
    // name, and a later format() writes it out again.
    if (!k->settings) {
      if (plain_name(setting)) s.settings[std::string(setting)] = std::string(value);
      else r.problems.push_back(base::cat(id, ": unknown setting \"", setting, "\""));
      continue;
    }
    const auto def = std::find_if(k->settings->begin(), k->settings->end(),
                                  [&](const Setting& st) { return st.name == setting; });
    if (def == k->settings->end()) r.problems.push_back(base::cat(id, ": unknown setting \"", setting, "\""));
    else if (!def->accepts(value))
      r.problems.push_back(base::cat(id, ".", setting, ": \"", value, "\" is out of range, ", def->fallback, " kept"));
    else s.settings[def->name] = std::string(value);
  }
  return r;
}

// A failure still gives a state for each known mod, so a caller can use the states without looking
// at the problems.
Read read(const fs::path& path, std::span<const Known> known) {
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);
  if (ec || st.type() == fs::file_type::not_found) return {defaults(known), {}};
  auto text = base::read_regular(path, formats::max_size(formats::FileKind::settings));
  if (!text) return Read{defaults(known), {base::cat(path.string(), ": ", text.error(), "; the defaults are used")}};
  return parse(*text, known);
}

std::string format(std::span<const State> states) {
  std::string out = "# Mods profile: MOD = on|off, MOD.SETTING = VALUE\n";
  for (const State& s : states) {
    out += base::cat(s.id, " = ", s.on ? "on" : "off", "\n");
    // A '#' after a blank starts a comment: a value that begins with one
    // follows the '=' at once, so that it reads back whole.
    for (const auto& [k, v] : s.settings)
      out += base::cat(s.id, ".", k, v.starts_with('#') ? " =" : " = ", v, "\n");
  }
  return out;
}

std::expected<void, std::string> write(const fs::path& path, std::span<const State> states) {
  std::error_code ec;
  // A bare file name has no parent to make, and a folder that already exists is no error for
  // create_directories, so ec alone decides.
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  if (ec) return std::unexpected(base::cat(path.parent_path().string(), ": ", ec.message()));
  const std::string text = format(states);
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  return game::session::save_out::write_atomic(path, bytes, {}, std::nullopt, game::session::save_out::posix());
}

}  // namespace mods::profiles
