#include "sim/combat/death_report.hpp"

#include <algorithm>

#include "sim/world/world.hpp"

namespace sim::combat::death_report {

namespace report = formats::save::report;
using world::object::Class;

namespace {

// A coordinate as the list keeps it: whole on a large city, else its low byte.
std::uint16_t kept(const world::World& w, std::uint16_t v) {
  const bool large = w.game.city.width > 40 || w.game.city.height > 32;
  return large ? v : static_cast<std::uint16_t>(v & 0xFF);
}

bool gang_kind(std::uint8_t k) { return k >= 0x1C && k <= 0x1F; }

}  // namespace

std::uint16_t low_byte_if_negative(std::int16_t v) {
  return v < 0 ? static_cast<std::uint16_t>(v & 0xFF) : static_cast<std::uint16_t>(v);
}

void report_dead(world::World& w, ObjId object, std::uint32_t key, std::uint32_t gang_word, std::uint16_t x,
                 std::uint16_t y) {
  if ((gang_word & 0x1F) == 15) return;
  report::Entry e;
  e.kind = 1;
  e.v_04 = key;
  e.data = report::Place{kept(w, x), kept(w, y)};
  auto& entries = w.game.report.entries;
  entries.push_back(std::move(e));
  w.game_links.push(world::object::Link{world::link_names::REPORT_AT_8, {static_cast<std::uint32_t>(entries.size() - 1), 0, 0},
                                        world::object::To{object}});
}

void report_dead_obj(world::World& w, ObjId object, std::uint32_t gang_word) {
  const auto* a = w.obj(object).data.actor();
  if (!a) return;
  report_dead(w, object, a->game_id, gang_word, static_cast<std::uint16_t>(a->base.pos.x),
              static_cast<std::uint16_t>(a->base.pos.y));
}

std::vector<std::uint8_t> c_string(std::span<const std::uint8_t> field) {
  const auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
  return {field.begin(), end};
}

std::optional<report::EntryData> kind6(const world::World& w, ObjId object, std::uint8_t cause) {
  const auto& o = w.obj(object);
  const auto* a = o.data.actor();
  if (!a) return std::nullopt;
  const auto* ent = o.data.entity();
  const std::uint8_t kind = ent ? ent->kind : 0;
  const auto& bits = a->bits_24.v;
  const std::size_t s = w.saved_layout ? 1 : 0;
  auto bit = [&](std::size_t i) -> std::uint8_t { return i < bits.size() ? bits[i] : 0; };
  const bool long_bits = bits.size() >= s + 12;
  report::Detail d;
  d.female = long_bits ? static_cast<std::uint8_t>(bits[s + 10] & 1) : 0;
  d.boss = kind == 0x1E ? 1 : 0;
  const std::uint32_t nibble = long_bits ? bits[s + 11] & 0x0F : 0;
  d.v_0a = nibble | std::uint32_t{a->face} << 8 | std::uint32_t{a->face_part} << 16 | std::uint32_t{cause} << 24;
  const auto c = static_cast<std::uint8_t>(o.cls);
  if ((kind == 0x1C || kind == 0x1D || kind == 0x1F) && c >= 20 && c <= 25)
    if (const auto* hb = o.data.part<formats::save::objects::person::HoodBase>()) d.nickname = hb->nickname;
  d.entity_kind = kind;
  d.face_parts =
      std::uint32_t{bit(0)} | std::uint32_t{bit(1)} << 8 | std::uint32_t{bit(2)} << 16 | std::uint32_t{bit(3)} << 24;
  d.part_e_member = static_cast<std::uint16_t>(bit(4) | (gang_kind(kind) ? 0x100 : 0));
  d.pos_a = low_byte_if_negative(a->base.pos.x);
  d.pos_b = low_byte_if_negative(a->base.pos.y);
  if (o.cls == Class::Gang && kind == 0x1E)
    if (const auto* g = o.data.get<Class::Gang>()) {
      formats::save::objects::Fixed<report::ByteString, 3> t;
      std::size_t i = 0;
      for (const auto* name : {&g->first_name, &g->nick_name, &g->second_name}) {
        auto bytes = c_string(*name);
        bytes.push_back(0);
        t[i++].bytes = std::move(bytes);
      }
      d.texts = std::move(t);
    }
  return report::EntryData{std::move(d)};
}

void report_kind6(world::World& w, ObjId object, std::uint8_t cause) {
  const auto* a = w.obj(object).data.actor();
  if (!a) return;
  const std::uint32_t key = a->game_id;
  auto& entries = w.game.report.entries;
  if (std::any_of(entries.begin(), entries.end(), [&](const report::Entry& e) { return e.kind == 6 && e.v_04 == key; }))
    return;
  auto data = kind6(w, object, cause);
  if (!data) return;
  report::Entry e;
  e.kind = 6;
  e.v_04 = key;
  e.data = std::move(*data);
  entries.push_back(std::move(e));
}

}  // namespace sim::combat::death_report
