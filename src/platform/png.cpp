#include "platform/png.hpp"

#include <algorithm>
#include <array>
#include <cstring>

#include "base/fatal.hpp"
#include "base/text.hpp"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TOLVANE_X86 1
#else
#define TOLVANE_X86 0
#endif

namespace platform::png {

namespace {

// CRC_TABLES[0] is the byte table of the reflected polynomial; table k
// advances a byte through k further zero bytes, for eight bytes a step.
constexpr std::array<std::array<std::uint32_t, 256>, 8> CRC_TABLES = [] {
  std::array<std::array<std::uint32_t, 256>, 8> t{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[0][n] = c;
  }
  for (std::size_t k = 1; k < 8; ++k)
    for (std::size_t n = 0; n < 256; ++n) t[k][n] = (t[k - 1][n] >> 8) ^ t[0][t[k - 1][n] & 0xFF];
  return t;
}();

constexpr std::size_t BLOCK = 65535;
constexpr std::uint32_t MOD = 65521;
// The longest run of bytes whose Adler sums cannot overflow 32 bits.
constexpr std::size_t NMAX = 5552;

inline std::uint8_t* be32(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v >> 24);
  p[1] = static_cast<std::uint8_t>(v >> 16);
  p[2] = static_cast<std::uint8_t>(v >> 8);
  p[3] = static_cast<std::uint8_t>(v);
  return p + 4;
}

inline std::uint32_t le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// The CRC register (before the final inversion) after the bytes.
std::uint32_t crc_plain(std::uint32_t c, const std::uint8_t* p, std::size_t n) {
  const auto& t = CRC_TABLES;
  for (; n >= 8; p += 8, n -= 8) {
    const std::uint32_t one = c ^ le32(p), two = le32(p + 4);
    c = t[7][one & 0xFF] ^ t[6][(one >> 8) & 0xFF] ^ t[5][(one >> 16) & 0xFF] ^ t[4][one >> 24] ^
        t[3][two & 0xFF] ^ t[2][(two >> 8) & 0xFF] ^ t[1][(two >> 16) & 0xFF] ^ t[0][two >> 24];
  }
  for (; n > 0; ++p, --n) c = t[0][(c ^ *p) & 0xFF] ^ (c >> 8);
  return c;
}

std::uint32_t adler_plain(std::uint32_t adler, const std::uint8_t* p, std::size_t n) {
  std::uint32_t a = adler & 0xFFFF, b = adler >> 16;
  while (n > 0) {
    const std::size_t run = std::min(n, NMAX);
    n -= run;
    for (std::size_t i = 0; i < run; ++i) {
      a += p[i];
      b += a;
    }
    p += run;
    a %= MOD;
    b %= MOD;
  }
  return (b << 16) | a;
}

// Pixels 0x??RRGGBB to their red, green and blue bytes.
void rgb_plain(const std::uint32_t* px, std::size_t n, std::uint8_t* out) {
  for (std::size_t i = 0; i < n; ++i, out += 3) {
    out[0] = static_cast<std::uint8_t>(px[i] >> 16);
    out[1] = static_cast<std::uint8_t>(px[i] >> 8);
    out[2] = static_cast<std::uint8_t>(px[i]);
  }
}

#if TOLVANE_X86

#define CLMUL_FN __attribute__((target("pclmul,sse4.1")))

CLMUL_FN inline __m128i load(const std::uint8_t* q) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
}

// x carried 128 bits on by the constants k, added to next.
CLMUL_FN inline __m128i fold(__m128i x, __m128i k, __m128i next) {
  return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x00), _mm_clmulepi64_si128(x, k, 0x11)), next);
}

// The CRC register of 128 folded bits: to 64 bits, to 32, then Barrett
// reduction.
CLMUL_FN inline std::uint32_t reduce(__m128i x1) {
  const __m128i k3k4 = _mm_set_epi64x(0x00ccaa009e, 0x01751997d0);
  const __m128i k5 = _mm_set_epi64x(0, 0x0163cd6124);
  const __m128i poly = _mm_set_epi64x(0x01f7011641, 0x01db710641);
  const __m128i low32 = _mm_setr_epi32(~0, 0, ~0, 0);
  __m128i x = _mm_xor_si128(_mm_srli_si128(x1, 8), _mm_clmulepi64_si128(x1, k3k4, 0x10));
  x = _mm_xor_si128(_mm_srli_si128(x, 4), _mm_clmulepi64_si128(_mm_and_si128(x, low32), k5, 0x00));
  __m128i t = _mm_clmulepi64_si128(_mm_and_si128(x, low32), poly, 0x10);
  t = _mm_clmulepi64_si128(_mm_and_si128(t, low32), poly, 0x00);
  return static_cast<std::uint32_t>(_mm_extract_epi32(_mm_xor_si128(x, t), 1));
}

