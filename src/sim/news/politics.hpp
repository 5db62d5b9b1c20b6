#pragma once
// The election, mayor and police stories of the paper.
#include <cstdint>
#include <utility>

namespace sim::world {
struct World;
}

namespace sim::news {
struct Ctx;
struct Newspaper;
}  // namespace sim::news

namespace sim::news::headlines {

void election_news(const Ctx& ctx, Newspaper& paper);
void elections(const Ctx& ctx, Newspaper& paper);
void election_item(const Ctx& ctx, Newspaper& paper, std::uint32_t kind, std::uint8_t slot);
void election_called(const Ctx& ctx, Newspaper& paper);
// This week's bombings and killings among the police's crime events.
std::pair<std::uint32_t, std::uint32_t> police_counts(const world::World& w);
void mayor_slams(const Ctx& ctx, Newspaper& paper);
void fbi_crackdown(const Ctx& ctx, Newspaper& paper);

}  // namespace sim::news::headlines
