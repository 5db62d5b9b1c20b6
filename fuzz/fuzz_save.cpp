// Reads whole saved games. The first byte holds flags:
//   PACKED  the rest is a packed file as stored;
//   else    the rest is the unpacked chunk container, packed here before
//           reading, so that a mutation lands in a record and not in the
//           packing; with EXTENSION the bytes after the last chunk are
//           the extension payload, wrapped here in its block.
//   REWRITE a file that reads is written and must read again.
// Under libFuzzer a custom mutator changes one chunk's bytes at a time and
// keeps the container's lengths right.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "formats/chunks.hpp"
#include "formats/pack_write.hpp"
#include "formats/save/save.hpp"
#include "formats/save/write.hpp"
#include "support.hpp"

namespace {

using Bytes = std::vector<std::uint8_t>;
namespace save = formats::save;

constexpr std::uint8_t PACKED = 1, EXTENSION = 2, REWRITE = 4;

// Where the chunks of a container end: its count word and every chunk's
// 9-byte head and payload.
std::size_t chunks_end(const std::vector<formats::chunks::Chunk>& list) {
  std::size_t n = 4;
  for (const auto& c : list) n += 9 + c.bytes.size();
  return n;
}

// The container that `in` stands for: its chunks, then the extension block.
std::optional<Bytes> container(std::uint8_t flags, fuzz::Span in) {
  if (!(flags & EXTENSION)) return std::nullopt;
  auto list = formats::chunks::parse(in);
  if (!list) return std::nullopt;
  fuzz::Span tail = in.subspan(chunks_end(*list));
  return save::write::container_fan(*list, Bytes(tail.begin(), tail.end()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t flags = data[0];
  fuzz::Span in(data + 1, size - 1);

  Bytes packed_here;
  fuzz::Span file = in;
  if (!(flags & PACKED)) {
    auto whole = container(flags, in);
    auto packed = formats::pack_write::pack(whole ? fuzz::Span(*whole) : in);
    if (!packed) return 0;  // fewer than two distinct bytes
    packed_here = std::move(*packed);
    file = packed_here;
  }

  auto loaded = save::parse_fan(file);
  if (!loaded || !(flags & REWRITE)) return 0;
  auto written = save::write::save_file(loaded->first, loaded->second);
  if (written) fuzz::check(save::parse_fan(*written).has_value());
  return 0;
}

#ifdef TOLVANE_LIBFUZZER
extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t max_size);

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t max_size,
                                               unsigned int seed) {
  auto plain = [&] { return LLVMFuzzerMutate(data, size, max_size); };
  if (size < 5 || (data[0] & PACKED) || seed % 8 == 0) return plain();
  fuzz::Span in(data + 1, size - 1);
  auto list = formats::chunks::parse(in);
  if (!list || list->empty()) return plain();
  if (seed % 16 == 1) {  // the flags
    data[0] ^= static_cast<std::uint8_t>(1u << (seed / 16 % 3));
    return size;
  }
  const std::size_t end = chunks_end(*list);
  Bytes tail(in.begin() + static_cast<std::ptrdiff_t>(end), in.end());
  const std::size_t pick = seed / 16 % (list->size() + (tail.empty() ? 0 : 1));
  Bytes& target = pick < list->size() ? (*list)[pick].bytes : tail;
  const std::size_t old = target.size();
  // Room to grow by a quarter of the chunk, so that inputs stay near the
  // seeds' sizes and runs stay fast.
  const std::size_t room = std::min(max_size - size, 256 + old / 4);
  if (room == 0 && old == 0) return plain();
  if (old == 0) {  // an empty chunk gains a byte
    target.push_back(static_cast<std::uint8_t>(seed >> 8));
  } else {
    target.resize(old + room);
    target.resize(LLVMFuzzerMutate(target.data(), old, old + room));
  }

  Bytes out{data[0]};
  Bytes c = save::write::container(*list);
  out.insert(out.end(), c.begin(), c.end());
  out.insert(out.end(), tail.begin(), tail.end());
  if (out.size() > max_size) return plain();
  std::copy(out.begin(), out.end(), data);
  return out.size();
}
#endif
