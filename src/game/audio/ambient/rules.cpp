/*
 * Decides which bank sample a source wants in this scan and writes the result into its Rec.
 * tile_rule and object_rule pick a sample number from the saved map or from the state of a person
 * or vehicle, and candidate turns that number into distance, level and pan for the listener. The
 * outcome is a CANDIDATE flag and a priority; start_top later grants the voice and sets PLAYING.
 * LATCH and SHOT_TAIL carry memory between scans, so they last only as long as the Rec is kept.
 * Some choices draw from the world's main random stream, which makes the order of evaluation
 * matter.
 */
#include "game/audio/ambient/rules.hpp"

#include "game/shell/crt.hpp"
#include "sim/vehicles/car_riders.hpp"
#include "sim/people/sounds.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/life_state.hpp"

namespace game::audio::ambient {

namespace city = formats::save::city;
namespace rec = sim::world::object::rec;
using sim::world::object::Class;

std::optional<Candidate> candidate(std::uint64_t s, const Context& c) {
  if (s >= c.bank.size()) return std::nullopt;
  const Entry e = entry(c.bank[s]);
  // With period 4, rnd 8 passes and rnd 10 leaves 2 and is refused. The sources of a scan share
  // rnd, so those that want the same sample pass or fail this test together.
  if (e.period != 0 && c.rnd % e.period != 0) return std::nullopt;
  const auto p = audio::positional(c.x, c.y, c.ear, static_cast<std::uint16_t>(e.volume), e.radius, e.full_radius);
  if (!p.audible) return std::nullopt;
  return Candidate{p.distance, p.volume, p.pan, e.priority, e.doppler, e.looping};
}

namespace {

void place(Rec& r, const Candidate& k) {
  r.priority = k.priority;
  r.volume = k.volume;
  r.pan = k.pan;
  r.distance = k.distance;
}

void choose(Rec& r, std::uint64_t s, const Candidate& k) {
  r.doppler = k.doppler;
  r.sample = s;
  r.flags |= CANDIDATE;
  if (k.looping) r.flags |= LOOPING;
}

// Takes sample s whatever the record plays.
void take(Rec& r, std::uint64_t s, const Context& c) {
  if (auto k = candidate(s, c)) {
    place(r, *k);
    choose(r, s, *k);
  } else {
    r.priority = SILENT;
  }
}

}  // namespace

// A playing record gets new level, pan, distance and priority but keeps the sample, doppler and
// looping its voice started with. When nothing is audible PLAYING stays set, and start_top is what
// ends the voice.
void apply(Rec& r, std::uint64_t s, const Context& c) {
  auto k = candidate(s, c);
  if (!k) {
    r.priority = SILENT;
    return;
  }
  place(r, *k);
  if (!(r.flags & PLAYING)) choose(r, s, *k);
}

// Because PLAYING is already gone, start_top does not list the key in finishing, as it does for a
// non-looping voice that merely became SILENT.
void cut(Rec& r) {
  r.priority = SILENT;
  r.flags &= static_cast<std::uint8_t>(~(PLAYING | LOOPING));
}

void one_shot(Rec& r, std::uint64_t s, const Context& c) {
  // choose only ever adds LOOPING, so the flag of the replaced sample has to be cleared first.
  cut(r);
  if (auto k = candidate(s, c)) {
    place(r, *k);
    choose(r, s, *k);
  }
  // Set even when nothing was audible, so an unheard one-shot counts as done and is not retried on
  // the next scan.
  r.flags |= LATCH;
}

const city::Tile* tile_at(const sim::world::World& w, std::int32_t x, std::int32_t y) {
  const auto& c = w.game.city;
  // A block is five tiles on a side: with width 10, x may run from 0 to 49. Negative values are
  // refused before the casts to unsigned.
  if (x < 0 || y < 0 || static_cast<std::uint64_t>(x) >= 5ull * c.width || static_cast<std::uint64_t>(y) >= 5ull * c.height)
    return nullptr;
  const std::uint64_t b = std::uint64_t{c.width} * static_cast<std::uint64_t>(sim::world::block_of(y)) + static_cast<std::uint64_t>(sim::world::block_of(x));
  const city::Block* block = b < c.blocks.size() ? c.blocks.get(static_cast<std::size_t>(b)) : nullptr;
  const std::size_t t = static_cast<std::size_t>(sim::world::tile_in_block(x, y));
  if (!block || t >= block->tiles.size()) return nullptr;
  return &block->tiles[t];
}

namespace {

bool street_tile(const city::Tile& t, std::int32_t x, std::int32_t y) {
  std::uint8_t b29 = 0;
  if (auto* k = std::get_if<city::body::Kind0>(&t.body))
    b29 = k->street_kind;
  else if (auto* kb = std::get_if<city::body::Kind0B>(&t.body))
    b29 = kb->street_kind;
  else
    return false;
  // Thins a street to one tile in sixteen: (8, 12) is a source, (9, 12) is not.
  return b29 == 41 && x % 4 == 0 && y % 4 == 0;
}

std::optional<std::uint64_t> kind2_sample(std::uint8_t b54, std::uint32_t rnd) {
  switch (b54) {
    case 1: return 22;
    case 2: return 25;
    case 4:
    case 9: return 72;
    case 6: return 29;
    case 7: return 71;
    case 8: return 30 + (rnd & 1);
    case 11: return 33;
    case 12: return 37;
    case 14: return 70;
    default: return std::nullopt;
  }
}

std::optional<std::uint64_t> kind3_sample(std::uint16_t path_c) {
  switch (path_c) {
    case 0:
    case 17: return 12;
    case 7: return 13;
    case 139: return 32;
    case 142: return 34;
    default: return std::nullopt;
  }
}

std::optional<std::uint64_t> kind8_sample(std::uint8_t b44, std::uint32_t rnd) {
  switch (b44) {
    case 1: return 26;
    case 5: return 28;
    case 11: return 35 + (rnd & 1);
    default: return std::nullopt;
  }
}

bool kind7_source(const city::Tile& t, std::int32_t x, std::int32_t y) {
  auto* k = std::get_if<city::body::Kind7>(&t.body);
  // Only position 2, 2 answers, so a block yields at most one such source. The size test must come
  // before v_44[0] is read.
  return k && sim::world::in_block(x) == 2 && sim::world::in_block(y) == 2 && k->v_44.size() > 0 && k->v_44[0] == 1;
}

const city::body::Kind8* kind8_of(const city::Tile& t, std::int32_t x, std::int32_t y) {
  auto* k = std::get_if<city::body::Kind8>(&t.body);
  return k && sim::world::in_block(x) == 2 && sim::world::in_block(y) == 3 ? k : nullptr;
}

// The rule of a tile: whether it is a source, and the sample it plays.
struct TileSound {
  bool source = false;
  bool street = false;  // a street tile draws its sample
  std::optional<std::uint64_t> sample;
};

// rnd may change which sample comes back, but not whether the tile is a source. A street tile
// returns no sample here, because map_sample draws it only when one is needed.
TileSound tile_sound(const city::Tile& t, std::int32_t x, std::int32_t y, std::uint32_t rnd) {
  switch (t.kind) {
    case 0:
      return {street_tile(t, x, y), street_tile(t, x, y), std::nullopt};
    case 2:
      if (auto* k = std::get_if<city::body::Kind2>(&t.body)) {
        auto s = kind2_sample(k->k2.business, rnd);
        return {s.has_value(), false, s};
      }
      return {};
    case 3:
      if (t.a == -1) {
        auto s = kind3_sample(t.base.path_c);
        return {s.has_value(), false, s};
      }
      return {};
    case 7:
      if (kind7_source(t, x, y)) return {true, false, 23 + (rnd & 1)};
      return {};
    case 8:
      if (auto* k = kind8_of(t, x, y)) {
        auto s = kind8_sample(k->business, rnd);
        return {s.has_value(), false, s};
      }
      return {};
    default:
      return {};
  }
}

}  // namespace

bool map_object_count(const sim::world::World& w, std::int32_t x, std::int32_t y) {
  const city::Tile* t = tile_at(w, x, y);
  // The sample is ignored, and source does not depend on rnd, so 0 serves.
  return t && tile_sound(*t, x, y, 0).source;
}

std::optional<std::uint64_t> map_sample(const sim::world::World& w, std::int32_t x, std::int32_t y,
                                        std::uint8_t flags, std::uint32_t rnd) {
  const city::Tile* t = tile_at(w, x, y);
  if (!t) return std::nullopt;
  const TileSound ts = tile_sound(*t, x, y, rnd);
  if (!ts.street) return ts.sample;
  // A playing street tile takes nothing from the stream. tile_rule then skips apply, so the record
  // keeps the level and pan it had.
  if (!ts.source || (flags & PLAYING)) return std::nullopt;
  const std::uint32_t r = shell::crt::main_draw(*w.crt_streams) & 7;
  // Of the eight equally likely values, 0 to 2 give sample 7, 3 to 5 give 8, 9 and 10, and 6 and 7
  // give 11.
  return r <= 2 ? 7 : r <= 5 ? r + 5 : 11;
}

void tile_rule(const sim::world::World& w, std::int32_t x, std::int32_t y, Rec& r, Bank bank, std::uint32_t rnd,
               const audio::Ear& ear) {
  // A tile is 96 fine units wide, so 48 is its centre: tile 3 sounds from 336.
  if (auto s = map_sample(w, x, y, r.flags, rnd)) apply(r, *s, Context{bank, rnd, x * 96 + 48, y * 96 + 48, ear});
}

// Each part becomes its own ObjectKey and Rec, so a car can hold up to three voices at once. The
// counts have to agree with the part numbers vehicle_rule handles: a part not counted here is
// never evaluated.
std::uint32_t parts_on(const sim::world::object::Object& o) {
  const rec::Entity* e = o.data.entity();
  if (!e) return 0;
  const auto c = static_cast<std::uint8_t>(o.data.cls());
  if ((e->kind >= 16 && e->kind <= 34) || o.data.cls() == Class::Truck) return 1;
  if (o.data.cls() == Class::Car) return 3;
  if (c >= 4 && c <= 7) {
    const rec::Vehicle* v = o.data.vehicle();
    if (v && (v->base.kind == 8 || v->base.kind == 9)) return 2;
  }
  return 0;
}

Look person_look(const sim::world::World& w, ObjId id) {
  const auto& o = w.obj(id);
  const rec::Entity* e = o.data.entity();
  const rec::Actor* a = o.data.actor();
  const auto c = static_cast<std::uint8_t>(o.data.cls());
  // The default Look has gender 2, which object_rule takes as the sign to use the vehicle rules
  // instead.
  if (!e || e->kind < 16 || e->kind > 34 || !a || c < 11 || c > 30) return {};
  Look l;
  l.gender = sim::people::sounds::gender(w, id);
  l.kind = e->kind;
  l.bits = sim::world::life_state(*a) & 7;
  l.frame = e->frame;
  l.action = e->action;
  if (const rec::o::person::Person* p = o.data.part<rec::o::person::Person>()) {
    l.look = p->look;
    l.anim = p->anim;
  }
  return l;
}

// A shot is used up only if the record was idle on entry. During a running voice the call just
// updates level and pan, and the shot stays owed until that voice ends. An idle record pays for
// the shot even when it is out of earshot, so distant shots are not saved up.
void shot(Rec& r, std::uint8_t& unsounded, std::uint64_t s, const Context& c) {
  if (unsounded == 0) return;
  const bool was_playing = r.flags & PLAYING;
  apply(r, s, c);
  if (!was_playing) --unsounded;
}

void person_sample(const Look& look, Rec& r, std::uint8_t& unsounded, const Context& c, shell::crt::State& streams) {
  const std::uint8_t& S = unsounded;
  // The person rules do not clear LATCH, so this draw happens once in the life of the record. A
  // rebuild that hands the person a fresh Rec allows it again.
  if (look.bits == 1 && !(r.flags & (PLAYING | LATCH)) && look.frame <= 4) {
    const std::uint32_t d = shell::crt::main_draw(streams);
    take(r, look.gender == 1 ? 57 + (d & 1) : 51 + d % 5, c);
    r.flags |= LATCH;
  }
  const std::uint8_t K = look.kind, A = look.action, W = look.look;
  if (K == 25) {
    if (A == 7 && W == 6) shot(r, unsounded, 62, c);
    return;
  }
  if (K < 28 || K > 31) return;
  switch (A) {
    case 7:
    case 8:
    case 9:
      switch (W) {
        case 1: shot(r, unsounded, 62, c); break;
        case 2: shot(r, unsounded, 44, c); break;
        case 3:
          // Testing the count before drawing leaves the stream untouched when no shot is owed. S
          // refers to unsounded itself, so it sees the current value.
          if (S > 0) {
            shot(r, unsounded, shell::crt::main_draw(streams) & 1 ? 42 : 60, c);
            r.flags |= SHOT_TAIL;
          }
          break;
        case 4:
        case 5:
          // shot would ignore the new sample during a running voice, so the draw is skipped too.
          if (S > 0 && !(r.flags & PLAYING)) shot(r, unsounded, shell::crt::main_draw(streams) & 1 ? 49 : 50, c);
          break;
        case 9: shot(r, unsounded, 45, c); break;
        case 10: shot(r, unsounded, 41, c); break;
        default: break;
      }
      break;
    case 11: shot(r, unsounded, 48, c); break;
    case 12:
      if (S > 0) shot(r, unsounded, shell::crt::main_draw(streams) & 1 ? 67 : 68, c);
      break;
    case 14: shot(r, unsounded, 45, c); break;
    case 15:
    case 16:
      if (S > 0 && (W == 0 || W == 11)) {
        const std::uint32_t d = shell::crt::main_draw(streams);
        if (W == 11)
          shot(r, unsounded, d & 1 ? 65 : 66, c);
        else
          shot(r, unsounded, d & 1 ? 48 : 64, c);
      }
      break;
    default:
      // Reached once the action has left the cases above. The echo follows the last shot's sample,
      // 42 giving 43 and otherwise 61, so it is read before apply overwrites r.sample. The cut is
      // needed because apply does not change the sample of a playing record.
      if (r.flags & SHOT_TAIL) {
        const std::uint64_t echo = r.sample == 42 ? 43 : 61;
        cut(r);
        apply(r, echo, c);
        r.flags &= static_cast<std::uint8_t>(~SHOT_TAIL);
      }
      break;
  }
}

// One riding FbiAgent whose route has order type 3 is enough; passengers that no longer resolve to
// an object, or have no route, are passed over.
bool siren(const sim::world::World& w, ObjId car) {
  for (ObjId p : sim::vehicles::car_riders::passengers(w, car)) {
    const auto* o = w.objects.get(p);
    if (!o || o->data.cls() != Class::FbiAgent) continue;
    const auto* person = o->data.part<rec::o::person::Person>();
    if (person && person->route && person->route->head.order_type == 3) return true;
  }
  return false;
}

namespace {

void vehicle_rule(const sim::world::World& w, const sim::world::object::Object& o, ObjId id, std::uint8_t part,
                  Rec& r, const Context& c) {
  const auto cls = o.data.cls();
  const auto n = static_cast<std::uint8_t>(cls);
  if (n < 4 || n > 9) return;
  const rec::Vehicle* v = o.data.vehicle();
  if (!v) return;
  const std::uint8_t E = v->motion[7];
  const std::int16_t M = v->script;
  const auto N = static_cast<std::uint16_t>(v->script_step);
  const std::uint8_t H = v->flags;
  switch (cls) {
    case Class::Train: {
      if (part == 1) {
        apply(r, 16, c);
      } else if (part == 0) {
        const auto* t = o.data.get<Class::Train>();
        const std::uint8_t f = t ? t->state : 0;
        // Only state 0 cuts. Between the other states apply leaves a running sample alone, so the
        // new one is chosen once PLAYING is gone.
        if (f == 0)
          cut(r);
        else if (f == 1)
          apply(r, 17, c);
        else if (f == 2 || f == 3)
          apply(r, 6, c);
        else if (f == 4)
          apply(r, 18, c);
      }
      return;
    }
    case Class::Truck:
      if (E == 0)
        cut(r);
      else
        apply(r, E == 1 ? 5 : 3, c);
      return;
    case Class::Car: {
      const bool h40 = H & 0x40;
      const bool latch = r.flags & LATCH;
      if (part == 0) {
        if (E == 0) {
          cut(r);
        } else if (latch) {
          // While sample 14 runs, LATCH holds sample 2 back. When its voice has ended, the latch
          // is released and sample 2 is chosen again in the same scan.
          if (!(r.flags & PLAYING)) {
            r.flags &= static_cast<std::uint8_t>(~LATCH);
            apply(r, 2, c);
          }
        } else if ((M == 9 || M == 3) && h40 && N < 4) {
          one_shot(r, 14, c);
        } else {
          apply(r, 2, c);
        }
      } else if (part == 1) {
        if (E == 0) return;
        const auto* car = o.data.get<Class::Car>();
        if (car && car->kind == 2) {
          if (siren(w, id)) apply(r, 69, c);
        } else {
          apply(r, 4, c);
        }
      } else if (part == 2) {
        // LATCH prevents a restart on each scan during the voice. After the voice ends one scan
        // clears it, and a later scan may fire 21 again if the script is still at that step.
        if (h40 && ((M == 7 && N == 5) || (M == 6 && N == 3)) && !latch)
          one_shot(r, 21, c);
        else if (!(r.flags & PLAYING))
          r.flags &= static_cast<std::uint8_t>(~LATCH);
      }
      return;
    }
    default:
      // Trams, train carriages and the class-7 vehicles.
      if (v->base.kind != 8) return;
      if (part == 0) {
        if (E == 0)
          cut(r);
        else
          apply(r, 0, c);
      } else {
        apply(r, 1, c);
      }
      return;
  }
}

}  // namespace

void object_rule(const sim::world::World& w, const ObjectKey& key, Rec& r, Scan& scan, Bank bank,
                 const audio::Ear& ear) {
  const auto& o = w.obj(key.id);
  const rec::Entity* e = o.data.entity();
  if (!e) return;
  // An object with a negative position is off the map, so its voice ends at once.
  if (e->pos.x < 0 || e->pos.y < 0) {
    cut(r);
    return;
  }
  const Context c{bank, scan.rnd, e->pos.x * 96 + e->pos.sx, e->pos.y * 96 + e->pos.sy, ear};
  const Look look = person_look(w, key.id);
  if (look.gender == 2) {
    vehicle_rule(w, o, key.id, key.part, r, c);
    return;
  }
  const std::uint8_t fired = w.shot_count(key.id);
  auto it = scan.shots.find(key.id);
  const std::uint8_t sounded = it == scan.shots.end() ? 0 : it->second;
  // With 5 fired and 3 sounded, 2 are owed. If person_sample starts one, 1 is left and 4 is stored
  // below.
  std::uint8_t unsounded = static_cast<std::uint8_t>(fired - sounded);
  person_sample(look, r, unsounded, c, *w.crt_streams);
  // People who have not fired get no entry. The map lives in Scan rather than in the Rec, so a
  // rebuild does not make old shots sound again.
  if (fired != 0) scan.shots[key.id] = static_cast<std::uint8_t>(fired - unsounded);
}

}  // namespace game::audio::ambient
