/*
 * Parses and writes the small world chunks. Chunks 0, 11, 16 and 23 describe themselves well
 * enough for the generic whole-chunk reader, while block maps and street names need sizes the
 * caller supplies, so they have parse functions here and Codecs without a read. The writers store
 * none of those outside sizes, which means the containers must already have the lengths a later
 * parse will be told to expect.
 */
#include "formats/save/misc.hpp"

#include <algorithm>

#include "base/text.hpp"
#include "formats/chunks.hpp"
#include "formats/save/objects/custom.hpp"

namespace formats::save::misc {

Result<Chunk0> parse_chunk0(std::span<const std::uint8_t> chunk, const Layout& layout) {
  return objects::chunks::whole<Chunk0>(chunk, "save chunk 0", 0, layout);
}

Result<Chunk11> parse_chunk11(std::span<const std::uint8_t> chunk) {
  return objects::chunks::whole<Chunk11>(chunk, "save chunk 11", 11, Layout{});
}

Result<Chunk16> parse_chunk16(std::span<const std::uint8_t> chunk) {
  return objects::chunks::whole<Chunk16>(chunk, "save chunk 16", 16, Layout{});
}

Result<Chunk23> parse_chunk23(std::span<const std::uint8_t> chunk) {
  return objects::chunks::whole<Chunk23>(chunk, "save chunk 23", 23, Layout{});
}

// The maps lie one after another, n bytes each: 4 columns and 100 blocks use 400 bytes. Maps
// beyond layout.columns() stay empty.
Result<BlockMaps> parse_block_maps(std::span<const std::uint8_t> chunk, std::uint64_t blocks, const Layout& layout) {
  cur::Cur c(chunk, "save chunk 3");
  BlockMaps m;
  const auto n = static_cast<std::size_t>(blocks);
  for (std::size_t g = 0; g < layout.columns(); ++g) {
    TRY(auto b, c.take(n));
    m.maps[g].assign(b.begin(), b.end());
  }
  TRY_VOID(finish(c, 3));
  return m;
}

Result<StreetNames> parse_street_names(std::span<const std::uint8_t> chunk, std::uint32_t width,
                                       std::uint32_t height) {
  cur::Cur c(chunk, "save chunk 13");
  // The bounds are inclusive, so a width of 0 still reads one name. All x names come before the
  // first y name, with no count between them.
  StreetNames s;
  // 64-bit counters: width + 1 names may be 2^32 of them.
  for (std::uint64_t i = 0; i <= width; ++i) {
    TRY(auto name, objects::rd<report::ByteString>(c));
    s.x_names.push_back(std::move(name));
  }
  for (std::uint64_t i = 0; i <= height; ++i) {
    TRY(auto name, objects::rd<report::ByteString>(c));
    s.y_names.push_back(std::move(name));
  }
  TRY_VOID(finish(c, 13));
  return s;
}

}  // namespace formats::save::misc

namespace formats::save::objects {

Result<void> Codec<misc::Chunk0>::read(Cur& c, misc::Chunk0& v) {
  // The narrow layout stores no count, so this value stands unless the wide branch replaces it
  // with the stored one.
  std::size_t n = misc::CHUNK0_NARROW_ENTRIES;
  if (c.wide()) {
    TRY(n, c.count32());
  }
  TRY_VOID(read_elements(c, n, v.entries));
  TRY_VOID(read_into(c, v.x));
  TRY_VOID(read_into(c, v.y));
  TRY(v.value, c.u32());
  return {};
}

void Codec<misc::Chunk0>::write(const misc::Chunk0& v, Out& out) {
  // In the narrow layout the count is left out, so entries must hold exactly
  // CHUNK0_NARROW_ENTRIES; otherwise the reader would take x from the wrong offset.
  if (out.layout.wide) write::put_u32(out, static_cast<std::uint32_t>(v.entries.size()));
  for (const auto& e : v.entries) write_to(e, out);
  write_to(v.x, out);
  write_to(v.y, out);
  write::put_u32(out, v.value);
}

void Codec<misc::Chunk0>::debug(const misc::Chunk0& v, std::string& out) { debug_fields(v, out); }

void Codec<misc::BlockMaps>::write(const misc::BlockMaps& v, Out& out) {
  std::size_t len = 0;
  // The common length is the longest of all eight maps, including those past the columns written.
  for (const auto& m : v.maps) len = std::max(len, m.size());
  for (std::size_t g = 0; g < out.layout.columns(); ++g) {
    write::put_bytes(out, v.maps[g]);
    // Pads a shorter map with zeros so that each column starts at a multiple of len. With lengths
    // 100, 100, 90 and 0 in 4 columns, the padding is 0, 0, 10 and 100 bytes, 400 in total. len is
    // the maximum, so the subtraction cannot go below zero.
    out.bytes.resize(out.bytes.size() + (len - v.maps[g].size()), 0);
  }
}

void Codec<misc::BlockMaps>::debug(const misc::BlockMaps& v, std::string& out) {
  out += "BlockMaps { maps: [";
  for (std::size_t g = 0; g < v.maps.size(); ++g) {
    if (g) out += ", ";
    detail::debug_bytes(out, v.maps[g]);
  }
  out += "] }";
}

void Codec<misc::StreetNames>::write(const misc::StreetNames& v, Out& out) {
  // x_names needs width + 1 entries and y_names height + 1, because parse_street_names splits the
  // two lists by those numbers alone.
  for (const auto& n : v.x_names) write_to(n, out);
  for (const auto& n : v.y_names) write_to(n, out);
}

void Codec<misc::StreetNames>::debug(const misc::StreetNames& v, std::string& out) { debug_fields(v, out); }

}  // namespace formats::save::objects

namespace formats::save::write_chunks {

using objects::Out;
using Bytes = std::vector<std::uint8_t>;

// The overloads taking an Out write into the caller's stream under its layout; those returning
// Bytes produce a separate buffer.
void chunk0(Out& out, const misc::Chunk0& v) { objects::wr(v, out); }
void chunk11(Out& out, const misc::Chunk11& v) { objects::wr(v, out); }
void chunk16(Out& out, const misc::Chunk16& v) { objects::wr(v, out); }
void chunk23(Out& out, const misc::Chunk23& v) { objects::wr(v, out); }
void block_maps(Out& out, const misc::BlockMaps& v) { objects::wr(v, out); }
void street_names(Out& out, const misc::StreetNames& v) { objects::wr(v, out); }
Bytes chunk0(const misc::Chunk0& v, const Layout& layout) { return objects::to_bytes(v, layout); }
// The default Layout matches the one parse_chunk11 uses; chunks 16 and 23 are paired with their
// parsers in the same way.
Bytes chunk11(const misc::Chunk11& v) { return objects::to_bytes(v, Layout{}); }
Bytes chunk16(const misc::Chunk16& v) { return objects::to_bytes(v, Layout{}); }
Bytes chunk23(const misc::Chunk23& v) { return objects::to_bytes(v, Layout{}); }
Bytes block_maps(const misc::BlockMaps& v, const Layout& layout) { return objects::to_bytes(v, layout); }
Bytes street_names(const misc::StreetNames& v) { return objects::to_bytes(v, Layout{}); }

}  // namespace formats::save::write_chunks
