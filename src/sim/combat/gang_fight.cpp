#include "sim/combat/gang_fight.hpp"

#include "formats/tables/exe.hpp"
#include "sim/combat/fight_counts.hpp"

namespace sim::combat::gang_fight {

std::uint8_t order_fight(const formats::tables::exe::ExeTexts& texts, std::uint32_t h) {
  return h < texts.order_fight.size() ? texts.order_fight[h] : 0;
}

std::uint8_t gang_choice(const formats::tables::exe::ExeTexts& texts, std::uint32_t a, std::uint32_t b,
                         std::uint32_t c, bool e, bool f, std::uint8_t l, bool g, std::uint8_t k, std::uint8_t h) {
  using fight_counts::gang_number;
  const std::uint8_t o = order_fight(texts, h);
  std::uint8_t r = h == 0 ? 2 : 3;
  if (g && k == 3) r = 0;
  if (g && k == 5) r = 1;
  if (e && (c == 15 || c != gang_number(a))) return NO_FIGHT;
  if (gang_number(a) == gang_number(b)) return l == 0 ? NO_FIGHT : SAME_GANG;
  // Class 0 and 1 orders fight, class 2 orders meet without a fight.
  const auto by_class = [&](std::uint8_t fight) -> std::uint8_t { return o < 2 ? fight : o == 2 ? 0 : NO_FIGHT; };
  switch (l) {
    case 0: return r <= 1 ? r : NO_FIGHT;
    case 2: return r == 0 ? 0 : r == 2 ? 2 : r == 3 ? by_class(3) : NO_FIGHT;
    case 3:
      if (r == 0) return f ? NO_FIGHT : 0;
      if (r == 3 && f) return by_class(4);
      return NO_FIGHT;
    default: return NO_FIGHT;
  }
}

std::uint8_t odds_base(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) {
  const std::int32_t first = b == 2 ? 0 : (a == 0 || a == 14 ? 1 : 0) - b + 1;
  const auto v = static_cast<std::uint8_t>(first + (c < 129 ? -1 : 0) + (d < 33 ? 1 : 0));
  return v >= 3 ? 3 : v;
}

}  // namespace sim::combat::gang_fight