// Folding by carry-less multiplication over 64-byte steps, then the
// reduction; n is at least 64 and a multiple of 16.
CLMUL_FN std::uint32_t crc_clmul(std::uint32_t crc, const std::uint8_t* p, std::size_t n) {
  const __m128i k1k2 = _mm_set_epi64x(0x01c6e41596, 0x0154442bd4);
  const __m128i k3k4 = _mm_set_epi64x(0x00ccaa009e, 0x01751997d0);

  __m128i x1 = _mm_xor_si128(load(p), _mm_cvtsi32_si128(static_cast<int>(crc)));
  __m128i x2 = load(p + 16), x3 = load(p + 32), x4 = load(p + 48);
  p += 64;
  n -= 64;
  for (; n >= 64; p += 64, n -= 64) {
    x1 = fold(x1, k1k2, load(p));
    x2 = fold(x2, k1k2, load(p + 16));
    x3 = fold(x3, k1k2, load(p + 32));
    x4 = fold(x4, k1k2, load(p + 48));
  }
  x1 = fold(x1, k3k4, x2);
  x1 = fold(x1, k3k4, x3);
  x1 = fold(x1, k3k4, x4);
  for (; n >= 16; p += 16, n -= 16) x1 = fold(x1, k3k4, load(p));
  return reduce(x1);
}

#define VCLMUL_FN __attribute__((target("avx2,vpclmulqdq,pclmul,sse4.1")))

VCLMUL_FN inline __m256i load256(const std::uint8_t* q) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q));
}

// Both 128-bit lanes of x carried on by the constants k, added to next.
VCLMUL_FN inline __m256i fold256(__m256i x, __m256i k, __m256i next) {
  return _mm256_xor_si256(_mm256_xor_si256(_mm256_clmulepi64_epi128(x, k, 0x00), _mm256_clmulepi64_epi128(x, k, 0x11)),
                          next);
}

// The same folding with two 128-bit lanes a register over 128-byte steps;
// n is at least 128 and a multiple of 16.
VCLMUL_FN std::uint32_t crc_vclmul(std::uint32_t crc, const std::uint8_t* p, std::size_t n) {
  // x^(1024 + 32) and x^(1024 - 32), then x^(256 + 32) and x^(256 - 32),
  // modulo the polynomial, as the 128-bit folds above.
  const __m256i k1024 = _mm256_set_epi64x(0x014a7fe880, 0x01e88ef372, 0x014a7fe880, 0x01e88ef372);
  const __m256i k256 = _mm256_set_epi64x(0x015a546366, 0x00f1da05aa, 0x015a546366, 0x00f1da05aa);
  const __m128i k3k4 = _mm_set_epi64x(0x00ccaa009e, 0x01751997d0);

  __m256i x1 = _mm256_xor_si256(load256(p), _mm256_zextsi128_si256(_mm_cvtsi32_si128(static_cast<int>(crc))));
  __m256i x2 = load256(p + 32), x3 = load256(p + 64), x4 = load256(p + 96);
  p += 128;
  n -= 128;
  for (; n >= 128; p += 128, n -= 128) {
    x1 = fold256(x1, k1024, load256(p));
    x2 = fold256(x2, k1024, load256(p + 32));
    x3 = fold256(x3, k1024, load256(p + 64));
    x4 = fold256(x4, k1024, load256(p + 96));
  }
  x2 = fold256(x1, k256, x2);
  x3 = fold256(x2, k256, x3);
  x4 = fold256(x3, k256, x4);
  __m128i x = fold(_mm256_castsi256_si128(x4), k3k4, _mm256_extracti128_si256(x4, 1));
  for (; n >= 16; p += 16, n -= 16) x = fold(x, k3k4, load(p));
  return reduce(x);
}

#define AVX2_FN __attribute__((target("avx2")))

