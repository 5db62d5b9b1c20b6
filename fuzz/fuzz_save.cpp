// Reads whole saved games. The first byte holds flags:
//   PACKED  the rest is a packed file as stored;
//   else    the rest is the unpacked chunk container, read as it is, so that
//           a mutation lands in a record and not in the packing; with
//           EXTENSION the bytes after the last chunk are the extension
//           payload, wrapped here in its block.
//   REWRITE a file that reads is written and must read again (one input in
//           eight through the packed file, the others through the container).
// Under libFuzzer a custom mutator changes one chunk's bytes at a time and
// keeps the container's lengths right.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "chunk_mutator.hpp"
#include "formats/chunks.hpp"
#include "formats/save/save.hpp"
#include "formats/save/write.hpp"
#include "support.hpp"

namespace {

using Bytes = std::vector<std::uint8_t>;
namespace save = formats::save;

constexpr std::uint8_t PACKED = 1, EXTENSION = 2, REWRITE = 4;

// The container that `in` stands for: its chunks, then the extension block.
std::optional<Bytes> container(std::uint8_t flags, fuzz::Span in) {
  if (!(flags & EXTENSION)) return std::nullopt;
  auto list = formats::chunks::parse(in);
  if (!list) return std::nullopt;
  fuzz::Span tail = in.subspan(fuzz::chunks_end(*list));
  return save::write::container_fan(*list, Bytes(tail.begin(), tail.end()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t flags = data[0];
  fuzz::Span in(data + 1, size - 1);

  std::optional<Bytes> whole;
  auto loaded = [&] {
    if (flags & PACKED) return save::parse_fan(in);
    whole = container(flags, in);
    return save::parse_unpacked(whole ? fuzz::Span(*whole) : in);
  }();
  if (!loaded || !(flags & REWRITE)) return 0;
  if (fuzz::hash(in) % 8 == 0) {
    auto written = save::write::save_file(loaded->first, loaded->second);
    if (written) fuzz::check(save::parse_fan(*written).has_value());
  } else {
    auto written = save::write::save_container(loaded->first, loaded->second);
    if (written) fuzz::check(save::parse_unpacked(*written).has_value());
  }
  return 0;
}

#ifdef TOLVANE_LIBFUZZER
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t max_size,
                                               unsigned int seed) {
  auto plain = [&] { return LLVMFuzzerMutate(data, size, max_size); };
  if (size < 5 || (data[0] & PACKED) || seed % 8 == 0) return plain();
  if (seed % 16 == 1) {  // the flags
    data[0] ^= static_cast<std::uint8_t>(1u << (seed / 16 % 3));
    return size;
  }
  auto out = fuzz::mutate_chunk(fuzz::Span(data + 1, size - 1), max_size - 1, seed / 16);
  if (!out) return plain();
  std::copy(out->begin(), out->end(), data + 1);
  return out->size() + 1;
}
#endif
