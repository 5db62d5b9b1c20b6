/*
 * Turns one person's state in the world into what the windows show of him: a status line, short
 * names, three control states and a live street picture. The text and control functions start from
 * an id, test it against the object list and read the order at the head of the loaded person. A
 * press goes through strip_states, then leader, then order_message, so the control shown and the
 * order given concern the same man. order_message is where a person is changed, by loading,
 * altering and storing him through PeopleRun. The picture runs from followed to flip_for to
 * picture_view, with HudPortrait remembering the side between frames.
 */
#include "game/windows/status.hpp"

#include <algorithm>
#include <span>

#include "formats/tables/ui_text.hpp"
#include "formats/utf8.hpp"
#include "game/org_art/exe.hpp"
#include "game/shell/names.hpp"
#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/views/plan/coords.hpp"
#include "game/views/street/draw.hpp"
#include "game/views/street/street.hpp"
#include "game/views/street/tile_index.hpp"
#include "sim/news/ctx.hpp"
#include "sim/orders/order_state.hpp"
#include "sim/orders/order_steps.hpp"
#include "sim/orders/order_wait.hpp"
#include "sim/people/people_run.hpp"
#include "sim/people/person/place_map.hpp"
#include "sim/world/order_kind.hpp"
#include "sim/world/person.hpp"
#include "sim/world/world.hpp"
#include "formats/exe_addr.hpp"
#include "sim/world/person_links.hpp"
#include "sim/world/route_fields.hpp"

