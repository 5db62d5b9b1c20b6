/*
 * Writes the text lines that explain the plan's current selection, reading the world without
 * changing it. lines chooses between an object and a place by the focus kind, and both branches
 * name objects through describe, which in turn adds the gang through gang_name. An id that leads
 * to no object becomes a "not found" text, so a stale selection still gives readable output.
 */
#include "game/views/plan/info.hpp"

#include "base/text.hpp"
#include "formats/save/objects/gang.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/world.hpp"

namespace game::views::plan {

namespace {

using sim::world::object::Class;

// Upper-case digits, at least two: 0 gives "00" and 0x1A3 gives "1A3". The loop runs once even for
// zero, which supplies the first digit.
std::string hex2(std::uint64_t v) {
  static constexpr char DIGITS[] = "0123456789ABCDEF";
  std::string out;
  do {
    out.insert(out.begin(), DIGITS[v & 15]);
    v >>= 4;
  } while (v);
  if (out.size() < 2) out.insert(out.begin(), '0');
  return out;
}

// The played game's record type number of a class; 0 for none.
std::uint32_t record_type(Class c) {
  // The offset grows by one at 10 and at 18, so the results skip 0x0E and 0x17: class 9 gives
  // 0x0D, 10 gives 0x0F, 17 gives 0x16 and 18 gives 0x18.
  const auto n = static_cast<std::uint32_t>(c);
  if (n == 1) return 0x07;
  if (n >= 4 && n <= 9) return n + 4;
  if (n >= 10 && n <= 17) return n + 5;
  if (n >= 18 && n <= 30) return n + 6;
  return 0;
}

// Needed by gang_name, which always joins two names with a space; when one is empty a stray space
// would remain.
std::string trim(std::string s) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  std::size_t a = 0, b = s.size();
  while (a < b && space(s[a])) ++a;
  while (b > a && space(s[b - 1])) --b;
  return s.substr(a, b - a);
}

std::string_view kind_name(std::uint8_t k) {
  if (k == 0) return "street";
  if (k == 1) return "empty lot";
  if (k == 2) return "illegal business / block centre";
  if (k == 3) return "business (legal)";
  if ((k >= 4 && k <= 8) || k == 10) return "building";
  if (k == 9) return "home";
  if (k == 12 || k == 13) return "plain";
  return "?";
}

// Tells three cases apart: a reference with a target, one that still carries an id without an
// object, and an empty one.
std::string ref_text(const sim::world::World& w, const sim::world::object::Ref& r) {
  if (auto to = r.to()) return describe(w, *to);
  if (const auto* u = r.unresolved()) return base::cat("id ", u->id, " (not found)");
  return "none";
}

void object_lines(const sim::world::World& w, std::uint32_t id, std::vector<std::string>& out) {
  out.push_back(describe(w, id));
  const auto* o = w.objects.get(id);
  // describe has already written the "not found" line, so nothing more is added.
  if (!o) return;
  if (const auto* e = o->data.entity())
    out.push_back(base::cat("  at tile ", e->pos.x, ",", e->pos.y, " (sub ", unsigned{e->pos.sx}, ",",
                            unsigned{e->pos.sy}, ")"));
  if (auto life = o->data.life_state()) out.push_back(base::cat("  life state ", unsigned{*life}));
  if (o->owner) out.push_back(base::cat("  in ", o->owner->field, " of ", describe(w, o->owner->id)));
  // The cast makes an amount with bit 31 set print as a negative number.
  if (o->cls == Class::Gang)
    if (const auto* g = o->data.get<Class::Gang>())
      out.push_back(base::cat("  cash $", static_cast<std::int32_t>(g->cash)));
  // Counts the ids in the object's own child lists; what those children own in turn is not
  // included.
  std::size_t owned = 0;
  for (const auto& c : o->children) owned += c.ids.size();
  if (owned) out.push_back(base::cat("  owns ", owned, " objects"));
}

void place_lines(const sim::world::World& w, const PlanFocus& p, std::span<const Marker> markers,
                 std::vector<std::string>& out) {
  const std::int32_t bx = p.a, by = p.b;
  out.push_back(base::cat("Block ", bx, ",", by));
  const std::int64_t W = w.city_width();
  // The column must be checked before the index is formed: with W 10, column 10 of row 0 would
  // give index 10, which is block 0 of row 1. When there is no block, only the heading and the
  // people are written.
  const auto* b = bx >= 0 && by >= 0 && bx < W ? w.game.city.blocks.get(static_cast<std::size_t>(by * W + bx)) : nullptr;
  if (b) {
    const std::size_t block = static_cast<std::size_t>(by * W + bx);
    out.push_back(base::cat("  type 0x", hex2(b->block_type), "  density ", unsigned{b->density}));
    std::string present;
    // Lists the indexes of the non-zero entries among the first four, joined by commas.
    for (std::size_t g = 0; g < 4 && g < b->presence.v.size(); ++g)
      if (b->presence.v[g] != 0) present += base::cat(present.empty() ? "" : ", ", g);
    if (!present.empty()) out.push_back("  gangs present: " + present);
    const std::int32_t tx = static_cast<std::int16_t>(p.tx), ty = static_cast<std::int16_t>(p.ty);
    // Tile lines appear only when the tile really lies in the selected block, so a focus whose two
    // halves disagree shows the block alone.
    if (tx >= 0 && ty >= 0 && sim::world::block_of(tx) == bx && sim::world::block_of(ty) == by) {
      const std::size_t k = static_cast<std::size_t>(sim::world::tile_in_block(tx, ty));
      if (k < b->tiles.size()) {
        const auto& t = b->tiles[k];
        out.push_back(base::cat("Tile ", tx, ",", ty, ": kind ", unsigned{t.kind}, " (", kind_name(t.kind), ")"));
        if (t.kind >= 1 && t.kind <= 11) {
          out.push_back(base::cat("  building type ", t.base.path_c, " (locations.dat record)"));
          // Controller and owner are kept in a separate table keyed by block and tile; a tile
          // without an entry gets neither line.
          if (const auto* link = w.tile_links.find(block, k)) {
            out.push_back("  controller: " + ref_text(w, link->controller));
            out.push_back("  owner: " + ref_text(w, link->owner));
          }
        }
      }
    }
  }
  std::size_t people = 0;
  std::vector<std::string> listed;
  for (const Marker& m : markers) {
    // Marker positions are plan pixels, 32 to a block, so the shift gives the block: x 70 is
    // column 2. Vehicles are left out of the count.
    if (m.vehicle || (m.x >> 5) != bx || (m.y >> 5) != by) continue;
    ++people;
    // Held back in a second list because the total has to be written above the names. Markers
    // without the gang flag are counted but not named.
    if (m.gang) listed.push_back("  " + describe(w, m.id));
  }
  out.push_back(base::cat("People in the block: ", people));
  out.insert(out.end(), listed.begin(), listed.end());
}

}  // namespace

