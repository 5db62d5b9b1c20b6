#pragma once
// Pure rules of gang fights: how a squad meets another gang, an order
// type's fight class and a base for the fight odds.
#include <cstdint>

namespace formats::tables::exe {
struct ExeTexts;
}

namespace sim::combat::gang_fight {

// The decisions of `gang_choice` beyond the fight kinds 0 to 4.
inline constexpr std::uint8_t NO_FIGHT = 254, SAME_GANG = 255;

// The order-fight class of order type h (the executable's table of order
// classes, the one reader of it); 0 above 63.
std::uint8_t order_fight(const formats::tables::exe::ExeTexts& texts, std::uint32_t h);

// How a squad (hood flags a) meets another's person (hood flags b) of gang
// c: e other officers near, f and l the relation, g with kind k, h the
// order type.
std::uint8_t gang_choice(const formats::tables::exe::ExeTexts& texts, std::uint32_t a, std::uint32_t b,
                         std::uint32_t c, bool e, bool f, std::uint8_t l, bool g, std::uint8_t k, std::uint8_t h);

// 0 to 3.
std::uint8_t odds_base(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d);

}  // namespace sim::combat::gang_fight
