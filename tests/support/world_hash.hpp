#pragma once
// A stable hash of a world and its tick state: FNV-1a 64 over the generator,
// the clock, the note counts, every object slot's record bytes (pending
// goals written in), links and child lists in slot order, the world lists
// and the tick map's flag words; never pointers, padding or hash-map order.
#include <cstdint>
#include <span>
#include <string_view>
#include <variant>

#include "formats/save/objects/record.hpp"
#include "sim/people/tick_state.hpp"
#include "sim/world/world.hpp"

namespace test_support {

struct Fnv64 {
  std::uint64_t h = 0xcbf29ce484222325ull;
  void byte(std::uint8_t b) {
    h ^= b;
    h *= 0x100000001b3ull;
  }
  void bytes(std::span<const std::uint8_t> b) {
    for (auto x : b) byte(x);
  }
  void u64(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) byte(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void text(std::string_view s) {
    u64(s.size());
    for (char c : s) byte(static_cast<std::uint8_t>(c));
  }
};

inline std::uint64_t world_hash(const sim::world::World& w, const sim::people::TickState& t) {
  Fnv64 f;
  f.u64(w.rng.state);
  const auto& c = t.clock;
  for (std::uint64_t v : {std::uint64_t{c.clock}, std::uint64_t{c.start}, std::uint64_t{c.draws},
                          std::uint64_t{c.last_draw}, std::uint64_t{c.speed}, std::uint64_t{c.tick_counter},
                          std::uint64_t{c.week_over}, std::uint64_t{c.half}, t.ticks, std::uint64_t{w.clock},
                          std::uint64_t{w.order_serial}})
    f.u64(v);
  for (const auto& [note, n] : t.notes.counts) {
    f.text(note);
    f.u64(n);
  }
  // A copy of the store holds the pending goals in its records.
  const sim::world::object_store::ObjectStore store = w.objects;
  for (const auto& o : store) {
    f.u64(static_cast<std::uint64_t>(o.cls));
    std::visit([&](const auto& box) { f.bytes(formats::save::objects::to_bytes(*box, formats::save::Layout{})); },
               o.data.variant());
    for (const auto& l : o.links) {
      f.text(l.field);
      for (auto a : l.at) f.u64(a);
      f.u64(l.target.v.index());
      if (auto id = l.target.to()) f.u64(*id);
      if (auto* u = l.target.unresolved()) f.u64(u->id);
    }
    for (const auto& ch : o.children) {
      f.text(ch.field);
      for (auto id : ch.ids) f.u64(id);
    }
  }
  for (const auto& row : w.lists.rows) {
    f.u64(row.size());
    for (auto id : row) f.u64(id);
  }
  f.u64(w.lists.train);
  for (const auto& tile : t.map.tiles) f.u64(tile.flags2c);
  return f.h;
}

}  // namespace test_support
