/*
 * Runs the selection of hoods in the street and the column of six order buttons. A selected hood
 * is recorded twice, in Orders::selected and in the mark bits of its own flags, and toggle, clear
 * and give work on both. A press on the column sets a mode; modes 0 to 2 then need a target and
 * mode 3 uses a place, while mode 4 is given at once. The give step drops the people who can no
 * longer act, builds one order for the rest and passes it on as a command. The result is an Act,
 * which describe turns into a line of text.
 */
#include "game/views/street/orders_column.hpp"

#include <algorithm>

#include "base/text.hpp"
#include "formats/tables/ui_text.hpp"
#include "game/commands/command.hpp"
#include "game/gfx/art.hpp"
#include "sim/world/order_flags.hpp"
#include "sim/world/order_kind.hpp"
#include "sim/plans/street_order.hpp"
#include "sim/week/access.hpp"
#include "sim/world/world.hpp"

namespace game::views::street {

using sim::world::object::Class;
namespace person = formats::save::objects::person;

namespace {

// Null for a missing object and for classes other than these three, so callers must test the
// result before reading flags.
const person::HoodBase* hood_record(const sim::world::World& w, ObjId p) {
  const auto* o = w.objects.get(p);
  if (!o) return nullptr;
  switch (o->cls) {
    case Class::Gangster:
    case Class::Hood:
    case Class::Lieutenant:
      return o->data.part<person::HoodBase>();
    default:
      return nullptr;
  }
}

person::HoodBase* hood_record_mut(sim::world::World& w, ObjId p) {
  // The read-only check comes first, so obj_mut is reached only for an existing object of a hood
  // class.
  if (!hood_record(w, p)) return nullptr;
  return w.obj_mut(p).data.part<person::HoodBase>();
}

bool gang_class(Class c) {
  const auto n = static_cast<std::uint8_t>(c);
  // Compares raw enum values, so it relies on the gang classes standing next to each other in
  // Class. The range can take in more than the three classes that hood_record accepts.
  return n >= static_cast<std::uint8_t>(Class::Accountant) && n <= static_cast<std::uint8_t>(Class::Lieutenant);
}

// The five-bit field at bit 12, in the same position where next_mark keeps its frame. Nonzero
// means marked; toggle starts it at 1 (0x1000).
constexpr std::uint32_t MARK_BITS = 31u << 12;

}  // namespace

std::uint8_t kind(const sim::world::World& w, ObjId p) {
  // Indexed by the raw class value, so the entries must stay in the order of the enum.
  static constexpr std::uint8_t TYPES[32] = {0,  7,  0,  0,  8,  9,  10, 11, 12, 13, 15, 16, 17, 18, 19, 20,
                                             21, 22, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 0};
  const auto* o = w.objects.get(p);
  if (!o) return 0;
  const auto c = static_cast<std::uint8_t>(o->cls);
  return c < 32 ? TYPES[c] : 0;
}

std::uint32_t f84(const sim::world::World& w, ObjId p) {
  const auto* h = hood_record(w, p);
  // 0 also stands for a person without a hood record, so gang_number gives 0 for them too.
  return h ? h->flags : 0;
}

std::uint32_t gang_number(const sim::world::World& w, ObjId p) { return f84(w, p) & 0x1F; }

bool alive(const sim::world::World& w, ObjId p) {
  const auto* o = w.objects.get(p);
  if (!o || w.is_dead(p)) return false;
  // An object that has no life state counts as alive.
  return o->data.life_state().value_or(0) == 0;
}

bool out(const sim::world::World& w, ObjId p) {
  const auto* o = w.objects.get(p);
  if (!o || w.is_dead(p)) return true;
  if (o->data.life_state().value_or(0) != 0) return true;
  const auto* h = hood_record(w, p);
  // Not the plain opposite of alive: a living hood with flag 0x80 set is out as well, and cannot
  // be selected or given orders.
  return h && (h->flags & 0x80) != 0;
}

bool is_own_hood(const sim::world::World& w, ObjId p, std::uint32_t gang) {
  const auto* o = w.objects.get(p);
  if (!o || !gang_class(o->cls)) return false;
  return alive(w, p) && gang_number(w, p) == gang;
}

std::optional<std::uint32_t> player_gang_number(const sim::world::World& w) {
  if (w.gang_slots.empty()) return std::nullopt;
  // A player gang past the last slot is read as the last slot, so the lookup stays in range.
  return sim::week::gang_data(w, std::min<std::uint32_t>(w.player_gang, std::uint32_t(w.gang_slots.size() - 1)))
      .gang_index;
}

bool DoubleClick::press(std::uint64_t now) {
  // A held button reports one press only; further calls are ignored until release disarms it.
  if (armed) return false;
  armed = true;
  if (now < deadline) {
    // After a double click, releases are ignored until this time has passed, so a third quick
    // click does not count. With time 500, a release at 1000 makes a press at 1200 a double click,
    // and only a release after 3200 arms the next press.
    until = now + 4 * time;
    return true;
  }
  return false;
}

void DoubleClick::release(std::uint64_t now) {
  if (armed && now > until) {
    armed = false;
    deadline = now + time;
  }
}

void Column::refresh() {
  if (!shown()) return;
  for (std::size_t i = 0; i < 5; ++i) states[i] = 0;
  if (mode != NO_MODE && mode < 5) states[mode] = 1;
}

void Column::open_at(std::int32_t px, std::int32_t py, std::int32_t ax, std::int32_t ay, std::int32_t aw,
                     std::int32_t ah) {
  auto axis = [](std::int64_t pick, std::int64_t start, std::int64_t size, std::int64_t own) {
    // The lower bound is applied last, so a column larger than the area starts at the area's edge.
    // A pick at 790 in an area from 0 to 800 with a column 30 wide gives 770.
    return static_cast<std::int32_t>(std::max(start, std::min(pick, start + size - own)));
  };
  x = axis(px, ax, aw, w);
  y = axis(py, ay, ah, h);
}

namespace {
std::optional<std::int32_t> row_at(std::int32_t x, std::int32_t y, std::int32_t px, std::int32_t py) {
  if (px < std::int64_t{x} + 4 || px > std::int64_t{x} + 26 || py < std::int64_t{y} + 4) return std::nullopt;
  // Rows are 22 pixels high and start 4 below the top, so the first row whose lower edge lies
  // beyond the point is the hit: 50 pixels down is past 48 but before 70, which is row 2.
  for (std::int32_t r = 0; r < 6; ++r)
    if (py < std::int64_t{y} + 26 + 22 * r) return r;
  return std::nullopt;
}
}  // namespace

std::optional<std::int32_t> Column::hit(std::int32_t px, std::int32_t py, bool docked) const {
  if (docked || !shown()) return std::nullopt;
  if (auto r = row_at(x, y, px, py)) return FIRST_BUTTON + *r;
  return std::nullopt;
}

std::optional<std::array<std::int32_t, 3>> Column::tooltip(std::int32_t px, std::int32_t py) const {
  if (!shown()) return std::nullopt;
  if (auto r = row_at(x, y, px, py)) return std::array<std::int32_t, 3>{50 + *r, x + 34, y + 4 + 22 * *r};
  return std::nullopt;
}

std::pair<std::int32_t, std::int32_t> docked_origin(std::int32_t fw, std::int32_t fh) {
  return {std::max(fw - 326, 0), fh - 26};
}

std::optional<std::array<std::int32_t, 3>> Column::docked_tooltip(std::int32_t px, std::int32_t py, std::int32_t fw,
                                                                 std::int32_t fh) const {
  if (!shown()) return std::nullopt;
  const auto [ox, oy] = docked_origin(fw, fh);
  // The docked strip is six squares of 22 side by side, 132 in all, in the same order as the rows
  // of the free column.
  if (px < ox || px >= ox + 132 || py < oy || py >= oy + 22) return std::nullopt;
  const std::int32_t i = (px - ox) / 22;
  return std::array<std::int32_t, 3>{50 + i, ox + 22 * i, oy};
}

void Column::draw(gfx::Frame& f, const gfx::Art& art, bool docked) const {
  if (!shown() || docked) return;
  const auto& icons = art.window_icons;
  if (icons.size() > 4) f.sprite(art.colours, icons[4], x, y);
  for (std::size_t i = 0; i < 5; ++i)
    if (states[i] == 1 && 38 + i < icons.size())
      f.sprite(art.colours, icons[38 + i], x + 4, y + 4 + 22 * std::int32_t(i));
}

void Column::draw_docked(gfx::Frame& f, const gfx::Art& art) const {
  const auto& icons = art.window_icons;
  // The squares are cut from columns 4 to 25 of the face, so it must be at least 26 wide.
  if (!shown() || icons.size() <= 4 || icons[4].width <= 25) return;
  const auto& face = icons[4];
  const auto [ox, oy] = docked_origin(f.width, f.height);
  for (std::int32_t i = 0; i < 6 && face.height >= 26 + 22 * i; ++i) {
    std::vector<std::uint8_t> cut(22 * 22);
    for (std::int32_t r = 0; r < 22; ++r)
      for (std::int32_t c = 0; c < 22; ++c) {
        // Square i starts at row 4 + 22 * i of the upright face; cutting the squares out one by
        // one lays the column on its side. A pixel beyond the data becomes 0.
        const std::size_t at = std::size_t(4 + 22 * i + r) * face.width + std::size_t(4 + c);
        cut[std::size_t(r) * 22 + std::size_t(c)] = at < face.pixels.size() ? face.pixels[at] : 0;
      }
    f.indexed(art.colours, cut, 22, 22, ox + 22 * i, oy, true, false);
    if (i < 5 && states[std::size_t(i)] == 1 && 38u + std::size_t(i) < icons.size())
      f.sprite(art.colours, icons[38 + std::size_t(i)], ox + 22 * i, oy);
  }
}

Orders Orders::make(const gfx::Art& art) {
  Orders o;
  // With fewer icons the column keeps its default size, which open_at uses to hold it inside the
  // area.
  if (art.window_icons.size() >= 5) {
    o.column.w = art.window_icons[4].width;
    o.column.h = art.window_icons[4].height;
  }
  o.clicks = DoubleClick::system();
  return o;
}

void Orders::clear(sim::world::World& w) {
  for (ObjId p : selected) {
    if (p >= w.objects.size() || w.is_dead(p)) continue;
    if (auto* h = hood_record_mut(w, p)) h->flags &= ~MARK_BITS;
  }
  selected.clear();
}

// Returns 2 when the person cannot be selected, 0 when deselected and 1 when selected.
std::uint8_t Orders::toggle(sim::world::World& w, ObjId p) {
  const auto* h = hood_record(w, p);
  if (!h || out(w, p)) return 2;
  const bool marked = (h->flags & MARK_BITS) != 0;
  const auto it = std::find(selected.begin(), selected.end(), p);
  auto* m = hood_record_mut(w, p);
  // Deselects only if mark and list agree. If just one of them is set, the code below sets both,
  // which brings them back in step.
  if (marked && it != selected.end()) {
    selected.erase(it);
    m->flags &= ~MARK_BITS;
    return 0;
  }
  m->flags = (m->flags & ~MARK_BITS) | 0x1000;
  if (it == selected.end()) selected.push_back(p);
  return 1;
}

std::uint8_t order_kind(std::uint8_t mode) {
  switch (mode) {
    case 0: return 26;
    case 1: return 24;
    case 2: return 29;
    default: return 0;
  }
}

Act give(sim::world::World& w, sim::people::PeopleRun& run, Orders& o, std::uint8_t mode, std::optional<ObjId> target,
         std::optional<sim::world::Pos> place) {
  const std::uint8_t k = order_kind(mode);
  // Must run before the erase below: once a person has left the list, nothing here would find them
  // to remove their mark.
  for (ObjId p : o.selected)
    if (p < w.objects.size() && !w.is_dead(p) && out(w, p))
      if (auto* h = hood_record_mut(w, p)) h->flags &= ~MARK_BITS;
  std::erase_if(o.selected, [&](ObjId p) { return p >= w.objects.size() || w.is_dead(p) || out(w, p); });
  std::optional<sim::world::Pos> at;
  if (mode <= 2) {
    // Without a target nothing is given, and the selection stays for another try.
    if (!target) return Act{Act::Given{{}, {}, k}};
    if (*target < w.objects.size())
      if (const auto* e = w.obj(*target).data.entity()) at = sim::world::Pos::from_saved(e->pos);
  } else {
    at = place;
  }
  auto order = sim::plans::street_order::order_template(w.order_serial, k, false, at);
  namespace flags = sim::world::order_flags;
  // Adds to the template's flags without removing any; mode 4 has the same kind as mode 3, so
  // these extra bits tell the two apart.
  flags::set(order, static_cast<std::uint16_t>(flags::get(order) | (mode == 4 ? 274 : 2)));
  Act::Given g{{}, {}, k};
  if (!o.selected.empty()) {
    if (const commands::Outcome r = commands::apply(w, run, commands::StreetOrder{o.selected, order, target})) {
      g.given = r->formed;
      g.no_gun = r->refused;
    }
  }
  o.selected.clear();
  return Act{g};
}

Act press_column(Orders& o, sim::world::World& w, sim::people::PeopleRun& run, std::int32_t button) {
  if (button >= FIRST_BUTTON && button <= 417) o.column.mode = static_cast<std::uint8_t>(button - FIRST_BUTTON);
  if (button == LAST_BUTTON) {
    o.column.hide();
    o.clear(w);
  }
  // This mode needs neither target nor place, so the order goes out on the press itself and the
  // column closes.
  if (o.column.mode == 4) {
    Act a = give(w, run, o, 4, std::nullopt, std::nullopt);
    o.column.hide();
    return a;
  }
  if (o.column.shown()) o.column.refresh();
  return Act{Act::Button{static_cast<std::uint32_t>(button)}};
}

std::string describe(const Act& a) {
  if (const auto* b = std::get_if<Act::Button>(&a.v)) {
    static constexpr const char* TEXTS[6] = {"Kill: pick a target", "Assault: pick a target", "Tail: pick a target",
                                             "Go to: pick a place", "Flee", "Cancelled"};
    if (b->id >= std::uint32_t(FIRST_BUTTON) && b->id <= std::uint32_t(LAST_BUTTON)) return TEXTS[b->id - FIRST_BUTTON];
    return {};
  }
  if (const auto* s = std::get_if<Act::Selection>(&a.v))
    return s->change == 1 ? "Hood selected (Ctrl adds more)" : "Hood deselected";
  const auto& g = std::get<Act::Given>(a.v);
  const sim::world::OrderKindRow* row = sim::world::order_kind_row(g.kind);
  const std::string word = row && !row->column_word.empty()
                               ? sim::world::text_of(row->column_word, formats::tables::ui_text::exe)
                               : std::string("Go to / Flee");
  // Squads that were formed take precedence: if some were refused as well, only the given orders
  // are reported.
  if (!g.given.empty()) return base::cat(word, " order given to ", g.given.size(), " squad(s)");
  if (!g.no_gun.empty()) return base::cat(word, ": no gun");
  return "No hood selected";
}

}  // namespace game::views::street
