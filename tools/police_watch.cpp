// Follows the police through a street week of a saved game: what the
// police hold (lists, posted records, crime events), the officers by
// list, head goal and order, and the gang people the officers look out
// for, every K ticks.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/text.hpp"
#include "formats/game_dir.hpp"
#include "formats/settings.hpp"
#include "game/loop/headless.hpp"
#include "game/session/session.hpp"
#include "game/shell/edition.hpp"
#include "sim/law/police_week/stations.hpp"
#include "sim/world/person.hpp"
#include "sim/world/world.hpp"

namespace {

using sim::world::World;
using sim::world::object::Class;
using sim::world::object::ObjId;
namespace rec = formats::save::objects::person;

// Loads a save into a session, starts its street week without a window and advances it one tick at
// a time, printing a snapshot at regular ticks. The snapshot functions take the world as const, so
// watching doesn't alter the play between two reports. Most of them tally into ordered maps and
// print the counts, which keeps the line order stable and lets two runs be compared as text. Boss
// and follow lines show single objects instead.
constexpr std::string_view USAGE =
    "usage: police_watch SAVE [--ticks N] [--every K] [--bosses] [--follow ID]...\n"
    "Loads SAVE from the installation TOLVANE_GAME_DIR names, prints the business\n"
    "tiles that take policemen as stations, by quota (\"stations N: QxC ...\"),\n"
    "plays N ticks of the street week (2400 without --ticks) as --play-weeks does\n"
    "and every K ticks (1200 without --every), from the first, prints:\n"
    "  tick T\n"
    "  police LIST=N ... link NAME=N ...   the police object's lists and links\n"
    "  records ROW:ORDERxN ...              its posted records by row and order\n"
    "  events N: tTYPExN ...                its crime events by crime type\n"
    "  officers CLASS LIST goal G order O [seen S] [queued Q] xN\n"
    "  gang people N: wanted W charged C custody U shooting S\n"
    "  boss ID CLASS order O phase P done D goal G at X,Y target X,Y members M\n"
    "                                       with --bosses, each FBI leader and each police\n"
    "                                       squad boss on another order than 1, 14, 30, 33\n"
    "  follow ID order O at X,Y fine FX,FY tile kind T ground B life L look K\n"
    "         action A anim N goals [KIND: BYTES 8 TO 23]...\n"
    "                                       with --follow ID (repeatable), that object by its\n"
    "                                       number in the world, as the boss lines give it\n"
    "G is the head goal's kind and O the current order's type (-1 for none), S\n"
    "the officers' seen people and Q their queued messages.";

// A count map printed as " KxN" pairs.
template <class K>
std::string pairs(const std::map<K, int>& m, std::string_view prefix = "") {
  // Each pair brings its own leading space, so an empty map gives an empty string. With prefix
  // "t", the counts 1:2 and 14:3 become " t1x2 t14x3".
  std::string out;
  for (const auto& [k, n] : m) out += base::cat(" ", prefix, k, "x", n);
  return out;
}

bool officer(Class c) {
  return c == Class::Policeman || c == Class::PoliceSquad || c == Class::FbiAgent || c == Class::FbiLeader;
}

void police_lines(const World& w) {
  // An absent police object and an index past the store are reported alike, and the remaining
  // police lines are skipped.
  if (!w.lists.police || *w.lists.police >= w.objects.size()) {
    std::puts("police none");
    return;
  }
  const auto& po = w.obj(*w.lists.police);
  std::string line = "police";
  for (const auto& c : po.children) line += base::cat(" ", c.field, "=", c.ids.size());
  // Several links can share one field name, so they are counted by name rather than listed.
  std::map<std::string, int> links;
  for (const auto& l : po.links) ++links[std::string(l.field)];
  for (const auto& [k, n] : links) line += base::cat(" link ", k, "=", n);
  std::puts(line.c_str());
  if (const auto* chief = po.data.template get<Class::PoliceHead>()) {
    std::string r = "records";
    for (std::size_t g = 0; g < chief->items.size(); ++g) {
      std::map<int, int> by;
      for (const auto& i : chief->items[g]) ++by[i.watch_kind];
      // Empty rows are skipped, which also keeps substr(1) valid: it drops the leading space of
      // the first pair. Row 2 with three records of kind 5 prints as " 2:5x3".
      if (!by.empty()) r += base::cat(" ", g, ":") + pairs(by).substr(1);
    }
    std::puts(r.c_str());
  }
  std::map<int, int> types;
  const auto events = po.child_list("events");
  // The types cover only living crime events within the store, while the total printed below is
  // the full length of the list. The type counts can therefore add up to less than the total.
  for (const ObjId e : events)
    if (e < w.objects.size() && !w.is_dead(e))
      if (const auto* ce = w.obj(e).data.template get<Class::CrimeEvent>()) ++types[ce->crime_type];
  std::puts(base::cat("events ", events.size(), ":", pairs(types, "t")).c_str());
}

void officer_lines(const World& w) {
  // The key is the whole printed description, so officers who match in every detail share one
  // line. A different seen or queued count is enough to split them.
  std::map<std::string, int> by;
  for (ObjId id = 0; id < w.objects.size(); ++id) {
    const auto& o = w.obj(id);
    if (!officer(o.cls)) continue;
    std::string key = base::cat(sim::world::object::class_name(o.cls), " ", o.owner ? o.owner->field : "-");
    if (w.is_dead(id)) {
      // The dead keep just class and list; no goal or order is loaded for them.
      key += " dead";
    } else if (const auto p = sim::world::Person::load(w, id)) {
      key += base::cat(" goal ", p->goals.empty() ? -1 : int{p->goals.front().kind()}, " order ",
                       p->head ? int{p->head->order_type} : -1);
      int seen = 0, queued = 0;
      // Seen people and queued messages are both kept as links on the officer, told apart by field
      // name. Each comparison adds 0 or 1.
      for (const auto& l : o.links) {
        seen += l.field == "+0x2C";
        queued += l.field == "patrol.msgq";
      }
      if (seen) key += base::cat(" seen ", seen);
      if (queued) key += base::cat(" queued ", queued);
    }
    ++by[key];
  }
  for (const auto& [k, n] : by) std::puts(base::cat("officers ", k, " x", n).c_str());
}

// FBI leaders and police squad bosses on orders other than patrols,
// guards, gathers and investigations.
void boss_lines(const World& w) {
  for (ObjId id = 0; id < w.objects.size(); ++id) {
    const auto& o = w.obj(id);
    if ((o.cls != Class::FbiLeader && o.cls != Class::PoliceSquad) || w.is_dead(id)) continue;
    const auto p = sim::world::Person::load(w, id);
    if (!p || !p->head) continue;
    const int order = p->head->order_type;
    // The order filter applies to police squads alone; an FBI leader is printed whatever his order
    // is.
    if (o.cls == Class::PoliceSquad && (order == 1 || order == 14 || order == 30 || order == 33)) continue;
    // The phase is the five bits from bit 2 of the second byte. For 0x2C the shift gives 11, and
    // the mask drops the top bit of the byte, so 0xFF gives 31.
    const auto phase = (p->head->bits_0c[1] >> 2) & 31;
    std::puts(base::cat("boss ", id, " ", sim::world::object::class_name(o.cls), " order ", order, " phase ", phase,
                        " done ", (p->head->bits_0c[0] & 0x40) != 0, " goal ",
                        p->goals.empty() ? -1 : int{p->goals.front().kind()}, " at ", p->pos.x, ",", p->pos.y,
                        " target ", p->head->pos_14.x, ",", p->head->pos_14.y, " members ",
                        o.child_list("members").size())
                  .c_str());
  }
}

// One person's place, tile kind, ground byte, animation and goals (kind,
// then bytes 8 to 23 of each).
void follow_line(const World& w, ObjId id) {
  // The id comes from the command line and may name nothing, so it is checked against the store
  // first. A failed load gives the same "none" line.
  const auto p = id < w.objects.size() ? sim::world::Person::load(w, id) : std::nullopt;
  if (!p) {
    std::puts(base::cat("follow ", id, " none").c_str());
    return;
  }
  const auto map = w.place_map_shared();
  // 255 stands for no tile kind, either because there is no map or because the map has no answer
  // for that position.
  const int kind = map ? int{map->kind_at(p->pos.x, p->pos.y).value_or(255)} : 255;
  std::string l = base::cat("follow ", id, " order ", p->head ? int{p->head->order_type} : -1, " at ", p->pos.x, ",",
                            p->pos.y, " fine ", int{p->pos.sx}, ",", int{p->pos.sy}, " tile kind ", kind, " ground ",
                            int{p->street_kind}, " life ", int{p->bits_24b}, " look ", int{p->look}, " action ", int{p->action}, " anim ",
                            int{p->anim}, " goals");
  for (const auto& g : p->goals) {
    l += base::cat(" [", int{g.kind()}, ":");
    for (std::size_t i = 8; i < 24; ++i) l += base::cat(" ", int{g.u8(i)});
    l += "]";
  }
  std::puts(l.c_str());
}

void gang_line(const World& w) {
  int people = 0, wanted = 0, charged = 0, custody = 0, shooting = 0;
  for (ObjId id = 0; id < w.objects.size(); ++id) {
    if (w.is_dead(id)) continue;
    const auto* hb = w.obj(id).data.template part<rec::HoodBase>();
    // The low five bits hold the gang slot, and only slots 0 to 7 count. Flags 0x63 mean slot 3,
    // wanted and charged; 0x28 gives slot 8 and is passed over.
    if (!hb || (hb->flags & 0x1F) >= 8) continue;
    ++people;
    wanted += (hb->flags & 0x20) != 0;
    charged += (hb->flags & 0x40) != 0;
    custody += (hb->flags & 0x80) != 0;
    // Shooting is read from the head goal, kind 3, not from the flags. The four counts are
    // independent, so one person can add to several of them.
    if (const auto p = sim::world::Person::load(w, id); p && !p->goals.empty() && p->goals.front().kind() == 3)
      ++shooting;
  }
  std::puts(base::cat("gang people ", people, ": wanted ", wanted, " charged ", charged, " custody ", custody,
                      " shooting ", shooting)
                .c_str());
}

std::optional<unsigned> count(const char* text) {
  char* end = nullptr;
  const unsigned long v = std::strtoul(text, &end, 10);
  // Rejects text without digits, trailing characters and values above 1000000. The upper limit
  // also catches "-1", which strtoul wraps to a huge value.
  if (end == text || *end != 0 || v > 1000000) return std::nullopt;
  return static_cast<unsigned>(v);
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<std::string> save;
  unsigned ticks = 2400, every = 1200;
  bool bosses = false;
  std::vector<ObjId> follow;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    // An option given last, without its value, fails this test and falls through to the usage
    // error.
    if ((a == "--ticks" || a == "--every") && i + 1 < argc) {
      const auto v = count(argv[++i]);
      // Zero is refused for --every because the main loop takes the tick modulo this number. Zero
      // ticks is allowed and gives just the first report.
      if (!v || (a == "--every" && *v == 0)) {
        std::fprintf(stderr, "police_watch: %s wants a number%s\n", a.data(), a == "--every" ? " above 0" : "");
        return 2;
      }
      (a == "--ticks" ? ticks : every) = *v;
    } else if (a == "--follow" && i + 1 < argc) {
      const auto v = count(argv[++i]);
      if (!v) {
        std::fprintf(stderr, "police_watch: --follow wants an object number\n");
        return 2;
      }
      follow.push_back(*v);
    } else if (a == "--bosses") {
      bosses = true;
    } else if (a == "--help") {
      std::puts(USAGE.data());
      return 0;
    } else if (!save && !a.starts_with("--")) {
      save = std::string(a);
    } else {
      std::fprintf(stderr, "%s\n", USAGE.data());
      return 2;
    }
  }
  const char* root = std::getenv("TOLVANE_GAME_DIR");
  if (!save || !root) {
    std::fprintf(stderr, "%s\n", USAGE.data());
    return 2;
  }
  const auto dir = formats::GameDir::from_root(root);
  const std::vector<std::string> program_args;
  const std::optional<std::string> config_text = formats::config_text();
  (void)game::shell::apply_edition(program_args, config_text ? std::optional<std::string_view>(*config_text) : std::nullopt,
                                   true);
  auto session = game::session::Session::load(dir, *save);
  if (!session) {
    std::fprintf(stderr, "%s\n", session.error().c_str());
    return 1;
  }
  // Counted before the week starts, so the stations are those of the save as loaded.
  std::map<int, int> quotas;
  for (const auto& e : sim::law::police_week::station_tiles(session->world)) ++quotas[e.quota];
  int staffed = 0;
  // The headline number leaves out tiles with quota 0, but the pairs still show them. Five tiles
  // of quota 0 and three of quota 2 print "stations 3: 0x5 2x3".
  for (const auto& [q, n] : quotas) staffed += q > 0 ? n : 0;
  std::puts(base::cat("stations ", staffed, ":", pairs(quotas)).c_str());
  session->close_week_box();
  session->hit_the_streets();
  session->set_speed(10);
  // The bound is inclusive so that the state after the last tick can be reported too: the defaults
  // report at 0, 1200 and 2400. If the session stops playing earlier, the loop ends without a
  // closing report.
  for (unsigned t = 0; t <= ticks && session->playing(); ++t) {
    if (t % every == 0) {
      std::puts(base::cat("tick ", t).c_str());
      police_lines(session->world);
      officer_lines(session->world);
      gang_line(session->world);
      if (bosses) boss_lines(session->world);
      for (const ObjId id : follow) follow_line(session->world, id);
    }
    // The last pass only reports; running here as well would play one tick more than asked for.
    if (t < ticks) game::loop::headless::run_ticks(*session, 1);
  }
  return 0;
}
