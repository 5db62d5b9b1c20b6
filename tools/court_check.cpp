// Runs the courts' week once on a saved case list, for the independent
// checks of tests/e2e/court_cases.py. The case list (a save's chunk 16)
// comes on standard input; the arguments are the generator's state, the one
// attorney's rank and hostility toward gang slot 0 (HOSTILITY:LAWYER also
// gives gang slot 0 a lawyer of that intelligence), then one crime event per
// argument: ID,LIST,STATE,EVIDENCE,ACCUSED,JURORS with LIST p (police), f
// (FBI) or pf (both), ACCUSED "-" (nobody), "held" or "free", and JURORS the jurors'
// hostility toward slot 0 joined by '/' ("-" for none).
// RNG:gl1 runs the week with GL1 on. Prints "ok HEX" (the list written
// back), "rng STATE DRAWN", "judge COUNTER" and one "event ID STATE FLAGS"
// per event (FLAGS the accused's status word, "-" for nobody); or "error
// MESSAGE".
#include <cstdint>
#include <iostream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "formats/save/misc.hpp"
#include "formats/save/objects/person.hpp"
#include "sim/law/court_week/week.hpp"
#include "sim/world/world.hpp"

namespace {

using namespace sim::world::object;

template <Class C>
Object fresh() {
  ObjData d;
  d.variant().template emplace<static_cast<std::size_t>(C)>();
  return make(std::move(d));
}

ObjId add(std::vector<Object>& objs, Object o) {
  objs.push_back(std::move(o));
  return static_cast<ObjId>(objs.size() - 1);
}

std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::stringstream in(s);
  for (std::string part; std::getline(in, part, sep);) out.push_back(part);
  return out;
}

struct EventArg {
  std::uint32_t id = 0;
  std::string lists;  // "p", "f" or both
  std::uint8_t state = 0;
  std::uint32_t evidence = 0;
  std::string accused;
  std::vector<std::uint8_t> jurors;
};

bool parse_event(const std::string& arg, EventArg& e) {
  const auto f = split(arg, ',');
  if (f.size() != 6 || (f[1] != "p" && f[1] != "f" && f[1] != "pf")) return false;
  e.id = static_cast<std::uint32_t>(std::stoul(f[0]));
  e.lists = f[1];
  e.state = static_cast<std::uint8_t>(std::stoul(f[2]));
  e.evidence = static_cast<std::uint32_t>(std::stoul(f[3]));
  e.accused = f[4];
  if (e.accused != "-" && e.accused != "held" && e.accused != "free") return false;
  if (f[5] != "-")
    for (const auto& j : split(f[5], '/')) e.jurors.push_back(static_cast<std::uint8_t>(std::stoul(j)));
  return true;
}

