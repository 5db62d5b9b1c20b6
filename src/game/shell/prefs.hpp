#pragma once
// The player's preferences: sound and music, option switches, the defaults
// of the new-game setup and the player's leader. One live copy per process,
// kept between runs in the per-user values under SOFTWARE\Tolvane.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/shell/setup.hpp"

namespace game::shell::prefs {

// A name as the played game stores it: 14 bytes, zero-padded, at most 13
// used.
using Name = std::array<std::uint8_t, 14>;
// At most the first 13 bytes of a text, one byte per character (below 256,
// else '?').
Name name_of(std::string_view text);
// The bytes up to the first zero (all 14 when there is none), each as the
// character of the same code.
std::string name_str(const Name& name);

struct LeaderPrefs {
  std::uint32_t gender = 0;
  std::uint32_t ethnic_group = 0;
  std::uint32_t head = 0;
  std::uint32_t hair = 0;
  std::uint32_t eyes = 0;
  std::uint32_t nose = 0;
  std::uint32_t mouth = 0;
  Name first{};
  Name second{};
  Name nickname{};
  bool operator==(const LeaderPrefs&) const = default;
};

// Replaced as a whole by its users.
struct Music {
  std::uint32_t current_track = 2;
  std::uint32_t repeat_track = 0;
  bool random_play = false;
  bool cont_play = true;
  bool repeat_play = false;
  bool game_ambient = false;
  bool interface_ambient = false;
  bool operator==(const Music&) const = default;
};

struct Prefs {
  shell::setup::Setup setup;
  LeaderPrefs leader;
  Music music;
  std::uint8_t sfx_volume = 200;
  std::uint8_t cd_volume = 100;
  bool sfx_mute = false;
  bool cd_mute = false;
  std::uint8_t colour = 0;
  bool sound = true;
  bool cd = true;
  bool vsync = true;
  bool mmx = true;
  bool mouse = false;

  // The defaults; the leader's names are the executable's default texts.
  static Prefs defaults();
  // The 34 stored values, flags and bytes widened.
  std::vector<std::pair<std::string, std::uint32_t>> values() const;
  // The three names.
  std::vector<std::pair<std::string, std::string>> strings() const;
  bool operator==(const Prefs&) const = default;
};

// The values of `key` (and, for values missing there, of `import_key`)
// over the defaults; values outside their accepted range keep the default.
Prefs load(std::string_view key, std::optional<std::string_view> import_key);
// TOLVANE_IMPORT_PREFS_KEY when it names another key than ours.
std::optional<std::string> import_key();

// The live preferences, the copy last loaded or stored, and whether the
// per-user store is on. `live()` is the process's one.
class Store {
 public:
  // True when already on; else loads and returns false.
  bool enable();
  // The live copy, or the defaults when there is none (not stored).
  Prefs get() const;
  // Applies a change to the live copy (the defaults when there is none);
  // never writes the values.
  void update(const std::function<void(Prefs&)>& change);
  // Writes every value when the live copy differs from the stored one;
  // true when written without a failure.
  bool save();

 private:
  mutable std::mutex current_lock_;
  std::optional<Prefs> current_;
  std::mutex saved_lock_;
  std::optional<Prefs> saved_;
  std::atomic<bool> on_{false};
};

Store& live();
inline bool enable_store() { return live().enable(); }
inline Prefs get() { return live().get(); }
inline void update(const std::function<void(Prefs&)>& change) { live().update(change); }
inline bool save() { return live().save(); }

}  // namespace game::shell::prefs
