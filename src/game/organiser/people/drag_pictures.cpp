/*
 * Builds the table of eighteen item pictures and three column positions from records in the
 * organiser's executable, and draws one picture from it. `Pics::load` reads everything or yields
 * nothing, so whoever holds a table can rely on all of it. `pics` keeps one result for the
 * process, which `zones` reads. `draw_picture` takes the table by reference, so its caller must
 * have tested `pics` for null first.
 */
#include "game/organiser/people/drag_pictures.hpp"

#include "game/gfx/frame.hpp"
#include "game/org_art/exe.hpp"
#include "game/org_art/org_art.hpp"
#include "game/org_rec/records.hpp"
#include "formats/exe_addr.hpp"

namespace game::organiser::people {

namespace {

constexpr std::uint32_t LEFT = formats::exe_addr::DRAG_PICTURES_LEFT, RIGHT = formats::exe_addr::DRAG_PICTURES_RIGHT;
// Offsets from `LEFT` in order of kind, 28 bytes apart; the vehicle records lie 14 apart. A
// position here becomes the index in the loaded array, so the order matters.
constexpr std::array<std::uint32_t, 6> LT_WEAPONS = {0x6, 0x22, 0x3E, 0x5A, 0x76, 0x92};
constexpr std::array<std::uint32_t, 6> STOCK_WEAPONS = {0xC, 0x28, 0x44, 0x60, 0x7C, 0x98};
constexpr std::array<std::uint32_t, 3> LT_VEHICLES = {0xF2, 0x100, 0x10E};
constexpr std::array<std::uint32_t, 3> STOCK_VEHICLES = {0x1F2, 0x200, 0x20E};
// Each column has its own base, as the first record lies in another block than the other two.
constexpr std::array<std::array<std::uint32_t, 2>, 3> COLUMNS = {{{formats::exe_addr::BTN_81A, 0x660}, {formats::exe_addr::BIZ_FRONT_BASE, 0x0}, {formats::exe_addr::BIZ_FRONT_BASE, 0xEE}}};

std::optional<Pics::Rec> btn(org_rec::Bytes exe, std::uint32_t base, std::uint32_t offset) {
  return org_rec::read<org_rec::BtnRec>(exe, base, offset, org_rec::BtnRec::parse);
}

// On failure `out` may be partly filled; `load` then drops the whole table.
template <std::size_t N>
bool list(org_rec::Bytes exe, std::uint32_t base, const std::array<std::uint32_t, N>& offsets,
          std::array<Pics::Rec, N>& out) {
  for (std::size_t i = 0; i < N; ++i) {
    const std::optional<Pics::Rec> r = btn(exe, base, offsets[i]);
    if (!r) return false;
    out[i] = *r;
  }
  return true;
}

}  // namespace

std::optional<Pics> Pics::load(org_rec::Bytes exe) {
  Pics p;
  for (std::size_t i = 0; i < COLUMNS.size(); ++i) {
    const std::optional<Rec> r = btn(exe, COLUMNS[i][0], COLUMNS[i][1]);
    if (!r) return std::nullopt;
    p.zones800[i] = r->r800.x;
    p.zones640[i] = r->r640.x;
  }
  if (!list(exe, LEFT, LT_WEAPONS, p.lt_weapons) || !list(exe, LEFT, LT_VEHICLES, p.lt_vehicles) ||
      !list(exe, RIGHT, STOCK_WEAPONS, p.stock_weapons) || !list(exe, RIGHT, STOCK_VEHICLES, p.stock_vehicles))
    return std::nullopt;
  return p;
}

// Follows the number ranges, not the order of the members: 13 is `lt_vehicles[1]` and 16 is
// `stock_vehicles[1]`. The pointer refers into this table and lives no longer than it.
const Pics::Rec* Pics::picture(std::size_t n) const {
  if (n < 6) return &lt_weapons[n];
  if (n < 12) return &stock_weapons[n - 6];
  if (n < 15) return &lt_vehicles[n - 12];
  if (n < 18) return &stock_vehicles[n - 15];
  return nullptr;
}

const Pics* pics() {
  // Never destroyed: the organiser's warm-up may still fill it at exit.
  static const auto* holder = new org_art::exe::Held<std::optional<Pics>>;
  return org_art::exe::held(*holder, Pics::load);
}

std::optional<std::array<std::int32_t, 3>> zones() {
  const Pics* p = pics();
  if (!p) return std::nullopt;
  return p->zones800;
}

void draw_picture(gfx::Frame& f, const org_art::OrgArt& art, const Pics& table, std::size_t n, bool small,
                  std::int32_t x, std::int32_t y) {
  const Pics::Rec* r = table.picture(n);
  // A number past 17 has no record and draws nothing.
  if (!r) return;
  const org_rec::BtnRec& v = small ? r->r640 : r->r800;
  const auto sprite = static_cast<std::uint16_t>(v.sprites[0] + 1);
  art.draw_keyed(f, v.file, sprite, sprite, x, y, art.colours);
}

}  // namespace game::organiser::people