// The sum of the eight 32-bit lanes.
AVX2_FN inline std::uint64_t sum(__m256i v) {
  const __m128i s = _mm_add_epi32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
  const __m128i t = _mm_add_epi32(s, _mm_shuffle_epi32(s, _MM_SHUFFLE(1, 0, 3, 2)));
  const __m128i u = _mm_add_epi32(t, _mm_shuffle_epi32(t, _MM_SHUFFLE(2, 3, 0, 1)));
  return static_cast<std::uint32_t>(_mm_cvtsi128_si32(u));
}

AVX2_FN std::uint32_t adler_avx2(std::uint32_t adler, const std::uint8_t* p,
                                                         std::size_t n) {
  std::uint64_t a = adler & 0xFFFF, b = adler >> 16;
  const __m256i weights = _mm256_setr_epi8(32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16,
                                           15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1);
  const __m256i ones = _mm256_set1_epi16(1), zero = _mm256_setzero_si256();
  while (n >= 32) {
    const std::size_t blocks = std::min(n, NMAX) / 32;
    n -= blocks * 32;
    // Per block of 32 bytes x0 .. x31: b += 32 a + 32 x0 + 31 x1 + ... + x31, a += x0 + ... + x31.
    __m256i bytes = zero, before = zero, weighted = zero;
    for (std::size_t i = 0; i < blocks; ++i, p += 32) {
      const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
      before = _mm256_add_epi32(before, bytes);
      bytes = _mm256_add_epi32(bytes, _mm256_sad_epu8(v, zero));
      weighted = _mm256_add_epi32(weighted, _mm256_madd_epi16(_mm256_maddubs_epi16(v, weights), ones));
    }
    b = (b + 32 * (blocks * a + sum(before)) + sum(weighted)) % MOD;
    a = (a + sum(bytes)) % MOD;
  }
  return adler_plain(static_cast<std::uint32_t>(b << 16 | a), p, n);
}

__attribute__((target("ssse3"))) void rgb_ssse3(const std::uint32_t* px, std::size_t n, std::uint8_t* out) {
  const __m128i order = _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
  std::size_t i = 0;
  // Sixteen bytes are stored for twelve: the last four are left for the next
  // step, and no store reaches past the row's 3 n bytes.
  for (; i + 6 <= n; i += 4, out += 12) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(v, order));
  }
  rgb_plain(px + i, n - i, out);
}

AVX2_FN void rgb_avx2(const std::uint32_t* px, std::size_t n, std::uint8_t* out) {
  const __m256i order = _mm256_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1,  //
                                         2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
  const __m256i together = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 3, 7);
  std::size_t i = 0;
  // 32 bytes are stored for 24: the last eight are left for the next step,
  // and no store reaches past the row's 3 n bytes.
  for (; i + 11 <= n; i += 8, out += 24) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(px + i));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                        _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(v, order), together));
  }
  rgb_plain(px + i, n - i, out);
}

// The CRC register and the Adler sums over the same bytes in one pass, so
// that the carry-less multiplications and the byte sums overlap; n is at
// least 128 and a multiple of 128.
#define FUSED_FN __attribute__((target("avx2,vpclmulqdq,pclmul,sse4.1")))
FUSED_FN void crc_adler_fused(std::uint32_t& crc, std::uint32_t& adler, const std::uint8_t* p, std::size_t n) {
  const __m256i k1024 = _mm256_set_epi64x(0x014a7fe880, 0x01e88ef372, 0x014a7fe880, 0x01e88ef372);
  const __m256i k256 = _mm256_set_epi64x(0x015a546366, 0x00f1da05aa, 0x015a546366, 0x00f1da05aa);
  const __m128i k3k4 = _mm_set_epi64x(0x00ccaa009e, 0x01751997d0);
  const __m256i weights = _mm256_setr_epi8(32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16,
                                           15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1);
  const __m256i ones = _mm256_set1_epi16(1), zero = _mm256_setzero_si256();
  // Steps of 128 bytes a run, each run short enough for the Adler sums.
  constexpr std::size_t RUN = NMAX / 128;
  std::uint64_t a = adler & 0xFFFF, b = adler >> 16;
  // The first 128 bytes start the CRC folds; the Adler loop sees them too.
  __m256i x[4];
  for (std::size_t i = 0; i < 4; ++i) x[i] = load256(p + 32 * i);
  x[0] = _mm256_xor_si256(x[0], _mm256_zextsi128_si256(_mm_cvtsi32_si128(static_cast<int>(crc))));
  const std::uint8_t* const folded = p + 128;
  while (n > 0) {
    const std::size_t steps = std::min(n / 128, RUN);
    n -= steps * 128;
    __m256i bytes = zero, before = zero, weighted = zero;
    for (std::size_t s = 0; s < steps; ++s, p += 128) {
      __m256i v[4];
      for (std::size_t i = 0; i < 4; ++i) v[i] = load256(p + 32 * i);
      if (p >= folded) {
        for (std::size_t i = 0; i < 4; ++i) x[i] = fold256(x[i], k1024, v[i]);
      }
      for (std::size_t i = 0; i < 4; ++i) {
        before = _mm256_add_epi32(before, bytes);
        bytes = _mm256_add_epi32(bytes, _mm256_sad_epu8(v[i], zero));
        weighted = _mm256_add_epi32(weighted, _mm256_madd_epi16(_mm256_maddubs_epi16(v[i], weights), ones));
      }
    }
    const std::size_t blocks = steps * 4;
    b = (b + 32 * (blocks * a + sum(before)) + sum(weighted)) % MOD;
    a = (a + sum(bytes)) % MOD;
  }
  x[1] = fold256(x[0], k256, x[1]);
  x[2] = fold256(x[1], k256, x[2]);
  x[3] = fold256(x[2], k256, x[3]);
  crc = reduce(fold(_mm256_castsi256_si128(x[3]), k3k4, _mm256_extracti128_si256(x[3], 1)));
  adler = static_cast<std::uint32_t>(b << 16 | a);
}

