#pragma once
// Edge-directed pixel-art enlargement of 32-bit frames by 2, 3 or 4, and the
// sprite upscaler of the zoomed street built on the same kernel.
//
// Pixels are 0xAARRGGBB row-major without gaps between rows. Decisions look
// at red, green and blue; blends carry the top byte like a fourth channel.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

namespace platform::pixel_filter {

// The four cut-weight tables of one factor (kinds 0 to 3), s * s weights
// 0..256 each, row-major, for the lower-right corner.
using Tables = std::array<std::vector<std::uint16_t>, 4>;

// True when the processor offers AVX2; asked once and kept.
bool avx2();
// True when it offers AVX-512 (F, BW and VL) besides; asked once and kept.
bool avx512();

// QZ_PIXEL_VERIFY (set, not zero; read once): every row step the kernel
// takes in a wide form is done again in the plain form, and every frame a
// PixelFilter gives is compared with the frame enlarged afresh in the plain
// form, row by row without the kept rows or frame; a difference stops the
// program with a message naming the step or the output row.
bool verify();
// Fixes verify()'s answer while alive, then puts the one before back.
class ForceVerify {
 public:
  explicit ForceVerify(bool on);
  ~ForceVerify();
  ForceVerify(const ForceVerify&) = delete;
  ForceVerify& operator=(const ForceVerify&) = delete;

 private:
  int old_;
};

// One cut-weight table: the area of each sub-pixel beyond the kind's cut line.
std::vector<std::uint16_t> cut_weights(std::size_t factor, std::size_t kind);

// Distance directions of a distance row.
enum Dir : std::uint8_t { HORIZONTAL = 0, VERTICAL = 1, DIAGONAL = 2, ANTI_DIAGONAL = 3 };

// One distance test of a corner: the pair's first point (relative to the
// centre) and the direction to its second point.
struct Test {
  int x = 0;
  int y = 0;
  Dir dir = HORIZONTAL;
};

// One corner orientation (sx, sy), y growing downwards.
struct Corner {
  // Offsets of the neighbours F, H, C and G of the centre.
  std::array<std::array<int, 2>, 4> neighbours{};
  std::array<Test, 14> tests{};
  int sx = 1;
  int sy = 1;
};

// The corners in order: lower right, lower left, upper right, upper left.
std::array<Corner, 4> corners();

// Colour transform of one padded row: Y, U, V arrays of the row's length.
void yuv_row(const std::uint32_t* px, std::size_t n, std::int32_t* y, std::int32_t* u,
             std::int32_t* v);
void yuv_row_avx2(const std::uint32_t* px, std::size_t n, std::int32_t* y, std::int32_t* u,
                  std::int32_t* v);
void yuv_row_avx512(const std::uint32_t* px, std::size_t n, std::int32_t* y, std::int32_t* u,
                    std::int32_t* v);

// Distance row from two YUV rows (each Y, U, V of length n): horizontal,
// vertical, diagonal and anti-diagonal arrays of length n into out.
void dist_row(const std::int32_t* upper, const std::int32_t* lower, std::size_t n,
              std::uint16_t* out);
void dist_row_avx2(const std::int32_t* upper, const std::int32_t* lower, std::size_t n,
                   std::uint16_t* out);
void dist_row_avx512(const std::int32_t* upper, const std::int32_t* lower, std::size_t n,
                     std::uint16_t* out);

// The 14 distance streams of one corner over a row: d[t][x] is test t's
// distance at source column x. Sets `bit` in flags[x] where the corner passes.
using TestStreams = std::array<const std::uint16_t*, 14>;
void corner_tests_body(const TestStreams& d, std::size_t width, std::uint8_t bit,
                       std::uint8_t* flags);
void corner_tests_avx2(const TestStreams& d, std::size_t width, std::uint8_t bit,
                       std::uint8_t* flags);
void corner_tests_avx512(const TestStreams& d, std::size_t width, std::uint8_t bit,
                         std::uint8_t* flags);

// All four corners' tests over a row (streams of corner k at [k]): flags[x]
// is set to the bits 1 << k of the corners that pass at column x.
void all_corner_tests(const std::array<TestStreams, 4>& d, std::size_t width, std::uint8_t* flags);
void all_corner_tests_avx2(const std::array<TestStreams, 4>& d, std::size_t width, std::uint8_t* flags);
void all_corner_tests_avx512(const std::array<TestStreams, 4>& d, std::size_t width, std::uint8_t* flags);

// Cut weights of each corner and kind ([corner][kind]), mirrored for the
// corner, row-major over a block's sub-pixels, each weight four times over
// (once a byte of the pixel).
using CornerWeights = std::array<std::array<std::array<std::uint16_t, 64>, 4>, 4>;

// What the output rows of one source row are assembled from: the corner
// flags of its pixels, each corner's distance streams, and rows y - 1, y and
// y + 1 of the blend pixels and of Y, U and V ([i][x] is column x; the rows
// are padded by two on each side, and Y, U and V of a row lie len apart).
struct RowBlend {
  const std::uint8_t* flags = nullptr;
  std::array<TestStreams, 4> streams{};
  std::array<const std::uint32_t*, 3> px{};
  std::array<const std::int32_t*, 3> yuv{};
  std::size_t len = 0;
  const CornerWeights* weights = nullptr;
};

// Writes the scale output rows (ow pixels apart) of source pixels from ..
// width - 1 of row src: a pixel no corner touches as a plain block, the
// others blended by their corners in order.
void assemble_row(const RowBlend& rb, std::size_t scale, const std::uint32_t* src, std::size_t from,
                  std::size_t width, std::uint32_t* out, std::size_t ow);
// The same; factor 2 eight pixels at a time, the rest as assemble_row.
void assemble_row_avx2(const RowBlend& rb, std::size_t scale, const std::uint32_t* src, std::size_t from,
                       std::size_t width, std::uint32_t* out, std::size_t ow);
// The same; factor 2 sixteen pixels at a time, the rest as assemble_row_avx2.
void assemble_row_avx512(const RowBlend& rb, std::size_t scale, const std::uint32_t* src, std::size_t from,
                         std::size_t width, std::uint32_t* out, std::size_t ow);

// Scratch state of one worker band, reused from run to run.
struct Window {
  static constexpr std::size_t NONE = ~std::size_t{0};
  static constexpr std::size_t RING = 8;

