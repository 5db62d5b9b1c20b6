/*
 * Turns a Smacker file held in memory into palette-indexed pixels and 16-bit samples. Parsing
 * checks the header, lists the frames and reads four Huffman trees; each frame is later cut into
 * palette, audio and video parts on demand. Video goes through a decoder that holds its own copies
 * of the trees, while audio is gathered for one track over all played frames. Pixels and palette
 * carry over from frame to frame, so frames must be decoded in order. Bit reads past the end yield
 * zeros, so short video data still fills a frame instead of failing.
 */
#include "formats/smk.hpp"

#include <algorithm>
#include <limits>
#include <utility>

#include "base/bytes.hpp"
#include "base/fatal.hpp"
#include "base/text.hpp"

namespace formats::smk {

namespace {

// The depth limit bounds the recursion of both builders, and the node limits bound the memory a
// damaged tree can claim.
constexpr std::size_t MAX_DEPTH = 32;
constexpr std::size_t MAX_SMALL_NODES = 4096;
constexpr std::size_t MAX_BIG_NODES = 1'048'576;

std::unexpected<Error> bad_small() { return invalid("smk: bad 8-bit Huffman tree"); }
std::unexpected<Error> bad_big() { return invalid("smk: bad 16-bit Huffman tree"); }

// Nodes are stored in preorder: a 1 bit opens a branch, a 0 bit a leaf with 8 value bits. A root
// with leaves A and B becomes {BRANCH | 2, A, B}: the 0-child directly follows its branch, and the
// branch names where the 1-child starts.
Result<void> build_small(BitReader& bits, std::vector<std::uint32_t>& nodes, std::size_t depth) {
  if (depth > MAX_DEPTH || nodes.size() > MAX_SMALL_NODES || bits.past_end()) return bad_small();
  if (bits.bit()) {
    std::size_t at = nodes.size();
    nodes.push_back(BRANCH);
    TRY_VOID(build_small(bits, nodes, depth + 1));
    // Written through the index, since the recursion may have reallocated `nodes`.
    nodes[at] = BRANCH | static_cast<std::uint32_t>(nodes.size());
    return build_small(bits, nodes, depth + 1);
  }
  nodes.push_back(bits.bits(8));
  return {};
}

// State shared by the recursion that builds one 16-bit tree. `low` and `high` decode the two bytes
// of each leaf, and `set` records which escape values turned up.
struct BigBuild {
  BitReader& bits;
  const SmallTree& low;
  const SmallTree& high;
  std::array<std::uint32_t, 3> escapes;
  std::array<bool, 3> set{};
  BigTree& tree;

