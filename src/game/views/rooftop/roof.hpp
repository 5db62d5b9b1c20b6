#pragma once
// The rooftop view, 20 pixels a map tile: its placement, the timed label
// and street-window mark, the selected tile, the drags and the street-view
// place box.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace sim::world {
struct World;
}
namespace game::gfx {
struct Art;
}

namespace game::views::rooftop {

struct Mark {
  std::uint32_t active = 0;
  std::int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // rooftop pixels
  std::uint64_t expiry = 0;
};

struct Label {
  std::string text;
  std::int32_t tx = 0, ty = 0;
  std::uint64_t expiry = 0;
  std::int32_t x = 0, y = 0, w = 0, h = 0;  // rooftop pixels of the box
};

struct Roof {
  Mark mark;
  std::optional<Label> label;
  std::int32_t map_w = 0, map_h = 0;  // tiles
  std::int32_t margin_x = 0, margin_y = 0;
  std::int32_t mark_w = 0, mark_h = 0;
  std::array<std::uint32_t, 8> lt_next{};
  struct Selected {
    std::uint32_t valid = 0;
    std::int32_t tx = 0, ty = 0;
  } selected;
  struct Drag {
    std::uint32_t active = 0;
    std::int32_t x = 0, y = 0;
  } rdrag;
  struct Area {
    std::uint32_t active = 0;
    std::int32_t ax = 0, ay = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  } area;
  struct Hover {
    std::uint32_t tag = 2;  // 2 mode off, 0 on and hidden, 1 shown
    std::int32_t x = 0, y = 0;
  } hover;
  std::int32_t view_x = 0, view_y = 0, view_w = 0, view_h = 0;
  std::int32_t origin_x = 0, origin_y = 0;
  std::uint32_t mark_style = 0;

  // A view rectangle on a map of blocks, with the margins and mark size
  // its owner derives from them; origin at 0.
  static Roof make(std::int32_t view_x, std::int32_t view_y, std::int32_t view_w, std::int32_t view_h,
                   std::int32_t blocks_w, std::int32_t blocks_h);

  struct Press {
    std::int32_t tag = 0;  // 0 nothing, 1 activate a tile, 2 a street point, -1 selected
    std::int32_t a = 0, b = 0;
    bool operator==(const Press&) const = default;
  };
  Press press(const sim::world::World& w, std::int32_t x, std::int32_t y, bool dbl, std::uint64_t now);
  Press click(const sim::world::World& w, const gfx::Art& art, std::int32_t x, std::int32_t y, bool dbl,
              std::uint64_t now);
  void make_label(const sim::world::World& w, const gfx::Art& art, std::int32_t x, std::int32_t y, std::int32_t tx,
                  std::int32_t ty, std::uint64_t now);
  void tick(std::uint64_t now);
  std::pair<std::int32_t, std::int32_t> select_tile_at(std::int32_t x, std::int32_t y) const;
  void right_drag(bool held, std::int32_t x, std::int32_t y);
  void area_drag(std::int32_t x, std::int32_t y);
  struct TileRect {
    std::int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool operator==(const TileRect&) const = default;
  };
  // Ends the area selection; none when it was not active or the map is empty.
  std::optional<TileRect> area_tiles();
  std::optional<TileRect> area_release();
  bool lt_key(const sim::world::World& w, std::uint32_t n);
  void centre_on(std::int32_t fx, std::int32_t fy, std::int32_t mark, std::uint64_t now);
  std::pair<std::int32_t, std::int32_t> centre() const;
  // The origin kept inside the map and its margins.
  void clamp();
};

// The help page of a control of the rooftop view; 0 for none.
std::int32_t help(std::int32_t id);

}  // namespace game::views::rooftop

namespace game::session {
struct Session;
}
namespace game::gfx {
struct Frame;
}
namespace game::views::plan {
struct Layers;
}
namespace sim::map::plan_overlay {
struct LotOverlay;
}

namespace game::views::rooftop {

// One frame of the view: roofs with their highlights and the overlays, the
// frame round the map, marks and icons, people and vehicles of a running
// week, the trains, the territory edges, the street-window mark, the key,
// the label, the hover box and the area selection.
void draw_layers(const Roof& roof, gfx::Frame& f, const gfx::Art& art, const session::Session& game,
                 std::uint32_t overlays, const plan::Layers& layers, std::uint64_t now);
// A building plot's colour under overlay 3, 4, 7 or 8 for the player's
// gang index byte b (3 and 4 only while b is below 4).
std::optional<std::uint8_t> plot_colour(std::uint8_t overlay, const sim::map::plan_overlay::LotOverlay& lot,
                                        std::uint32_t b, std::int32_t mode, std::int32_t filter);
// The label box at a screen point.
void draw_label(gfx::Frame& f, const gfx::Art& art, std::int32_t x, std::int32_t y, const Label& label);

}  // namespace game::views::rooftop