int run(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: court_check RNG RANK HOSTILITY [ID,LIST,STATE,EVIDENCE,ACCUSED,JURORS ...] < CHUNK16\n";
    return 2;
  }
  std::vector<EventArg> args;
  for (int i = 4; i < argc; ++i) {
    EventArg e;
    if (!parse_event(argv[i], e)) {
      std::cerr << "court_check: bad event " << argv[i] << '\n';
      return 2;
    }
    args.push_back(std::move(e));
  }
  std::cin >> std::noskipws;
  const std::vector<std::uint8_t> chunk{std::istream_iterator<char>(std::cin), std::istream_iterator<char>()};
  auto parsed = formats::save::misc::parse_chunk16(chunk);
  if (!parsed) {
    std::cout << "error " << parsed.error().display() << '\n';
    return 0;
  }

  std::vector<Object> objs;
  add(objs, fresh<Class::Plain>());
  const ObjId police = add(objs, fresh<Class::PoliceHead>());
  const ObjId fbi = add(objs, fresh<Class::FbiHead>());
  const ObjId judge = add(objs, fresh<Class::Attorney>());
  objs[police].children.push_back(ChildList{"events", {}});
  objs.at(fbi).children.push_back(ChildList{"events", {}});
  objs.at(judge).data.get<Class::Attorney>()->rank = static_cast<std::uint8_t>(std::stoul(argv[2]));
  const auto judge_arg = split(argv[3], ':');
  objs.at(judge).data.actor()->hostility[0] = static_cast<std::uint8_t>(std::stoul(judge_arg.at(0)));
  std::optional<ObjId> gang;
  if (judge_arg.size() > 1) {
    gang = add(objs, fresh<Class::Gang>());
    const ObjId lawyer = add(objs, fresh<Class::Lawyer>());
    objs.at(lawyer).data.part<formats::save::objects::person::HoodBase>()->intelligence =
        static_cast<std::uint8_t>(std::stoul(judge_arg[1]));
    objs.at(*gang).children.push_back(ChildList{"t1b", {lawyer}});
  }
  std::vector<ObjId> events;
  std::vector<std::optional<ObjId>> people;
  for (const auto& a : args) {
    Object o = fresh<Class::CrimeEvent>();
    auto* r = o.data.get<Class::CrimeEvent>();
    r->event_id = a.id;
    r->bits_14a = a.state;
    r->evidence = a.evidence;
    r->owner = a.lists == "f" ? 1 : 0;
    const ObjId e = add(objs, std::move(o));
    events.push_back(e);
    if (a.lists.find('p') != std::string::npos) objs[police].children[0].ids.push_back(e);
    if (a.lists.find('f') != std::string::npos) objs.at(fbi).children[0].ids.push_back(e);
    people.emplace_back();
    if (a.accused != "-") {
      const ObjId p = add(objs, fresh<Class::Hood>());
      people.back() = p;
      auto* h = objs.at(p).data.part<formats::save::objects::person::HoodBase>();
      h->flags = a.accused == "held" ? 0x80 : 0;
      h->loyalty = 255;
      objs.at(e).links.push_back(Link{"+0x10", {0, 0, 0}, To{p}});
    }
    for (const std::uint8_t host : a.jurors) {
      const ObjId j = add(objs, fresh<Class::Civilian>());
      objs.at(j).data.actor()->hostility[0] = host;
      objs.at(e).links.push_back(Link{"+0x3C", {0, 0, 0}, To{j}});
    }
  }
  sim::world::World w;
  w.objects = sim::world::object_store::ObjectStore(std::move(objs));
  w.lists.police = police;
  w.lists.fbi = fbi;
  w.lists.rows[10] = {judge};
  if (gang) {
    w.gang_slots.resize(4);
    w.gang_slots[0].gang = *gang;
  }
  w.game.chunk16 = *parsed;
  const auto seed_arg = split(argv[1], ':');
  w.rng.state = static_cast<std::uint32_t>(std::stoul(seed_arg.at(0)));
  const bool gl1 = seed_arg.size() > 1 && seed_arg[1] == "gl1";
  w.reindex();

  sim::law::court_week::court_cases_week_opts(w, gl1, false, false);

  static const char* HEX = "0123456789abcdef";
  std::cout << "ok ";
  for (const std::uint8_t b : formats::save::write_chunks::chunk16(w.game.chunk16))
    std::cout << HEX[b >> 4] << HEX[b & 15];
  std::cout << "\nrng " << w.rng.state << ' ' << w.rng.drawn << '\n';
  std::cout << "judge " << static_cast<unsigned>(w.obj(judge).data.get<Class::Attorney>()->bribes.v[0]) << '\n';
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::cout << "event " << args[i].id << ' '
              << static_cast<unsigned>(w.obj(events[i]).data.get<Class::CrimeEvent>()->bits_14a) << ' ';
    if (people[i])
      std::cout << w.obj(*people[i]).data.part<formats::save::objects::person::HoodBase>()->flags << '\n';
    else
      std::cout << "-\n";
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::exception& e) {  // a number argument that does not read
    std::cerr << "court_check: bad argument: " << e.what() << '\n';
    return 2;
  }
}
