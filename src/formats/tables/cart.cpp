/*
 * Reads the attack table from text into the saved city's structs, one attack at a time, and stops
 * with an error at the first bad count or value.
 */
#include "formats/tables/cart.hpp"

#include "base/text.hpp"
#include "formats/tables/read.hpp"

namespace formats::tables::cart {

Result<std::vector<save::city::CartAttack>> parse(std::span<const std::uint8_t> bytes) {
  xtx::TextReader r(bytes);
  TRY(std::int32_t n, r.int_());
  // The cast turns a negative count into a huge one, so one comparison refuses both ends.
  if (static_cast<std::uint32_t>(n) > 64) return invalid(base::cat("cart table: ", n, " attack types"));
  static constexpr std::size_t SLOT_OF_LIST[4] = {0, 2, 1, 3};
  std::vector<save::city::CartAttack> out;
  for (std::int32_t i = 0; i < n; ++i) {
    // This number is read only to move past it.
    TRY_VOID(r.int_());
    save::city::CartAttack a;
    for (std::size_t list = 0; list < 4; ++list) {
      TRY(std::int32_t count, r.int_());
      if (static_cast<std::uint32_t>(count) > 64)
        return invalid(base::cat("cart table: ", count, " results in a list"));
      auto& slot = a.lists[SLOT_OF_LIST[list]];
      for (std::int32_t k = 0; k < count; ++k) {
        std::array<std::uint8_t, 5> v{};
        for (auto& x : v) {
          TRY(x, u8_(r));
        }
        // Five numbers are read but v[2] is dropped: 1 2 3 4 5 is stored as 1, 2, 4, 5.
        slot.push_back({v[0], v[1], v[3], v[4]});
      }
    }
    out.push_back(std::move(a));
  }
  return out;
}

}  // namespace formats::tables::cart
