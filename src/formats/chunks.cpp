#include "formats/chunks.hpp"

#include <algorithm>
#include <cstring>

#include "base/bytes.hpp"
#include "base/huge_pages.hpp"
#include "base/text.hpp"
#include "formats/pack.hpp"

namespace formats::chunks {

namespace {

constexpr std::string_view CONTAINER = "chunk container";
constexpr std::size_t CHUNK_HEAD = 9;
constexpr std::size_t FAN_HEAD = 12;

}  // namespace

Result<std::vector<Chunk>> parse(Bytes data) {
  cur::Cur c(data, CONTAINER, false);
  TRY(std::uint32_t n, c.u32());
  std::vector<Chunk> out;
  // A stored count larger than the bytes can hold ends in a Short error below.
  out.reserve(std::min<std::size_t>(n, data.size() / CHUNK_HEAD));
  for (std::uint32_t i = 0; i < n; ++i) {
    Chunk ch;
    TRY(ch.id, c.u8());
    TRY(ch.word, c.u32());
    TRY(std::uint32_t len, c.u32());
    TRY(auto bytes, c.take(len));
    ch.bytes.reserve(bytes.size());
    base::prefer_huge_pages_for(ch.bytes);  // a large city's chunk is megabytes
    ch.bytes.assign(bytes.begin(), bytes.end());
    out.push_back(std::move(ch));
  }
  return out;
}

std::optional<std::vector<std::uint8_t>> fan_block(Bytes data) {
  const std::size_t size = data.size();
  if (size < 4) return std::nullopt;
  const std::uint32_t n = base::le32(data, 0);
  std::size_t p = 4;
  for (std::uint32_t i = 0; i < n; ++i) {
    if (p > size || size - p < CHUNK_HEAD) return std::nullopt;
    const std::size_t len = base::le32(data, p + 5);
    if (len > static_cast<std::size_t>(-1) - p - CHUNK_HEAD) return std::nullopt;
    p += CHUNK_HEAD + len;
  }
  if (p > size || size - p < FAN_HEAD) return std::nullopt;
  if (std::memcmp(data.data() + p, FAN_MAGIC, sizeof FAN_MAGIC) != 0) return std::nullopt;
  const std::size_t payload = base::le32(data, p + 8);
  if (payload > size - p - FAN_HEAD) return std::nullopt;
  auto from = data.begin() + static_cast<std::ptrdiff_t>(p + FAN_HEAD);
  return std::vector<std::uint8_t>(from, from + static_cast<std::ptrdiff_t>(payload));
}

namespace {
// Saved games are read one after another (a whole list of them for the load
// menu), so the unpacked bytes go to buffers kept per thread: after the
// largest file read, reading allocates and clears no fresh memory for them.
// What is kept out of them is copied (the chunks and the extension block).
pack::Unpacker& unpacker() {
  thread_local pack::Unpacker kept;
  return kept;
}
}  // namespace

Result<std::vector<Chunk>> load_packed(Bytes packed) {
  TRY(auto raw, unpacker().unpack(packed));
  return parse(raw);
}

Result<PackedFan> load_packed_fan(Bytes packed) {
  TRY(auto raw, unpacker().unpack(packed));
  TRY(auto list, parse(raw));
  return PackedFan{std::move(list), fan_block(raw)};
}

}  // namespace formats::chunks

namespace formats::save {

std::optional<FanFormat> FanFormat::find(std::span<const std::uint8_t> payload) {
  const std::size_t size = payload.size();
  constexpr std::size_t HEAD = 5;
  std::size_t p = 0;
  while (size - p >= HEAD) {
    const std::size_t len = base::le32(payload, p + 1);
    if (len > size - p - HEAD) return std::nullopt;
    if (payload[p] == TAG && len >= LENGTH) {
      cur::Cur c(payload.subspan(p + HEAD, LENGTH), "fan descriptor", false);
      FanFormat f;
      // The record holds at least LENGTH bytes, so these reads cannot fail.
      f.version = *c.u16();
      f.blocks_x = *c.u32();
      f.blocks_y = *c.u32();
      f.gangs = *c.u8();
      f.flags = *c.u32();
      return f;
    }
    p += HEAD + len;
  }
  return std::nullopt;
}

std::vector<std::uint8_t> FanFormat::record_gangs(std::uint32_t blocks_x, std::uint32_t blocks_y, std::uint8_t gangs) {
  std::vector<std::uint8_t> out;
  out.reserve(5 + LENGTH);
  out.push_back(TAG);
  base::put_u32(out, LENGTH);
  base::put_u16(out, VERSION);
  base::put_u32(out, blocks_x);
  base::put_u32(out, blocks_y);
  out.push_back(gangs);
  base::put_u32(out, 0);
  return out;
}

std::vector<std::uint8_t> FanFormat::record(std::uint32_t blocks_x, std::uint32_t blocks_y) {
  return record_gangs(blocks_x, blocks_y, 4);
}

Result<std::optional<FanFormat>> fan_format(std::span<const std::uint8_t> packed) {
  TRY(auto loaded, chunks::load_packed_fan(packed));
  if (!loaded.fan) return std::optional<FanFormat>{};
  return FanFormat::find(*loaded.fan);
}

Result<std::span<const std::uint8_t>> parse_chunks(const std::vector<chunks::Chunk>& list, std::uint8_t id) {
  for (const chunks::Chunk& c : list)
    if (c.id == id) return std::span<const std::uint8_t>(c.bytes);
  return invalid(base::cat("save: chunk ", static_cast<unsigned>(id), " missing"));
}

Result<void> finish(const cur::Cur& c, std::uint8_t id) {
  if (c.position() == c.size()) return {};
  return invalid(base::cat("save chunk ", static_cast<unsigned>(id), ": parsed ", c.position(), " of ", c.size(), " bytes"));
}

}  // namespace formats::save