struct Kernels {
  bool clmul = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
  bool vclmul = clmul && __builtin_cpu_supports("avx2") && __builtin_cpu_supports("vpclmulqdq");
  bool avx2 = __builtin_cpu_supports("avx2");
  bool ssse3 = __builtin_cpu_supports("ssse3");
};

const Kernels& kernels() {
  static const Kernels K;
  return K;
}

#endif

std::uint32_t crc_update(std::uint32_t c, const std::uint8_t* p, std::size_t n) {
#if TOLVANE_X86
  if (n >= 64 && kernels().clmul) {
    const std::size_t whole = n & ~std::size_t{15};
    c = whole >= 256 && kernels().vclmul ? crc_vclmul(c, p, whole) : crc_clmul(c, p, whole);
    p += whole;
    n -= whole;
  }
#endif
  return crc_plain(c, p, n);
}

std::uint32_t adler_update(std::uint32_t adler, const std::uint8_t* p, std::size_t n) {
#if TOLVANE_X86
  if (kernels().avx2) return adler_avx2(adler, p, n);
#endif
  return adler_plain(adler, p, n);
}

void rgb(const std::uint32_t* px, std::size_t n, std::uint8_t* out) {
#if TOLVANE_X86
  if (kernels().avx2) return rgb_avx2(px, n, out);
  if (kernels().ssse3) return rgb_ssse3(px, n, out);
#endif
  rgb_plain(px, n, out);
}

// Both checksums over the same bytes: the CRC register c and the Adler sums.
void crc_adler_update(std::uint32_t& c, std::uint32_t& adler, const std::uint8_t* p, std::size_t n) {
#if TOLVANE_X86
  if (n >= 128 && kernels().vclmul && kernels().avx2) {
    const std::size_t whole = n & ~std::size_t{127};
    crc_adler_fused(c, adler, p, whole);
    p += whole;
    n -= whole;
  }
#endif
  c = crc_update(c, p, n);
  adler = adler_update(adler, p, n);
}

}  // namespace

std::uint32_t crc32(std::span<const std::uint8_t> bytes) {
  return crc_update(0xFFFFFFFFu, bytes.data(), bytes.size()) ^ 0xFFFFFFFFu;
}

std::uint32_t adler32(std::span<const std::uint8_t> bytes) { return adler_update(1, bytes.data(), bytes.size()); }

void chunk(std::vector<std::uint8_t>& out, std::string_view type,
           std::span<const std::uint8_t> data) {
  const std::size_t at = out.size();
  out.resize(at + 12 + data.size());
  std::uint8_t* p = be32(out.data() + at, static_cast<std::uint32_t>(data.size()));
  std::memcpy(p, type.data(), 4);
  if (!data.empty()) std::memcpy(p + 4, data.data(), data.size());
  be32(p + 4 + data.size(), crc32(std::span(out).subspan(at + 4, 4 + data.size())));
}

