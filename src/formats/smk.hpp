#pragma once
// Smacker (SMK2) videos: container, Huffman trees, 8-bit frames and audio.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "formats/error.hpp"

namespace formats::smk {

using Bytes = std::span<const std::uint8_t>;

inline constexpr std::size_t HEADER_SIZE = 104;
inline constexpr std::uint32_t MAX_DIMENSION = 4096;
inline constexpr std::uint32_t MAX_FRAMES = 1'000'000;
// Largest unpacked size of one compressed audio chunk (one frame of one
// track): about six seconds of 44.1 kHz 16-bit stereo.
inline constexpr std::uint32_t MAX_AUDIO_CHUNK = 1u << 20;

// Bits least significant first within each byte; reads past the end give 0.
class BitReader {
 public:
  explicit BitReader(Bytes data) : data_(data) {}

  std::uint32_t bit() {
    std::size_t byte = pos_ >> 3;
    std::uint32_t b = byte < data_.size() ? (data_[byte] >> (pos_ & 7)) & 1u : 0u;
    ++pos_;
    return b;
  }
  // n <= 32 bits, least significant first.
  std::uint32_t bits(unsigned n) {
    std::uint32_t v = 0;
    for (unsigned i = 0; i < n; ++i) v |= bit() << i;
    return v;
  }
  // The next 25 bits or more without moving (zeros past the end).
  std::uint32_t peek() const {
    std::size_t byte = pos_ >> 3;
    std::uint32_t w = 0;
    if (byte + 4 <= data_.size()) {
      const std::uint8_t* p = data_.data() + byte;
      w = p[0] | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
    } else {
      for (std::size_t i = 0; byte + i < data_.size() && i < 4; ++i) w |= std::uint32_t{data_[byte + i]} << (8 * i);
    }
    return w >> (pos_ & 7);
  }
  void skip(std::size_t n) { pos_ += n; }

  std::size_t position() const { return pos_; }  // in bits
  std::size_t size_bits() const { return data_.size() * 8; }
  bool past_end() const { return pos_ > size_bits(); }

 private:
  Bytes data_;
  std::size_t pos_ = 0;
};

inline constexpr std::uint32_t BRANCH = 0x8000'0000u;

// Tree of 8-bit values; a branch holds the absolute index of its 1-child.
struct SmallTree {
  std::vector<std::uint32_t> nodes;  // empty: absent, decodes to 0

  static Result<SmallTree> read(BitReader& bits);
  std::uint32_t get(BitReader& bits) const;

  bool operator==(const SmallTree&) const = default;
};

// Tree of 16-bit values; a branch holds the size of its 0-subtree. Three
// cache slots name leaves that always hold the most recent values.
struct BigTree {
  std::vector<std::uint32_t> nodes;
  std::array<std::uint32_t, 3> last{};

  static Result<BigTree> read(BitReader& bits);
  std::uint32_t get(BitReader& bits);
  // Sets the three cache leaves to 0 (at the start of every frame).
  void reset();
  // Builds the lookup table of `get` for the current nodes; `read` calls it,
  // and code that changes the shape of `nodes` must call it again.
  void index();

  bool operator==(const BigTree& o) const { return nodes == o.nodes && last == o.last; }

 private:
  // Per pattern of the next `lookup_bits_` bits: the node reached (low 24
  // bits) and the bits taken to reach it (high 8 bits).
  static constexpr unsigned MAX_LOOKUP_BITS = 16;
  std::vector<std::uint32_t> lookup_;
  unsigned lookup_bits_ = 0;
};

struct FrameEntry {
  std::uint64_t offset = 0;  // from the start of the file
  std::uint64_t size = 0;    // low two bits cleared
  std::uint8_t kind = 0;     // bit 0 palette, bit k audio track k-1

  bool operator==(const FrameEntry&) const = default;
};

struct AudioTrack {
  std::uint32_t rate = 0;
  bool compressed = false;
  bool sixteen_bit = false;
  bool stereo = false;

  // The track of a description word, or none when bit 30 is clear.
  static std::optional<AudioTrack> from_word(std::uint32_t word);

  bool operator==(const AudioTrack&) const = default;
};

struct FrameParts {
  std::optional<Bytes> palette;              // the palette commands
  std::array<std::optional<Bytes>, 7> audio;  // chunk data per track
  Bytes video;
};

class Decoder;

struct Smk {
  std::vector<std::uint8_t> data;
  std::vector<FrameEntry> frames;  // ring frame included
  BigTree mmap, mclr, full, types;
  std::array<std::optional<AudioTrack>, 7> tracks;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint32_t frame_count = 0;  // without the ring frame
  std::uint32_t frame_us = 0;
  std::uint32_t flags = 0;

  static Result<Smk> parse(std::vector<std::uint8_t> data);

  Result<FrameParts> parts(std::size_t index) const;
  // All samples of one track over the played frames (interleaved when stereo).
  Result<std::vector<std::int16_t>> audio(std::size_t track) const;

  Decoder decoder() const&;
  Decoder into_decoder() &&;
};

struct Frame {
  std::uint32_t index = 0;
  bool palette = false;  // the frame carried a palette chunk

  bool operator==(const Frame&) const = default;
};

class Decoder {
 public:
  std::vector<std::uint8_t> pixels;      // width x height, rows top to bottom
  std::array<std::uint8_t, 768> palette{};  // red, green, blue per entry
  std::uint32_t next = 0;

  // The next frame, or none at the end of the video.
  Result<std::optional<Frame>> next_frame();

  const Smk& video() const { return *video_; }

 private:
  friend struct Smk;
  Decoder(const Smk* borrowed, std::unique_ptr<const Smk> owned);

  std::unique_ptr<const Smk> owned_;
  const Smk* video_ = nullptr;
  BigTree mmap_, mclr_, full_, types_;
};

// Applies palette commands to a palette of 256 red, green, blue entries.
void palette_chunk(std::array<std::uint8_t, 768>& palette, Bytes commands);

// Decodes one frame's video data into pixels (at least width x height bytes).
void decode_video(std::span<std::uint8_t> pixels, BigTree& mmap, BigTree& mclr, BigTree& full, BigTree& types,
                  std::uint32_t width, std::uint32_t height, Bytes video);

// Appends the samples of one audio chunk of the given track.
Result<void> decode_audio(Bytes chunk, const AudioTrack& track, std::vector<std::int16_t>& out);

}  // namespace formats::smk