// A slot without a record still gives a label with empty brackets, such as "gang 3 ()".
std::string gang_name(const sim::world::World& w, std::uint32_t slot) {
  std::string name;
  if (const auto* g = gang_record(w, slot))
    name = trim(base::cat(formats::save::objects::person::name_text(g->first_name), " ",
                          formats::save::objects::person::name_text(g->second_name)));
  return base::cat("gang ", slot, " (", name, ")");
}

std::string describe(const sim::world::World& w, std::uint32_t id) {
  const auto* o = w.objects.get(id);
  if (!o) return base::cat("id ", id, " (not found)");
  std::string out(sim::world::object::class_name(o->cls));
  if (const std::uint32_t t = record_type(o->cls)) out += base::cat(" (0x", hex2(t), ")");
  if (o->game_id) out += base::cat(" #", *o->game_id);
  if (auto g = gang_of(w, id)) {
    // The boss is the object whose id the gang's slot names. The slot is checked against the
    // table's size before it is used as an index.
    const bool boss = *g < w.gang_slots.size() && w.gang_slots[*g].gang == id;
    out += base::cat(boss ? ", boss of " : ", ", gang_name(w, *g));
  }
  return out;
}

std::vector<std::string> lines(const sim::world::World& w, const PlanFocus& focus, std::span<const Marker> markers) {
  std::vector<std::string> out;
  // Kind 2, nothing selected, matches neither branch and gives an empty list.
  if (focus.kind == 1) object_lines(w, static_cast<std::uint32_t>(focus.a), out);
  else if (focus.kind == 0) place_lines(w, focus, markers, out);
  return out;
}

}  // namespace game::views::plan
