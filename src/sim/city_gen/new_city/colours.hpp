#pragma once
// Three small passes of a new city's build: each gang slot's colour from
// the human's choice, the headquarters centre tiles' byte from the gangs'
// standing, and the owner links of the gangs, police and FBI people.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "sim/city_gen/new_city/start.hpp"

namespace sim::world {
struct World;
}

namespace sim::city_gen::new_city::build {

// One colour index per gang slot: the chosen colour (its two low bits),
// the other three of 0..3 ascending, then slot i keeps colour i; cut to n
// entries (1 when n is 0).
std::vector<std::uint8_t> gang_colours_n(std::uint8_t chosen, std::size_t n);
// The same for four slots, slot 0 in the lowest byte.
std::uint32_t gang_colours(std::uint8_t chosen);

// The standing byte of gang slot i: (hidden tax - 1000) / 1000 as a byte,
// 255 when the slot holds no gang with a hidden tax.
std::uint8_t gang_standing(const world::World& w, std::size_t slot);
// Each start's headquarters tile on the saved city: its block is stamped,
// and a Kind2 or Kind4 body takes base + the slot's standing as its `suspicion`.
void hq_centre_suspicion(world::World& w, std::span<const start::GangStart> starts, std::uint8_t base);

// Every gang slot's object links to itself ("tree.+0x4"), every live
// policeman, squad and detective to the police department and every live
// FBI agent and leader to the FBI ("+0x8C"), each only once.
void owner_refs(world::World& w);

}  // namespace sim::city_gen::new_city::build
