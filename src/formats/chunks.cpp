#include "formats/chunks.hpp"

#include <algorithm>
#include <cstring>
#include <exception>
#include <system_error>
#include <thread>
#include <utility>

#include "base/bytes.hpp"
#include "base/build.hpp"
#include "base/huge_pages.hpp"
#include "base/text.hpp"
#include "formats/pack.hpp"

namespace formats::chunks {

namespace {

constexpr std::string_view CONTAINER = "chunk container";
constexpr std::size_t CHUNK_HEAD = 9;
constexpr std::size_t FAN_HEAD = 12;

}  // namespace

Result<std::vector<ChunkView>> split(Bytes data) {
  cur::Cur c(data, CONTAINER);
  TRY(std::uint32_t n, c.u32());
  std::vector<ChunkView> out;
  // A stored count larger than the bytes can hold ends in a Short error below.
  out.reserve(std::min<std::size_t>(n, data.size() / CHUNK_HEAD));
  for (std::uint32_t i = 0; i < n; ++i) {
    ChunkView ch;
    TRY(ch.id, c.u8());
    TRY(ch.word, c.u32());
    TRY(std::uint32_t len, c.u32());
    TRY(ch.bytes, c.take(len));
    out.push_back(ch);
  }
  return out;
}

namespace {

// Empty chunks with room for the bytes of each view: every allocation is made
// here, on the calling thread.
std::vector<Chunk> room_for(std::span<const ChunkView> views) {
  std::vector<Chunk> out;
  out.reserve(views.size());
  for (const ChunkView& v : views) {
    Chunk& ch = out.emplace_back(Chunk{v.id, v.word, {}});
    ch.bytes.reserve(v.bytes.size());
    base::prefer_huge_pages_for(ch.bytes);  // a large city's chunk is megabytes
  }
  return out;
}

// Fills the room made by room_for: within the capacity, nothing allocates.
void copy_into(std::span<const ChunkView> from, std::span<Chunk> into) noexcept {
  for (std::size_t i = 0; i < from.size(); ++i) into[i].bytes.assign(from[i].bytes.begin(), from[i].bytes.end());
}

}  // namespace

Result<std::vector<Chunk>> parse(Bytes data) {
  TRY(auto views, split(data));
  std::vector<Chunk> out = room_for(views);
  copy_into(views, out);
  return out;
}

std::optional<std::vector<std::uint8_t>> fan_block(Bytes data) {
  const std::size_t size = data.size();
  if (size < 4) return std::nullopt;
  const std::uint32_t n = base::le32(data, 0);
  std::size_t p = 4;
  for (std::uint32_t i = 0; i < n; ++i) {
    if (p > size || size - p < CHUNK_HEAD) return std::nullopt;
    const std::size_t len = base::le32(data, p + 5);
    if (len > static_cast<std::size_t>(-1) - p - CHUNK_HEAD) return std::nullopt;
    p += CHUNK_HEAD + len;
  }
  if (p > size || size - p < FAN_HEAD) return std::nullopt;
  if (std::memcmp(data.data() + p, FAN_MAGIC, sizeof FAN_MAGIC) != 0) return std::nullopt;
  const std::size_t payload = base::le32(data, p + 8);
  if (payload > size - p - FAN_HEAD) return std::nullopt;
  auto from = data.begin() + static_cast<std::ptrdiff_t>(p + FAN_HEAD);
  return std::vector<std::uint8_t>(from, from + static_cast<std::ptrdiff_t>(payload));
}

namespace {
// Saved games are read one after another (a whole list of them for the load
// menu), so the unpacked bytes go to buffers kept per thread: after the
// largest file read, reading allocates and clears no fresh memory for them.
// What is kept out of them is copied (the chunks and the extension block).
// The fuzzing build keeps none.
pack::Unpacker& unpacker() {
  // Scratch kept between calls to save allocations; holds no answer.
  thread_local pack::Unpacker kept;
  return kept;
}
}  // namespace

Result<std::vector<Chunk>> load_packed(Bytes packed) {
  pack::Unpacker fresh;
  TRY(auto raw, (base::FUZZ_BUILD ? fresh : unpacker()).unpack(packed));
  return parse(raw);
}

Result<PackedFan> load_packed_fan(Bytes packed) {
  pack::Unpacker fresh;
  TRY(auto raw, (base::FUZZ_BUILD ? fresh : unpacker()).unpack(packed));
  TRY(auto list, parse(raw));
  return PackedFan{std::move(list), fan_block(raw)};
}

// The unpacker is the thread's kept one, taken for the Loading's life (the
// views point into its buffers) and given back at its end; a file loaded on
// the same thread meanwhile gets a fresh one.
struct Loading::State {
  pack::Unpacker unpacker = std::exchange(chunks::unpacker(), pack::Unpacker{});
  std::vector<ChunkView> views;
  std::optional<std::vector<std::uint8_t>> fan;
  // The copier reads only these (the caller may change the views' ids) and
  // writes only the copies and what `then` writes.
  std::vector<ChunkView> sources;
  std::vector<Chunk> copies;
  std::function<void(std::vector<Chunk>&)> then;
  std::exception_ptr failed;
  bool started = false;
  std::thread copier;

