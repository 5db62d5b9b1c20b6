/*
 * Reads vehicle scripts one after another from a single cursor, each a fixed-size head followed by
 * steps and their items. Counts from the file steer the loops, but reservations are capped by what
 * the remaining bytes could hold, so a wrong count cannot ask for much memory before a read fails.
 */
#include "formats/vehscript.hpp"

#include <algorithm>

#include "formats/cur.hpp"
#include "formats/utf8.hpp"

namespace formats::vehscript {

namespace {
// Bytes before the first step: 14 of values and flags, 44 of table, 2 for the step count and 50 of
// name, with one flag among the 14 lying after the table.
constexpr std::size_t kHead = 111;
constexpr std::size_t kName = 50;

Result<Script> script(cur::Cur& c) {
  Script s;
  TRY(s.head.value1, c.u32());
  TRY(s.head.value2, c.u32());
  TRY(s.head.byte1, c.u8());
  TRY(s.head.byte2, c.u8());
  for (auto& v : s.head.table) {
    TRY(v, c.u32());
  }
  TRY(s.head.value3, c.u32());
  TRY(s.head.byte3, c.u8());
  TRY(auto steps, c.u16());
  TRY(auto name, c.take(kName));
  // The name ends at its first zero; without one all 50 bytes count.
  auto end = std::find(name.begin(), name.end(), std::uint8_t{0});
  s.name = utf8::from_latin1(name.first(static_cast<std::size_t>(end - name.begin())));
  // A step takes at least 5 bytes: item count, turn and distance.
  s.steps.reserve(std::min<std::size_t>(steps, c.left() / 5));
  for (std::size_t i = 0; i < steps; ++i) {
    Step st;
    TRY(auto items, c.u16());
    TRY(st.turn, c.u8());
    TRY(st.distance, c.u16());
    st.items.reserve(std::min<std::size_t>(items, c.left() / 4));
    for (std::size_t k = 0; k < items; ++k) {
      Item it;
      TRY(it.kind, c.u8());
      TRY(it.value, c.u8());
      TRY(it.at, c.u16());
      st.items.push_back(it);
    }
    s.steps.push_back(std::move(st));
  }
  return s;
}
}  // namespace

Result<std::vector<Script>> parse(std::span<const std::uint8_t> bytes) {
  cur::Cur c(bytes, "VehicleScript.vs");
  TRY(auto n, c.u16());
  std::vector<Script> out;
  out.reserve(std::min<std::size_t>(n, c.left() / kHead));
  for (std::size_t i = 0; i < n; ++i) {
    TRY(auto s, script(c));
    out.push_back(std::move(s));
  }
  TRY_VOID(c.done());
  return out;
}

}  // namespace formats::vehscript