std::vector<std::uint8_t> encode(std::span<const std::uint32_t> pixels, std::uint32_t width,
                                 std::uint32_t height) {
  if (width != 0 && pixels.size() / width < height) {
    base::fatal(base::cat("PNG of ", width, " x ", height, " from ", pixels.size(), " pixels"));
  }
  const std::size_t row_bytes = 1 + 3 * std::size_t{width};
  const std::size_t raw_len = row_bytes * height;
  const std::size_t blocks = std::max<std::size_t>(1, (raw_len + BLOCK - 1) / BLOCK);
  const std::size_t z_len = 2 + 5 * blocks + raw_len + 4;

  constexpr std::uint8_t SIGNATURE[] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
  std::vector<std::uint8_t> out(std::begin(SIGNATURE), std::end(SIGNATURE));
  out.reserve(8 + 25 + 12 + z_len + 12);
  // Bit depth 8, truecolour, deflate, no filter method, no interlace.
  std::uint8_t ihdr[13] = {0, 0, 0, 0, 0, 0, 0, 0, 8, 2, 0, 0, 0};
  be32(be32(ihdr, width), height);
  chunk(out, "IHDR", ihdr);

  // The IDAT chunk: the zlib stream of stored blocks holding the scanlines,
  // each a filter byte 0 and the pixels' RGB bytes. A row inside one block
  // is built in place and both checksums go over it in one pass; a row
  // across blocks is built in a row buffer and copied into its blocks. The
  // chunk's CRC follows the output as it grows.
  std::uint8_t head[10];
  be32(head, static_cast<std::uint32_t>(z_len));
  std::memcpy(head + 4, "IDAT", 4);
  head[8] = 0x78;
  head[9] = 0x01;
  out.insert(out.end(), std::begin(head), std::end(head));
  const std::size_t crc_from = out.size() - 6;
  std::uint32_t crc = 0xFFFFFFFFu;
  std::size_t crc_done = crc_from;

  std::vector<std::uint8_t> row(row_bytes);
  row[0] = 0;
  std::size_t left = 0;  // bytes left in the current block
  std::size_t done = 0;  // raw bytes written
  std::uint32_t adler = 1;
  auto start_block = [&] {
    const std::size_t len = std::min(BLOCK, raw_len - done);
    const std::uint8_t block[5] = {static_cast<std::uint8_t>(done + len == raw_len ? 1 : 0),
                                   static_cast<std::uint8_t>(len), static_cast<std::uint8_t>(len >> 8),
                                   static_cast<std::uint8_t>(~len), static_cast<std::uint8_t>(~len >> 8)};
    out.insert(out.end(), std::begin(block), std::end(block));
    left = len;
  };
  for (std::size_t y = 0; y < height; ++y) {
    if (left == 0) start_block();
    if (left >= row_bytes) {  // the row lies in one block: built in place
      const std::size_t at = out.size();
      out.resize(at + row_bytes);
      std::uint8_t* p = out.data() + at;
      p[0] = 0;
      rgb(pixels.data() + y * width, width, p + 1);
      crc = crc_update(crc, out.data() + crc_done, at - crc_done);
      crc_adler_update(crc, adler, p, row_bytes);
      crc_done = out.size();
      left -= row_bytes;
      done += row_bytes;
    } else {
      rgb(pixels.data() + y * width, width, row.data() + 1);
      adler = adler_update(adler, row.data(), row_bytes);
      for (std::size_t at = 0; at < row_bytes;) {
        if (left == 0) start_block();
        const std::size_t n = std::min(left, row_bytes - at);
        out.insert(out.end(), row.begin() + static_cast<std::ptrdiff_t>(at),
                   row.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
        left -= n;
        done += n;
      }
    }
    crc = crc_update(crc, out.data() + crc_done, out.size() - crc_done);
    crc_done = out.size();
  }
  if (height == 0) {  // one empty final block
    constexpr std::uint8_t EMPTY[5] = {1, 0, 0, 0xFF, 0xFF};
    out.insert(out.end(), std::begin(EMPTY), std::end(EMPTY));
  }
  std::uint8_t tail[8];
  be32(tail, adler);
  out.insert(out.end(), tail, tail + 4);
  crc = crc_update(crc, out.data() + crc_done, out.size() - crc_done);
  be32(tail + 4, crc ^ 0xFFFFFFFFu);
  out.insert(out.end(), tail + 4, tail + 8);
  chunk(out, "IEND", {});
  return out;
}

}  // namespace platform::png
