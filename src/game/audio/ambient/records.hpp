#pragma once
// The records of the ambient sound: the bank fields it reads, the sound
// requests of the street, the source keys and their evaluated records, the
// queued requests, the selected voices and the scan state.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include "formats/sound.hpp"
#include "sim/world/object.hpp"

namespace game::audio::ambient {

using sim::world::object::ObjId;

// The fields of a bank sample that ambient sound reads.
struct Entry {
  std::uint8_t priority = 0;  // lower is more important
  std::uint8_t extra = 0;     // plays in at most extra + 1 voices at once
  bool looping = false;
  std::int32_t volume = 0;  // level, 0 to 4999
  std::int32_t radius = 0;
  std::int32_t full_radius = 0;
  std::uint8_t doppler = 0;
  std::uint32_t period = 0;  // nonzero: a candidate only when rnd % period is 0
};
Entry entry(const formats::sound::Sample& s);
// The bank's ambient voice count: 0 counts as 1, at most 16.
std::uint32_t voice_count(const formats::sound::SoundBank& bank);

using Bank = std::span<const formats::sound::Sample>;

// One sound event of the street since the last frame.
struct SoundRequest {
  std::int32_t x = 0;  // fine map position
  std::int32_t y = 0;
  std::uint32_t duration = 0;  // milliseconds, 0: the whole sample
  std::uint8_t kind = 0;       // 0 foreground, 1 to 6 a person's background sound
  std::uint8_t sample = 0;
  bool operator==(const SoundRequest&) const = default;
};

struct ObjectKey {
  std::uint8_t part = 0;
  ObjId id = 0;
  bool operator==(const ObjectKey&) const = default;
};
struct TileKey {
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool operator==(const TileKey&) const = default;
};
struct EventKey {
  std::uint64_t seq = 0;
  bool operator==(const EventKey&) const = default;
};
using Key = std::variant<ObjectKey, TileKey, EventKey>;

struct KeyHash {
  std::size_t operator()(const Key& k) const;
};

inline constexpr std::uint8_t PLAYING = 0x01;
inline constexpr std::uint8_t CANDIDATE = 0x04;
inline constexpr std::uint8_t LOOPING = 0x08;
inline constexpr std::uint8_t LATCH = 0x10;
inline constexpr std::uint8_t SHOT_TAIL = 0x20;
inline constexpr std::uint8_t SILENT = 255;  // priority: nothing to play

// The evaluated state of one source; a fresh one is all zero.
struct Rec {
  std::uint64_t sample = 0;
  std::int32_t distance = 0;
  std::int32_t prev_distance = 0;
  std::uint16_t volume = 0;
  std::int16_t pan = 0;
  std::uint8_t priority = 0;
  std::uint8_t flags = 0;
  std::uint8_t doppler = 0;
  bool operator==(const Rec&) const = default;
};

struct Queued {
  bool timed = false;
  std::uint64_t until_ms = 0;
  std::uint64_t seq = 0;
  std::uint64_t sample = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t radius = 0;
  std::int32_t full_radius = 0;
  std::uint16_t volume = 0;
  bool looping = false;
  bool started = false;
  bool done = false;
  std::uint8_t priority = 0;
  bool operator==(const Queued&) const = default;
};

// One selected voice.
struct Voice {
  Key key;
  std::uint64_t sample = 0;
  std::uint32_t frequency = 0;
  std::uint16_t volume = 0;
  std::int16_t pan = 0;
  std::uint8_t priority = 0;
  bool looping = false;
  bool start = false;
  bool operator==(const Voice&) const = default;
};

struct Tile {
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool operator==(const Tile&) const = default;
};

struct Scan {
  std::optional<std::uint64_t> next_draw_ms;
  std::uint32_t rnd = 0;
  std::vector<std::pair<Key, Rec>> sources;
  std::vector<Queued> queued;
  std::vector<Key> finishing;
  std::unordered_set<Key, KeyHash> selected;
  std::map<ObjId, std::uint8_t> shots;  // per person, the shots that got a sound
  std::uint64_t next_seq = 0;
  Tile rebuild_tile;
  std::optional<Tile> last_tile;
  std::uint32_t settle = 0;
  bool dirty = false;

  // Appends at most one queued request.
  void queue(const SoundRequest& r, Bank bank, std::uint64_t now_ms);
  // Back to the default but for shots, next_seq, next_draw_ms and rnd.
  void clear();
};

// The 20 x 20 tile window around (cx, cy).
constexpr bool in_window(std::int32_t cx, std::int32_t cy, std::int32_t x, std::int32_t y) {
  return cx - 10 <= x && x < cx + 10 && cy - 10 <= y && y < cy + 10;
}

// The ambient voices that play: key -> (sample, voice id).
using Playing = std::unordered_map<Key, std::pair<std::uint64_t, std::uint64_t>, KeyHash>;
// Whether a voice still plays.
using IsPlaying = std::function<bool(std::uint64_t voice)>;

}  // namespace game::audio::ambient
