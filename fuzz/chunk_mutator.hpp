#pragma once
// A mutation of one chunk of an unpacked saved-game container, or of the
// bytes after its last chunk, that keeps the container's lengths right;
// mutate_chunk only under libFuzzer, whose byte mutator it uses.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "formats/chunks.hpp"
#include "formats/save/write.hpp"
#include "support.hpp"

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t max_size);

namespace fuzz {

// Where the chunks of a container end: its count word and every chunk's
// 9-byte head and payload.
inline std::size_t chunks_end(const std::vector<formats::chunks::Chunk>& list) {
  std::size_t n = 4;
  for (const auto& c : list) n += 9 + c.bytes.size();
  return n;
}

// The container with one chunk (or the tail) changed by libFuzzer's byte
// mutator; none when `in` is no container or the result would pass `max`.
inline std::optional<std::vector<std::uint8_t>> mutate_chunk(Span in, std::size_t max, unsigned seed) {
  auto list = formats::chunks::split(in);
  if (!list || list->empty()) return std::nullopt;
  std::size_t end = 4;
  for (const auto& c : *list) end += 9 + c.bytes.size();
  const Span tail = in.subspan(end);
  const std::size_t pick = seed % (list->size() + (tail.empty() ? 0 : 1));
  const Span old = pick < list->size() ? (*list)[pick].bytes : tail;
  // Room to grow by a quarter of the chunk, so that inputs stay near the
  // seeds' sizes and runs stay fast.
  const std::size_t room = max > in.size() ? std::min(max - in.size(), 256 + old.size() / 4) : 0;
  std::vector<std::uint8_t> changed(old.begin(), old.end());
  if (old.empty()) {  // an empty chunk gains a byte
    if (room == 0) return std::nullopt;
    changed.push_back(static_cast<std::uint8_t>(seed >> 8));
  } else {
    changed.resize(old.size() + room);
    changed.resize(LLVMFuzzerMutate(changed.data(), old.size(), old.size() + room));
  }
  if (in.size() - old.size() + changed.size() > max) return std::nullopt;
  std::vector<std::uint8_t> out;
  out.reserve(in.size() - old.size() + changed.size());
  formats::save::objects::write::put_u32(out, static_cast<std::uint32_t>(list->size()));
  for (std::size_t i = 0; i < list->size(); ++i) {
    const auto& c = (*list)[i];
    const Span bytes = i == pick ? Span(changed) : c.bytes;
    out.push_back(c.id);
    formats::save::objects::write::put_u32(out, c.word);
    formats::save::objects::write::put_u32(out, static_cast<std::uint32_t>(bytes.size()));
    out.insert(out.end(), bytes.begin(), bytes.end());
  }
  const Span rest = pick == list->size() ? Span(changed) : tail;
  out.insert(out.end(), rest.begin(), rest.end());
  return out;
}

}  // namespace fuzz
