// A new city generated over the installed game's base scene, which is the
// input (the synthetic installation, built once, holds the rest). Byte 0:
// bit 0 the rest is the scene as stored, else the unpacked chunk container,
// packed here first.
// Bytes 1 to 4 are the city's seed. A scene that does not load, or over
// which no city can be built, is refused with a message; a city that is
// built has two to eight gangs, and one in thirty-two must save. The rest of
// the installation is read once (read_once.hpp).
//
// Under libFuzzer the containers are changed at the level of their records,
// as in fuzz_world_load.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/pack_write.hpp"
#include "game/session/save_out.hpp"
#include "game/session/session.hpp"
#include "read_once.hpp"
#include "support.hpp"
#include "synth/install.hpp"
#include "unbuilt.hpp"

namespace fs = std::filesystem;
namespace session = game::session;

namespace {

constexpr std::uint8_t PACKED = 1;

const formats::GameDir& installed() {
  static const formats::GameDir dir = [] {
    ::setenv("TOLVANE_XTX_KEY", std::string(synth::XTX_KEY_TEXT).c_str(), 1);
    ::setenv("TOLVANE_XTX_TAIL", std::string(synth::XTX_TAIL_TEXT).c_str(), 1);
    const fs::path root = fuzz::scratch() / "game";
    fuzz::check(synth::build(root).has_value());
    fs::create_directories(fuzz::scratch() / "work");
    formats::GameDir d = formats::GameDir::from_root(root);
    fuzz::read_installed_once(d);
    return d;
  }();
  return dir;
}

void build(std::uint32_t seed, fuzz::Span scene) {
  const formats::GameDir& dir = installed();
  fuzz::write_file(dir.path("Scenarios/Scene1.dat"), scene);
  fuzz::InFolder here(fuzz::scratch() / "work");
  auto s = session::Session::new_city(dir, game::shell::setup::Setup{}, game::shell::setup::Leader::defaults(), seed);
  if (!s) {
    fuzz::check(!s.error().empty());
    return;
  }
  fuzz::check(s->world.gang_slots.size() >= 2 && s->world.gang_slots.size() <= 8);
  if (fuzz::hash(scene) % 32 != 0) return;
  auto bytes = session::save_out::file_bytes(*s);
  if (!bytes) std::fprintf(stderr, "a new city does not save: %s\n", bytes.error().c_str());
  fuzz::check(bytes.has_value());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::unbuilt::catch_not_built();
  if (size < 5) return 0;
  fuzz::Input in{fuzz::Span(data, size)};
  const std::uint8_t flags = in.u8();
  const std::uint32_t seed = in.u16() | std::uint32_t{in.u16()} << 16;
  const fuzz::Span rest = in.rest();
  std::vector<std::uint8_t> packed;
  if (!(flags & PACKED)) {
    auto p = formats::pack_write::pack(rest);
    if (!p) return 0;  // fewer than two distinct bytes
    packed = std::move(*p);
  }
  try {
    build(seed, flags & PACKED ? rest : fuzz::Span(packed));
  } catch (const fuzz::unbuilt::Reached&) {
  }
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
  if (size > 0 && (data[0] & PACKED)) return LLVMFuzzerMutate(data, size, max_size);
  return fuzz::records::mutate(data, size, max_size, seed, 5);
}
#endif
