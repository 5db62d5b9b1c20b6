#pragma once
// The mod manager: the registry of built-in mods in a fixed order, enabled
// by the user's profile, offered input before the game, drawn over the
// frame, and switched off for the session when one fails (its failure goes
// to the mod crash log). It is the layer in the run's glue.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/shell/mods_glue/glue.hpp"
#include "mods/mod.hpp"
#include "mods/profiles.hpp"
#include "mods/screen.hpp"

namespace mods::manager {

using Factory = std::unique_ptr<Mod> (*)();

// A built-in mod: its id, whether it starts on, its maker. A mod is made
// only once it is switched on.
struct Entry {
  std::string_view id;
  std::string_view title;
  bool on = false;
  Factory make = nullptr;
};

// bottomhud, streetzoom, savebackup (on), minimap, unitinfo, economy,
// eventlog (off).
std::span<const Entry> registry();

struct Options {
  std::optional<std::filesystem::path> folder;  // the mods folder; none: no profile is read or written
  std::string profile = "default";
  bool debug = false;                            // events, requests and profile problems to `err`
  std::filesystem::path crash_log;
  std::ostream* err = nullptr;                   // standard error when none
};
// From the environment: TOL_VANE_MODS_DIR, TOL_VANE_MODS_PROFILE,
// TOL_VANE_MODS_DEBUG (set and not "0"), the local data folder.
Options from_env();

class Manager final : public game::shell::mods_glue::Layer {
 public:
  explicit Manager(Options o, std::span<const Entry> entries = registry());
  ~Manager() override;
  Manager(const Manager&) = delete;
  Manager& operator=(const Manager&) = delete;

  // Layer.
  bool is_active(std::string_view mod) const override;
  bool is_modal() const override { return screen_.shown(); }
  bool wants_wheel() const override;
  bool any_active() const override;
  std::optional<std::string> setting(std::string_view mod, std::string_view name) const override;
  bool input(const Input& in, const Snapshot& snap) override;
  void draw(game::gfx::Frame& frame, const game::gfx::Art& art, const Snapshot& snap, bool over_street) override;
  std::vector<game::shell::mods_glue::Asked> before_save() override;
  std::vector<game::shell::mods_glue::Asked> take_requests() override;
  void refused(const game::shell::mods_glue::Asked& a, std::string_view why) override;
  void answer(const game::shell::mods_glue::Asked& a, std::string_view text) override;
  void street_zoom(std::int32_t zoom, std::string_view name) override;
  std::optional<std::uint32_t> stored_street_zoom() const override;
  std::pair<std::int32_t, std::int32_t> portrait_origin(std::int32_t w, std::int32_t h) const override;
  std::vector<game::shell::mods_glue::Place> floating_places(std::int32_t w, std::int32_t h) const override;
  Snapshot snapshot(const game::session::Session& session, const game::loop::Ui& ui,
                    const game::gfx::Frame& frame) const override;
  void carry_out(game::session::Session& session, game::loop::Ui& ui, const game::gfx::Art& art, std::int32_t frame_w,
                 std::int32_t frame_h, std::int32_t x, std::int32_t y) override;

  // The mods' states in registry order.
  std::vector<profiles::State> states() const;
  // Switched off after a failure this session.
  bool failed(std::string_view mod) const;
  // Switches a mod on (making it) or off.
  void set_on(std::string_view mod, bool on);
  // The made mod, if any.
  Mod* mod(std::string_view id);
  const screen::Screen& screen() const { return screen_; }
  std::optional<std::filesystem::path> profile_path() const;
  std::expected<void, std::string> save_profile() const;
  // The profile's problems, each listed once.
  const std::vector<std::string>& problems() const { return problems_; }

 private:
  struct Slot;
  Slot* find(std::string_view id);
  const Slot* find(std::string_view id) const;
  bool active(const Slot& s) const;
  void make(Slot& s);
  void fail(Slot& s, std::string_view doing, std::string_view message);
  // Sends an event to one mod, its failure contained; true when taken.
  bool send(Slot& s, const Event& e, const Snapshot& snap, std::string_view doing,
            std::vector<game::shell::mods_glue::Asked>& out);
  std::vector<screen::Line> lines() const;
  void on_screen(screen::Result r, std::int32_t d);
  std::ostream& err() const;

  Options opt_;
  std::vector<Slot> slots_;
  std::vector<game::shell::mods_glue::Asked> pending_;
  std::vector<std::string> problems_;
  screen::Screen screen_;
  std::optional<std::int32_t> zoom_given_;
  std::int32_t frame_w_ = 0, frame_h_ = 0;
  Snapshot empty_;
};

}  // namespace mods::manager
