#pragma once
// The graphs page: seven series per gang from the world's weekly history,
// charted as bars or lines into an image of palette indices.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/gfx/frame.hpp"
#include "game/organiser/base/confirm.hpp"

namespace sim::world {
struct World;
}
namespace game::session {
struct Session;
}
namespace game::gfx {
struct Art;
}
namespace game::organiser {
struct Organiser;
}

namespace game::organiser::pages {

struct State;

// The seven categories' axis label and heading, read once.
std::array<std::pair<std::string, std::string>, 7> GRAPH_CATS();

// The six figures of every gang column in recorded week `week` (0 the
// oldest); figures past the table read as 0.
std::vector<std::array<std::int32_t, 6>> history(const sim::world::World& w, std::size_t week);
// Per category, one row per gang column of up to eight weekly values.
std::array<confirm::GraphRows, 7> graph_data(const sim::world::World& w);
// Fills the organiser's series once.
void graph_for(State& st, const session::Session& s);

// The chart's palette-index image (0: nothing drawn), row-major.
struct Chart {
  std::int32_t w = 0, h = 0;
  std::vector<std::uint8_t> px;
  std::uint8_t at(std::int32_t x, std::int32_t y) const;
  void set(std::int32_t x, std::int32_t y, std::uint8_t v);
};
struct GraphInput {
  std::vector<std::uint8_t> inks;  // per gang column
  std::span<const std::int32_t> series;
  std::size_t cat = 0;
  bool bars = true, all = true;
  std::int32_t week = 0;
  std::uint8_t player_ink = 0;
};
Chart graph_draw(const GraphInput& in, gfx::Font font, std::int32_t w, std::int32_t h);
// A segment `thickness` pixels high, clipped to the chart.
void graph_line(Chart& c, std::uint8_t colour, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                std::int32_t thickness);
// The value step of one row of the scale for the shown values.
std::int64_t graph_scale(std::span<const std::int64_t> values, std::size_t cat);
// The text cut at the end until it fits the width in the current font.
std::string fit_text(const gfx::Art& art, std::string_view text, std::int32_t width);

// The page's composition.
void graphs_page(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s);

}  // namespace game::organiser::pages
