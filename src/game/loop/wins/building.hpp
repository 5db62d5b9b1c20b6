#pragma once
// The building windows, one a tile: each keeps its own place, pay buttons
// and faces. A press a window takes holds its wage buttons until the release.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "game/loop/window_stack.hpp"
#include "game/windows/building.hpp"

namespace game::loop::wins {

// What the building windows share: the frame size of the last one drawn,
// for a window put in an old one's place.
struct BuildingScreen {
  std::int32_t w = 800, h = 600;
};

class BuildingWindow final : public Window {
 public:
  BuildingWindow(windows::building_win::BuildingWin b, std::shared_ptr<BuildingScreen> screen)
      : b_(std::move(b)), screen_(std::move(screen)) {}
  Win kind() const override { return Win::Building; }
  // None until its first drawing places it.
  std::optional<popups::Place> place() const override;
  std::optional<WinGeom> geom() const override;
  // A resize keeps the size the player gave.
  void set_geom(const WinGeom& g, bool resized) override;
  std::int32_t zone(std::int32_t u, std::int32_t v) const override;
  void draw(gfx::Frame& f, const gfx::Art& art, session::Session& s) override;
  WinPress press(session::Session& s, const gfx::Art& art, std::int32_t u, std::int32_t v) override;
  WinPress release(session::Session& s, std::int32_t u, std::int32_t v) override;
  void held(std::int32_t u, std::int32_t v) override;
  std::optional<Tip> tooltip(std::int32_t u, std::int32_t v) const override;

  std::optional<std::int32_t> help(std::int32_t u, std::int32_t v) const { return b_.help(u, v); }
  std::pair<std::int32_t, std::int32_t> tile() const { return b_.tile(); }
  void refresh(session::Session& s);
  windows::building_win::BuildingWin& win() { return b_; }
  const windows::building_win::BuildingWin& win() const { return b_; }

 private:
  windows::building_win::BuildingWin b_;
  std::shared_ptr<BuildingScreen> screen_;
  bool held_ = false;
};

// A window about a tile put on top as it is; false when the tile has none.
bool add_building(WindowStack& st, const std::shared_ptr<BuildingScreen>& screen, session::Session& s,
                  std::int32_t tx, std::int32_t ty, bool small_portraits);
// A window placed beside `taken` on its first drawing, or at once in the
// place `replace` with the bounds a first drawing gives.
bool open_building(WindowStack& st, const std::shared_ptr<BuildingScreen>& screen, session::Session& s,
                   std::int32_t tx, std::int32_t ty, std::span<const popups::Place> taken,
                   std::optional<popups::Place> replace, bool small_portraits);
// The building window `index`, bottom first.
BuildingWindow* building(WindowStack& st, std::int32_t index);
const BuildingWindow* building(const WindowStack& st, std::int32_t index);
void refresh_buildings(WindowStack& st, session::Session& s);

}  // namespace game::loop::wins
