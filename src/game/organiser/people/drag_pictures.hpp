#pragma once
// The resources page's drag pictures: the number that marks each draggable
// item picture, the picture drawn under the pointer while it is dragged,
// and the three columns that bound the page's two drop zones.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "game/org_rec/hoodlist.hpp"

namespace game::gfx {
struct Frame;
}
namespace game::org_art {
struct OrgArt;
}

namespace game::organiser::people {

struct Pics {
  using Rec = org_rec::BtnPair;
  std::array<Rec, 6> lt_weapons;     // the holder's side, kinds 0 to 5
  std::array<Rec, 6> stock_weapons;  // the stock's side
  std::array<Rec, 3> stock_vehicles;
  std::array<Rec, 3> lt_vehicles;
  // The x of the three column records, 800 layout and 640 layout.
  std::array<std::int32_t, 3> zones800{}, zones640{};

  // The table, or none when any of its records cannot be read.
  static std::optional<Pics> load(org_rec::Bytes exe);
  // Picture n of the frame's order: the holder's weapons (0 to 5), the
  // stock's weapons (6 to 11), the holder's vehicles (12 to 14) and the
  // stock's vehicles (15 to 17); null beyond.
  const Rec* picture(std::size_t n) const;
  // The number that marks a picture.
  static std::uint16_t number(const Rec& r) { return r.r800.w8; }
  bool operator==(const Pics&) const = default;
};

// The process's table, read from the organiser's executable on first use;
// null when it cannot be read.
const Pics* pics();
// The table's zone columns of the 800 layout; none without the table.
std::optional<std::array<std::int32_t, 3>> zones();

// Picture n (Pics::picture) of `table` under the pointer at frame point
// (x, y): the record of the layout (`small` the 640 one), the sprite after
// the record's own.
void draw_picture(gfx::Frame& f, const org_art::OrgArt& art, const Pics& table, std::size_t n, bool small,
                  std::int32_t x, std::int32_t y);

}  // namespace game::organiser::people
