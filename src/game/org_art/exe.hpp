#pragma once
// The played game's executable read as data: its bytes once per process,
// virtual addresses mapped to file bytes through its section table, texts at
// addresses with a process-wide cache, and the map panel's edge rectangles.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/byte_buf.hpp"
#include "base/kept.hpp"
#include "sim/world/lazy.hpp"
#include "formats/exe_addr.hpp"

namespace game::org_art {

using Bytes = std::span<const std::uint8_t>;
// The whole executable file, shared read-only; null when absent.
using ExeBytes = std::shared_ptr<const base::ByteBuf>;

namespace exe {
// Filled on first use from the organiser's game folder (DIR) and kept while
// that folder is in force: absent when DIR is not set or the file cannot be
// read. Never destroyed (a detached warm-up may still read it at exit).
inline constinit base::Kept<sim::world::Lazy<ExeBytes>> EXE_KEPT;
inline sim::world::Lazy<ExeBytes>& EXE = EXE_KEPT.value;

// The bytes in EXE, filling it on first use.
const ExeBytes& shared();
// The same as a view, or none.
std::optional<Bytes> bytes();

// The id of the installation in force. It changes when the organiser's game
// folder does (org_art::init with another folder, org_art::ScopedInstall);
// every Held value is read again on its first use under a new id.
inline constinit std::atomic<std::uint64_t> EPOCH{0};
inline std::uint64_t epoch() { return EPOCH.load(std::memory_order_acquire); }
// An id never in force before.
std::uint64_t fresh_epoch();

// A value built from the installation in force on its first use, and built
// again on its first use after the installation changed; several reader
// threads may ask at once. A change of installation is made while no other
// thread reads (the start-up makes none; tests switch between their cases).
template <class T>
class Held {
 public:
  constexpr Held() = default;
  // A copy starts empty, as a Lazy's.
  Held(const Held&) {}
  Held& operator=(const Held&) {
    reset();
    return *this;
  }

  template <class F>
  const T& get(F&& build) const {
    const std::uint64_t now = epoch();
    if (built_in_.load(std::memory_order_acquire) != now) {
      std::lock_guard lock(m_);
      if (built_in_.load(std::memory_order_relaxed) != now) {
        v_.reset();
        v_.emplace(std::forward<F>(build)());
        built_in_.store(now, std::memory_order_release);
      }
    }
    return *v_;
  }
  // The value for change by the owner, when built for the installation in
  // force; null otherwise.
  T* built() { return has_value() ? &*v_ : nullptr; }
  bool has_value() const { return built_in_.load(std::memory_order_acquire) == epoch(); }
  void reset() {
    built_in_.store(NONE, std::memory_order_relaxed);
    v_.reset();
  }

 private:
  static constexpr std::uint64_t NONE = ~std::uint64_t{0};
  mutable std::mutex m_;
  mutable std::atomic<std::uint64_t> built_in_{NONE};
  mutable std::optional<T> v_;
};

// A table read from the executable into its holder: load(bytes) on first use
// under the installation in force; null when the executable or the table is
// absent.
template <class T, class Load>
const T* held(const Held<std::optional<T>>& holder, Load load) {
  const std::optional<T>& v = holder.get([&]() -> std::optional<T> {
    const std::optional<Bytes> b = bytes();
    if (!b) return std::nullopt;
    return load(*b);
  });
  return v ? &*v : nullptr;
}
}  // namespace exe

// Exactly `len` bytes at virtual address `va`, inside one section's raw data
// and the file; none otherwise.
std::optional<Bytes> pe_slice(Bytes exe, std::uint32_t va, std::uint32_t len);
// A NUL-ended text of 1 to max - 1 bytes of 32..126 at `va`, or none.
std::optional<std::string> pe_text_at(Bytes exe, std::uint32_t va, std::uint64_t max);

// Texts by (address, maximum), found ones and failed ones alike, kept for
// the life of the cache; the views handed out stay valid as long.
class TextCache {
 public:
  std::optional<std::string_view> get(const ExeBytes& exe, std::uint32_t va, std::uint64_t max);

 private:
  std::mutex m_;
  std::map<std::pair<std::uint32_t, std::uint64_t>, std::optional<std::string>> texts_;
};
// The text at `va` of the executable in EXE, valid for the rest of the run
// (each installation's texts are kept apart).
std::optional<std::string_view> exe_text_at(std::uint32_t va, std::uint64_t max);

struct Rect16 {
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::int16_t w = 0;
  std::int16_t h = 0;

  bool operator==(const Rect16&) const = default;
};
// The map panel's rectangle in the 800 layout and its 640 twin.
struct MapEdges {
  Rect16 r800;
  Rect16 r640;

  bool operator==(const MapEdges&) const = default;
};
inline constexpr std::uint32_t MAP_EDGE_800 = formats::exe_addr::MAP_EDGE_800;
inline constexpr std::uint32_t MAP_EDGE_640 = formats::exe_addr::MAP_EDGE_640;

std::optional<MapEdges> map_records(Bytes exe);
// A coordinate of the 800 layout carried into the 640 layout on axis 0 (x)
// or 1 (y): the panel's edges land on the 640 panel's edges, anything else at
// four fifths.
std::int32_t map_edge_640(const std::optional<MapEdges>& edges, std::uint64_t axis, std::int32_t v);

}  // namespace game::org_art
