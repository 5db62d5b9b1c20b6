/*
 * Decodes bank samples into the fields ambient sound reads, hashes source keys and turns street
 * sound requests into queued records. A request copies its level, radii and looping from the bank
 * on arrival, and its sequence number becomes the EventKey under which later scans find it.
 */
#include "game/audio/ambient/records.hpp"

#include <algorithm>

namespace game::audio::ambient {

Entry entry(const formats::sound::Sample& s) {
  Entry e;
  // One word packs three fields: 0x00010203 gives priority 3, extra 2 and looping true.
  e.priority = static_cast<std::uint8_t>(s.words[1]);
  e.extra = static_cast<std::uint8_t>(s.words[1] >> 8);
  e.looping = static_cast<std::uint8_t>(s.words[1] >> 16) != 0;
  e.volume = static_cast<std::int32_t>(s.words[2]);
  e.radius = static_cast<std::int32_t>(s.words[3]);
  e.full_radius = static_cast<std::int32_t>(s.words[4]);
  e.doppler = static_cast<std::uint8_t>(s.words[5]);
  e.period = s.words[6];
  return e;
}

std::uint32_t voice_count(const formats::sound::SoundBank& bank) { return std::clamp<std::uint32_t>(bank.header[9], 1, 16); }

std::size_t KeyHash::operator()(const Key& k) const {
  std::uint64_t v = 0;
  if (auto* o = std::get_if<ObjectKey>(&k)) v = (std::uint64_t{o->id} << 8) | o->part;
  if (auto* t = std::get_if<TileKey>(&k))
    v = (std::uint64_t{static_cast<std::uint32_t>(t->x)} << 32) | static_cast<std::uint32_t>(t->y);
  if (auto* e = std::get_if<EventKey>(&k)) v = e->seq;
  v ^= std::uint64_t{k.index()} << 61;
  v *= 0x9E37'79B9'7F4A'7C15ull;
  return static_cast<std::size_t>(v ^ (v >> 29));
}

void Scan::queue(const SoundRequest& r, Bank bank, std::uint64_t now_ms) {
  const std::uint64_t n = r.sample;
  // Foreground sample 40 borrows level, priority and radii from entry 39 but still plays 40, so
  // both must lie in the bank.
  const std::uint64_t e = r.kind == 0 && n == 40 ? 39 : n;
  if (e >= bank.size() || n >= bank.size()) return;
  const Entry set = entry(bank[e]);
  Queued q;
  q.seq = ++next_seq;
  if (r.kind != 0) {
    q.priority = 7;
    q.volume = static_cast<std::uint16_t>(std::max(0, set.volume - 1000));
  } else {
    q.priority = set.priority;
    q.volume = static_cast<std::uint16_t>(std::max(0, set.volume));
  }
  q.timed = r.duration != 0;
  q.until_ms = now_ms + r.duration;
  q.sample = n;
  q.x = r.x;
  q.y = r.y;
  q.radius = set.radius;
  q.full_radius = set.full_radius;
  q.looping = entry(bank[n]).looping;
  queued.push_back(q);
  // Makes the next street scan rebuild its list, the step that adds event sources; background
  // requests wait for a rebuild that comes anyway.
  if (r.kind == 0) dirty = true;
}

void Scan::clear() {
  Scan fresh;
  fresh.shots = std::move(shots);
  fresh.next_seq = next_seq;
  fresh.next_draw_ms = next_draw_ms;
  fresh.rnd = rnd;
  *this = std::move(fresh);
}

}  // namespace game::audio::ambient
