#pragma once
// Packs bytes for targets that hand the program a packed file made from an
// unpacked input: literal runs of 125 bytes under a code tree that gives
// every byte value its own 8 bits, so the code bits are the run-length
// bytes as they are. The program reads it as any packed file; making it is
// a copy, where the program's packer (fuzz_pack's target) costs a load's
// worth of time on every input.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "formats/pack.hpp"
#include "support.hpp"

namespace fuzz {

namespace detail {
// The subtree of the values [first, first + count), count a power of two.
inline void plain_tree(std::vector<std::uint8_t>& out, unsigned first, unsigned count) {
  if (count == 1) {
    out.push_back(0x00);
    out.push_back(static_cast<std::uint8_t>(first));
    return;
  }
  out.push_back(0x02);
  out.push_back(0x4C);
  plain_tree(out, first, count / 2);
  out.push_back(0x52);
  plain_tree(out, first + count / 2, count / 2);
  out.push_back(0x00);
}
}  // namespace detail

inline std::vector<std::uint8_t> plain_pack(Span data) {
  static const std::vector<std::uint8_t> tree = [] {
    std::vector<std::uint8_t> t;
    detail::plain_tree(t, 0, 256);
    return t;
  }();
  constexpr std::size_t RUN = 125;
  std::vector<std::uint8_t> out;
  out.reserve(tree.size() + data.size() + data.size() / RUN + 1);
  out.insert(out.end(), tree.begin(), tree.end());
  for (std::size_t i = 0; i < data.size(); i += RUN) {
    const Span run = data.subspan(i, std::min(RUN, data.size() - i));
    out.push_back(static_cast<std::uint8_t>(run.size()));
    out.insert(out.end(), run.begin(), run.end());
  }
  return out;
}

// The program reads the plain packing of the first input with bytes back as
// it was.
inline void check_plain_pack_once(Span data, Span packed) {
  static bool checked = false;
  if (checked || data.empty()) return;
  auto raw = formats::pack::unpack(packed);
  check(raw && std::ranges::equal(*raw, data));
  checked = true;
}

}  // namespace fuzz
