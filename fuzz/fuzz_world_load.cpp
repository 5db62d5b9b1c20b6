// Saved games loaded and saved the way the program does it for a player's
// file. Byte 0 holds flags: PLAYER the file is one of the player's saves
// (its lane counters are mended after the load). The rest is the unpacked
// chunk container with its extension block, read as it is: the saved-game
// reader, the world build, the after-load passes, the tick state and its
// map, the extension block's records, then the save of a running game
// (lanes, the weekly reference repair, the seen lists, the records written
// back) and the writer (one in eight of those to the packed file). A world
// that loads must save (checked for one input in eight: the save costs as
// much as the load, and its paths are reached by a sample of the inputs as
// well as by all of them), and what it saves must load again (one in four of
// those).
//
// Under libFuzzer a custom mutator changes the save at the level of its
// records (fuzz/save_records.hpp) and writes it back with the project's
// writer (fuzz::records::mutate), and inputs may grow to 4 MiB unless
// -max_len says otherwise. With TOLVANE_FUZZ_REACH=1 the target prints how
// far its inputs got, now and then and at the end.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/save/save.hpp"
#include "formats/save/write.hpp"
#include "game/session/save_out.hpp"
#include "game/session/session.hpp"
#include "sim/lifecycle/load.hpp"
#include "support.hpp"
#include "unbuilt.hpp"

namespace {

namespace save = formats::save;

constexpr std::uint8_t PLAYER = 1;

// How far the inputs got.
struct Reach {
  std::uint64_t inputs = 0, read = 0, built = 0, saved = 0, again = 0, unbuilt = 0;
  bool on = [] {
    const char* v = std::getenv("TOLVANE_FUZZ_REACH");
    return v && std::string_view(v) == "1";
  }();

  void print() const {
    std::fprintf(stderr,
                 "world reach: %llu inputs; %llu read and reached the world build, %llu built and through the "
                 "after-load passes to the save back, %llu saved, %llu of those sampled loaded again; %llu stopped "
                 "at a part not built\n",
                 ull(inputs), ull(read), ull(built), ull(saved), ull(again), ull(unbuilt));
  }
  static unsigned long long ull(std::uint64_t v) { return v; }
};

Reach& reach() {
  static Reach r = [] {
    if (Reach{}.on) std::atexit([] { reach().print(); });
    return Reach{};
  }();
  return r;
}

// The installed game's part of a load: an empty folder, no tables, no assets.
const formats::GameDir& nothing_installed() {
  static const formats::GameDir dir = [] {
    const auto root = fuzz::scratch() / "empty";
    std::filesystem::create_directories(root);
    return formats::GameDir::from_root(root);
  }();
  return dir;
}

void load_and_save(std::uint8_t flags, fuzz::Span raw, Reach& r) {
  auto parsed = save::parse_unpacked(raw);
  if (!parsed) return;
  ++r.read;
  const std::filesystem::path name = flags & PLAYER ? "fuzz.01" : "fuzz.sav";
  auto s = game::session::Session::from_save(nothing_installed(), std::move(parsed->first), parsed->second, name,
                                             formats::tables::Tables{}, {});
  if (!s) {
    // A clean refusal names the file and the layer that refused it.
    std::string_view why = s.error();
    const std::string head = name.string() + ": ";
    fuzz::check(why.starts_with(head));
    why.remove_prefix(head.size());
    constexpr std::string_view DAMAGED = "the saved game is damaged or cut short (";
    fuzz::check(why.starts_with(DAMAGED) && why.ends_with(")"));
    why.remove_prefix(DAMAGED.size());
    if (why.starts_with("invalid data: ")) why.remove_prefix(std::string_view("invalid data: ").size());
    fuzz::check(why.starts_with("world: ") || why.starts_with("extension block: "));
    return;
  }
  ++r.built;
  fuzz::check(s->world.gang_slots.size() >= 2 && s->world.gang_slots.size() <= 8);
  const std::uint32_t h = fuzz::hash(raw);
  if (h % 8 != 0) return;

  // One input in eight goes through the packed file, the others through
  // the container before packing (the packer has a target of its own).
  const bool packed = h / 8 % 8 == 0;
  auto bytes = packed ? game::session::save_out::file_bytes(*s) : game::session::save_out::file_container(*s);
  if (!bytes) std::fprintf(stderr, "a world that loaded does not save: %s\n", bytes.error().c_str());
  fuzz::check(bytes.has_value());
  ++r.saved;
  // Reading it all again costs as much as the load: one input in four.
  if (h / 64 % 4 != 0) return;
  auto again = packed ? save::parse_fan(*bytes) : save::parse_unpacked(*bytes);
  if (!again) std::fprintf(stderr, "a saved world does not read: %s\n", again.error().display().c_str());
  fuzz::check(again.has_value());
  auto world = sim::lifecycle::from_save(std::move(again->first), formats::tables::Tables{});
  if (!world) std::fprintf(stderr, "a saved world does not load: %s\n", world.error().display().c_str());
  fuzz::check(world.has_value());
  ++r.again;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::unbuilt::catch_not_built();
  Reach& r = reach();
  ++r.inputs;
  if (size > 0) {
    try {
      load_and_save(data[0], fuzz::Span(data + 1, size - 1), r);
    } catch (const fuzz::unbuilt::Reached&) {
      ++r.unbuilt;
    }
  }
  if (r.on && (r.inputs & (r.inputs - 1)) == 0 && r.inputs >= 1024) r.print();
  return 0;
}

#ifdef TOLVANE_LIBFUZZER
#include "save_records.hpp"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::records::default_max_len(argc, argv, std::size_t{4} << 20);
  return 0;
}

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t max_size,
                                               unsigned int seed) {
  return fuzz::records::mutate(data, size, max_size, seed, 1);
}
#endif
