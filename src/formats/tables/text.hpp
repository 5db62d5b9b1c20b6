#pragma once
// Front-end text tables: last week's report lines, report messages, the
// scenario and tutorial lists, and the default hall of fame.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "formats/error.hpp"

namespace formats::tables::text {

struct LastWeekReport {
  static constexpr std::size_t COUNT = 13;
  std::vector<std::string> lines;

  static Result<LastWeekReport> parse(std::span<const std::uint8_t> bytes);
  bool operator==(const LastWeekReport&) const = default;
};

struct ReportMessages {
  std::vector<std::string> messages;

  static Result<ReportMessages> parse(std::span<const std::uint8_t> bytes);
  bool operator==(const ReportMessages&) const = default;
};

struct MenuEntry {
  std::string head;
  std::string text;  // the bracketed block joined, '~' as line feeds
  std::string tail;

  static Result<std::vector<MenuEntry>> parse_all(std::span<const std::uint8_t> bytes);
  bool operator==(const MenuEntry&) const = default;
};

struct HallOfFameEntry {
  std::string first_name;
  std::string last_name;
  std::string nickname;
  std::int32_t score = 0;
  std::int32_t blocks = 0;
  std::int32_t people = 0;
  std::int32_t worth = 0;
  std::int32_t value5 = 0;
  std::int32_t value6 = 0;
  std::int32_t value7 = 0;
  std::array<std::int32_t, 5> face{};

  static Result<std::vector<HallOfFameEntry>> parse_all(std::span<const std::uint8_t> bytes);
  // The 104-byte record of the hall-of-fame file.
  std::array<std::uint8_t, 104> record(std::int32_t position) const;
  bool operator==(const HallOfFameEntry&) const = default;
};

}  // namespace formats::tables::text
