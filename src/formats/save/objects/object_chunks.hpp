#pragma once
// The object chunks of a saved game (5, 6, 7, 8, 9, 10, 14, 15, 22 and the
// extra gang chunks 0x40-0x43) and the tagged object list of chunk 15.
#include <array>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "formats/chunks.hpp"
#include "formats/save/objects/chunks_elements.hpp"
#include "formats/save/objects/gang.hpp"
#include "formats/save/objects/heads.hpp"
#include "formats/save/objects/field_types.hpp"
#include "formats/save/objects/person.hpp"
#include "formats/save/objects/police.hpp"
#include "formats/save/objects/smoke.hpp"
#include "formats/save/objects/text_record.hpp"
#include "formats/save/objects/vehicle.hpp"

namespace formats::save::objects::chunks {

struct Chunk5 {
  std::vector<Resident> residents;
  std::vector<person::Type24> t24;
  std::vector<Junction> junctions;
  std::vector<person::Type23> t23;
  std::vector<person::Hood> hoods;
  std::vector<MixedHood> mixed_a;
  SaveOnly<std::vector<MixedHood>> mixed_b;
  std::vector<Type7219> t7219;
  std::vector<person::Actor> actors;
  std::optional<person::Type20> t20;  // the mayor
  TVN_FIELDS(Chunk5, residents, t24, junctions, t23, hoods, mixed_a, mixed_b, t7219, actors, t20)
};

struct ChunkGang {
  person::Gang gang;
  GangStats stats;
  TVN_FIELDS(ChunkGang, gang, stats)
};

struct Chunk6 {
  std::uint8_t head_byte = 0;
  GangBytes gang_row_a;
  GangBytes gang_row_b;
  ChunkGang gang;  // slot 0
  TVN_FIELDS(Chunk6, head_byte, gang_row_a, gang_row_b, gang)
};

// The gang of slot 3 is stored, with no presence word, exactly when the game
// has at least four gang slots.
struct Chunk9 {
  std::optional<ChunkGang> gang;  // gang slot 3, present with four or more gangs
  SaveOnly<std::uint32_t> tail;
  TVN_FIELDS(Chunk9, gang, tail)
};

struct Chunk10 {
  std::optional<person::Type22> t22;  // FBI head
  std::optional<person::Type21> t21;  // police head
  TVN_FIELDS(Chunk10, t22, t21)
};

struct Chunk14 {
  std::array<std::uint8_t, 77> head{};
  vehicle::Train train;
  std::vector<vehicle::Tram> trams;
  std::vector<vehicle::Truck> trucks;
  std::vector<vehicle::Car> cars;
  TVN_FIELDS(Chunk14, head, train, trams, trucks, cars)
};

// Whether T is one of the variant's alternatives.
template <class T, class Variant>
struct holds_kind : std::false_type {};
template <class T, class... Kinds>
struct holds_kind<T, std::variant<Kinds...>> : std::bool_constant<(std::is_same_v<T, Kinds> || ...)> {};

// One element of the chunk-15 object list: a tag byte, then the record of
// that kind, held on the heap. Tags 1-3 all give a plain entity, which is
// written under its own kind byte.
struct Object {
  using V = std::variant<Box<Entity>, Box<Type07>, Box<vehicle::Tram>, Box<vehicle::Train>, Box<vehicle::Vehicle0B>,
                         Box<vehicle::Truck>, Box<vehicle::Car>, Box<person::Actor>, Box<person::Civilian>,
                         Box<person::Type11>, Box<person::Type12>, Box<person::Type13>, Box<person::Type14>,
                         Box<person::Type15>, Box<person::Type16>, Box<person::Type18>, Box<person::Type19>,
                         Box<person::Type1A>, Box<person::Type1B>, Box<person::Type1C>, Box<person::Hood>,
                         Box<person::Gang>, Box<person::Type1F>, Box<person::Type20>, Box<person::Type21>,
                         Box<person::Type22>, Box<person::Type23>, Box<person::Type24>>;
  // Tag of each variant; the entity's (index 0) is its kind byte.
  static constexpr std::array<std::uint8_t, 28> TAGS = {
      0x01, 0x07, 0x08, 0x09, 0x0B, 0x0C, 0x0D, 0x0F, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15,
      0x16, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23, 0x24};

