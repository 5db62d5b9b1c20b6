#pragma once
// Per-user mod profiles: a file NAME.profile in the mods folder with lines
// "MOD = on|off" and "MOD.SETTING = VALUE" ('#' comments). What a profile
// does not name, or names wrongly, keeps its default.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "mods/mod.hpp"

namespace mods::profiles {

// What the profile reader knows of a mod: its id, whether it starts on,
// and its settings (none known for a mod not made yet: its setting lines
// are then kept as written).
struct Known {
  std::string id;
  bool on = false;
  std::optional<std::vector<Setting>> settings;
};

// A mod's state as a profile gives it: every known setting has a value.
struct State {
  std::string id;
  bool on = false;
  Settings settings;
  bool operator==(const State&) const = default;
};

struct Read {
  std::vector<State> states;  // in the order of the known mods
  std::vector<std::string> problems;  // one line each, for the debug switch
};

// The mods folder: TOL_VANE_MODS_DIR when set and not empty, else
// $XDG_CONFIG_HOME/tolvane/mods when absolute, else
// $HOME/.config/tolvane/mods; none without any.
std::optional<std::filesystem::path> folder();
// TOL_VANE_MODS_PROFILE when it is a plain name, else "default".
std::string name();
// 1 to 64 ASCII letters, digits, '-' and '_'.
bool plain_name(std::string_view name);
std::filesystem::path file(const std::filesystem::path& folder, std::string_view name);

// The defaults of the known mods.
std::vector<State> defaults(std::span<const Known> known);
// A profile's text over the defaults.
Read parse(std::string_view text, std::span<const Known> known);
// The profile at `path`: missing, not a regular file, unreadable or larger
// than 1 MiB counts as absent (the defaults, with a problem line unless
// missing).
Read read(const std::filesystem::path& path, std::span<const Known> known);
// The text that parse reads back as `states`.
std::string format(std::span<const State> states);
// Writes the profile through the safe save (no backups), making its folder.
std::expected<void, std::string> write(const std::filesystem::path& path, std::span<const State> states);

}  // namespace mods::profiles
