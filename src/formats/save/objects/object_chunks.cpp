/*
 * Converts the object chunks of a save to an Objects record and back. Parsing finds each chunk by
 * id, reads it under the given layout and stops at the first error; writing turns each record back
 * into an (id, bytes) pair. The number of gang slots decides whether the gangs of slots 2 and 3
 * are read, while the extra gangs are taken for as long as their ids run on without a gap.
 * Elements of chunk 15 start with a tag that selects the record type through the TAGS table.
 */
#include "formats/save/objects/object_chunks.hpp"

#include <utility>

namespace formats::save {

namespace objects {

namespace {

// Turns a run-time index into a compile-time type. The fold tries I = 0, 1, 2 and so on, and ||
// stops it at the match: for index 7 the first seven tests give false, the eighth reads an Actor
// and gives true.
template <std::size_t... I>
Result<void> read_variant(Cur& c, std::size_t index, chunks::Object::V& v, std::index_sequence<I...>) {
  Result<void> r{};
  (void)((index == I ? (r = [&]() -> Result<void> {
           using B = std::variant_alternative_t<I, chunks::Object::V>;
           B box;
           TRY_VOID(read_into(c, *box));
           // v is set after the whole record has been read, so on an error it keeps its former
           // content.
           v = std::move(box);
           return {};
         }(),
         true)
                     : false) ||
         ...);
  return r;
}

}  // namespace

Result<void> Codec<chunks::Object>::read(Cur& c, chunks::Object& o) {
  TRY(auto tag, c.u8());
  auto index = chunks::Object::index_of(tag);
  if (!index) return std::unexpected(bad(c, "object type", tag));
  return read_variant(c, *index, o.v, std::make_index_sequence<std::variant_size_v<chunks::Object::V>>{});
}

// The reader picks the type from the tag alone, so the tag must match the record that follows it.
void Codec<chunks::Object>::write(const chunks::Object& o, Out& out) {
  write::put_u8(out, o.tag());
  std::visit([&](const auto& box) { write_to(*box, out); }, o.v);
}

void Codec<chunks::Object>::debug(const chunks::Object& o, std::string& out) {
  std::visit([&](const auto& box) { debug_to(*box, out); }, o.v);
}

Result<void> Codec<chunks::Chunk9>::read(Cur& c, chunks::Chunk9& v) {
  chunks::Chunk9 t;
  // No presence word is stored, so the slot count alone tells whether the bytes start with a gang
  // or with the tail.
  if (c.layout().gang_slots >= 4) {
    t.gang.emplace();
    TRY_VOID(read_into(c, *t.gang));
  }
  TRY_VOID(read_into(c, t.tail));
  v = std::move(t);
  return {};
}

void Codec<chunks::Chunk9>::write(const chunks::Chunk9& v, Out& out) {
  // Goes by the optional, not by the layout. The caller must keep the two in step, or the reader
  // will take tail bytes for a gang or the reverse.
  if (v.gang) write_to(*v.gang, out);
  write_to(v.tail, out);
}

void Codec<chunks::Chunk9>::debug(const chunks::Chunk9& v, std::string& out) {
  out += "Chunk9 { gang: ";
  debug_to(v.gang, out);
  out += ", tail: ";
  debug_to(v.tail, out);
  out += " }";
}

namespace chunks {

std::uint8_t Object::tag() const {
  // A plain entity goes under its kind when that is a plain-entity tag;
  // any other kind would name no record or another one, and the chunk
  // would not read back.
  if (auto* e = std::get_if<Box<Entity>>(&v)) {
    const std::uint8_t kind = (*e)->kind;
    return kind >= 0x01 && kind <= 0x03 ? kind : 0x01;
  }
  // TAGS runs parallel to the alternatives of V: a Gang has index 21 and gets 0x1E. A new
  // alternative needs its tag at the same position.
  return TAGS[v.index()];
}

std::optional<std::size_t> Object::index_of(std::uint8_t tag) {
  // Tags 2 and 3 are not in TAGS; they share index 0 with tag 1, and the entity's kind keeps them
  // apart.
  if (tag == 0x02 || tag == 0x03) return 0;
  for (std::size_t i = 0; i < TAGS.size(); ++i)
    if (TAGS[i] == tag) return i;
  return std::nullopt;
}

namespace {
template <class T>
Result<void> read_chunk(const std::vector<formats::chunks::Chunk>& list, std::uint8_t id, std::string_view what,
                        const Layout& layout, T& into) {
  TRY(auto bytes, parse_chunks(list, id));
  TRY(into, whole<T>(bytes, what, id, layout));
  return {};
}

// With duplicate ids the first chunk wins. Null means the id is absent, which ends the gang loop
// in parse without an error.
const formats::chunks::Chunk* find(const std::vector<formats::chunks::Chunk>& list, std::uint8_t id) {
  for (const auto& c : list)
    if (c.id == id) return &c;
  return nullptr;
}
}  // namespace

Result<Objects> Objects::parse(const std::vector<formats::chunks::Chunk>& list, const Layout& layout) {
  Objects o;
  TRY_VOID(read_chunk(list, 5, "save chunk 5", layout, o.chunk5));
  TRY_VOID(read_chunk(list, 6, "save chunk 6", layout, o.chunk6));
  TRY_VOID(read_chunk(list, 7, "save chunk 7", layout, o.gang7));
  // Chunk 8 belongs to slot 2, so it is required from three slots up and not looked for with two.
  if (layout.gang_slots > 2) {
    o.gang8.emplace();
    TRY_VOID(read_chunk(list, 8, "save chunk 8", layout, *o.gang8));
  }
  TRY_VOID(read_chunk(list, 9, "save chunk 9", layout, o.chunk9));
  TRY_VOID(read_chunk(list, 10, "save chunk 10", layout, o.chunk10));
  TRY_VOID(read_chunk(list, 14, "save chunk 14", layout, o.chunk14));
  TRY_VOID(read_chunk(list, 15, "save chunk 15", layout, o.chunk15));
  TRY_VOID(read_chunk(list, 22, "save chunk 22", layout, o.chunk22));
  for (std::size_t i = 0; i < FAN_GANG_CHUNKS; ++i) {
    auto id = static_cast<std::uint8_t>(FAN_GANG_CHUNK + i);
    const auto* c = find(list, id);
    // A gang's place in fan_gangs stands for its slot, so reading ends at the first gap: with ids
    // 0x40 and 0x42 just the first is taken.
    if (!c) break;
    TRY(auto g, whole<ChunkGang>(c->bytes, "save gang chunk", id, layout));
    o.fan_gangs.push_back(std::move(g));
  }
  return o;
}

}  // namespace chunks
}  // namespace objects

namespace write_chunks {

ChunkBytes ObjectChunks::operator()(const objects::chunks::Objects& o, const Layout& layout) const {
  ChunkBytes out;
  out.emplace_back(5, b(o.chunk5, layout));
  out.emplace_back(6, b(o.chunk6, layout));
  out.emplace_back(7, b(o.gang7, layout));
  out.emplace_back(9, b(o.chunk9, layout));
  out.emplace_back(10, b(o.chunk10, layout));
  out.emplace_back(14, b(o.chunk14, layout));
  out.emplace_back(15, b(o.chunk15, layout));
  out.emplace_back(22, b(o.chunk22, layout));
  if (o.gang8) out.emplace_back(8, b(*o.gang8, layout));
  // Ids are rebuilt from the position, matching parse: fan_gangs[2] goes out as 0x42.
  for (std::size_t i = 0; i < o.fan_gangs.size(); ++i)
    out.emplace_back(static_cast<std::uint8_t>(objects::chunks::FAN_GANG_CHUNK + i), b(o.fan_gangs[i], layout));
  return out;
}

}  // namespace write_chunks
}  // namespace formats::save