  std::vector<std::uint32_t> decision_rows;
  std::vector<std::uint32_t> blend_rows;
  std::vector<std::int32_t> yuv_rows;
  std::vector<std::uint16_t> distance_rows;
  std::vector<std::uint8_t> corner_flags;
  std::size_t row_length = 0;
  std::array<std::size_t, RING> source_tags{};
  std::array<std::size_t, RING> yuv_tags{};
  std::array<std::size_t, RING> distance_tags{};
  // Every row step in the plain form, whatever the processor offers.
  bool plain_steps = false;

  // Enlarges the source rows row_from .. row_to - 1 marked in rows. out holds
  // exactly those source rows' output rows (width * scale pixels each).
  void band(std::span<const std::uint32_t> decision, std::span<const std::uint32_t> blend,
            std::size_t width, std::size_t height, std::size_t scale, const Tables& tables,
            std::size_t row_from, std::size_t row_to, std::span<std::uint32_t> out,
            const std::vector<bool>& rows);

  // Readies the window for a run over images of this width at this factor
  // (2 to 4); `separate_blend` when the blend image is not the decision image.
  void prepare(std::size_t width, std::size_t scale, const Tables& tables, bool separate_blend);

  // After prepare: enlarges source row y into its scale output rows at out
  // (width * scale * scale pixels). Rows may come in any order.
  void row(std::span<const std::uint32_t> decision, std::span<const std::uint32_t> blend,
           std::size_t width, std::size_t height, std::size_t y, std::uint32_t* out);

