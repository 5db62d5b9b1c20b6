#pragma once
// Routes: the saved list of what a person is doing, a head and a tree of
// steps whose kind byte selects the arguments that follow it.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "formats/save/objects/custom.hpp"
#include "formats/save/objects/field_types.hpp"

namespace formats::save::objects::person {

struct RouteHead {
  std::array<std::uint8_t, 2> bits_0c{};
  std::int16_t order_id = 0;
  std::int16_t serial = 0;  // the order's serial number
  std::int16_t g_79d59c = 0;
  std::int16_t countdown = 0;
  std::uint8_t order_type = 0;
  std::uint8_t men = 0;
  Wide value;  // 2 bytes in the scenario layout
  std::uint8_t hire_kind = 0;
  std::uint8_t f_49 = 0;
  std::uint8_t setup_kind = 0;
  std::uint8_t f_12 = 0;
  BitGrid grid_28;
  BitGrid grid_38;
  Pos pos_14;
  Pos pos_4a;
  TVN_FIELDS(RouteHead, bits_0c, TVN_AS(f_04, order_id), TVN_AS(f_06, serial), g_79d59c, TVN_AS(f_08, countdown),
             TVN_AS(f_10, order_type), TVN_AS(f_11, men), TVN_AS(f_20, value), TVN_AS(f_24, hire_kind), f_49,
             TVN_AS(f_48, setup_kind), f_12, grid_28, grid_38, pos_14, pos_4a)
};

struct Step;

// Argument layouts of a step, one per group of kinds.
namespace args {
struct None {  // kinds 0 and 16 to 255
  TVN_FIELDS(None)
};
struct A {  // kinds 1, 12, 15
  std::uint16_t f_08 = 0;
  std::uint8_t f_0a = 0;
  TVN_FIELDS(A, f_08, f_0a)
};
struct B {  // kind 2
  std::uint8_t f_08 = 0, f_09 = 0, f_10 = 0, f_11 = 0;
  Pos pos;
  TVN_FIELDS(B, f_08, f_09, f_10, f_11, pos)
};
struct C {  // kind 3
  std::uint8_t f_0c = 0, f_0d = 0;
  Pos pos;
  TVN_FIELDS(C, f_0c, f_0d, pos)
};
struct D {  // kinds 4, 14
  std::uint8_t f_08 = 0, f_09 = 0, f_0a = 0;
  TVN_FIELDS(D, f_08, f_09, f_0a)
};
struct E {  // kind 5
  std::uint8_t f_0c = 0, f_0d = 0, f_0e = 0;
  TVN_FIELDS(E, f_0c, f_0d, f_0e)
};
// Kind 6: its own list of steps (i16 count), read one nesting level deeper.
struct F {
  std::uint8_t bits_18 = 0, f_1c = 0;
  Pos pos;
  std::vector<Step> steps;
  TVN_FIELDS(F, bits_18, f_1c, pos, steps)
};
struct G {  // kind 7
  std::uint8_t f_08 = 0, f_09 = 0;
  TVN_FIELDS(G, f_08, f_09)
};
struct H {  // kind 8: the position first
  Pos pos;
  std::uint8_t f_0e = 0, f_0f = 0, f_10 = 0;
  TVN_FIELDS(H, pos, f_0e, f_0f, f_10)
};
struct I {  // kind 9
  std::uint8_t f_0c = 0, f_0d = 0;
  TVN_FIELDS(I, f_0c, f_0d)
};
struct J {  // kind 10
  std::uint8_t f_0c = 0, f_0d = 0, f_0e = 0, f_16 = 0;
  Pos pos;
  TVN_FIELDS(J, f_0c, f_0d, f_0e, f_16, pos)
};
struct K {  // kind 11
  std::uint8_t f_0c = 0, f_0d = 0, f_0e = 0, f_0f = 0;
  TVN_FIELDS(K, f_0c, f_0d, f_0e, f_0f)
};
struct M {  // kind 13
  std::uint8_t f_0c = 0, f_0d = 0, bits_a = 0, f_0e = 0, bits_b = 0, bits_c = 0, f_0f = 0, bits_d = 0;
  TVN_FIELDS(M, f_0c, f_0d, bits_a, f_0e, bits_b, bits_c, f_0f, bits_d)
};
}  // namespace args

using StepArgs = std::variant<args::None, args::A, args::B, args::C, args::D, args::E, args::F, args::G, args::H,
                              args::I, args::J, args::K, args::M>;

// The argument layout that a kind byte selects (its variant, default-made).
StepArgs args_for_kind(std::uint8_t kind);

// Invariant: args holds the variant that kind selects.
struct Step {
  std::uint8_t kind = 0;
  StepArgs args;
  std::uint8_t sub_step = 0;
  TVN_FIELDS(Step, kind, args, TVN_AS(f_4, sub_step))
};

// Reads an i16 step count (below 1: none) and that many steps.
Result<std::vector<Step>> steps(Cur& c);

// A route owns its head and its steps.
struct Route {
  RouteHead head;
  std::vector<Step> steps;
  TVN_FIELDS(Route, head, steps)
};

}  // namespace formats::save::objects::person

namespace formats::save::objects {

namespace write {
// An i16 step count, then each step.
void steps(std::span<const person::Step> s, Out& out);
}  // namespace write

template <>
struct Codec<person::Step> {
  static Result<void> read(Cur& c, person::Step& s);
  static void write(const person::Step& s, Out& out);
  static void debug(const person::Step& s, std::string& out);
};

template <>
struct Codec<person::args::F> {
  static Result<void> read(Cur& c, person::args::F& f);
  static void write(const person::args::F& f, Out& out);
  static void debug(const person::args::F& f, std::string& out);
};

template <>
struct Codec<person::Route> {
  static Result<void> read(Cur& c, person::Route& r);
  static void write(const person::Route& r, Out& out);
  static void debug(const person::Route& r, std::string& out);
};

}  // namespace formats::save::objects