  V v;

  Object() = default;
  // Only a record of one of the kinds: left open, the constructor would also
  // claim a Result<Object>, whose own constructors then ask whether an Object
  // can be made of it.
  template <class T>
    requires holds_kind<Box<T>, V>::value
  explicit Object(T record) : v(Box<T>(std::move(record))) {}

  // The tag written for this object; a plain entity whose kind is not 1, 2
  // or 3 is written under 1.
  std::uint8_t tag() const;
  // The variant index of a tag, or nothing when the tag names no kind.
  static std::optional<std::size_t> index_of(std::uint8_t tag);
  template <class T>
  const T* get() const {
    auto* b = std::get_if<Box<T>>(&v);
    return b ? &**b : nullptr;
  }
  template <class T>
  T* get() {
    auto* b = std::get_if<Box<T>>(&v);
    return b ? &**b : nullptr;
  }
  TVN_FIELDS(Object, v)
};

struct Chunk15 {
  std::vector<Object> objects;
  std::vector<TextRecord> texts;
  TVN_FIELDS(Chunk15, objects, texts)
};

struct Chunk22 {
  std::vector<person::Type15> t15;  // judges
  std::vector<person::Type16> t16;  // attorneys
  TVN_FIELDS(Chunk22, t15, t16)
};

// All object chunks of one saved game, each field named by its chunk id. The
// gangs stand in slot order: slot 0 is chunk6.gang, slot 1 gang7, slot 2
// gang8, slot 3 chunk9.gang and slots 4 to 7 fan_gangs.
struct Objects {
  Chunk5 chunk5;
  Chunk6 chunk6;
  ChunkGang gang7;                 // slot 1's gang
  std::optional<ChunkGang> gang8;  // slot 2's gang; absent with two gang slots
  Chunk9 chunk9;                   // slot 3's gang (with four or more gangs) and a tail word
  Chunk10 chunk10;
  Chunk14 chunk14;
  Chunk15 chunk15;
  Chunk22 chunk22;
  std::vector<ChunkGang> fan_gangs;  // chunks 0x40.. in id order

  // Reads every object chunk in the layout.
  static Result<Objects> parse(const std::vector<formats::chunks::Chunk>& list, const Layout& layout);
  TVN_FIELDS(Objects, chunk5, chunk6, gang7, gang8, chunk9, chunk10, chunk14, chunk15, chunk22, fan_gangs)
};

inline constexpr std::uint8_t FAN_GANG_CHUNK = 0x40;
inline constexpr std::size_t FAN_GANG_CHUNKS = 4;

}  // namespace formats::save::objects::chunks

namespace formats::save::objects {
template <>
struct Codec<chunks::Chunk9> {
  static Result<void> read(Cur& c, chunks::Chunk9& v);
  static void write(const chunks::Chunk9& v, Out& out);
  static void debug(const chunks::Chunk9& v, std::string& out);
};
template <>
struct Codec<chunks::Object> {
  static Result<void> read(Cur& c, chunks::Object& v);
  static void write(const chunks::Object& v, Out& out);
  static void debug(const chunks::Object& v, std::string& out);
};
}  // namespace formats::save::objects

namespace formats::save::write_chunks {

using ChunkBytes = std::vector<std::pair<std::uint8_t, std::vector<std::uint8_t>>>;

// Writes the object chunks: (id, payload) in the order 5, 6, 7, 9, 10, 14,
// 15, 22, then 8 when present, then 0x40 + i for each Fan gang.
struct ObjectChunks {
  // b: one chunk record's bytes (object_chunks.b(record)).
  template <class T>
  static std::vector<std::uint8_t> b(const T& record, const Layout& layout) {
    return objects::to_bytes(record, layout);
  }
  ChunkBytes operator()(const objects::chunks::Objects& o, const Layout& layout) const;
};
inline constexpr ObjectChunks object_chunks{};

}  // namespace formats::save::write_chunks