  // Makes ring slot r mod 8 hold window row r (source row clamp(r - 2)).
  void need_yuv(std::span<const std::uint32_t> decision, std::span<const std::uint32_t> blend,
                std::size_t width, std::size_t height, std::size_t r);

 private:
  // Cut weights of each corner and kind, mirrored for the corner, row-major
  // over the block's sub-pixels, each four times (once a byte of the pixel).
  CornerWeights weights_{};
  std::array<Corner, 4> corners_{};
  std::size_t scale_ = 0;
  bool separate_blend_ = false;

  void distance_row(std::size_t r);
  template <std::size_t S>
  void row_at(std::span<const std::uint32_t> decision, std::span<const std::uint32_t> blend,
              std::size_t width, std::size_t height, std::size_t y, std::uint32_t* out);
};

// The automatic worker count for an amount of work (rows x width x factor).
std::size_t auto_threads(std::size_t work);

// The filter factor for a target size: 1 when no enlargement is needed,
// otherwise the factor that first reaches the target, clamped to 1..4.
std::size_t factor(std::size_t src_w, std::size_t src_h, std::size_t dst_w, std::size_t dst_h);

// Runs the kernel over every source row marked in rows, on the calling
// thread and up to `threads` - 1 pool workers, which take the marked rows in
// runs (window i serves participant i). out holds width * s * height * s
// pixels.
void upscale_bands(std::span<const std::uint32_t> decision, std::span<const std::uint32_t> blend,
                   std::size_t width, std::size_t height, std::size_t scale, const Tables& tables,
                   std::span<std::uint32_t> out, const std::vector<bool>& rows, std::size_t threads,
                   std::vector<Window>& windows);

// A frame filter kept from frame to frame: it redraws only the output rows
// that the changed source rows can reach.
struct PixelFilter {
  std::vector<Tables> weight_tables;
  std::vector<Window> windows;
  std::vector<std::uint32_t> previous;
  std::vector<std::uint32_t> output;
  std::vector<bool> rows_redrawn;
  std::size_t width = 0;
  std::size_t height = 0;
  std::size_t scale = 0;
  std::size_t threads = 0;  // 0: automatic
  bool changed = false;

  // The enlarged frame, valid until the next call. Afterwards `changed` and
  // `rows_redrawn` tell which output rows may differ from the last call's.
  std::span<const std::uint32_t> run(std::span<const std::uint32_t> source, std::size_t width,
                                     std::size_t height, std::size_t scale);

  // The four cut-weight tables of a factor, computed on first use.
  Tables tables(std::size_t scale);
};

// One-shot enlargement into out.
void upscale(std::span<const std::uint32_t> source, std::size_t width, std::size_t height,
             std::size_t scale, std::vector<std::uint32_t>& out);

// Enlarges palette-indexed sprites (index 0 transparent) into sprites of the
// same palette's indices.
struct SpriteUpscaler {
  PixelFilter filter;
  std::unordered_map<std::uint32_t, std::uint8_t> cache;
  std::array<std::uint32_t, 256> palette{};
  std::uint32_t key = 0;

  // A new upscaler for one palette: empty cache, top bytes cleared, and the
  // key colour that stands for transparent pixels in the decision image.
  explicit SpriteUpscaler(std::span<const std::uint32_t, 256> palette);

  // (width * s) x (height * s) indices, s = min(scale, 4); a copy at scale
  // 0 or 1; empty for bad sizes.
  std::vector<std::uint8_t> upscale(std::span<const std::uint8_t> indices, std::size_t width,
                                    std::size_t height, std::size_t scale);

  // The palette index 1..255 nearest to a 24-bit colour (lowest on a tie).
  std::uint8_t nearest(std::uint32_t colour) const;
};

}  // namespace platform::pixel_filter
