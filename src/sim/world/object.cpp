#include "sim/world/object.hpp"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>

#include "base/debug_form.hpp"
#include "base/fatal.hpp"
#include "base/text.hpp"

namespace sim::world::object {

namespace {

constexpr std::string_view CLASS_NAMES[CLASS_COUNT] = {
    "Plain", "T07", "Junction", "T7219", "Tram", "Train", "TrainCarriage", "Vehicle0B", "Truck", "Car", "Actor",
    "Civilian", "T11", "T12", "T13", "T14", "T15", "T16", "T18", "T19", "T1A", "T1B", "T1C", "Hood", "Gang", "T1F",
    "T20", "T21", "T22", "T23", "T24", "CrimeEvent"};

constexpr std::string_view LOOKUP_NAMES[] = {"ById", "Chunk20", "EventOf21", "EventOf22",
                                             "AnyEvent", "CourtCase", "Ignored"};

void quoted(std::string& out, std::string_view s) {
  out += '"';
  out += s;
  out += '"';
}

}  // namespace

std::string_view class_name(Class c) { return CLASS_NAMES[static_cast<std::size_t>(c) % CLASS_COUNT]; }
std::string_view lookup_name(Lookup l) { return LOOKUP_NAMES[static_cast<std::size_t>(l) % 7]; }

ObjData::ObjData(const ObjData&) = default;
ObjData::ObjData(ObjData&&) noexcept = default;
ObjData& ObjData::operator=(const ObjData&) = default;
ObjData& ObjData::operator=(ObjData&&) noexcept = default;
ObjData::~ObjData() = default;
bool ObjData::operator==(const ObjData&) const = default;

const rec::Entity* ObjData::entity() const { return part<rec::Entity>(); }
rec::Entity* ObjData::entity() { return part<rec::Entity>(); }
const rec::Vehicle* ObjData::vehicle() const { return part<rec::Vehicle>(); }
rec::Vehicle* ObjData::vehicle() { return part<rec::Vehicle>(); }

std::optional<std::uint32_t> ObjData::game_id() const {
  if (auto* e = get_if<rec::CrimeEvent>()) return e->event_id;
  if (auto* v = vehicle()) {
    if (v->course.size() != 8)
      base::fatal(base::cat("vehicle record: course holds ", v->course.size(), " words, not 8"));
    return v->course[7];
  }
  if (auto* a = actor()) return a->game_id;
  return std::nullopt;
}

namespace {

// Equal field names; a name is mostly the same static text, so its address
// answers before its bytes are compared. The names share their start
// ("+0x..."), so the bytes are compared from the end, in place.
[[gnu::always_inline]] inline bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  if (a.data() == b.data()) return true;
  for (std::size_t i = a.size(); i-- > 0;)
    if (a[i] != b[i]) return false;
  return true;
}

}  // namespace

std::span<const ObjId> Object::child_list(std::string_view field) const {
  for (const auto& c : children)
    if (same_name(c.field, field)) return c.ids;
  return {};
}

std::optional<Ref> Object::link(std::string_view field) const {
  for (const auto& l : links)
    if (same_name(l.field, field)) return l.target;
  return std::nullopt;
}

namespace {

// links_to_object name by name.
bool links_to_object_slow(const Object& o, std::span<const std::string_view> fields) {
  for (std::string_view f : fields)
    if (auto r = o.link(f); r && r->to()) return true;
  return false;
}

}  // namespace

namespace {

// A name of 4 to 8 bytes as one word: its size, its first four bytes and
// its last four (overlapping when shorter than 8), so that two such names
// are equal when their words are.
struct NameWord {
  std::uint64_t head = 0;  // size << 32 | first four bytes
  std::uint32_t tail = 0;  // last four bytes
  bool operator==(const NameWord&) const = default;
};

// One bit of 64 for a name's last four bytes: a link whose bit no name has
// is passed over without a compare.
std::uint64_t tail_bit(std::uint32_t tail) { return std::uint64_t{1} << ((tail * 0x9E3779B1u) >> 26); }

std::optional<NameWord> name_word(std::string_view n) {
  if (n.size() < 4 || n.size() > 8) return std::nullopt;
  std::uint32_t a = 0, b = 0;
  std::memcpy(&a, n.data(), 4);
  std::memcpy(&b, n.data() + n.size() - 4, 4);
  return NameWord{std::uint64_t{n.size()} << 32 | a, b};
}

}  // namespace

bool Object::links_to_object(std::span<const std::string_view> fields) const {
  constexpr std::size_t MOST = 8;
  std::array<NameWord, MOST> words{};
  if (fields.size() > MOST) return links_to_object_slow(*this, fields);
  std::uint64_t tails = 0;
  for (std::size_t j = 0; j < fields.size(); ++j) {
    const auto w = name_word(fields[j]);
    if (!w) return links_to_object_slow(*this, fields);
    words[j] = *w;
    tails |= tail_bit(w->tail);
  }
  // The names whose first link is still to be found.
  std::uint32_t open = (1u << fields.size()) - 1;
  for (const auto& l : links) {
    const auto w = name_word(l.field);
    if (!w || (tails & tail_bit(w->tail)) == 0) continue;
    for (std::uint32_t m = open; m != 0; m &= m - 1) {
      const auto j = static_cast<std::size_t>(std::countr_zero(m));
      if (!(words[j] == *w)) continue;
      if (l.target.to()) return true;
      open &= ~(1u << j);
    }
    if (open == 0) return false;
  }
  return false;
}

Object make(ObjData data, std::optional<Owner> owner) {
  Object o;
  o.cls = data.cls();
  o.game_id = data.game_id();
  o.owner = owner;
  o.data = std::move(data);
  return o;
}

std::string debug(const Ref& r) {
  if (r.is_null()) return "Null";
  if (auto id = r.to()) return base::cat("To(ObjId(", *id, "))");
  auto* u = r.unresolved();
  return base::cat("Unresolved { id: ", u->id, ", lookup: ", lookup_name(u->lookup), " }");
}

std::string debug(const Link& l) {
  std::string out = "Link { field: ";
  quoted(out, l.field);
  out += base::cat(", at: [", l.at[0], ", ", l.at[1], ", ", l.at[2], "], target: ", debug(l.target), " }");
  return out;
}

std::string debug(const Object& o) {
  std::string out = base::cat("Object { class: ", class_name(o.cls), ", game_id: ", base::debug_opt(o.game_id),
                              ", owner: ");
  if (o.owner) {
    out += base::cat("Some((ObjId(", o.owner->id, "), ");
    quoted(out, o.owner->field);
    out += "))";
  } else {
    out += "None";
  }
  out += base::cat(", data: ", class_name(o.cls), "(");
  std::visit([&](const auto& box) { out += formats::save::objects::debug(*box); }, o.data.variant());
  out += "), children: [";
  for (std::size_t i = 0; i < o.children.size(); ++i) {
    if (i) out += ", ";
    out += "ChildList { field: ";
    quoted(out, o.children[i].field);
    out += ", ids: " + base::debug_list(o.children[i].ids) + " }";
  }
  out += "], links: [";
  for (std::size_t i = 0; i < o.links.size(); ++i) {
    if (i) out += ", ";
    out += debug(o.links[i]);
  }
  out += "] }";
  return out;
}

}  // namespace sim::world::object
