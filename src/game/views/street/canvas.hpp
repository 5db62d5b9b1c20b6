#pragma once
// The street picture: a display list of blit operations, rasterised into
// 8-bit palette indices in horizontal bands on the worker pool, with a pick
// id per pixel and the rectangles of what was drawn.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "sim/world/object.hpp"

namespace game::views::street {

struct StreetArt;
struct Zoom;

// Where an operation's pixels come from: a table of the street art.
struct Src {
  enum class Kind : std::uint8_t { Piece, Vehicle, Person, Shadow, Damage };
  Kind kind = Kind::Piece;
  std::uint32_t n = 0;      // tile or sprite number; the damage set
  std::uint16_t index = 0;  // the damage sprite

  static Src piece(std::uint32_t n) { return {Kind::Piece, n, 0}; }
  static Src vehicle(std::uint32_t n) { return {Kind::Vehicle, n, 0}; }
  static Src person(std::uint32_t n) { return {Kind::Person, n, 0}; }
  static Src shadow() { return {Kind::Shadow, 0, 0}; }
  static Src damage(std::uint16_t set, std::uint16_t index) { return {Kind::Damage, set, index}; }
  bool operator==(const Src&) const = default;
};

// The source's pixels; empty for a number outside its table.
std::span<const std::uint8_t> src_pixels(const StreetArt& art, const Src& s);

struct Op {
  std::optional<std::pair<std::int32_t, std::int32_t>> anchor;
  Src src;
  std::int32_t x = 0, y = 0, w = 0, h = 0;
  std::uint32_t pick = 0;
  std::int32_t slot = -1;  // the zoom cache's copy; -1 without a zoom
  bool operator==(const Op&) const = default;
};

struct PickRect {
  std::uint32_t pick = 0;
  std::int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // clipped, x1 and y1 exclusive
  bool operator==(const PickRect&) const = default;
};

struct MarkSprite {
  std::uint32_t item = 0;
  std::uint16_t sprite = 0;
  std::int32_t ax = 0, ay = 0;
  bool operator==(const MarkSprite&) const = default;
};

// Worker counts of the banded passes.
inline constexpr std::uint64_t BAND_PIXELS = 400000;
inline constexpr std::size_t MAX_THREADS = 8;
// The machine's processors (4 when it cannot tell), at most 8.
std::size_t machine_threads();
// 1 below 400000 pixels, else the machine's threads.
std::size_t band_threads(std::int64_t pixels);

// The mark states a frame computed: (object, state) in order of first sight.
using SeenMarks = std::vector<std::pair<sim::world::object::ObjId, std::uint32_t>>;

struct Canvas {
  std::vector<std::uint8_t> pixels;
  std::vector<std::uint32_t> pick_ids;
  std::vector<PickRect> rects;
  std::vector<MarkSprite> mark_sprites;
  SeenMarks mark_states;
  std::vector<Op> ops;
  std::unique_ptr<Zoom> zoom;
  std::optional<std::pair<std::int32_t, std::int32_t>> anchor;
  std::int32_t width = 0, height = 0;
  std::uint32_t pick = 0;
  // The bands' thread count instead of the automatic one (tests, bench).
  std::optional<std::size_t> threads;
  // Without a zoom picture, called by flush with each band's rows
  // [r0, r0 + rows) on the band's thread once they are drawn, so that the
  // frame copy reads them while they are in the cache; none by default.
  std::function<void(std::int32_t r0, std::int32_t rows)> after_band;

  Canvas();
  ~Canvas();
  Canvas(Canvas&&) noexcept;
  Canvas& operator=(Canvas&&) noexcept;

  static Canvas new_picture(std::int32_t width, std::int32_t height, bool keep_pick_ids);
  static Canvas make(std::int32_t width, std::int32_t height) { return new_picture(width, height, true); }

  // Adds one operation; nothing for one wholly outside the picture or with
  // a source shorter than w x h.
  void blit(std::uint64_t source_len, std::int32_t w, std::int32_t h, std::int32_t x, std::int32_t y, Src src);
  // Rasterises the list (and the zoom), keeping the list only without pick ids.
  void flush(const StreetArt& art);
};

}  // namespace game::views::street
