// The saved games a session loads from the installed game (here the
// synthetic installation, built once): the base scene that new cities are
// made over, a scenario, a tutorial and a player's save, each read with the
// installation's tables and assets. Byte 0: bits 0 and 1 pick the file,
// bit 2 the rest is the file as stored (else the unpacked chunk container,
// packed here first with plain_pack.hpp's copy-cost packing: the packer has
// its own target). A session that loads has two to eight gangs and the
// file it was found as; a tutorial gives its gangs' leaders; the base scene
// brings the installed street-name pools; and one session in sixteen must
// save (packing a city costs more than loading it, and the world target
// saves the loaded worlds too).
//
// The installation does not change between inputs: its tables, media and
// vehicle sprites are read once, and every load gets copies of them.
//
// Under libFuzzer the containers are changed at the level of their records,
// as in fuzz_world_load.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/session/save_out.hpp"
#include "game/session/session.hpp"
#include "game/session/session_launch.hpp"
#include "plain_pack.hpp"
#include "read_once.hpp"
#include "support.hpp"
#include "synth/install.hpp"
#include "synth/saved_games.hpp"
#include "unbuilt.hpp"

namespace fs = std::filesystem;
namespace session = game::session;

namespace {

constexpr std::uint8_t PACKED = 4;

struct Installed {
  fs::path work;  // the working folder, with the player's saves
  formats::GameDir dir;
};

const Installed& installed() {
  static const Installed in = [] {
    ::setenv("TOLVANE_XTX_KEY", std::string(synth::XTX_KEY_TEXT).c_str(), 1);
    ::setenv("TOLVANE_XTX_TAIL", std::string(synth::XTX_TAIL_TEXT).c_str(), 1);
    const fs::path root = fuzz::scratch() / "game", work = fuzz::scratch() / "work";
    auto built = synth::build(root);
    fuzz::check(built.has_value() && synth::add_saved_games(root).has_value());
    fs::create_directories(work / "Saved Games");
    const formats::GameDir dir = formats::GameDir::from_root(root);
    fuzz::read_installed_once(dir);
    return Installed{work, dir};
  }();
  return in;
}

// The file of each pick, and the name a session looks it up by.
struct Place {
  const char* file;
  const char* name;
};
constexpr Place PLACES[] = {
    {"Scenarios/Scene1.dat", "Scene1.dat"},
    {"Scenarios/Scenario0.tut", "Scenario0.tut"},
    {"Tutorials/Tutorial0.tut", "Tutorial0.tut"},
    {"Saved Games/Week 25.011", "Week 25.011"},
};

void check_session(session::Session& s, std::uint8_t pick, fuzz::Span file) {
  const auto& w = s.world;
  fuzz::check(w.gang_slots.size() >= 2 && w.gang_slots.size() <= 8);
  if (pick == 2)  // a tutorial's leaders come from its gangs
    for (std::uint32_t i = 0; i < w.gang_count(); ++i)
      (void)game::session::session_launch::leader_from_gang(w, i, game::shell::setup::Leader::defaults());
  if (fuzz::hash(file) % 16 != 0) return;
  auto bytes = game::session::save_out::file_bytes(s);
  if (!bytes) std::fprintf(stderr, "a session that loaded does not save: %s\n", bytes.error().c_str());
  fuzz::check(bytes.has_value());
}

void load(std::uint8_t flags, fuzz::Span file) {
  const Installed& in = installed();
  const std::uint8_t pick = flags & 3;
  const Place& place = PLACES[pick];
  fuzz::write_file(pick == 3 ? in.work / place.file : in.dir.path(place.file), file);
  fuzz::InFolder here(in.work);
  if (pick == 0) {
    auto base = session::base_scene(in.dir);
    if (!base) return;
    fuzz::check(!base->vertical.empty() && !base->horizontal.empty());
    check_session(base->loaded, pick, file);
    return;
  }
  auto s = session::Session::load(in.dir, place.name);
  if (!s) return;
  fuzz::check(s->path.filename() == fs::path(place.file).filename());
  check_session(*s, pick, file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::unbuilt::catch_not_built();
  if (size == 0) return 0;
  const std::uint8_t flags = data[0];
  fuzz::Span rest(data + 1, size - 1);
  std::vector<std::uint8_t> packed;
  if (!(flags & PACKED)) {
    packed = fuzz::plain_pack(rest);
    fuzz::check_plain_pack_once(rest, packed);
  }
  try {
    load(flags, flags & PACKED ? rest : fuzz::Span(packed));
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
  return fuzz::records::mutate(data, size, max_size, seed, 1);
}
#endif
