// Plays a saved game's street week and follows the local player's boss: tick
// by tick, the boss, his gang's squad leaders with a guard order and their
// men, and every squad whose kill order is aimed at the boss, one line for
// each person whose state changed since the tick before.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/fatal.hpp"
#include "base/text.hpp"
#include "formats/game_dir.hpp"
#include "formats/settings.hpp"
#include "game/loop/headless.hpp"
#include "game/session/session.hpp"
#include "game/shell/edition.hpp"
#include "game/shell/fixes.hpp"
#include "sim/map/tile_virtuals.hpp"
#include "sim/world/link_names.hpp"
#include "sim/world/order_flags.hpp"
#include "sim/world/person.hpp"
#include "sim/world/player_pointer.hpp"
#include "sim/world/world.hpp"
#include "synth/install.hpp"

namespace {

using sim::world::object::Class;
using sim::world::object::ObjId;
namespace rec = formats::save::objects::person;

void out(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
}

// Kept at file level so that the cleanup object's destructor can reach it.
std::filesystem::path install_dir;

// Deletes the temporary install on each return from main after the object is created. The error
// code overload keeps a failed removal from throwing out of the destructor, and the empty check
// guards against a path that was never set.
struct RemoveInstall {
  ~RemoveInstall() {
    std::error_code ec;
    if (!install_dir.empty()) std::filesystem::remove_all(install_dir, ec);
  }
};

// Gives the number used in the output in place of the store index. An id outside the store, or an
// object that is no actor, gives 0; the range is tested before the lookup.
std::uint32_t game_id(const sim::world::World& w, ObjId id) {
  const auto* a = id < w.objects.size() ? w.obj(id).data.actor() : nullptr;
  return a ? a->game_id : 0;
}

// Follows the person's route link to the object it points at. No link, an unresolved one or an
// index outside the store all come back as empty, so callers can index with the result.
std::optional<ObjId> route_target(const sim::world::World& w, ObjId id) {
  const auto l = w.obj(id).link(sim::world::link_names::ROUTE_AT_1C);
  const auto to = l ? l->to() : std::nullopt;
  if (to && *to < w.objects.size()) return *to;
  return std::nullopt;
}

// A person's state: place, order, goals, life, weapon and the skills a fight reads.
std::string state(const sim::world::World& w, ObjId id) {
  // main compares this text with the last one, so each field added here also becomes a reason to
  // print a new line.
  const auto p = sim::world::Person::load(w, id);
  if (!p) return "gone";
  std::string goals;
  for (const auto& g : p->goals) goals += base::cat(" ", int{g.kind()});
  const auto* h = w.obj(id).data.part<rec::Hood>();
  const auto* hb = w.obj(id).data.part<rec::HoodBase>();
  // The head is the current order and may be absent; the order, target and victim then fall back
  // on -1 and the phase on 0.
  const auto& o = p->head;
  const auto t = route_target(w, id);
  // The gang slot is the low five bits of the flags, so flags of 0x23 give slot 3; a person
  // without that record counts as slot 15.
  return base::cat(sim::world::object::class_name(w.obj(id).cls), " slot ", hb ? (hb->flags & 0x1F) : 15, " at ",
                   p->pos.x, ",", p->pos.y, " life ", int{p->bits_24b}, " order ", o ? int{o->order_type} : -1,
                   " phase ", o ? sim::world::order_flags::phase_of(sim::world::order_flags::get(*o)) : 0,
                   " target ", o ? o->pos_14.x : -1, ",", o ? o->pos_14.y : -1, " victim ",
                   t ? static_cast<std::int64_t>(game_id(w, *t)) : -1, " weapon ", h ? int{h->weapon} : -1,
                   " firearms ", h ? int{h->skills[7]} : -1, " stealth ", h ? int{h->skills[4]} : -1, " goals",
                   goals.empty() ? std::string(" -") : goals);
}

// What a tile holds for a fight at it: its kind, its linked tile and who stands there.
std::string tile_text(const sim::world::World& w, std::int32_t x, std::int32_t y) {
  std::string s = base::cat("tile ", x, ",", y);
  // Leaves before the lookups below, which need a place on the map; the coordinates are narrowed
  // to 16 bits there.
  if (!w.on_map(x, y)) return s + " off the map";
  if (const auto cell = sim::map::tile_virtuals::saved_cell(w, x, y); cell && cell->tile) {
    s += base::cat(" kind ", int{cell->tile->base.own_kind});
    if (const auto* k2 = std::get_if<formats::save::city::body::Kind2>(&cell->tile->body))
      s += base::cat(" linked ", k2->k2.rec_56.a, ",", k2->k2.rec_56.b, " business ", int{k2->k2.business});
  }
  const auto here = w.tile_people.at(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
  std::string people;
  for (ObjId id : w.live(here)) people += base::cat(" #", game_id(w, id));
  return s + " people" + (people.empty() ? std::string(" -") : people);
}

// Builds the list afresh each tick, since orders change during the week: the boss first, then each
// matching leader followed directly by his men.
std::vector<ObjId> watched(const sim::world::World& w, ObjId boss) {
  std::vector<ObjId> v{boss};
  const auto* bhb = w.obj(boss).data.part<rec::HoodBase>();
  const std::uint32_t own = bhb ? (bhb->flags & 0x1F) : 15;
  for (ObjId id = 0; id < w.objects.size(); ++id) {
    if (w.is_dead(id) || id == boss) continue;
    const auto cls = w.obj(id).cls;
    if (cls != Class::Gangster && cls != Class::Lieutenant) continue;
    const auto p = sim::world::Person::load(w, id);
    if (!p || !p->head) continue;
    const auto* hb = w.obj(id).data.part<rec::HoodBase>();
    const std::uint32_t slot = hb ? (hb->flags & 0x1F) : 15;
    // A guard has to share the boss's slot and hold order type 1. A kill order, type 26, counts
    // from any slot, but only while its route target is the boss himself.
    const bool guard = slot == own && p->head->order_type == 1;
    const bool hit = p->head->order_type == 26 && route_target(w, id) == boss;
    if (!guard && !hit) continue;
    v.push_back(id);
    // The men are added whatever their own orders are, because they are followed for their
    // leader's sake.
    for (ObjId m : w.obj(id).child_list(sim::world::link_names::HOODS)) v.push_back(m);
  }
  return v;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || std::string_view(argv[1]).starts_with("-")) {
    std::fprintf(stderr, "usage: guard_watch CITY [FROM_TICK]\n");
    return 2;
  }
  const std::string city = argv[1];
  // Text that is not a number gives 0, which follows the week from its first tick.
  const long from = argc > 2 ? std::atol(argv[2]) : 0;
  std::string pattern = (std::filesystem::temp_directory_path() / "guard-watch-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) return 1;
  install_dir = pattern;
  // Created before the build, so that a half-built install is removed as well.
  RemoveInstall removed;
  if (auto built = synth::build(install_dir); !built) {
    std::fprintf(stderr, "guard_watch: %s\n", built.error().c_str());
    return 1;
  }
  ::setenv("TOLVANE_XTX_KEY", std::string(synth::XTX_KEY_TEXT).c_str(), 1);
  ::setenv("TOLVANE_XTX_TAIL", std::string(synth::XTX_TAIL_TEXT).c_str(), 1);
  const auto dir = formats::GameDir::from_root(install_dir);
  std::vector<std::string> program_args = {argv[0]};
  const std::optional<std::string> config_text = formats::config_text();
  (void)game::shell::apply_edition(program_args, config_text ? std::optional<std::string_view>(*config_text) : std::nullopt,
                                   true);
  auto session = game::session::Session::load(dir, city);
  if (!session) {
    std::fprintf(stderr, "%s\n", session.error().c_str());
    return 1;
  }
  auto& w = session->world;
  const auto boss = sim::world::player_pointer::local_gang(w);
  if (!boss) {
    std::fprintf(stderr, "guard_watch: no local gang\n");
    return 1;
  }
  // The last text printed for each person. A new entry starts empty and so differs from any state,
  // which makes a person's first sighting print.
  std::map<ObjId, std::string> last;
  std::uint32_t tick = 0;
  // Runs once a tick from inside the week's play and holds references to the locals here, so these
  // have to outlive the call to play_weeks.
  const std::function<void()> each_tick = [&] {
    if (tick >= from && !w.is_dead(*boss)) {
      for (ObjId id : watched(w, *boss)) {
        std::string s = state(w, id);
        // The tile text is part of the comparison, so somebody else stepping onto the tile also
        // brings a new line for the watched person.
        if (const auto p = sim::world::Person::load(w, id)) s += " " + tile_text(w, p->pos.x, p->pos.y);
        if (last[id] == s) continue;
        last[id] = s;
        out(base::cat("tick ", tick, " #", game_id(w, id), " ", s));
      }
    }
    // Counts skipped ticks too, so the printed numbers stay true when the watch starts late or the
    // boss is dead.
    ++tick;
  };
  const game::loop::headless::Print print = [](std::string_view line) { out(std::string(line)); };
  std::vector<std::string> args = {"--speed", "10"};
  if (auto played = game::loop::headless::play_weeks(args, *session, 1, print, nullptr, &each_tick); !played) {
    std::fprintf(stderr, "%s\n", played.error().c_str());
    return 1;
  }
  // Death is tested first, so a boss who did not last the week is reported as removed and his
  // state is not read.
  out(base::cat("boss #", game_id(w, *boss), " ", w.is_dead(*boss) ? std::string("removed") : state(w, *boss)));
  return 0;
}
