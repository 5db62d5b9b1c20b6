#pragma once
// Button and group records found by their place on the page: every even
// offset of the 800 layout block with a plausible position is indexed, the
// lowest offset winning.
#include <cstdint>
#include <optional>
#include <unordered_map>

#include "game/org_art/exe.hpp"
#include "game/org_rec/records.hpp"

namespace game::org_rec {

struct PlaceKey {
  std::uint8_t file = 0;
  std::uint8_t sprite = 0;  // the sprite of a button, the bg of a group
  std::int32_t x = 0;
  std::int32_t y = 0;

  bool operator==(const PlaceKey&) const = default;
};
struct PlaceKeyHash {
  std::size_t operator()(const PlaceKey& k) const;
};

struct ByPlace {
  org_art::ExeBytes exe;  // kept for the group loads
  std::unordered_map<PlaceKey, Pair<BtnRec>, PlaceKeyHash> buttons;
  std::unordered_map<PlaceKey, std::uint32_t, PlaceKeyHash> groups;  // address of the head

  // None when the bytes are absent or the 800 block does not map whole.
  static std::optional<ByPlace> build(const org_art::ExeBytes& exe);
  std::optional<Pair<BtnRec>> btn(std::uint8_t file, std::uint8_t sprite, std::int32_t x, std::int32_t y) const;
  std::optional<Group> group(std::uint8_t file, std::uint8_t bg, std::int32_t x, std::int32_t y) const;
};

// Through the process-wide index BY_PLACE (holders.hpp).
std::optional<Pair<BtnRec>> btn_at(std::uint8_t file, std::uint8_t sprite, std::int32_t x, std::int32_t y);
std::optional<Group> group_at(std::uint8_t file, std::uint8_t bg, std::int32_t x, std::int32_t y);

}  // namespace game::org_rec
