#pragma once
// Which bank sample a source plays now: map tiles, people (talk, shots and
// their echoes) and vehicles (engines, horns, sirens).
#include <cstdint>
#include <optional>

#include "game/audio/ambient/records.hpp"
#include "game/audio/positional.hpp"
#include "sim/world/world.hpp"

namespace game::audio::ambient {

struct Candidate {
  std::int32_t distance = 0;
  std::uint16_t volume = 0;
  std::int16_t pan = 0;
  std::uint8_t priority = 0;
  std::uint8_t doppler = 0;
  bool looping = false;
};

// Fixed per source and frame.
struct Context {
  Bank bank;
  std::uint32_t rnd = 0;
  std::int32_t x = 0;  // the source's fine position
  std::int32_t y = 0;
  audio::Ear ear;
};

std::optional<Candidate> candidate(std::uint64_t s, const Context& c);

// The record takes sample s when it is not playing; nothing audible: SILENT.
void apply(Rec& r, std::uint64_t s, const Context& c);
// Silent, and its voice stops at once.
void cut(Rec& r);
// A one-shot that replaces whatever the source plays; sets LATCH.
void one_shot(Rec& r, std::uint64_t s, const Context& c);

// The saved tile at (x, y), none off the map or outside the block list.
const formats::save::city::Tile* tile_at(const sim::world::World& w, std::int32_t x, std::int32_t y);
bool map_object_count(const sim::world::World& w, std::int32_t x, std::int32_t y);
// Draws from the world's parked main stream for a street tile that is not
// playing.
std::optional<std::uint64_t> map_sample(const sim::world::World& w, std::int32_t x, std::int32_t y,
                                        std::uint8_t flags, std::uint32_t rnd);
// A tile source: its sample at the tile's centre, or the record unchanged.
void tile_rule(const sim::world::World& w, std::int32_t x, std::int32_t y, Rec& r, Bank bank, std::uint32_t rnd,
               const audio::Ear& ear);

// The sound parts of an object (0 to 3).
std::uint32_t parts_on(const sim::world::object::Object& o);

struct Look {
  std::uint8_t gender = 2;  // 2: not a person
  std::uint8_t kind = 0;
  std::uint8_t bits = 0;
  std::uint8_t frame = 0;
  std::uint8_t action = 0;
  std::uint8_t look = 0;
  std::uint8_t anim = 0;
  bool operator==(const Look&) const = default;
};
Look person_look(const sim::world::World& w, ObjId id);

// `unsounded` is the person's count of shots not yet sounded, changed in
// place; the random choices draw from the main stream of `streams`.
void person_sample(const Look& look, Rec& r, std::uint8_t& unsounded, const Context& c,
                   sim::world::CrtStreams& streams);
void shot(Rec& r, std::uint8_t& unsounded, std::uint64_t s, const Context& c);
bool siren(const sim::world::World& w, ObjId car);

// An object source: the person or vehicle rules; the scan's shot counts
// follow the person's.
void object_rule(const sim::world::World& w, const ObjectKey& key, Rec& r, Scan& scan, Bank bank,
                 const audio::Ear& ear);

}  // namespace game::audio::ambient
