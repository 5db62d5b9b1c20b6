#pragma once
// The building window's lines as coloured pieces of text.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "formats/tables/exe.hpp"

namespace sim::economy::building_window {

// "weak." to "superb." by the looks value.
std::string appears(const formats::tables::exe::ExeTexts& texts, std::int64_t looks);

// The sale question followed by the amount as money.
std::string confirm_sell(const formats::tables::exe::ExeTexts& texts, std::int32_t amount);
std::string confirm_shut_down(const formats::tables::exe::ExeTexts& texts);

// The name of a building the window has no figures for: the named texts
// from "outside the city" on, by the window mode (0 outside the city, 1
// municipal, 2 alley).
struct Special {
  // Empty, with a note, past the named texts.
  static std::string text(const formats::tables::exe::ExeTexts& texts, std::uint8_t special);
};

}  // namespace sim::economy::building_window

namespace sim::economy::building_window::text {

struct Piece {
  std::string text;
  std::uint8_t ink = 0;  // 0 the window's ink, else a palette index
  bool operator==(const Piece&) const = default;
};
using Pieces = std::vector<Piece>;

// What the window shows of a building.
struct Fields {
  std::optional<std::string> controller_name;
  std::string other_name;
  std::int16_t pay = 0;
  bool gang_run = false;
  bool underpaid = false;
  std::uint8_t controller_gang = 0;
  std::uint8_t controller_ink = 0;
  std::uint8_t protected_ = 0;
  std::int16_t protection_pay = 0, protection_owing = 0;
  std::uint8_t protector_gang = 0, protector_ink = 0;
  std::uint32_t construction = 0;
  std::int32_t construction_price = 0;
  std::uint8_t construction_weeks = 0;
  std::uint32_t looks = 0;
  std::int32_t demand = 0;
  std::uint32_t guards = 0;
  std::int32_t profit = 0, worth = 0, cash = 0;
  std::int32_t made = 0;  // hundredths
  std::uint32_t charity_kind = 0;  // 0 soup kitchen, 1 church, 2 orphanage
  std::uint16_t shipped = 0;       // hundredths
  bool outside_city = false, municipal = false, alley = false;
  bool owned = false, known = false, paying = false;
  bool bankrupt = false, empty = false, empty_unknown = false;
  std::uint8_t has_status = 0;
  bool starting = false, open = false;
  std::uint8_t kind = 0;
  std::uint8_t business_kind = 0;
};

using GangNames = std::span<const std::string>;

// The window's pieces for the player's gang slot.
Pieces build(const formats::tables::exe::ExeTexts& texts, const Fields& f, std::uint8_t player, GangNames names);
Pieces build(const Fields& f, std::uint8_t player, GangNames names);
// The sack question.
Pieces confirm_sack(const formats::tables::exe::ExeTexts& texts, const Fields& f);
// The texts of the first n pieces with spacing characters as blanks.
std::string plain(const Pieces& pieces, std::size_t n);

}  // namespace sim::economy::building_window::text
