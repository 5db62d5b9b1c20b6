#pragma once
// Texts read from the game's executable at fixed virtual addresses, each
// with a built-in default.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/game_dir.hpp"
#include "formats/tables/install_dir.hpp"

namespace formats::tables::exe {

// A zero-terminated text of bytes 1, 10 and 32..126 at `va`, shorter than
// `limit`; nothing when unmapped, empty, unterminated or holding another byte.
std::optional<std::string> text_at(std::span<const std::uint8_t> image, std::uint32_t va, std::size_t limit);
// Exactly `len` bytes at `va`, inside one section's raw data.
std::optional<std::vector<std::uint8_t>> bytes_at(std::span<const std::uint8_t> image, std::uint32_t va,
                                                  std::size_t len);

inline constexpr std::size_t NAMED_COUNT = 20;
inline constexpr std::size_t GOAL_COUNT = 57;
inline constexpr std::size_t TEMPLATE_COUNT = 216;
inline constexpr std::uint32_t ORDER_FIGHT_VA = 0x79D538;
inline constexpr std::size_t GOAL_LIMIT = 48;
inline constexpr std::size_t TEMPLATE_LIMIT = 128;

struct Named {
  std::uint32_t va;
  std::size_t limit;
  std::string_view fallback;
};
struct Template {
  std::uint32_t va;
  std::string_view fallback;
};
// Where each text lives and its default.
std::span<const Named> named_table();
std::span<const std::uint32_t> goal_vas();
std::span<const Template> template_table();

struct ExeTexts {
  std::string nobody_running;
  std::string controller_unknown;
  std::string business_empty;
  std::string business_bankrupt;
  std::string church;
  std::string orphanage;
  std::string outside_city;
  std::string municipal_building;
  std::string alley;
  std::string special_bankrupt;
  std::string warehouse;
  std::string soup_kitchen;
  std::string shut_down_question;
  std::string charge_community;
  std::string charge_tax;
  std::string charge_graft;
  std::string charge_unlawful_business;
  std::string leader_first_name;
  std::string leader_last_name;
  std::string leader_nickname;
  std::vector<std::string> goal_names;  // always 57
  std::vector<std::string> templates;   // always 216
  std::array<std::uint8_t, 64> order_fight{};

  // The twenty named texts by number, in the order above.
  const std::string& named(std::size_t i) const;
  std::string& named(std::size_t i);

  static ExeTexts defaults();
  // Each text from the executable where it is acceptable, else its default.
  static ExeTexts read(const GameDir& dir);
  // As read; texts that differ from the defaults are registered for the
  // process (with the folder) unless something is registered already.
  static ExeTexts load(const GameDir& dir);
  // The process-wide texts: filled once from the registered installation.
  static const ExeTexts& install();

  // Template n (below 216) filled with the argument texts.
  std::string fmt(std::uint8_t n, std::span<const std::string> args) const;

  bool operator==(const ExeTexts&) const = default;
};

}  // namespace formats::tables::exe
