/*
 * Reads and writes the payloads of save chunks 19, 20 and 21. Each parser moves one cursor through
 * the payload, returns the first error it meets and ends with finish; its writer puts the same
 * data out in the same order. The MarkerTile codec serves the three tiles of a SavedMarker, which
 * make a marker's stored size vary.
 */
#include "formats/save/misc_markers.hpp"

#include "formats/chunks.hpp"

namespace formats::save {

namespace objects {

Result<void> Codec<misc::MarkerTile>::read(Cur& c, misc::MarkerTile& t) {
  TRY(auto flag, c.u32());
  if (flag == 0) {
    t.xy.reset();
    return {};
  }
  // Refused because write can only give back 0 or 1, so another value would be lost on saving.
  if (flag != 1) return invalid(base::cat("save chunk 19: marker tile flag ", flag, " (the writer stores 0 / 1)"));
  TRY(auto x, c.pos());
  TRY(auto y, c.pos());
  t.xy.emplace(x, y);
  return {};
}

void Codec<misc::MarkerTile>::write(const misc::MarkerTile& t, Out& out) {
  write::put_u32(out, t.xy ? 1 : 0);
  if (t.xy) {
    // Coord takes its width from the layout, so a present tile is 6 or 8 bytes with its flag; an
    // empty one is 4.
    write_to(Coord(t.xy->first), out);
    write_to(Coord(t.xy->second), out);
  }
}

void Codec<misc::MarkerTile>::debug(const misc::MarkerTile& t, std::string& out) {
  if (t.xy) {
    out += base::cat("Some((", t.xy->first, ", ", t.xy->second, "))");
  } else {
    out += "None";
  }
}

}  // namespace objects

namespace misc {

namespace {
// Six u32 words (24), the variant byte (1) and three empty tiles of one flag word each (12).
constexpr std::size_t MIN_MARKER_SIZE = 37;

// A count checked against the smallest stored size of its elements before
// anything is read or reserved.
Result<std::size_t> sized_count(cur::Cur& c, std::size_t min_size) {
  std::size_t at = c.position();
  TRY(auto n, c.u32());
  // Division cannot overflow as a product might: with 100 bytes left and 37 per marker only 2 fit,
  // so a count of 3 fails.
  if (n > c.left() / min_size)
    return invalid(base::cat(c.what(), ": count ", n, " at byte ", at, " is larger than the file"));
  return static_cast<std::size_t>(n);
}
}  // namespace

Result<SavedMarker> saved_marker(cur::Cur& c) { return objects::rd<SavedMarker>(c); }
Result<SavedEffect> saved_effect(cur::Cur& c) { return objects::rd<SavedEffect>(c); }

Result<Chunk19> parse_chunk19(std::span<const std::uint8_t> payload, const Layout& layout) {
  cur::Cur c(payload, "save chunk 19", layout);
  Chunk19 out;
  TRY(auto m, sized_count(c, MIN_MARKER_SIZE));
  TRY_VOID(objects::read_elements(c, m, out.map_markers));
  // 27 is the 13-byte Entity, three u32 words and two single bytes.
  TRY(auto e, sized_count(c, 27));
  TRY_VOID(objects::read_elements(c, e, out.effects));
  TRY_VOID(objects::read_into(c, out.type07s));
  TRY_VOID(finish(c, 19));
  return out;
}

Result<Chunk20> parse_chunk20(std::span<const std::uint8_t> payload) {
  cur::Cur c(payload, "save chunk 20");
  TRY(auto n, c.u32());
  // The entries have a fixed size: a count they cannot fill is short at once.
  std::size_t need = static_cast<std::size_t>(n) * CHUNK20_ENTRY_SIZE;
  // With n = 3 the payload needs 4 + 105 bytes.
  if (need > c.left()) return short_read(end_of(4, need), payload.size(), c.what());
  Chunk20 out;
  TRY_VOID(objects::read_elements(c, n, out.entries));
  TRY_VOID(finish(c, 20));
  return out;
}

Result<std::vector<Chunk21Entry>> parse_chunk21(std::span<const std::uint8_t> payload) {
  cur::Cur c(payload, "save chunk 21");
  TRY(auto n, c.u8());
  std::vector<Chunk21Entry> out;
  out.reserve(n);
  for (unsigned i = 0; i < n; ++i) {
    Chunk21Entry e;
    TRY(e.b_00, c.u8());
    TRY(auto k, c.u8());
    for (unsigned j = 0; j < k; ++j) {
      TRY(auto b, c.take(8));
      std::array<std::uint8_t, 8> item{};
      std::copy(b.begin(), b.end(), item.begin());
      e.items.push_back(item);
    }
    out.push_back(std::move(e));
  }
  TRY_VOID(finish(c, 21));
  return out;
}

std::vector<std::uint8_t> write_chunk19(const Chunk19& c, const Layout& layout) {
  objects::Out out(layout);
  objects::wr(c.map_markers, out);
  objects::wr(c.effects, out);
  objects::wr(c.type07s, out);
  return std::move(out.bytes);
}

// The default Layout will do because no entry field changes width with the layout.
// Chunk20::markers is not passed in, as those ids belong to chunk 12.
std::vector<std::uint8_t> write_chunk20(const std::vector<Chunk20Entry>& entries) {
  return objects::to_bytes(entries, Layout{});
}

std::vector<std::uint8_t> write_chunk21(const std::vector<Chunk21Entry>& entries) {
  objects::Out out;
  objects::write::put_u8(out, static_cast<std::uint8_t>(entries.size()));
  for (const auto& e : entries) {
    objects::write::put_u8(out, e.b_00);
    objects::write::put_u8(out, static_cast<std::uint8_t>(e.items.size()));
    for (const auto& item : e.items) objects::write::put_bytes(out, item);
  }
  return std::move(out.bytes);
}

}  // namespace misc
}  // namespace formats::save
