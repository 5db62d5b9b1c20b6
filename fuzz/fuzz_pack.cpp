// Packed files: unpacking, then the container split, the extension block and
// the descriptor; what splits is packed again and must come back the same.
// The packing round trips cost more than the reading, so they run on a
// sample of the inputs (one in SAMPLE, chosen by the input's hash).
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
#include "formats/save/write.hpp"
#include "support.hpp"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Above this the repacking is skipped to keep runs fast.
constexpr std::size_t CHEAP = 64 * 1024;
constexpr std::uint32_t SAMPLE = 16;

using fuzz::check;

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
  const bool sampled = fuzz::hash(in) % SAMPLE == 0;
  if (sampled && size <= CHEAP) round_trip(in);

  // The run-length layer alone, as if the Huffman layer had given the input.
  if (auto runs = formats::pack::unrle(in); runs && sampled)
    check(runs->empty() || !formats::pack::unrle(in, runs->size() - 1));

  auto raw = formats::pack::unpack(in);
  // The kept-buffer form gives the same bytes or the same error, also when
  // its room was grown by earlier inputs.
  {
    static formats::pack::Unpacker kept;
    auto same = kept.unpack(in);
    check(same.has_value() == raw.has_value());
    if (raw) check(std::equal(raw->begin(), raw->end(), same->begin(), same->end()));
    else check(same.error() == raw.error());
  }
  if (!raw) return 0;
  // A limit holds for each layer: one byte less than the output fails, and
  // a limit that both layers' outputs fit in succeeds.
  if (sampled && !raw->empty()) {
    auto middle = formats::pack::unhuff(in);
    check(middle.has_value() && !formats::pack::unpack(in, raw->size() - 1));
    check(formats::pack::unpack(in, std::max(raw->size(), middle->size())).has_value());
  }
  auto list = formats::chunks::parse(*raw);
  auto fan = formats::chunks::fan_block(*raw);
  if (fan) (void)formats::save::FanFormat::find(*fan);
  if (!list) return 0;
  chunk_readers(*list);

  auto loaded = formats::chunks::load_packed_fan(in);
  check(loaded.has_value() && loaded->chunks == *list && loaded->fan == fan);

  if (!sampled || raw->size() > CHEAP) return 0;
  Bytes rebuilt = formats::save::write::container_fan(*list, fan);
  auto packed = formats::pack_write::pack(rebuilt);
  if (!packed) return 0;
  auto again = formats::chunks::load_packed_fan(*packed);
  check(again.has_value() && again->chunks == *list && again->fan == fan);
  return 0;
}
