#pragma once
// The unpacked saved-game container: a counted list of numbered chunks,
// optionally followed by the extension block, whose first record of interest
// is the descriptor of the enlarged (Fan) layout.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "formats/cur.hpp"
#include "formats/error.hpp"

namespace formats::chunks {

using Bytes = std::span<const std::uint8_t>;

struct Chunk {
  std::uint8_t id = 0;
  std::uint32_t word = 0;  // not interpreted; written back unchanged
  std::vector<std::uint8_t> bytes;

  bool operator==(const Chunk&) const = default;
};

// "QZFAN", 0, "1", 0: the start of the extension block.
inline constexpr std::uint8_t FAN_MAGIC[8] = {'Q', 'Z', 'F', 'A', 'N', 0, '1', 0};

// A chunk read in place: its bytes are a view of the unpacked data.
struct ChunkView {
  std::uint8_t id = 0;
  std::uint32_t word = 0;
  Bytes bytes;
};

// Splits unpacked bytes into chunks in file order; bytes after the last
// chunk are not examined. Errors are Short with the context "chunk container".
Result<std::vector<Chunk>> parse(Bytes data);
// The same chunks as views of data, with the same errors.
Result<std::vector<ChunkView>> split(Bytes data);

// The payload of the extension block behind the last chunk, if a complete
// one is there. Never fails.
std::optional<std::vector<std::uint8_t>> fan_block(Bytes data);

struct PackedFan {
  std::vector<Chunk> chunks;
  std::optional<std::vector<std::uint8_t>> fan;  // extension payload
};

// Unpacks a packed file and splits it; the extension block is ignored.
Result<std::vector<Chunk>> load_packed(Bytes packed);
// As load_packed, also giving the extension payload.
Result<PackedFan> load_packed_fan(Bytes packed);

// A packed file unpacked and split, whose chunks can be read in place at once
// while their copies are made: on another thread when they are large, so
// that reading overlaps copying. The views stay valid while the Loading
// lives; it waits for the copies when it ends.
class Loading {
 public:
  // Unpacks and splits, with the errors of load_packed_fan.
  static Result<Loading> start(Bytes packed);
  // Splits bytes unpacked already, which must outlive the Loading.
  static Result<Loading> over(Bytes raw);

  Loading(Loading&&) noexcept;
  Loading& operator=(Loading&&) noexcept;
  ~Loading();

  // The chunks in file order; their ids may be changed.
  std::span<ChunkView> views();
  // The extension payload, if the file has one.
  std::optional<std::vector<std::uint8_t>>& fan();
  // Starts the copies, and `then` after them with the copies (ids and words
  // as the file holds them): on a thread of their own when the chunks hold
  // COPY_APART bytes or more, else here before returning. At most once;
  // whatever `then` touches must outlive the Loading or its finish().
  void copy(std::function<void(std::vector<Chunk>&)> then = {});
  // Waits for the copies (starting them here if copy was not called) and
  // gives them as `then` left them; what `then` threw is thrown again here.
  // Called once; views() stays valid afterwards.
  std::vector<Chunk> finish();

  static constexpr std::size_t COPY_APART = std::size_t{1} << 20;

  struct State;

 private:
  explicit Loading(std::unique_ptr<State> s);
  static Result<Loading> over(std::unique_ptr<State> s, Bytes raw);
  std::unique_ptr<State> s_;
};

}  // namespace formats::chunks

namespace formats::save {

// The Fan layout descriptor: extension record with tag '0', at least 15 bytes.
struct FanFormat {
  static constexpr std::uint8_t TAG = '0';
  static constexpr std::uint32_t LENGTH = 15;
  static constexpr std::uint16_t VERSION = 2;

  std::uint16_t version = 0;
  std::uint32_t blocks_x = 0;
  std::uint32_t blocks_y = 0;
  std::uint8_t gangs = 0;
  std::uint32_t flags = 0;

  bool operator==(const FanFormat&) const = default;

  // The first descriptor of an extension payload, fields as stored.
  static std::optional<FanFormat> find(std::span<const std::uint8_t> payload);
  // The 20 bytes of a descriptor record (version 2, flags 0).
  static std::vector<std::uint8_t> record_gangs(std::uint32_t blocks_x, std::uint32_t blocks_y, std::uint8_t gangs);
  static std::vector<std::uint8_t> record(std::uint32_t blocks_x, std::uint32_t blocks_y);
};

// The descriptor of a packed file; its chunks are split (so their errors
// count) and discarded.
Result<std::optional<FanFormat>> fan_format(std::span<const std::uint8_t> packed);

// The bytes of the first chunk with the id; "save: chunk {id} missing" if none.
Result<std::span<const std::uint8_t>> parse_chunks(const std::vector<chunks::Chunk>& list, std::uint8_t id);
Result<std::span<const std::uint8_t>> parse_chunks(std::span<const chunks::ChunkView> list, std::uint8_t id);

// End-of-chunk check: the cursor must have used the whole chunk.
Result<void> finish(const cur::Cur& c, std::uint8_t id);

}  // namespace formats::save