  void run() noexcept {
    copy_into(sources, copies);
    if (!then) return;
    try {
      then(copies);
    } catch (...) {
      failed = std::current_exception();
    }
  }
  void wait() {
    if (copier.joinable()) copier.join();
  }
  ~State() {
    wait();
    if (!base::FUZZ_BUILD) chunks::unpacker() = std::move(unpacker);
  }
};

Loading::Loading(std::unique_ptr<State> s) : s_(std::move(s)) {}
Loading::Loading(Loading&&) noexcept = default;
Loading& Loading::operator=(Loading&&) noexcept = default;
Loading::~Loading() = default;

Result<Loading> Loading::start(Bytes packed) {
  auto s = std::make_unique<State>();
  TRY(auto raw, s->unpacker.unpack(packed));
  return over(std::move(s), raw);
}

Result<Loading> Loading::over(Bytes raw) { return over(std::make_unique<State>(), raw); }

Result<Loading> Loading::over(std::unique_ptr<State> s, Bytes raw) {
  TRY(s->views, split(raw));
  s->fan = fan_block(raw);
  s->sources = s->views;
  return Loading(std::move(s));
}

std::span<ChunkView> Loading::views() { return s_->views; }

std::optional<std::vector<std::uint8_t>>& Loading::fan() { return s_->fan; }

void Loading::copy(std::function<void(std::vector<Chunk>&)> then) {
  State& s = *s_;
  if (s.started) return;
  s.started = true;
  s.copies = room_for(s.sources);
  s.then = std::move(then);
  std::size_t total = 0;
  for (const ChunkView& v : s.sources) total += v.bytes.size();
  if (total >= COPY_APART && !base::FUZZ_BUILD) {
    try {
      s.copier = std::thread([st = &s] { st->run(); });
      return;
    } catch (const std::system_error&) {
      // no thread to be had: copy here
    }
  }
  s.run();
}

std::vector<Chunk> Loading::finish() {
  copy();
  s_->wait();
  if (s_->failed) std::rethrow_exception(std::exchange(s_->failed, nullptr));
  return std::move(s_->copies);
}

}  // namespace formats::chunks

namespace formats::save {

std::optional<FanFormat> FanFormat::find(std::span<const std::uint8_t> payload) {
  const std::size_t size = payload.size();
  constexpr std::size_t HEAD = 5;
  std::size_t p = 0;
  while (size - p >= HEAD) {
    const std::size_t len = base::le32(payload, p + 1);
    if (len > size - p - HEAD) return std::nullopt;
    if (payload[p] == TAG && len >= LENGTH) {
      cur::Cur c(payload.subspan(p + HEAD, LENGTH), "fan descriptor");
      FanFormat f;
      // The record holds at least LENGTH bytes, so these reads cannot fail.
      f.version = *c.u16();
      f.blocks_x = *c.u32();
      f.blocks_y = *c.u32();
      f.gangs = *c.u8();
      f.flags = *c.u32();
      return f;
    }
    p += HEAD + len;
  }
  return std::nullopt;
}

std::vector<std::uint8_t> FanFormat::record_gangs(std::uint32_t blocks_x, std::uint32_t blocks_y, std::uint8_t gangs) {
  std::vector<std::uint8_t> out;
  out.reserve(5 + LENGTH);
  out.push_back(TAG);
  base::put_u32(out, LENGTH);
  base::put_u16(out, VERSION);
  base::put_u32(out, blocks_x);
  base::put_u32(out, blocks_y);
  out.push_back(gangs);
  base::put_u32(out, 0);
  return out;
}

std::vector<std::uint8_t> FanFormat::record(std::uint32_t blocks_x, std::uint32_t blocks_y) {
  return record_gangs(blocks_x, blocks_y, 4);
}

Result<std::optional<FanFormat>> fan_format(std::span<const std::uint8_t> packed) {
  TRY(auto loaded, chunks::load_packed_fan(packed));
  if (!loaded.fan) return std::optional<FanFormat>{};
  return FanFormat::find(*loaded.fan);
}

namespace {
template <class List>
Result<std::span<const std::uint8_t>> first_with(const List& list, std::uint8_t id) {
  for (const auto& c : list)
    if (c.id == id) return std::span<const std::uint8_t>(c.bytes);
  return invalid(base::cat("save: chunk ", static_cast<unsigned>(id), " missing"));
}
}  // namespace

Result<std::span<const std::uint8_t>> parse_chunks(const std::vector<chunks::Chunk>& list, std::uint8_t id) {
  return first_with(list, id);
}

Result<std::span<const std::uint8_t>> parse_chunks(std::span<const chunks::ChunkView> list, std::uint8_t id) {
  return first_with(list, id);
}

Result<void> finish(const cur::Cur& c, std::uint8_t id) {
  if (c.position() == c.size()) return {};
  return invalid(base::cat("save chunk ", static_cast<unsigned>(id), ": parsed ", c.position(), " of ", c.size(), " bytes"));
}

}  // namespace formats::save
