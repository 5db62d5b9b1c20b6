// Lists where the police's and the FBI's squads stand in a saved game: one
// line per squad and per member with the list, game ids and tile. With
// --gangs, the gangs' squads instead: who leads each and who is in it.
#include <cstdio>
#include <string>
#include <string_view>

#include "base/text.hpp"
#include "formats/game_dir.hpp"
#include "formats/save/save.hpp"
#include "sim/lifecycle/load.hpp"
#include "sim/world/world.hpp"

namespace {

// Loads one saved game into a world without running it, then walks its object lists and prints one
// text line per object. The path is read, parse, build the world, and a failure at any of the
// three ends with a message and exit code 1. Objects refer to each other by index into the world's
// store, so the walkers check an index before following it further down.
constexpr std::string_view USAGE =
    "usage: law_places [--gangs] FILE\n"
    "Loads the saved game FILE and prints, for every squad of the police lists\n"
    "\"type12.0\" to \"type12.4\" and of the FBI list \"type14\":\n"
    "  squad LIST ID X Y\n"
    "  member ID SQUAD_ID X Y      (one line per member of the squad)\n"
    "With --gangs, for every lieutenant of every gang and each of his squads:\n"
    "  lieutenant GANG ID X Y LIFE\n"
    "  leader GANG ID X Y LIFE\n"
    "  hood ID LEADER_ID X Y LIFE  (one line per hood of the squad)\n"
    "IDs are game ids, X and Y tile coordinates, LIFE the life state (0 alive).";

constexpr std::string_view SQUAD_LISTS[] = {"type12.0", "type12.1", "type12.2", "type12.3", "type12.4"};

// The zero defaults double as the answer for an object that can't be placed.
struct Place {
  std::uint32_t id = 0;
  std::int32_t x = 0, y = 0;
};

// The range check must come before the lookup. An index past the store, or an object without an
// actor part, gives id 0 at tile 0,0.
Place place_of(const sim::world::World& w, sim::world::object::ObjId id) {
  if (id >= w.objects.size()) return {};
  const auto* a = w.obj(id).data.actor();
  if (!a) return {};
  return {a->game_id, a->base.pos.x, a->base.pos.y};
}

void list(const sim::world::World& w, sim::world::object::ObjId owner, std::string_view name) {
  for (const auto squad : w.obj(owner).child_list(name)) {
    const Place s = place_of(w, squad);
    std::printf("%s\n", base::cat("squad ", name, " ", s.id, " ", s.x, " ", s.y).c_str());
    // A squad index past the store still gets its line, with zeros, but has no members to read.
    if (squad >= w.objects.size()) continue;
    for (const auto member : w.obj(squad).child_list("members")) {
      const Place m = place_of(w, member);
      std::printf("%s\n", base::cat("member ", m.id, " ", s.id, " ", m.x, " ", m.y).c_str());
    }
  }
}

// 255 marks an index past the store or an object that has no life state, which keeps it apart from
// 0 for alive.
std::uint32_t life_of(const sim::world::World& w, sim::world::object::ObjId id) {
  return id < w.objects.size() ? w.obj(id).data.life_state().value_or(255) : 255;
}

void gang_squads(const sim::world::World& w) {
  // The gang number printed is the slot's index, so skipped slots leave gaps in the numbering.
  for (std::size_t g = 0; g < w.gang_slots.size(); ++g) {
    const auto gang = w.gang_slots[g].gang;
    if (gang >= w.objects.size()) continue;
    for (const std::string_view lts : {"t1f_a", "t1f_b"})
    for (const auto lt : w.obj(gang).child_list(lts)) {
      if (lt >= w.objects.size()) continue;
      const Place l = place_of(w, lt);
      std::printf("%s\n", base::cat("lieutenant ", g, " ", l.id, " ", l.x, " ", l.y, " ", life_of(w, lt)).c_str());
      // The squad object is itself the leader: its own place and life state make the leader line,
      // and its "hoods" list gives the rest.
      for (const auto squad : w.obj(lt).child_list("type1c")) {
        const Place s = place_of(w, squad);
        std::printf("%s\n", base::cat("leader ", g, " ", s.id, " ", s.x, " ", s.y, " ", life_of(w, squad)).c_str());
        if (squad >= w.objects.size()) continue;
        for (const auto hood : w.obj(squad).child_list("hoods")) {
          const Place h = place_of(w, hood);
          std::printf("%s\n", base::cat("hood ", h.id, " ", s.id, " ", h.x, " ", h.y, " ", life_of(w, hood)).c_str());
        }
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bool gangs = argc == 3 && std::string_view(argv[1]) == "--gangs";
  if ((argc != 2 && !gangs) || std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h") {
    // With two arguments in argc, only a help word leads here, so the text goes to stdout with
    // code 0. Any other count is a usage error with code 2.
    const bool help = argc == 2;
    std::fprintf(help ? stdout : stderr, "%s\n", USAGE.data());
    return help ? 0 : 2;
  }
  const char* file = argv[argc - 1];
  auto bytes = formats::read_file(file, formats::FileKind::save);
  if (!bytes) {
    std::fprintf(stderr, "law_places: %s: %s\n", file, bytes.error().display().c_str());
    return 1;
  }
  auto parsed = formats::save::parse_fan(*bytes);
  if (!parsed) {
    std::fprintf(stderr, "law_places: %s: %s\n", file, parsed.error().display().c_str());
    return 1;
  }
  auto w = sim::lifecycle::from_save(std::move(parsed->first), {});
  if (!w) {
    std::fprintf(stderr, "law_places: %s: %s\n", file, w.error().display().c_str());
    return 1;
  }
  if (gangs) {
    gang_squads(*w);
    return 0;
  }
  // Either list owner may be absent from a save; its lines are then left out and the run still
  // succeeds.
  if (w->lists.police)
    for (const std::string_view name : SQUAD_LISTS) list(*w, *w->lists.police, name);
  if (w->lists.fbi) list(*w, *w->lists.fbi, "type14");
  return 0;
}
