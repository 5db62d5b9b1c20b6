#pragma once
// Tile lists and the reference records of last week's report entries.
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "formats/save/refs_enc.hpp"
#include "formats/save/report.hpp"

namespace formats::save::refs {

// A map position of a gang's tile lists.
struct TilePos {
  std::uint16_t x = 0;
  std::uint16_t y = 0;
  TVN_FIELDS(TilePos, x, y)
};

// An i32 count (0 or less: empty), then per entry two coordinates: bytes, or
// u16 with the cursor's wide flag.
Result<std::vector<TilePos>> tiles(Cur& c);

namespace report_refs {
struct Object {
  OptId id;
  TVN_FIELDS(Object, id)
};
struct Id {
  std::uint32_t id = 0;
  TVN_FIELDS(Id, id)
};
struct Kind9 {
  std::uint32_t id = 0;
  TVN_FIELDS(Kind9, id)
};
struct Pair {
  std::uint32_t first = 0;
  std::uint32_t second = 0;
  TVN_FIELDS(Pair, first, second)
};
struct None {
  static constexpr std::string_view tvn_name = "None";
  template <class S, class V>
  static void tvn_fields(S&, V&) {}
  template <class S, class V>
  static void tvn_pairs(S&, S&, V&) {}
  bool operator==(const None&) const = default;
};
}  // namespace report_refs

// The ids one report entry points at; which of them depends on its kind.
using ReportRefs =
    std::variant<report_refs::Object, report_refs::Id, report_refs::Kind9, report_refs::Pair, report_refs::None>;

// One record per report entry, each behind the entry's kind word.
Result<std::vector<ReportRefs>> report(Cur& c, std::span<const report::Entry> entries);

}  // namespace formats::save::refs

namespace formats::save::objects {
template <>
struct Codec<refs::ReportRefs> {
  static void debug(const refs::ReportRefs& r, std::string& out);
};
}  // namespace formats::save::objects
