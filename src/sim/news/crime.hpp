#pragma once
// The crime items of the paper, the phrase for the crime behind an arrest or
// a court case, and the word for an unnamed victim.
#include <cstdint>
#include <string>

#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::news {

struct Ctx;
struct Newspaper;

// The phrase naming the crime `object` stands for.
std::string crime_text(const Ctx& ctx, bool linked, world::object::ObjId object);
// "Officer of the law", "Hoodlum", "Lady"...: the person as the player knows him.
const std::string& role(const world::World& w, std::uint8_t player_slot, world::object::ObjId person);
// The bombings, killings and fires of the police's and then the FBI's events.
void crime_reports(const Ctx& ctx, Newspaper& paper);

}  // namespace sim::news
