// A new city generated over the installed game's base scene, which is the
// input (the synthetic installation, built once, holds the rest). Byte 0:
// bit 0 the rest is the scene as stored, else the unpacked chunk container,
// packed here first (plain_pack.hpp); bits 1 to 3 the number of gangs, 2 to
// 8 (0: the standard 4). Bytes 1 to 4 are the city's seed. A scene that
// does not load, or over which no city can be built, is refused with a
// message. The rest of the installation is read once (read_once.hpp).
//
// A whole city costs some forty loads of the scene and runs the same steps
// whatever the scene holds, so every input goes through the scene's load
// and the build's steps before its street plan; one in eight also through
// the plan and the steps that take the scene's prototypes; one in sixty-four
// builds the whole city, which must have the gangs asked for, and one in
// four of those must save.
//
// Under libFuzzer the containers are changed at the level of their records,
// as in fuzz_world_load.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <string>
#include <vector>

#include "game/session/save_out.hpp"
#include "game/session/session.hpp"
#include "plain_pack.hpp"
#include "read_once.hpp"
#include "sim/city_gen/new_city/build_city.hpp"
#include "support.hpp"
#include "synth/install.hpp"
#include "unbuilt.hpp"

namespace fs = std::filesystem;
namespace session = game::session;
namespace nb = sim::city_gen::new_city::build;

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

// The index of the build's step `name`.
std::size_t step_index(std::string_view name) {
  const auto steps = nb::steps();
  for (std::size_t i = 0; i < steps.size(); ++i)
    if (steps[i].name == name) return i;
  std::abort();
}

void build(std::uint32_t seed, std::uint32_t gangs, std::uint32_t h, fuzz::Span scene) {
  const formats::GameDir& dir = installed();
  fuzz::write_file(dir.path("Scenarios/Scene1.dat"), scene);
  fuzz::InFolder here(fuzz::scratch() / "work");
  const game::shell::setup::Setup setup;
  const auto leader = game::shell::setup::Leader::defaults();
  if (h % 64 != 0) {
    auto base = session::base_scene(dir);
    if (!base) {
      fuzz::check(!base.error().empty());
      return;
    }
    static const std::size_t PLAN = step_index("create blocks"), PEOPLE = step_index("people");
    const auto settings =
        session::new_city_settings(setup, leader, {}, 40, 32, gangs, base->vertical, base->horizontal);
    auto b = nb::begin(std::move(base->loaded.world), seed, settings, std::nullopt);
    (void)nb::run_steps(b, 0, h % 8 == 0 ? PEOPLE : PLAN);
    return;
  }
  auto s = session::Session::new_city_with_clock(dir, setup, leader, seed, {}, 40, 32, gangs, std::nullopt);
  if (!s) {
    fuzz::check(!s.error().empty());
    return;
  }
  fuzz::check(s->world.gang_slots.size() == gangs);
  if (h / 64 % 4 != 0) return;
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
  const std::uint32_t gangs = 2 + (((flags >> 1) & 7) + 2) % 7;
  const std::uint32_t seed = in.u16() | std::uint32_t{in.u16()} << 16;
  const fuzz::Span rest = in.rest();
  std::vector<std::uint8_t> packed;
  if (!(flags & PACKED)) {
    packed = fuzz::plain_pack(rest);
    fuzz::check_plain_pack_once(rest, packed);
  }
  try {
    build(seed, gangs, fuzz::hash(fuzz::Span(data, size)), flags & PACKED ? rest : fuzz::Span(packed));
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
