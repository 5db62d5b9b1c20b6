// Packed files: unpacking, then the container split, the extension block and
// the descriptor; what splits is packed again and must come back the same.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <vector>

#include "formats/chunks.hpp"
#include "formats/pack.hpp"
#include "formats/pack_write.hpp"
#include "formats/save/header.hpp"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Above this the repacking is skipped to keep runs fast.
constexpr std::size_t CHEAP = 64 * 1024;

void check(bool ok) {
  if (!ok) std::abort();
}

void put32(Bytes& b, std::uint32_t v) {
  for (int s = 0; s < 32; s += 8) b.push_back(static_cast<std::uint8_t>(v >> s));
}

Bytes container(const std::vector<formats::chunks::Chunk>& list, const std::optional<Bytes>& fan) {
  Bytes b;
  put32(b, static_cast<std::uint32_t>(list.size()));
  for (const auto& c : list) {
    b.push_back(c.id);
    put32(b, c.word);
    put32(b, static_cast<std::uint32_t>(c.bytes.size()));
    b.insert(b.end(), c.bytes.begin(), c.bytes.end());
  }
  if (fan) {
    b.insert(b.end(), std::begin(formats::chunks::FAN_MAGIC), std::end(formats::chunks::FAN_MAGIC));
    put32(b, static_cast<std::uint32_t>(fan->size()));
    b.insert(b.end(), fan->begin(), fan->end());
  }
  return b;
}

// unpack(pack(x)) starts with x.
void round_trip(std::span<const std::uint8_t> x) {
  auto packed = formats::pack_write::pack(x);
  if (!packed) return;  // fewer than two distinct bytes after run-length coding
  auto back = formats::pack::unpack(*packed);
  check(back.has_value() && back->size() >= x.size() && std::equal(x.begin(), x.end(), back->begin()));
}

void chunk_readers(const std::vector<formats::chunks::Chunk>& list) {
  namespace h = formats::save::header;
  namespace w = formats::save::write_chunks;
  for (const auto& c : list) {
    if (c.id == 24) {
      if (auto v = h::parse_version(c.bytes)) check(w::version(*v) == c.bytes);
    } else if (c.id == 25) {
      if (auto s = h::parse_settings(c.bytes)) {
        auto again = h::parse_settings(w::settings(*s));
        check(again.has_value() && *again == *s);
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::span<const std::uint8_t> in(data, size);
  if (size <= CHEAP) round_trip(in);

  auto raw = formats::pack::unpack(in);
  if (!raw) return 0;
  auto list = formats::chunks::parse(*raw);
  auto fan = formats::chunks::fan_block(*raw);
  if (fan) (void)formats::save::FanFormat::find(*fan);
  if (!list) return 0;
  chunk_readers(*list);

  auto loaded = formats::chunks::load_packed_fan(in);
  check(loaded.has_value() && loaded->chunks == *list && loaded->fan == fan);

  if (raw->size() > CHEAP) return 0;
  Bytes rebuilt = container(*list, fan);
  auto packed = formats::pack_write::pack(rebuilt);
  if (!packed) return 0;
  auto again = formats::chunks::load_packed_fan(*packed);
  check(again.has_value() && again->chunks == *list && again->fan == fan);
  return 0;
}
