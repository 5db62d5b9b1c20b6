#pragma once
// Unpacking of the played game's packed files: a Huffman layer over a
// run-length layer.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "base/byte_buf.hpp"
#include "formats/error.hpp"

namespace formats::pack {

using Bytes = std::span<const std::uint8_t>;

// One node of the decoding tree, held in a flat list; the root is at 0.
struct Node {
  bool leaf = false;
  std::uint8_t value = 0;   // leaf: the byte it stands for
  std::uint32_t left = 0;   // inner: list positions of the children
  std::uint32_t right = 0;
};

// Neither layer may produce more than this; a file claiming more is refused
// (a damaged file could otherwise ask for many gigabytes).
inline constexpr std::size_t MAX_UNPACKED = std::size_t{256} << 20;

// Huffman layer: the stored tree, then the code bits to the end of the data.
// Output past `limit` bytes fails.
Result<std::vector<std::uint8_t>> unhuff(Bytes data, std::size_t limit = MAX_UNPACKED);

// The same in one decode from the first bit to the last: the plain form
// that unhuff's faster one is checked against.
Result<std::vector<std::uint8_t>> unhuff_plain(Bytes data, std::size_t limit = MAX_UNPACKED);

// Run-length layer. A group cut short is completed with the last data byte
// read; fails only when the output would pass `limit` (checked before any
// output is made).
Result<base::ByteBuf> unrle(Bytes data, std::size_t limit = MAX_UNPACKED);

// unhuff, then unrle.
Result<base::ByteBuf> unpack(Bytes data, std::size_t limit = MAX_UNPACKED);

// Unpacks into buffers of its own that it keeps from call to call: once they
// have grown to the largest data seen, unpacking allocates nothing and
// touches no fresh memory. For reading many or large files in a row.
class Unpacker {
 public:
  // As unpack; the bytes stay valid until the next call or the end of the
  // Unpacker.
  Result<Bytes> unpack(Bytes data, std::size_t limit = MAX_UNPACKED);

  // From this many packed bytes on, both layers run at once: where the pool
  // has three workers or more, each from both ends of its middle, on the
  // calling thread and up to three workers (those that are free); with
  // fewer, the run-length layer behind the Huffman layer on two threads (as
  // `unpack` does too). The bytes and errors are the same.
  static constexpr std::size_t AT_ONCE_FROM = std::size_t{256} << 10;

  // Room for bytes, left uninitialised; it grows and never shrinks.
  struct Buffer {
    std::unique_ptr<std::uint8_t[]> bytes;
    std::size_t capacity = 0;
  };

 private:
  Buffer coded_;  // out of the Huffman layer
  Buffer out_;    // out of the run-length layer
  Buffer rest_;   // out of its second half, when both halves are expanded at once
};

}  // namespace formats::pack