  // Returns the number of nodes of the subtree built.
  Result<std::uint32_t> build(std::size_t depth) {
    auto& nodes = tree.nodes;
    if (depth > MAX_DEPTH || nodes.size() > MAX_BIG_NODES || bits.past_end()) return bad_big();
    if (bits.bit()) {
      std::size_t at = nodes.size();
      nodes.push_back(BRANCH);
      TRY(std::uint32_t zero, build(depth + 1));
      // Unlike the small tree this is a relative size: a root with two leaves stores BRANCH | 1,
      // and its 1-child is at i + 1 + 1.
      nodes[at] = BRANCH | zero;
      TRY(std::uint32_t one, build(depth + 1));
      return 1 + zero + one;
    }
    std::uint32_t v = low.get(bits) + 256 * high.get(bits);
    // A leaf equal to an escape value becomes a cache slot, starting at 0. If two escapes are
    // equal the first takes the leaf; if one escape occurs in several leaves, the last leaf is
    // kept.
    for (std::size_t k = 0; k < 3; ++k) {
      if (v == escapes[k]) {
        tree.last[k] = static_cast<std::uint32_t>(nodes.size());
        set[k] = true;
        v = 0;
        break;
      }
    }
    nodes.push_back(v);
    return 1;
  }
};

}  // namespace

// --- trees ---------------------------------------------------------------

Result<SmallTree> SmallTree::read(BitReader& bits) {
  SmallTree t;
  if (!bits.bit()) return t;
  TRY_VOID(build_small(bits, t.nodes, 0));
  // One closing bit follows the tree; without this skip whatever is read next would be shifted by
  // a bit.
  bits.skip(1);
  return t;
}

std::uint32_t SmallTree::get(BitReader& bits) const {
  if (nodes.empty()) return 0;
  std::size_t i = 0;
  // A tree that is a single leaf returns its value without taking a bit.
  while (nodes[i] & BRANCH) {
    std::size_t next = bits.bit() ? (nodes[i] & ~BRANCH) : i + 1;
    if (next >= nodes.size()) return 0;  // only a hand-made tree gets here
    i = next;
  }
  return nodes[i];
}

Result<BigTree> BigTree::read(BitReader& bits) {
  BigTree t;
  if (!bits.bit()) {
    // An absent tree decodes to 0 without taking bits: node 0 is the root leaf, and all three
    // slots share node 1, outside the tree.
    t.nodes = {0, 0};
    t.last = {1, 1, 1};
    t.index();
    return t;
  }
  TRY(SmallTree low, SmallTree::read(bits));
  TRY(SmallTree high, SmallTree::read(bits));
  std::array<std::uint32_t, 3> escapes{};
  for (auto& e : escapes) e = bits.bits(16);
  BigBuild b{bits, low, high, escapes, {}, t};
  TRY_VOID(b.build(0));
  bits.skip(1);
  // A slot whose escape never occurred gets a spare node that no branch reaches, so `get` can
  // shift all three alike. Appending at the end leaves the branch sizes valid.
  for (std::size_t k = 0; k < 3; ++k) {
    if (b.set[k]) continue;
    t.last[k] = static_cast<std::uint32_t>(t.nodes.size());
    t.nodes.push_back(0);
  }
  t.index();
  return t;
}

void BigTree::index() {
  lookup_.clear();
  lookup_bits_ = 0;
  const std::size_t n = nodes.size();
  // A table entry has 24 bits for the node index; larger trees are walked bit by bit.
  if (n == 0 || n >= (1u << 24)) return;
  // The table covers the tree's depth, up to MAX_LOOKUP_BITS.
  unsigned depth = 0;
  // Finds the greatest leaf depth with an explicit stack, cutting off branches at MAX_LOOKUP_BITS.
  std::vector<std::pair<std::size_t, unsigned>> stack = {{0, 0}};
  while (!stack.empty()) {
    auto [i, d] = stack.back();
    stack.pop_back();
    if (i >= n) return;  // a hand-made tree: leave it to the walk
    if (!(nodes[i] & BRANCH)) {
      depth = std::max(depth, d);
      continue;
    }
    if (d >= MAX_LOOKUP_BITS) {
      depth = MAX_LOOKUP_BITS;
      continue;
    }
    stack.push_back({i + 1, d + 1});
    stack.push_back({i + 1 + (nodes[i] & ~BRANCH), d + 1});
  }
  if (depth == 0) return;
  lookup_bits_ = depth;
  lookup_.resize(std::size_t{1} << depth);
  // The lowest bit of `p` is the first bit read, as in `peek`. For {BRANCH | 1, A, B} the depth is
  // 1, and the entries are node 1 and node 2, each with 1 bit taken. A leaf above the full depth
  // fills every entry that starts with its code.
  for (std::uint32_t p = 0; p < lookup_.size(); ++p) {
    std::size_t i = 0;
    std::uint32_t taken = 0;
    while ((nodes[i] & BRANCH) && taken < depth) {
      i = (p >> taken) & 1u ? i + 1 + (nodes[i] & ~BRANCH) : i + 1;
      ++taken;
    }
    lookup_[p] = static_cast<std::uint32_t>(i) | taken << 24;
  }
}

std::uint32_t BigTree::get(BitReader& bits) {
  const std::size_t n = nodes.size();
  if (n == 0) return 0;
  std::size_t i = 0;
  if (lookup_bits_ != 0) {
    std::uint32_t e = lookup_[bits.peek() & ((1u << lookup_bits_) - 1)];
    // Only the bits of the code itself are consumed, though the table was indexed with more.
    bits.skip(e >> 24);
    i = e & 0xFF'FFFFu;
    if (i >= n) i = 0;
  }
  // Goes on from the table's node when the code is longer than the table covers; otherwise `i` is
  // already a leaf.
  while (nodes[i] & BRANCH) {
    std::size_t next = bits.bit() ? i + 1 + (nodes[i] & ~BRANCH) : i + 1;
    if (next >= n) return 0;  // only a hand-made tree gets here
    i = next;
  }
  std::uint32_t v = nodes[i];
  // Moves the value to the front of the cache, oldest slot first so that nothing is overwritten
  // early. Slots 5, 3, 9 become 7, 5, 3 after a 7, but 3, 5, 3 after a 3. A repeat of the newest
  // value changes nothing.
  if (last[0] < n && last[1] < n && last[2] < n && v != nodes[last[0]]) {
    nodes[last[2]] = nodes[last[1]];
    nodes[last[1]] = nodes[last[0]];
    nodes[last[0]] = v;
  }
  return v;
}

// Changes leaf values only, so the lookup table, which holds node indices, stays valid.
void BigTree::reset() {
  for (std::uint32_t k : last)
    if (k < nodes.size()) nodes[k] = 0;
}

std::optional<AudioTrack> AudioTrack::from_word(std::uint32_t word) {
  // For example 0xF000AC44 is a compressed 16-bit stereo track at 44100 Hz.
  if (!(word & (1u << 30))) return std::nullopt;
  return AudioTrack{word & 0xFF'FFFFu, (word & (1u << 31)) != 0, (word & (1u << 29)) != 0, (word & (1u << 28)) != 0};
}

// --- container -------------------------------------------------------------

Result<Smk> Smk::parse(std::vector<std::uint8_t> data) {
  if (data.size() < HEADER_SIZE) return short_read(HEADER_SIZE, data.size(), "smk header");
  const std::uint8_t* h = data.data();
  if (h[0] != 'S' || h[1] != 'M' || h[2] != 'K' || (h[3] != '2' && h[3] != '4'))
    return invalid("smk: no SMK2 / SMK4 signature");
  if (h[3] == '4') return invalid("smk: SMK4 not supported");

  Smk s;
  s.width = base::le32(data, 4);
  s.height = base::le32(data, 8);
  s.frame_count = base::le32(data, 12);
  // Positive rates are milliseconds per frame, negative ones units of 10 microseconds, and 0 means
  // a tenth of a second: 40 and -4000 both give 40000 us.
  auto rate = static_cast<std::int32_t>(base::le32(data, 16));
  s.flags = base::le32(data, 20);
  if (s.frame_count > MAX_FRAMES || s.width == 0 || s.width > MAX_DIMENSION || s.height == 0 ||
      s.height > MAX_DIMENSION)
    return invalid(base::cat("smk: size ", s.width, "x", s.height, ", ", s.frame_count, " frames"));
  // Absurd rates saturate instead of wrapping.
  std::int64_t us = rate > 0 ? std::int64_t{rate} * 1000 : rate < 0 ? -std::int64_t{rate} * 10 : 100'000;
  s.frame_us = static_cast<std::uint32_t>(std::min<std::int64_t>(us, std::numeric_limits<std::uint32_t>::max()));
  std::uint32_t tree_size = base::le32(data, 52);
  for (std::size_t t = 0; t < 7; ++t) s.tracks[t] = AudioTrack::from_word(base::le32(data, 72 + 4 * t));

  // Flag bit 0 adds a ring frame to the tables. It is reachable through `parts`, but playback and
  // `audio` stop at `frame_count`.
  const std::uint64_t n = std::uint64_t{s.frame_count} + (s.flags & 1u);
  // After the header come n sizes of 4 bytes, n kind bytes, the trees, then the frames. With n =
  // 10 the kinds start at 144 and the trees at 154.
  const std::uint64_t frames_at = HEADER_SIZE + 5 * n + tree_size;
  if (frames_at > data.size())
    return short_read(static_cast<std::size_t>(frames_at), data.size(), "smk frame table / trees");

  s.frames.reserve(static_cast<std::size_t>(n));
  std::uint64_t offset = frames_at;
  // Offsets are running sums and are not checked against the file here; `parts` does that, so a
  // file cut short still parses and its complete frames can be read.
  for (std::uint64_t i = 0; i < n; ++i) {
    FrameEntry e;
    e.offset = offset;
    e.size = base::le32(data, HEADER_SIZE + 4 * i) & ~3u;
    e.kind = h[HEADER_SIZE + 4 * n + i];
    offset += e.size;
    s.frames.push_back(e);
  }

  // The four trees share one bit stream without byte alignment, so their order is fixed.
  BitReader bits(Bytes(data).subspan(static_cast<std::size_t>(HEADER_SIZE + 5 * n), tree_size));
  for (BigTree* t : {&s.mmap, &s.mclr, &s.full, &s.types}) {
    TRY(*t, BigTree::read(bits));
  }
  s.data = std::move(data);
  return s;
}

// The returned spans point into `data` and must not outlive this object.
Result<FrameParts> Smk::parts(std::size_t index) const {
  if (index >= frames.size()) return invalid(base::cat("smk: no frame ", index));
  const FrameEntry& e = frames[index];
  if (e.offset > data.size() || e.size > data.size() - e.offset) {
    std::uint64_t need = e.offset + e.size;  // cannot wrap: both below 2^60
    return short_read(static_cast<std::size_t>(need), data.size(), "smk frame");
  }
  Bytes frame = Bytes(data).subspan(static_cast<std::size_t>(e.offset), static_cast<std::size_t>(e.size));
  auto too_long = [&] { return invalid(base::cat("smk: frame ", index, " parts longer than the frame")); };

  FrameParts p;
  std::size_t pos = 0;
  if (e.kind & 1u) {
    if (frame.empty()) return too_long();
    // The length byte counts units of 4 bytes and includes itself: 3 means 12 bytes, 11 of them
    // commands. A 0 still takes up its own byte.
    std::size_t len = std::size_t{frame[0]} * 4;
    if (frame.size() < len) return too_long();
    p.palette = len == 0 ? frame.subspan(1, 0) : frame.subspan(1, len - 1);
    pos = len == 0 ? 1 : len;
  }
  for (std::size_t t = 0; t < 7; ++t) {
    if (!(e.kind & (2u << t))) continue;
    if (frame.size() - pos < 4) return too_long();
    // The stored length includes its own 4 bytes; smaller values are raised to 4, giving an empty
    // chunk.
    std::size_t len = std::max<std::size_t>(base::le32(frame, pos), 4);
    if (frame.size() - pos < len) return too_long();
    p.audio[t] = frame.subspan(pos + 4, len - 4);
    pos += len;
  }
  p.video = frame.subspan(pos);
  return p;
}

Result<std::vector<std::int16_t>> Smk::audio(std::size_t track) const {
  std::vector<std::int16_t> out;
  // A missing track yields no samples rather than an error, whereas one bad frame fails the whole
  // call.
  if (track > 6 || !tracks[track]) return out;
  for (std::size_t i = 0; i < frame_count; ++i) {
    TRY(FrameParts p, parts(i));
    if (p.audio[track]) TRY_VOID(decode_audio(*p.audio[track], *tracks[track], out));
  }
  return out;
}

// The decoder only borrows this object, which must stay alive and in place while it is used.
Decoder Smk::decoder() const& { return Decoder(this, nullptr); }

Decoder Smk::into_decoder() && {
  auto owned = std::make_unique<const Smk>(std::move(*this));
  // Taken before `owned` is moved from. The heap object keeps its address when the decoder itself
  // is moved.
  const Smk* p = owned.get();
  return Decoder(p, std::move(owned));
}

// The trees are copied because decoding changes their cache leaves; decoders of one video thus
// don't disturb each other.
Decoder::Decoder(const Smk* borrowed, std::unique_ptr<const Smk> owned)
    : owned_(std::move(owned)),
      video_(borrowed),
      mmap_(borrowed->mmap),
      mclr_(borrowed->mclr),
      full_(borrowed->full),
      types_(borrowed->types) {
  pixels.assign(static_cast<std::size_t>(static_cast<std::uint32_t>(video_->width * video_->height)), 0);
}

Result<std::optional<Frame>> Decoder::next_frame() {
  if (next >= video_->frame_count) return std::optional<Frame>{};
  // Advances before anything can fail, so a call after an error goes on with the following frame.
  std::uint32_t index = next++;
  TRY(FrameParts p, video_->parts(index));
  if (p.palette) palette_chunk(palette, *p.palette);
  decode_video(pixels, mmap_, mclr_, full_, types_, video_->width, video_->height, p.video);
  return std::optional<Frame>{Frame{index, p.palette.has_value()}};
}

// --- palette -----------------------------------------------------------------

void palette_chunk(std::array<std::uint8_t, 768>& palette, Bytes commands) {
  // Copy commands read the palette as it was before this chunk, even where entries have already
  // been overwritten.
  const std::array<std::uint8_t, 768> old = palette;
  // Spreads 6 bits over 8 by repeating the top two: 63 becomes 255, 32 becomes 130.
  auto widen = [](std::uint8_t c) { return static_cast<std::uint8_t>(((c & 0x3F) << 2) | ((c & 0x3F) >> 4)); };
  std::size_t e = 0;
  std::size_t i = 0;
  while (i < commands.size() && e <= 255) {
    std::uint8_t c = commands[i++];
    if (c & 0x80) {
      // Keeps a run of entries: 0x85 skips 6.
      e += (c & 0x7F) + 1;
    } else if (c & 0x40) {
      if (i >= commands.size()) break;
      std::size_t s = commands[i++];
      std::size_t count = (c & 0x3F) + 1;
      for (; count > 0 && s <= 255 && e <= 255; --count, ++s, ++e)
        std::copy_n(old.begin() + 3 * s, 3, palette.begin() + 3 * e);
    } else {
      // For a literal colour, `c` itself is the red value and the next two bytes are green and
      // blue.
      if (commands.size() - i < 2) break;
      palette[3 * e] = widen(c);
      palette[3 * e + 1] = widen(commands[i]);
      palette[3 * e + 2] = widen(commands[i + 1]);
      i += 2;
      ++e;
    }
  }
}

// --- video ---------------------------------------------------------------------

namespace {

// Run lengths in blocks: indices 0 to 58 give 1 to 59, then the lengths jump to powers of two.
constexpr std::array<std::uint32_t, 64> RUN_SIZES = [] {
  std::array<std::uint32_t, 64> s{};
  for (std::uint32_t i = 0; i < 59; ++i) s[i] = i + 1;
  s[59] = 128;
  s[60] = 256;
  s[61] = 512;
  s[62] = 1024;
  s[63] = 2048;
  return s;
}();

}  // namespace

void decode_video(std::span<std::uint8_t> pixels, BigTree& mmap, BigTree& mclr, BigTree& full, BigTree& types,
                  std::uint32_t width, std::uint32_t height, Bytes video) {
  if (pixels.size() < std::size_t{width} * height) base::fatal("smk::decode_video: pixel buffer too small");
  mmap.reset();
  mclr.reset();
  full.reset();
  types.reset();
  // Whole 4x4 blocks only: at width 10 the last two columns are left untouched. Below width 4
  // there are no blocks, so the division by `bw` is never reached.
  const std::size_t bw = width / 4;
  const std::size_t blocks = bw * (height / 4);
  const std::size_t stride = width;
  BitReader bits(video);
  std::size_t b = 0;
  while (b < blocks) {
    // Low two bits: block kind; next six: run index; high byte: fill colour. 0x0507 fills 2 blocks
    // with colour 5.
    std::uint32_t t = types.get(bits);
    std::uint32_t kind = t & 3;
    std::size_t run = RUN_SIZES[(t >> 2) & 63];
    std::size_t end = std::min(blocks, b + run);
    for (; b < end; ++b) {
      std::uint8_t* out = pixels.data() + (b / bw) * 4 * stride + (b % bw) * 4;
      switch (kind) {
        case 0: {
          // Two colours, then a 16-bit map whose bit 0 is the top left pixel; a set bit picks the
          // high byte.
          std::uint32_t c = mclr.get(bits);
          std::uint32_t m = mmap.get(bits);
          auto lo = static_cast<std::uint8_t>(c);
          auto hi = static_cast<std::uint8_t>(c >> 8);
          for (std::size_t y = 0; y < 4; ++y, out += stride)
            for (std::size_t x = 0; x < 4; ++x) out[x] = (m >> (4 * y + x)) & 1u ? hi : lo;
          break;
        }
        case 1:
          for (std::size_t y = 0; y < 4; ++y, out += stride) {
            // Each row stores its right pair of pixels before its left pair.
            std::uint32_t v = full.get(bits);
            out[2] = static_cast<std::uint8_t>(v);
            out[3] = static_cast<std::uint8_t>(v >> 8);
            v = full.get(bits);
            out[0] = static_cast<std::uint8_t>(v);
            out[1] = static_cast<std::uint8_t>(v >> 8);
          }
          break;
        // The block keeps the previous frame's pixels.
        case 2:
          break;
        default: {
          auto c = static_cast<std::uint8_t>(t >> 8);
          for (std::size_t y = 0; y < 4; ++y, out += stride) std::fill_n(out, 4, c);
          break;
        }
      }
    }
  }
}

// --- audio -----------------------------------------------------------------------

Result<void> decode_audio(Bytes chunk, const AudioTrack& track, std::vector<std::int16_t>& out) {
  if (!track.compressed) {
    if (track.sixteen_bit) {
      for (std::size_t i = 0; i + 1 < chunk.size(); i += 2)
        out.push_back(static_cast<std::int16_t>(chunk[i] | (chunk[i + 1] << 8)));
    } else {
      // Unsigned 8-bit samples are centred and scaled: 128 becomes 0, 0 becomes -32768.
      for (std::uint8_t v : chunk) out.push_back(static_cast<std::int16_t>((v - 128) * 256));
    }
    return {};
  }
  if (chunk.size() < 4) return short_read(4, chunk.size(), "smk");
  const std::uint32_t unpacked = base::le32(chunk, 0);
  // The output length follows this number, not the input, since reads past the end still give
  // zeros; the cap bounds the memory.
  if (unpacked > MAX_AUDIO_CHUNK)
    return invalid(base::cat("smk: audio chunk unpacks to ", unpacked, " bytes, more than ", MAX_AUDIO_CHUNK));
  BitReader bits(chunk.subspan(4));
  if (!bits.bit()) return {};
  const bool stereo = bits.bit() != 0;
  const bool sixteen = bits.bit() != 0;
  if (stereo != track.stereo || sixteen != track.sixteen_bit)
    return invalid("smk: audio chunk format differs from its track");
  const std::size_t channels = stereo ? 2 : 1;
  std::array<SmallTree, 4> trees;
  // One tree per channel for 8 bits; for 16 bits a low-byte and a high-byte tree, so channel 1
  // uses trees 2 and 3.
  for (std::size_t i = 0; i < channels * (sixteen ? 2 : 1); ++i) {
    TRY(trees[i], SmallTree::read(bits));
  }
  const std::size_t mask = stereo ? 1 : 0;
  if (!sixteen) {
    std::array<std::uint8_t, 2> value{};
    // Start values are stored with the last channel first, but samples are output from channel 0.
    // They are the first samples themselves, so the loop below starts at `channels`.
    for (std::size_t c = channels; c-- > 0;) value[c] = static_cast<std::uint8_t>(bits.bits(8));
    for (std::size_t c = 0; c < channels; ++c) out.push_back(static_cast<std::int16_t>((value[c] - 128) * 256));
    for (std::size_t pos = channels; pos < unpacked; ++pos) {
      std::size_t c = pos & mask;
      // Deltas wrap modulo 256: 250 plus 10 gives 4.
      value[c] = static_cast<std::uint8_t>(value[c] + trees[c].get(bits));
      out.push_back(static_cast<std::int16_t>((value[c] - 128) * 256));
    }
    return {};
  }
  std::array<std::uint16_t, 2> value{};
  for (std::size_t c = channels; c-- > 0;) {
    std::uint32_t v = bits.bits(16);
    // The start value has its high byte first, so 0x3412 as read becomes 0x1234.
    value[c] = static_cast<std::uint16_t>((v >> 8) | ((v & 0xFF) << 8));
  }
  for (std::size_t c = 0; c < channels; ++c) out.push_back(static_cast<std::int16_t>(value[c]));
  // `unpacked` counts bytes, hence half as many samples. A delta of 0xFFFF wraps and acts as -1.
  for (std::size_t pos = channels; pos < unpacked / 2; ++pos) {
    std::size_t c = pos & mask;
    std::uint32_t delta = trees[2 * c].get(bits) + 256 * trees[2 * c + 1].get(bits);
    value[c] = static_cast<std::uint16_t>(value[c] + delta);
    out.push_back(static_cast<std::int16_t>(value[c]));
  }
  return {};
}

}  // namespace formats::smk
