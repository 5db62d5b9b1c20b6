#pragma once
// Element records of the object chunks that are not whole chunks: residents,
// mixed hood lists, kind-7219 objects, junctions with their marker chains and
// goods deliveries.
#include <array>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "formats/save/objects/custom.hpp"
#include "formats/save/objects/field_types.hpp"
#include "formats/save/objects/person.hpp"
#include "formats/save/objects/vehicle.hpp"

namespace formats::save::objects::chunks {

// A gang person of chunk 5: only accountants, lawyers and hoods read back.
struct MixedHood {
  person::AnyHood v;
  TVN_FIELDS(MixedHood, v)
};

// A resident: a civilian (kind 0x10) or a person of kind 0x18.
struct Resident {
  static constexpr std::uint8_t CIVILIAN = 0x10;
  static constexpr std::uint8_t T18 = 0x18;
  std::variant<Box<person::Civilian>, Box<person::Type18>> v;

  Resident() = default;
  Resident(person::Civilian r) : v(Box<person::Civilian>(std::move(r))) {}
  Resident(person::Type18 r) : v(Box<person::Type18>(std::move(r))) {}
  std::uint8_t kind() const { return v.index() == 0 ? CIVILIAN : T18; }
  TVN_FIELDS(Resident, v)
};

// The saved form of the world's objects of class T7219.
struct Type7219 {
  Entity base;
  std::uint16_t dx = 0;
  std::uint16_t dy = 0;
  std::uint8_t kind = 0;
  std::uint8_t height = 0;
  std::uint32_t elapsed = 0;
  std::uint32_t length = 0;
  TVN_FIELDS(Type7219, base, TVN_AS(f_1a, dx), TVN_AS(f_1c, dy), TVN_AS(f_18, kind), TVN_AS(f_1e, height),
             TVN_AS(f_24, elapsed), TVN_AS(f_20, length))
};

// One link of a junction's marker chain.
struct Marker {
  Entity base;
  std::uint32_t altitude = 0;
  std::uint32_t climb = 0;
  TVN_FIELDS(Marker, base, TVN_AS(f_1c, altitude), TVN_AS(f_20, climb))
};

// A marker chain, held in order from its head. Stored as a presence word, then
// each marker followed by the presence word of the next; 0 ends the chain.
struct MarkerChain {
  std::vector<Marker> v;
  bool empty() const { return v.empty(); }
  TVN_FIELDS(MarkerChain, v)
};

struct Junction {
  Entity base;
  std::uint32_t altitude = 0;
  std::uint32_t climb = 0;
  MarkerChain a;
  std::uint32_t dx = 0;
  std::uint32_t dy = 0;
  MarkerChain b;
  MarkerChain c;
  TVN_FIELDS(Junction, base, TVN_AS(f_1c, altitude), TVN_AS(f_20, climb), a, TVN_AS(f_24, dx), TVN_AS(f_28, dy), b, c)
};

// A goods delivery under way. `flags` holds its five bit fields in memory
// order; the file holds them in the reverse field order.
struct Delivery {
  vehicle::RoadVehicle vehicle;
  std::uint8_t flags = 0;
  std::uint8_t amount = 0;
  Coord coord_0;
  Coord coord_1;
  Coord coord_2;
  Coord coord_3;
  TVN_FIELDS(Delivery, vehicle, flags, TVN_AS(b_1, amount), coord_0, coord_1, coord_2, coord_3)
};

// The flag byte of a delivery from file order to memory order, and back.
std::uint8_t delivery_flags_from_file(std::uint8_t file);
std::uint8_t delivery_flags_to_file(std::uint8_t mem);

}  // namespace formats::save::objects::chunks

namespace formats::save::objects {

template <>
struct Codec<chunks::MixedHood> {
  static Result<void> read(Cur& c, chunks::MixedHood& h);
  static void write(const chunks::MixedHood& h, Out& out);
  static void debug(const chunks::MixedHood& h, std::string& out);
};

template <>
struct Codec<chunks::Resident> {
  static Result<void> read(Cur& c, chunks::Resident& r);
  static void write(const chunks::Resident& r, Out& out);
  static void debug(const chunks::Resident& r, std::string& out);
};

template <>
struct Codec<chunks::MarkerChain> {
  static Result<void> read(Cur& c, chunks::MarkerChain& m);
  static void write(const chunks::MarkerChain& m, Out& out);
  static void debug(const chunks::MarkerChain& m, std::string& out);
};

template <>
struct Codec<chunks::Delivery> {
  static Result<void> read(Cur& c, chunks::Delivery& d);
  static void write(const chunks::Delivery& d, Out& out);
  static void debug(const chunks::Delivery& d, std::string& out);
};

}  // namespace formats::save::objects