namespace game::windows::person_popup {

namespace {

using sim::world::object::Class;
using HoodBase = formats::save::objects::person::HoodBase;
namespace os = sim::orders::order_state;

std::uint8_t num(Class c) { return static_cast<std::uint8_t>(c); }

// Null for an id past the objects and for an object without this part, so callers test the pointer
// before they read flags.
const HoodBase* hood(const sim::world::World& w, ObjId id) {
  if (id >= w.objects.size()) return nullptr;
  return w.obj(id).data.part<HoodBase>();
}

std::string exe(std::uint32_t va) { return std::string(formats::tables::ui_text::exe(va)); }

// The staff's jobs the word of which stands alone.
std::optional<std::uint32_t> plain_va(std::uint8_t kind) {
  switch (kind) {
    case 36: return formats::exe_addr::VOTING;
    case 37: return formats::exe_addr::DONATING;
    case 38: return formats::exe_addr::CAMPAIGNING;
    case 39: return formats::exe_addr::GOING_HOME;
    case 40: return formats::exe_addr::MEETING;
    default: return std::nullopt;
  }
}

std::string with_place(const sim::world::World& w, const sim::people::person::PlaceMap& map, std::string word,
                       const formats::save::objects::person::RouteHead& h) {
  const auto k = map.tile_kind(sim::world::destination(h).x, sim::world::destination(h).y);
  // Tile kinds 1 to 10 add the tile's name; kind 0, a higher kind or no kind at all leaves the
  // bare word.
  if (k && *k >= 1 && *k <= 10) return word + " " + sim::news::tile_name(w, sim::world::destination(h).x, sim::world::destination(h).y);
  return word;
}

std::string with_target(const sim::world::World& w, ObjId id, std::string word) {
  for (const auto& l : w.obj(id).links) {
    // The first link that matches both the field and index 0 decides. If its target is gone or
    // dead the bare word is returned, and later links are not tried.
    if (l.field != sim::world::link_names::ROUTE_AT_1C || l.at[0] != 0) continue;
    const auto to = l.target.to();
    if (to && *to < w.objects.size() && !w.is_dead(*to)) return word + " " + short_name(w, *to);
    return word;
  }
  return word;
}

std::string initial_name(const sim::world::World& w, ObjId id, std::string_view sep) {
  return initials(game::shell::names::person(w, id).value_or(""), sep);
}

std::optional<sim::world::Person> person_of(const sim::world::World& w, ObjId id) {
  if (id >= w.objects.size()) return std::nullopt;
  return sim::world::Person::load(w, id);
}

// 0xFF stands for an empty goal list, so comparing the result with RIDING is simply false for a
// person without goals.
std::uint8_t first_goal_kind(const sim::world::Person& p) { return p.goals.empty() ? 0xFF : p.goals.front().kind(); }

// The kind of first goal that makes followed look for a car and strip_states offer the third
// control.
constexpr std::uint8_t RIDING = 10;

// The set-up names read two tables of records that begin with a name: the
// economy's illegal business records and its business records; kinds 6, 10,
// 7 and 8 count from base words into the second, the first records of
// record classes 3 to 6.

// Record i's name: the one the saved game holds (Latin-1, to its first NUL),
// else the installed table's row; empty past the records.
template <class Records, class Rows>
std::string record_name(const Records& records, const Rows& rows, std::uint64_t i) {
  // The number of saved records sets the limit: past it the answer is empty, even where the
  // installed table has a row.
  if (i >= records.size()) return {};
  const auto& name = records[static_cast<std::size_t>(i)].name;
  if (name.has_value()) {
    const auto& b = name->bytes;
    const auto end = std::find(b.begin(), b.end(), std::uint8_t{0});
    // A saved name that starts with NUL counts as no name, and the table's row is used instead.
    if (end != b.begin())
      return formats::utf8::from_latin1(std::span(b.data(), static_cast<std::size_t>(end - b.begin())));
  }
  return i < rows.size() ? rows[static_cast<std::size_t>(i)].name : std::string();
}

}  // namespace

std::string initials(std::string_view name, std::string_view sep) {
  // The first blank splits the name, so "John Q Smith" with "." becomes "J.Q Smith". A blank in
  // first place has no initial before it and is treated like no blank.
  const auto blank = name.find(' ');
  if (blank != std::string_view::npos && blank != 0)
    return std::string(name.substr(0, 1)) + std::string(sep) + std::string(name.substr(blank + 1));
  return " " + std::string(sep.substr(0, 1)) + std::string(name);
}

std::string short_name(const sim::world::World& w, ObjId id) { return initial_name(w, id, "."); }

std::string title(const sim::world::World& w, ObjId id) {
  char marker = ' ';
  if (id < w.objects.size()) {
    const Class c = w.obj(id).cls;
    const HoodBase* h = hood(w, id);
    // The low five flag bits must equal the player's gang number, with 0x40 set and 0x80 clear.
    // For gang 3, flags 0x43 give the marker and 0xC3 do not; otherwise a blank keeps the marker's
    // place.
    if ((c == Class::Gangster || c == Class::Hood || c == Class::Gang || c == Class::Lieutenant) && h &&
        (h->flags & 0x1F) == views::plan::player_gang_number(w) && (h->flags & 0x40) && !(h->flags & 0x80))
      marker = static_cast<char>(0x8D);
  }
  return std::string(1, marker) + initial_name(w, id, ". ");
}

std::string setup_name(const sim::world::World& w, std::uint8_t kind, std::uint8_t index) {
  const auto& e = w.game.economy;
  const auto legal = [&](std::uint64_t i) { return record_name(e.businesses, w.tables.economics.businesses, i); };
  // Kinds 6, 10, 7 and 8 use group starts 3, 4, 5 and 6, which is not their numeric order. If
  // start 4 is 20, kind 10 with index 2 reads business record 22; record_name returns nothing for
  // a sum past the records.
  const auto based = [&](std::size_t k) { return legal(std::uint64_t{index} + e.group_starts[3 + k]); };
  switch (kind) {
    case 2: return record_name(e.illegal, w.tables.illegal_businesses, index);
    case 3: return legal(index);
    case 6: return based(0);
    case 10: return based(1);
    case 7: return based(2);
    case 8: return based(3);
    default: return {};
  }
}

// The order of the tests matters. Death and hiding are read from the person himself, before a
// hood's id is swapped for his leader's; the break and the order are then read from whoever the id
// names after the swap.
std::string status_text(const sim::world::World& w, const sim::people::person::PlaceMap& map, ObjId id) {
  if (id >= w.objects.size()) return exe(formats::exe_addr::NOTHING);
  const auto& o = w.obj(id);
  if (o.data.life_state() == 2) return "Dead";
  const HoodBase* h = hood(w, id);
  if (num(o.cls) >= num(Class::Accountant) && num(o.cls) <= num(Class::Lieutenant) && h && (h->flags & 0x80))
    return std::string(org_art::exe_text_at(formats::exe_addr::IN_HIDING, 64).value_or(""));
  // From here a hood speaks with his live squad leader's order. Without such a leader the id stays
  // and his own order is used.
  if (o.cls == Class::Hood)
    if (auto lt = sim::world::person_links::live_squad_leader_of(w, id)) id = *lt;
  const auto p = person_of(w, id);
  if (!p || !p->head) return exe(formats::exe_addr::NOTHING);
  const auto& head = *p->head;
  if (os::flags(head) & 0x8000) return exe(formats::exe_addr::TAKING_A_BREAK);
  const std::uint8_t kind = head.order_type;
  // These kinds and kind 41 are answered before the table of order kinds is looked at, so a status
  // in their rows would have no effect here.
  if (auto va = plain_va(kind)) return exe(*va);
  if (kind == 41) return with_target(w, id, "Bribing");
  const sim::world::OrderKindRow* row = sim::world::order_kind_row(kind);
  if (!row || row->status.empty()) return "Waiting";
  const std::string word = sim::world::text_of(row->status, formats::tables::ui_text::exe);
  using Form = sim::world::StatusForm;
  switch (row->status_form) {
    case Form::Plain: return word;
    case Form::PlaceOrWaiting:
      // A destination x of -1 means there is no place to name yet.
      if (sim::world::destination(head).x == -1) return "Waiting";
      return with_place(w, map, word, head);
    case Form::Place: return with_place(w, map, word, head);
    case Form::Target: return with_target(w, id, word);
    case Form::SetUp: return word + " " + setup_name(w, head.setup_kind, head.f_49);
    case Form::Hire: {
      std::string s = word;
      if (head.hire_kind == 26) s += " an accountant";
      if (head.hire_kind == 27) s += " a lawyer";
      if (head.hire_kind == 29) s += " a hood";
      return s;
    }
  }
  return word;
}

// A gangster leads himself, and so does a lieutenant whose lieutenant link names him. Callers must
// still test the result for life, as strip_states and followed do.
std::optional<ObjId> leader(const sim::world::World& w, ObjId id) {
  if (id >= w.objects.size()) return std::nullopt;
  switch (w.obj(id).cls) {
    case Class::Gangster: return id;
    case Class::Hood: return sim::world::person_links::squad_leader_of(w, id);
    case Class::Lieutenant:
      if (sim::world::person_links::lieutenant_of(w, id) == id) return id;
      return sim::world::person_links::squad_leader_of(w, id);
    default: return std::nullopt;
  }
}

MapPoint map_point(const sim::world::World& w, ObjId id) {
  if (id >= w.objects.size()) return {};
  const auto* e = w.obj(id).data.entity();
  if (!e || e->pos.x < 0 || e->pos.y < 0) return {};
  // The sub-tile offsets are signed bytes: tile 10 with offset byte 0xF0 (-16) gives 960 - 16 =
  // 944. The braces below follow MapPoint's field order, in which y comes before fy.
  const auto sx = static_cast<std::int8_t>(e->pos.sx), sy = static_cast<std::int8_t>(e->pos.sy);
  return {true, e->pos.x * 96 + sx, e->pos.x, e->pos.y, e->pos.y * 96 + sy};
}

// The car is used when the leader's life state is 0, his first goal is RIDING at sub-step 2 and
// his live car has a position. If one of these fails, the point is that of the person asked for,
// not of his leader.
MapPoint followed(const sim::world::World& w, ObjId id) {
  if (const auto lt = leader(w, id); lt && *lt < w.objects.size() && w.obj(*lt).data.life_state() == 0) {
    const auto p = person_of(w, *lt);
    if (p && p->head && !p->goals.empty() && p->goals.front().kind() == RIDING && p->goals.front().sub_step() == 2)
      if (const auto car = sim::world::person_links::live_car_of(w, *lt))
        if (const MapPoint m = map_point(w, *car); m.present) return m;
  }
  return map_point(w, id);
}

bool flip_for(const sim::people::person::PlaceMap& map, std::int32_t x, std::int32_t y, bool previous) {
  const auto solid = [&](std::int32_t u, std::int32_t v) {
    const auto k = map.tile_kind(u, v);
    return k && *k != 0;
  };
  const bool W = solid(x - 1, y), E = solid(x + 1, y), S = solid(x, y + 1), N = solid(x, y - 1);
  // Solid north gives false whatever else is solid; failing that, south gives true, then east
  // false, then west true. The outer ring is consulted when the inner four are open, so `previous`
  // decides just when all eight tiles are open.
  if (W || E || S || N) return (((previous || W) && !E) || S) && !N;
  const bool W2 = solid(x - 2, y), E2 = solid(x + 2, y), S2 = solid(x, y + 2), N2 = solid(x, y - 2);
  return (((W2 || previous) && !E2) || S2) && !N2;
}

std::uint32_t strip_states(const sim::world::World& w, ObjId id) {
  const auto lt = leader(w, id);
  if (!lt || w.is_dead(*lt)) return ALL_OFF;
  const HoodBase* h = hood(w, *lt);
  const std::uint32_t flags = h ? h->flags : 0;
  // Bit 0x80 is the one status_text words as hiding; such a leader, or one of another gang, has no
  // usable control.
  if ((flags & 0x80) || (flags & 0x1F) != views::plan::player_gang_number(w)) return ALL_OFF;
  const auto p = person_of(w, *lt);
  if (!p || !p->head) return ALL_OFF;
  const std::uint8_t kind = p->head->order_type;
  const std::uint32_t cancel = kind == 16 ? 2 : 0;
  const std::uint32_t wait = kind == 4 ? 1 : 0;
  const std::uint32_t leave = first_goal_kind(*p) == RIDING ? 0 : 2;
  // Cancel is the low byte, wait the next, leave the third. A riding leader with order kind 4
  // gives 0x100; order kind 16 without riding gives 0x20002.
  return cancel | wait << 8 | leave << 16;
}

bool press_hud_control(sim::world::World& w, sim::people::PeopleRun& run, ObjId id, std::uint32_t control) {
  // This must precede the shift: control 3 would read an empty byte as available, and control 4
  // would shift by the full 32 bits.
  if (control > 2) return false;
  // State 2 refuses the press; a lit control (1) can be pressed as well, which is how a wait is
  // ended.
  if (((strip_states(w, id) >> (8 * control)) & 0xFF) == 2) return false;
  const auto lt = leader(w, id);
  if (!lt) return false;
  order_message(w, run, *lt, control + 14);
  return true;
}

void order_message(sim::world::World& w, sim::people::PeopleRun& run, ObjId id, std::uint32_t message) {
  if (id >= w.objects.size() || w.is_dead(id)) return;
  auto p = run.load(w, id);
  if (!p) return;
  // A nonzero activity blocks messages 15 and 16, while 14 cancels regardless.
  const bool held = os::activity(*p) != 0;
  if (message == 14) {
    sim::orders::order_wait::cancel_order(*p, w, run);
  } else if (message == 15 && !held && p->head) {
    if (p->head->order_type != os::type::WAIT) {
      sim::orders::order_wait::wait_order(*p, w, run);
    } else if (!os::no_return(*p)) {
      // Message 15 during a wait ends it: the order is flagged and its goals dropped before
      // next_order runs, so the old wait's goals are not carried into the next order.
      os::set_flags(*p->head, static_cast<std::uint16_t>(os::flags(*p->head) | 1));
      p->goals.clear();
      sim::orders::order_steps::next_order(*p, w, run);
    }
  } else if (message == 16 && !held && p->head && first_goal_kind(*p) == RIDING) {
    sim::orders::order_wait::wait_order(*p, w, run);
  }
  run.store(w, *p);
}

views::street::StreetView picture_view(const MapPoint& at, std::int32_t w, std::int32_t h, bool flip) {
  views::street::StreetView v;
  // Half the picture is subtracted for the plain side and added for the flipped one. For fine
  // point (960, 480) at 72 x 76 the plain view starts at (1404, -374), the flipped one at (1476,
  // -10). Clearing the low bit keeps x even.
  v.x = (at.fx + at.fy + (flip ? w / 2 : -(w / 2))) & ~1;
  v.y = (at.fy - at.fx) / 2 + (flip ? h / 2 + 192 : -(h / 2) - 96);
  v.w = w, v.h = h;
  v.mirrored = flip;
  return v;
}

HudPortrait HudPortrait::make(ObjId id) {
  HudPortrait p;
  p.canvas = views::street::Canvas::new_picture(W, H, false);
  p.shown = id;
  return p;
}

void HudPortrait::draw(gfx::Frame& f, const gfx::Art& art, const sim::world::World& w,
                       const views::street::Street& street, ObjId id, std::int32_t x, std::int32_t y) {
  // A new person starts from the unflipped side, so he does not inherit the side chosen for the
  // one shown before.
  if (id != shown) shown = id, flip = false;
  const MapPoint at = followed(w, id);
  if (!at.present) return;
  flip = flip_for(sim::people::person::MapPlaces(street.map), at.x, at.y, flip);
  const auto view = picture_view(at, W, H, flip);
  const auto opts = street.opts_for(w, view, false);
  (void)views::street::draw(views::street::DrawInputs{canvas, street.art, w, street.map, street.index, view, opts});
  // The canvas holds colour numbers, and the palette must be picked with the same options the
  // picture was drawn with.
  const auto palette = views::street::street_palette(art.colours, opts.eight_present);
  const gfx::Colours& pal = palette.get();
  if (canvas.pixels.size() < std::size_t(W) * H) return;
  for (std::int32_t r = 0; r < H; ++r) {
    // Positions are summed in 64 bits so that a far-off corner cannot overflow before the bounds
    // test drops the pixel.
    const std::int64_t fy = std::int64_t{y} + r;
    if (fy < 0 || fy >= f.height) continue;
    for (std::int32_t c = 0; c < W; ++c) {
      const std::int64_t fx = std::int64_t{x} + c;
      if (fx < 0 || fx >= f.width) continue;
      f.pixels[std::size_t(fy) * std::size_t(f.width) + std::size_t(fx)] = pal[canvas.pixels[std::size_t(r) * W + std::size_t(c)]];
    }
  }
}

}  // namespace game::windows::person_popup
