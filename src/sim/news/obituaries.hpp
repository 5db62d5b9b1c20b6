#pragma once
// The obituary line of a death notice, and the warlord headline of a boss's
// death.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "formats/save/report.hpp"
#include "sim/news/newspaper.hpp"

namespace sim::news {

struct Ctx;

// The fields of a death notice, as the report list stores them.
struct DeathNotice {
  std::optional<std::array<std::string, 3>> names;  // first, nickname, last: bytes to the first zero
  std::uint8_t kind = 0;  // bit 0: a woman
  bool boss = false;
  std::uint8_t group = 0;
  std::uint8_t first = 0, last = 0, nickname = 0;  // name table indexes
  std::uint8_t cause = 0;                          // 0 blast, 1 blaze, 2 shootout or other
  std::array<std::uint8_t, 5> parts{};             // face-part bytes A to E
  bool member = false;
  std::uint16_t x = 0, y = 0;
  std::uint32_t key = 0;  // the identity word

  // None for entries of other kinds.
  static std::optional<DeathNotice> of(const formats::save::report::Entry& e);
  FacePortrait face(std::uint32_t picture_key) const;
};

void death(const Ctx& ctx, Newspaper& paper, const formats::save::report::Entry& entry);

}  // namespace sim::news
