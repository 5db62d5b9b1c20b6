#pragma once
// Small world chunks: 0, 11, 16 and 23, the block maps (3) and the street names (13).
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "formats/error.hpp"
#include "formats/save/objects/field_types.hpp"
#include "formats/save/report.hpp"

namespace formats::save::misc {

// One map band: v_0 and the low byte of v_4.
struct HistoryEntry {
  std::int32_t v_0 = 0;
  std::uint32_t v_4 = 0;
  TVN_FIELDS(HistoryEntry, v_0, v_4)
};

// Chunk 0: 40 entries in the narrow layout, a stored count in the wide one.
struct Chunk0 {
  std::vector<HistoryEntry> entries;
  objects::Coord x;
  objects::Coord y;
  std::uint32_t value = 0;
  TVN_FIELDS(Chunk0, entries, x, y, value)
};

inline constexpr std::size_t CHUNK0_NARROW_ENTRIES = 40;

struct Chunk11 {
  std::array<std::uint8_t, 376> raw{};
  TVN_FIELDS(Chunk11, raw)
};

// One court case.
struct Chunk16Entry {
  std::uint8_t state = 0;  // the stage: 0, 1, 2 running, 3 decided
  std::uint8_t countdown = 0;
  std::uint8_t police = 0;  // not 0: the police hold the crime event, else the FBI
  std::uint8_t verdict = 0;  // 1 cleared, 2 convicted, 3 dropped
  std::uint8_t b_4 = 0;
  std::int32_t event = 0;  // crime event behind the case
  TVN_FIELDS(Chunk16Entry, TVN_AS(b_0, state), TVN_AS(b_1, countdown), TVN_AS(b_2, police), TVN_AS(b_3, verdict), b_4,
             TVN_AS(v_5, event))
};

struct Chunk16 {
  std::vector<Chunk16Entry> cases;
  TVN_FIELDS(Chunk16, cases)
};

struct Chunk23 {
  std::uint8_t b_0 = 0;
  std::uint8_t b_1 = 0;
  std::uint8_t b_2 = 0;
  std::array<std::uint8_t, 24> bytes_3{};
  TVN_FIELDS(Chunk23, b_0, b_1, b_2, bytes_3)
};

// Chunk 3: one byte per block for each gang column of the layout.
struct BlockMaps {
  std::array<std::vector<std::uint8_t>, 8> maps;
  bool operator==(const BlockMaps&) const = default;
};

// Chunk 13: width + 1 names across, height + 1 down.
struct StreetNames {
  std::vector<report::ByteString> x_names;
  std::vector<report::ByteString> y_names;
  TVN_FIELDS(StreetNames, x_names, y_names)
};

Result<Chunk0> parse_chunk0(std::span<const std::uint8_t> chunk, const Layout& layout);
Result<Chunk11> parse_chunk11(std::span<const std::uint8_t> chunk);
Result<Chunk16> parse_chunk16(std::span<const std::uint8_t> chunk);
Result<Chunk23> parse_chunk23(std::span<const std::uint8_t> chunk);
// `blocks` is width x height of chunk 2.
Result<BlockMaps> parse_block_maps(std::span<const std::uint8_t> chunk, std::uint64_t blocks, const Layout& layout);
Result<StreetNames> parse_street_names(std::span<const std::uint8_t> chunk, std::uint32_t width,
                                       std::uint32_t height);

}  // namespace formats::save::misc

namespace formats::save::objects {

template <>
struct Codec<misc::Chunk0> {
  static Result<void> read(Cur& c, misc::Chunk0& v);
  static void write(const misc::Chunk0& v, Out& out);
  static void debug(const misc::Chunk0& v, std::string& out);
};

template <>
struct Codec<misc::BlockMaps> {
  static void write(const misc::BlockMaps& v, Out& out);
  static void debug(const misc::BlockMaps& v, std::string& out);
};

template <>
struct Codec<misc::StreetNames> {
  static void write(const misc::StreetNames& v, Out& out);
  static void debug(const misc::StreetNames& v, std::string& out);
};

}  // namespace formats::save::objects

namespace formats::save::write_chunks {

void chunk0(objects::Out& out, const misc::Chunk0& v);
void chunk11(objects::Out& out, const misc::Chunk11& v);
void chunk16(objects::Out& out, const misc::Chunk16& v);
void chunk23(objects::Out& out, const misc::Chunk23& v);
void block_maps(objects::Out& out, const misc::BlockMaps& v);
void street_names(objects::Out& out, const misc::StreetNames& v);
std::vector<std::uint8_t> chunk0(const misc::Chunk0& v, const Layout& layout);
std::vector<std::uint8_t> chunk11(const misc::Chunk11& v);
std::vector<std::uint8_t> chunk16(const misc::Chunk16& v);
std::vector<std::uint8_t> chunk23(const misc::Chunk23& v);
std::vector<std::uint8_t> block_maps(const misc::BlockMaps& v, const Layout& layout);
std::vector<std::uint8_t> street_names(const misc::StreetNames& v);

}  // namespace formats::save::write_chunks
