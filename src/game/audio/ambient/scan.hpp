#pragma once
// The ambient scans: the sources around the listener (tiles, people,
// vehicles and queued requests) kept up to date as it moves, evaluated each
// frame, ordered by priority and loudness, and the loudest few selected.
#include <cstdint>
#include <vector>

#include "game/audio/ambient/records.hpp"
#include "game/audio/positional.hpp"
#include "sim/world/world.hpp"

namespace game::audio::ambient {

enum class Mode { Full, Idle, Settled, Rebuild, Shift };

// The tile under the centre of the heard area.
Tile listener_tile(const audio::Ear& ear);

// The street: tiles, people, vehicles and queued requests.
std::vector<Voice> scan(const sim::world::World& w, const audio::Ear& ear, Bank bank, std::uint32_t voices,
                        Scan& s, std::uint64_t now_ms, const Playing& playing, const IsPlaying& is_playing);
// The plan: tiles and queued requests, rebuilt every frame.
std::vector<Voice> plan_scan(const sim::world::World& w, const audio::Ear& ear, Bank bank, std::uint32_t voices,
                             Scan& s, std::uint64_t now_ms, const Playing& playing, const IsPlaying& is_playing);
// Selects at most `voices` sources of the sorted list; refreshes selected
// and finishing.
std::vector<Voice> start_top(Scan& s, Bank bank, std::uint32_t voices);

// Step of the street scan's update mode for a listener tile: settles,
// marks rebuilds and moves last_tile.
Mode street_mode(Scan& s, Tile t);

}  // namespace game::audio::ambient
