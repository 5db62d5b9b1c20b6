// Unpacking shared out over the worker pool: the fuzzing build starts no
// workers unless a target asks, and this one asks for three, so that large
// inputs (from 256 KiB of packed bytes, as the program's saves of large
// cities are) take the four-part path, and smaller ones the decode with the
// expansion behind it. The input is packed bytes; each of the pool's forms
// (unpack, and an Unpacker kept from input to input) gives the same bytes or
// the same error as the plain decode on one thread followed by the
// run-length layer, also under a bound that cuts the output short.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "base/pool.hpp"
#include "formats/pack.hpp"
#include "support.hpp"

namespace {

using fuzz::check;
namespace pack = formats::pack;

// The one-thread reading of both layers.
formats::Result<base::ByteBuf> plain(fuzz::Span in, std::size_t limit) {
  auto coded = pack::unhuff_plain(in, limit);
  if (!coded) return std::unexpected(coded.error());
  return pack::unrle(*coded, limit);
}

template <class Got>
void same(const formats::Result<base::ByteBuf>& want, const Got& got) {
  check(want.has_value() == got.has_value());
  if (want) check(std::ranges::equal(*want, *got));
  else check(want.error() == got.error());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::Span in(data, size);
  static pack::Unpacker kept;
  const auto want = plain(in, pack::MAX_UNPACKED);
  same(want, pack::unpack(in));
  same(want, kept.unpack(in));
  // A bound a little short of the output (or of the code bytes) stops each
  // form at the same place.
  if (want && !want->empty() && fuzz::hash(in) % 4 == 0) {
    const std::size_t limit = want->size() - 1 - fuzz::hash(in) % std::min<std::size_t>(want->size(), 4096);
    const auto cut = plain(in, limit);
    same(cut, pack::unpack(in, limit));
    same(cut, kept.unpack(in, limit));
  }
  return 0;
}

#ifdef TOLVANE_LIBFUZZER
#include "save_records.hpp"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  base::pool::fuzz_workers(3);
  // The four-part path needs all three: a run without them fuzzes nothing
  // it is for.
  if (base::pool::workers() != 3) {
    std::fprintf(stderr, "fuzz_unpack_threads: %zu of 3 workers started\n", base::pool::workers());
    std::abort();
  }
  fuzz::records::default_max_len(argc, argv, std::size_t{8} << 20);
  return 0;
}
#endif
