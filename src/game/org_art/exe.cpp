/*
 * Maps virtual addresses in the game's executable to file bytes and reads texts and rectangles
 * from them. pe_slice does the mapping, and pe_text_at and map_records build on it. Texts go
 * through a TextCache chosen by the installation's epoch, so that a change of game folder can't
 * return another installation's text.
 */
#include "game/org_art/exe.hpp"

#include "base/bytes.hpp"
#include "formats/exe_file.hpp"
#include "game/gfx/frame.hpp"
#include "game/org_art/org_art.hpp"

namespace game::org_art {

namespace {

using base::le16;
using base::le32;

// n bytes at `off` lie within a file of `len` bytes.
bool holds(std::size_t len, std::size_t off, std::size_t n) { return off <= len && n <= len - off; }

// Needs 8 bytes. Values are signed 16-bit little-endian, so FF FF reads as -1.
Rect16 rect_at(Bytes b) {
  auto v = [&](std::size_t o) { return static_cast<std::int16_t>(le16(b, o)); };
  return {v(0), v(2), v(4), v(6)};
}

}  // namespace

namespace exe {

const ExeBytes& shared() {
  return EXE.get([]() -> ExeBytes {
    auto dir = game_dir();
    if (!dir) return nullptr;
    auto b = formats::shared_executable(*dir);
    if (!b) return nullptr;
    return std::move(*b);
  });
}

std::optional<Bytes> bytes() {
  const ExeBytes& b = shared();
  if (!b) return std::nullopt;
  return Bytes(*b);
}

std::uint64_t fresh_epoch() {
  // Starts at 0, EPOCH's own first value, so the first id handed out is 1. Relaxed order is enough
  // because only uniqueness matters.
  static std::atomic<std::uint64_t> last{0};
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace exe

std::optional<Bytes> pe_slice(Bytes b, std::uint32_t va, std::uint32_t n) {
  const std::size_t len = b.size();
  if (len < 64) return std::nullopt;
  // Offset 60 of the DOS header holds the position of the PE header. The 56 bytes checked next
  // reach just past the image base at h + 52.
  const std::size_t h = le32(b, 60);
  if (!holds(len, h, 56)) return std::nullopt;
  const std::uint32_t count = le16(b, h + 6);
  if (count == 0) return std::nullopt;
  const std::uint32_t image_base = le32(b, h + 52);
  const std::uint32_t end = va + n;
  // The section table follows the 24 bytes of signature and file header plus the optional header,
  // whose size is at h + 20. Each entry takes 40 bytes.
  std::size_t hdr = h + 24 + le16(b, h + 20);
  for (std::uint32_t i = 0; i < count; ++i, hdr += 40) {
    if (!holds(len, hdr, 24)) return std::nullopt;
    const std::uint32_t start = le32(b, hdr + 12) + image_base;
    const std::uint32_t raw_size = le32(b, hdr + 16);
    const std::uint32_t raw_off = le32(b, hdr + 20);
    if (va < start) continue;
    // The range must end inside this section's raw data. With start 0x401000 and raw size 0x200, 8
    // bytes at 0x401010 end at 0x18 and fit, and are read from raw_off + 0x10.
    if (static_cast<std::uint32_t>(end - start) > raw_size) continue;
    const std::size_t off = std::size_t{va - start} + raw_off;
    if (!holds(len, off, n)) return std::nullopt;
    return b.subspan(off, n);
  }
  return std::nullopt;
}

std::optional<std::string> pe_text_at(Bytes b, std::uint32_t va, std::uint64_t max) {
  if (max == 0) return std::nullopt;
  std::string out;
  for (std::uint64_t i = 0;; ++i) {
    // Stops before the address would wrap past 32 bits.
    if (i > 0xFFFFFFFFull - va) return std::nullopt;
    auto one = pe_slice(b, static_cast<std::uint32_t>(va + i), 1);
    if (!one) return std::nullopt;
    const std::uint8_t c = (*one)[0];
    if (c == 0) {
      if (i == 0) return std::nullopt;
      return out;
    }
    if (c < 32 || c > 126) return std::nullopt;
    out.push_back(static_cast<char>(c));
    // `max` counts the ending NUL: with max 4, "abc" is accepted and a fourth character refuses
    // the text.
    if (out.size() >= max) return std::nullopt;
  }
}

std::optional<std::string_view> TextCache::get(const ExeBytes& exe, std::uint32_t va, std::uint64_t max) {
  std::lock_guard lock(m_);
  // A failed read is stored as an empty value, so it isn't tried again. Map nodes don't move, so
  // views into stored texts survive later insertions.
  auto [it, fresh] = texts_.try_emplace({va, max});
  if (fresh && exe) it->second = pe_text_at(*exe, va, max);
  if (!it->second) return std::nullopt;
  return std::string_view(*it->second);
}

std::optional<std::string_view> exe_text_at(std::uint32_t va, std::uint64_t max) {
  // One cache per installation, never destroyed, as EXE.
  static std::mutex& lock = *new std::mutex;
  static auto& caches = *new std::map<std::uint64_t, TextCache>;
  TextCache* cache = nullptr;
  {
    // This lock covers only finding the cache. The reference stays valid while other epochs are
    // added, and the cache locks itself.
    std::lock_guard hold(lock);
    cache = &caches[exe::epoch()];
  }
  return cache->get(exe::shared(), va, max);
}

std::optional<MapEdges> map_records(Bytes b) {
  auto a = pe_slice(b, MAP_EDGE_800, 8);
  auto c = pe_slice(b, MAP_EDGE_640, 8);
  if (!a || !c) return std::nullopt;
  return MapEdges{rect_at(*a), rect_at(*c)};
}

std::int32_t map_edge_640(const std::optional<MapEdges>& e, std::uint64_t axis, std::int32_t v) {
  if (e) {
    const bool y = axis == 1;
    auto pos = [&](const Rect16& r) { return y ? r.y : r.x; };
    auto far = [&](const Rect16& r) {
      // The far edge is the position plus the size, kept to 16 bits: x 600 and w 200 give 800.
      return static_cast<std::int16_t>(static_cast<std::uint16_t>(pos(r) + (y ? r.h : r.w)));
    };
    // Only exact edge values are carried over to the 640 panel. Without records, every coordinate
    // is scaled instead.
    if (v == pos(e->r800)) return pos(e->r640);
    if (v == far(e->r800)) return far(e->r640);
  }
  return static_cast<std::int32_t>(gfx::scale_down(v));
}

}  // namespace game::org_art
