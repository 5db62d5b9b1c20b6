/*
 * Finds button and group records of the 800 layout block by file, sprite and position instead of
 * by address. build scans the block once into two maps; btn returns a stored record, while group
 * loads its record from the kept executable on request.
 */
#include "game/org_rec/by_place.hpp"

#include "base/bytes.hpp"

namespace game::org_rec {

std::size_t PlaceKeyHash::operator()(const PlaceKey& k) const {
  std::uint64_t v = std::uint64_t{k.file} << 56 ^ std::uint64_t{k.sprite} << 48 ^
                    std::uint64_t{static_cast<std::uint32_t>(k.x)} << 20 ^ static_cast<std::uint32_t>(k.y);
  v ^= v >> 33;
  v *= 0xC4CEB9FE1A85EC53ull;
  v ^= v >> 33;
  return static_cast<std::size_t>(v);
}

std::optional<ByPlace> ByPlace::build(const org_art::ExeBytes& exe) {
  if (!exe) return std::nullopt;
  auto block = org_art::pe_slice(*exe, org_art::LAYOUT_800, org_art::LAYOUT_SIZE);
  if (!block) return std::nullopt;
  const Bytes b = *block;
  ByPlace p;
  p.exe = exe;
  for (std::uint32_t k = 0; k + 16 <= org_art::LAYOUT_SIZE; k += 2) {
    const std::int32_t x = static_cast<std::int16_t>(base::le16(b, k));
    const std::int32_t y = static_cast<std::int16_t>(base::le16(b, k + 2));
    if (!(x >= 0 && x < 800 && y >= 0 && y <= 599)) continue;
    // The bytes do not tell which kind of record starts here, so each offset is entered as both.
    // Bytes 2, 7, 9 after position 100,50 give button key 2,7,100,50 and group key 7,9,100,50.
    if (auto btn = read<BtnRec>(*exe, org_art::LAYOUT_800, k, BtnRec::parse))
      p.buttons.try_emplace(PlaceKey{b[k + 4], b[k + 5], x, y}, *btn);
    p.groups.try_emplace(PlaceKey{b[k + 5], b[k + 6], x, y}, org_art::LAYOUT_800 + k);
  }
  return p;
}

std::optional<Pair<BtnRec>> ByPlace::btn(std::uint8_t file, std::uint8_t sprite, std::int32_t x,
                                         std::int32_t y) const {
  auto it = buttons.find({file, sprite, x, y});
  if (it == buttons.end()) return std::nullopt;
  return it->second;
}

std::optional<Group> ByPlace::group(std::uint8_t file, std::uint8_t bg, std::int32_t x, std::int32_t y) const {
  auto it = groups.find({file, bg, x, y});
  if (it == groups.end()) return std::nullopt;
  // exe is not null here, as build refuses empty bytes.
  return Group::load(*exe, it->second, 0);
}

}  // namespace game::org_rec
