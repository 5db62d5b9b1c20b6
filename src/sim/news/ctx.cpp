/*
 * Translates objects and tiles into the names, phrases and censor grids the news uses. A Ctx keeps
 * its own block types and a shared map beside a reference to the world, so it must not outlive
 * that world. Person names come from the gang record or from the name lists, while place and
 * building phrases first pass through main_tile, which swaps in another tile where the player
 * lacks knowledge. The censor grid builds on the offices, and these on the controlling gang.
 */
#include "sim/news/ctx.hpp"

#include <algorithm>

#include "formats/names.hpp"
#include "sim/news/location.hpp"
#include "sim/news/newspaper.hpp"
#include "sim/news/text_records.hpp"
#include "sim/world/map.hpp"
#include "sim/world/world.hpp"
#include "sim/world/block_grid.hpp"

namespace sim::news {

using world::object::Class;
namespace rec = world::object::rec;

bool is_gang_person(Class c) {
  const auto n = static_cast<std::uint8_t>(c);
  return n >= 20 && n <= 25;
}

Ctx::Ctx(const world::World& w, const formats::names::Names* n)
    : block_types(news::block_types(w)), world(w), map(w.place_map_shared()), names(n), player_slot(w.player_gang) {}

// Nicknames form one list for all groups, so part 3 ignores the group and the sex. A missing list,
// an index past its end or an unknown part gives "?".
std::string Ctx::name_get(const formats::names::Names* names, std::uint32_t index, std::uint32_t group,
                          std::uint8_t part, bool female) {
  if (!names) return std::string(NO_NAME);
  const std::vector<std::string>* list = nullptr;
  if (part == 3) {
    list = &names->nicknames;
  } else if (group < names->groups.size()) {
    const auto& g = names->groups[group];
    if (part == 1) list = female ? &g.first_names.second : &g.first_names.first;
    if (part == 2) list = &g.last_names;
  }
  if (!list || index >= list->size()) return std::string(NO_NAME);
  return (*list)[index];
}

std::string Ctx::person_name(ObjId id) const {
  const auto& o = world.obj(id);
  // A gang carries its own spelled-out names and needs no name lists; other people hold only
  // indices into them.
  if (const auto* g = o.data.get_if<rec::Gang>()) {
    auto part = [](const formats::save::objects::person::Name14& n) { return latin1(cut_name(n)); };
    return fmt(25, {part(g->first_name), part(g->nick_name), part(g->second_name)});
  }
  const auto* a = o.data.actor();
  if (!world::object::is_actor(o.data.cls()) || !a) return std::string(NO_NAME);
  const std::size_t shift = world.record_shift;
  bool female = false;
  std::uint32_t group = 0;
  // Byte shift + 11 is the last one read, hence the minimum of shift + 12. A shorter record falls
  // back to group 0 and the male names.
  if (a->bits_24.v.size() >= shift + 12) {
    female = a->bits_24.v[shift + 10] & 1;
    group = a->bits_24.v[shift + 11] & 15;
  }
  // The portrait numbers double as name indices: face picks the first name and face_part the last
  // name.
  const auto first = name_get(names, a->face, group, 1, female);
  const auto last = name_get(names, a->face_part, group, 2, female);
  if (is_gang_person(o.data.cls())) {
    const auto* h = o.data.part<formats::save::objects::person::HoodBase>();
    const auto nick = name_get(names, h ? h->nickname : 0, group, 3, female);
    return fmt(25, {first, nick, last});
  }
  return first + " " + last;
}

// A kind 2 tile that the player does not know is replaced by the tile stored in its main field.
// Slot 2 tests bit 2 of flags28, and slots from 4 up never count as knowing. Coordinates off the
// map come back unchanged.
std::pair<std::int32_t, std::int32_t> Ctx::main_tile(std::int32_t x, std::int32_t y) const {
  if (x < 0 || y < 0 || x >= world::tiles_across(map->width) || y >= world::tiles_across(map->height)) return {x, y};
  const auto i = static_cast<std::size_t>(y) * static_cast<std::size_t>(world::tiles_across(map->width)) + static_cast<std::size_t>(x);
  if (i >= map->tiles.size()) return {x, y};
  const auto& t = map->tiles[i];
  const bool known = player_slot < 4 && ((t.flags28 & 15) >> player_slot & 1);
  if (t.kind == 2 && !known) return {t.main.first, t.main.second};
  return {x, y};
}

std::optional<std::uint8_t> Ctx::map_kind(std::int64_t x, std::int64_t y) const {
  if (x < 0 || y < 0 || x >= world::tiles_across(map->width) || y >= world::tiles_across(map->height)) return std::nullopt;
  const auto i = static_cast<std::size_t>(y) * static_cast<std::size_t>(world::tiles_across(map->width)) + static_cast<std::size_t>(x);
  if (i >= map->tiles.size()) return std::nullopt;
  return map->tiles[i].kind;
}

std::string Ctx::place(std::int32_t x, std::int32_t y) const {
  const auto [mx, my] = main_tile(x, y);
  const auto phrase = location(LocInput::of(world, block_types), mx, my);
  if (!phrase) return {};
  std::string b = *phrase;
  title_case(b);
  // A phrase that still starts with a small "the " gets a preposition: "the Docks" becomes "at the
  // Docks".
  if (b.starts_with("the ")) b = "at the " + b.substr(4);
  return latin1(b);
}

std::string Ctx::building_phrase(std::int32_t x, std::int32_t y, std::uint32_t n) const {
  const auto [mx, my] = main_tile(x, y);
  // The key packs x in the high 16 bits and y in the low 16, so tile 3, 5 gives 0x00030005.
  const std::uint32_t key = static_cast<std::uint32_t>(mx) << 16 | (static_cast<std::uint32_t>(my) & 0xFFFF);
  for (const auto& r : world.chunk_values.texts) {
    if (r.place_key != key) continue;
    // Stored texts are shifted by one, phrase 0 being entry 1. The 64-bit sum keeps the largest n
    // from wrapping to 0. If the first matching row is too short, the search ends and the general
    // tile phrase is used.
    if (std::uint64_t{n} + 1 < r.place_texts.size()) return r.place_texts[n + 1].text();
    break;
  }
  return news::tile_phrase(world, mx, my, n);
}

std::string Ctx::tile_phrase(std::int32_t x, std::int32_t y, std::uint32_t n) const {
  return news::tile_phrase(world, x, y, n);
}

std::string tile_phrase(const world::World& w, std::int32_t x, std::int32_t y, std::uint32_t n) {
  const auto e = econ_strings(w, x, y);
  // Phrases run from 0 to 4; a higher n gives "Unknown" instead of reading past them.
  if (!e || n > 4) return std::string(UNKNOWN);
  return std::string(e->phrases[n]);
}

std::string tile_name(const world::World& w, std::int32_t x, std::int32_t y) {
  const auto e = econ_strings(w, x, y);
  return e ? std::string(e->name) : std::string(UNKNOWN);
}

// A tile may be held by the gang itself or by one of its people. For a gangster, hood or
// lieutenant the owner links are climbed until a gang turns up; any other class, or a chain that
// ends early, gives none.
std::optional<ObjId> Ctx::controller_gang(std::int32_t x, std::int32_t y) const {
  const auto at = tile_at(world, x, y, false);
  if (!at) return std::nullopt;
  const auto* link = world.tile_links.find(at->block, at->cell);
  if (!link) return std::nullopt;
  auto c = link->controller.to();
  if (!c) return std::nullopt;
  const auto cls = world.obj(*c).cls;
  if (cls == Class::Gang) return c;
  if (cls != Class::Gangster && cls != Class::Hood && cls != Class::Lieutenant) return std::nullopt;
  // An owner chain may not loop; stop after as many steps as there are objects.
  for (std::size_t steps = world.objects.size(); steps > 0; --steps) {
    const auto& owner = world.obj(*c).owner;
    if (!owner) return std::nullopt;
    c = owner->id;
    if (world.obj(*c).cls == Class::Gang) return c;
  }
  return std::nullopt;
}

std::vector<Office> Ctx::offices() const {
  std::vector<Office> out;
  const std::int32_t width = world.city_width();
  if (width <= 0) return out;
  for (std::size_t i = 0; i < block_types.size(); ++i) {
    if (block_types[i] != 7) continue;
    const auto col = static_cast<std::int32_t>(i % static_cast<std::size_t>(width));
    const auto row = static_cast<std::int32_t>(i / static_cast<std::size_t>(width));
    // A block is 5 tiles wide, so its middle tile stands for the office: column 3 gives tile 17.
    out.push_back({col, row, controller_gang(col * 5 + 2, row * 5 + 2)});
  }
  return out;
}

std::vector<std::uint8_t> Ctx::censored(std::optional<ObjId> except, bool wide) const {
  const std::int64_t width = world.city_width(), height = world.city_height();
  if (width <= 0 || height <= 0) return {};
  std::vector<std::uint8_t> grid(static_cast<std::size_t>(width * height), 0);
  for (const auto& o : offices()) {
    // Offices without a controlling gang censor nothing. With no exception given, every controlled
    // office counts.
    if (!o.controller || o.controller == except) continue;
    // An office at column 8, row 6 silences rows 1 to 11 and columns 3 to 13 when wide, but
    // columns 0 to 13 otherwise. Blocks beyond the city edge are skipped.
    for (std::int64_t r = o.row - 5; r <= o.row + 5; ++r)
      for (std::int64_t c = wide ? o.column - 5 : 0; c <= o.column + 5; ++c)
        if (r >= 0 && r < height && c >= 0 && c < width) grid[static_cast<std::size_t>(r * width + c)] = 1;
  }
  return grid;
}

}  // namespace sim::news
