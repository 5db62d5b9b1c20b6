#pragma once
// What the informers know of the gangs, what they ask for it and what a
// purchase changes. Targets are gang slots 0 to 7 and FREE_HOODS; offers
// and purchases take the nine targets in ORDER.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "sim/law/informer_visits.hpp"

namespace sim::law::informer {

inline constexpr std::array<std::uint8_t, 9> ORDER = {0, 1, 2, 3, FREE_HOODS, 4, 5, 6, 7};
using Amounts = std::array<std::int32_t, 9>;

bool known_by(const world::World& w, ObjId person, std::size_t slot);
std::vector<ObjId> known_members(const world::World& w, std::uint8_t target, std::size_t slot);
std::size_t unknown_count(const world::World& w, std::uint8_t target, std::size_t slot);
// The informer's level, 1 for a stored 0; 0 for an object that is no
// informer.
std::uint8_t level(const world::World& w, ObjId informer);
Amounts knowledge(const world::World& w, ObjId informer, std::size_t buyer);
std::int32_t price_base(const world::World& w, std::uint8_t target, std::size_t buyer, std::int32_t amount);
std::int32_t price(const world::World& w, ObjId informer, std::uint8_t target, std::size_t buyer, std::int32_t amount);
// Marks the first count people of the target the buyer does not know;
// how many people were passed.
std::int32_t reveal(world::World& w, std::uint8_t target, std::size_t buyer, std::int32_t count);
void buy(world::World& w, std::span<const ObjId> informers, const Amounts& amounts, const std::array<bool, 9>& chosen,
         std::size_t buyer, std::int32_t price);
std::vector<ObjId> available(const world::World& w);
void store_knowledge(world::World& w, std::size_t buyer);

}  // namespace sim::law::informer
