#pragma once
// One goal of a walking person: the 40-byte goal record and, for kind 6, a
// nested goal list.
#include <array>
#include <cstdint>
#include <optional>

#include "base/lazy_deque.hpp"
#include "formats/save/objects/field_types.hpp"

namespace sim::world::goals {

// A position inside a goal record or of a person: cell x and y, then the
// two fine offsets (fine coordinate = cell * 96 + offset).
using Pos = formats::save::objects::Pos;

inline constexpr std::size_t GOAL_BYTES = 40;
using Raw = std::array<std::uint8_t, GOAL_BYTES>;

// Goal kinds the engine names.
namespace kind {
inline constexpr std::uint8_t STAND = 1, WALK = 2, FLEE = 5, COMPOUND = 6, SEARCH = 7, THROW = 8, CAR = 10,
                              MOVE_TO = 11, WATCH = 12, MELEE = 13, ACT = 14, GESTURE = 15;
}

// Where a kind keeps its object reference (the referenced ObjId + 1):
// offset 8 for kinds 3, 5, 6, 10, 11 and 13, offset 12 for 12 and 15.
std::optional<std::size_t> ref_offset(std::uint8_t kind);

struct Goal {
  base::LazyDeque<Goal> sub;  // the nested list; only kind 6 uses it
  Raw raw{};

  // The default goal of a kind, with an empty nested list.
  static Goal make(std::uint8_t kind);

  std::uint8_t kind() const { return raw[5]; }
  std::uint8_t sub_step() const { return raw[4]; }
  // Little-endian fields at a byte offset; a field past the record's end
  // stops the program.
  std::uint8_t u8(std::size_t at) const {
    check(at, 1);
    return raw[at];
  }
  std::int8_t i8(std::size_t at) const { return static_cast<std::int8_t>(u8(at)); }
  std::uint16_t u16(std::size_t at) const {
    check(at, 2);
    return static_cast<std::uint16_t>(raw[at] | raw[at + 1] << 8);
  }
  std::int16_t i16(std::size_t at) const { return static_cast<std::int16_t>(u16(at)); }
  std::uint32_t u32(std::size_t at) const {
    check(at, 4);
    return std::uint32_t{raw[at]} | std::uint32_t{raw[at + 1]} << 8 | std::uint32_t{raw[at + 2]} << 16 |
           std::uint32_t{raw[at + 3]} << 24;
  }
  Pos pos(std::size_t at) const {
    check(at, 6);
    return Pos{static_cast<std::int16_t>(raw[at] | raw[at + 1] << 8),
               static_cast<std::int16_t>(raw[at + 2] | raw[at + 3] << 8), raw[at + 4], raw[at + 5]};
  }
  void set_u8(std::size_t at, std::uint8_t v) {
    check(at, 1);
    raw[at] = v;
  }
  void set_u16(std::size_t at, std::uint16_t v) {
    check(at, 2);
    raw[at] = static_cast<std::uint8_t>(v);
    raw[at + 1] = static_cast<std::uint8_t>(v >> 8);
  }
  void set_i16(std::size_t at, std::int16_t v) { set_u16(at, static_cast<std::uint16_t>(v)); }
  void set_u32(std::size_t at, std::uint32_t v) {
    check(at, 4);
    for (std::size_t i = 0; i < 4; ++i) raw[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  }
  void set_pos(std::size_t at, const Pos& p) {
    check(at, 6);
    set_i16(at, p.x);
    set_i16(at + 2, p.y);
    raw[at + 4] = p.sx;
    raw[at + 5] = p.sy;
  }

  // The object reference of a reference kind, else 0.
  std::uint32_t ref() const;
  // Sets the reference of a reference kind; nothing for other kinds.
  void set_ref(std::uint32_t r);

  // The goal as another person takes it over: the kind's own bytes copied
  // onto a cleared record.
  Goal order_copy() const;

  // The record first: it tells most goals apart without a look at the
  // nested lists.
  bool operator==(const Goal& o) const { return raw == o.raw && sub == o.sub; }

 private:
  // Stops the program with the field's place.
  [[noreturn, gnu::cold]] static void past_end(std::size_t at, std::size_t width);
  static void check(std::size_t at, std::size_t width) {
    if (at > GOAL_BYTES || width > GOAL_BYTES - at) [[unlikely]]
      past_end(at, width);
  }
};

// Head first. Most nested lists are empty and goals are copied often, so
// an empty list holds no storage.
using GoalList = base::LazyDeque<Goal>;

// The head goal's nested list when the head is of kind 6, else the list.
GoalList& drive_list(GoalList& list);
const GoalList& drive_list(const GoalList& list);

namespace goal_template {
// Entry k is the record of the default goal of kind k; built once.
const std::array<Raw, 256>& T();
}  // namespace goal_template

// A person's head goal as seen from outside: its reference (reference
// kinds only), its kind and the u32 at offset 16.
struct HeadGoal {
  std::uint32_t ref = 0;
  std::uint8_t kind = 0;
  std::uint32_t word_16 = 0;
  bool operator==(const HeadGoal&) const = default;
};

}  // namespace sim::world::goals
