/*
 * Turns a person of the world into name texts, by indexing the names table with numbers from the
 * person's record or, for a boss named by his player, from the gang record itself. init or a
 * ScopedTable puts a table in force under a mutex, and all() reads it through an atomic pointer
 * without locking. Replaced tables and chosen names are kept until the program exits, so views
 * handed out earlier stay valid. A missing table or an index out of range gives no name.
 */
#include "game/shell/names.hpp"

#include <atomic>
#include <deque>
#include <mutex>
#include <set>
#include <utility>

#include "formats/utf8.hpp"
#include "sim/world/world.hpp"

namespace game::shell::names {

namespace {

struct Held {
  std::mutex m;
  // Set elements stay in place when others are inserted, so views of them hold; equal names share
  // one element.
  std::set<std::string, std::less<>> chosen;  // the chosen names handed out, kept for their views
  std::optional<formats::GameDir> dir;  // the folder the table in force was read from
  // A deque does not move its elements on emplace_back; a growing vector would, leaving `ready`
  // dangling.
  std::deque<formats::names::Names> tables;  // every table read, kept for the views handed out
  // The table in force, null for none; stored only with m held.
  std::atomic<const formats::names::Names*> ready{nullptr};
};
Held& held() {
  static Held h;
  return h;
}

template <class T>
const T* at(const std::vector<T>& v, std::size_t i) {
  // An index past the end gives null, so a byte from a record cannot read outside the table.
  return i < v.size() ? &v[i] : nullptr;
}

// What a person's names are looked up from.
struct Looks {
  const formats::names::NameGroup* group = nullptr;
  bool second = false;  // the second first-name list
  std::uint8_t first = 0, last = 0;
  std::optional<std::uint8_t> nickname;
};

std::optional<Looks> looks_of(const formats::names::Names& t, const sim::world::World& w,
                              sim::world::object::ObjId id) {
  using sim::world::object::Class;
  const sim::world::object::Object& o = w.obj(id);
  const auto* actor = o.data.actor();
  if (!actor) return std::nullopt;
  const std::vector<std::uint8_t>& bits = actor->bits_24.v;
  const std::size_t sex_at = std::size_t(w.record_shift) + 10;
  // Both the byte at sex_at and the one after it are read: with a record_shift of 0 these are
  // bytes 10 and 11, so at least 12 are needed.
  if (bits.size() <= sex_at + 1) return std::nullopt;
  Looks l;
  // The low four bits choose the group: 0x23 gives group 3.
  l.group = at(t.groups, bits[sex_at + 1] & 15);
  if (!l.group) return std::nullopt;
  l.second = (bits[sex_at] & 1) != 0;
  l.first = actor->face;
  l.last = actor->face_part;
  // The range test relies on the order of the Class values. Outside it the nickname stays absent,
  // and parts() then gives nothing while first_last() still can.
  if (o.cls >= Class::Accountant && o.cls <= Class::Lieutenant)
    if (const auto* member = o.data.part<formats::save::objects::person::HoodBase>()) l.nickname = member->nickname;
  return l;
}

std::optional<std::pair<std::string_view, std::string_view>> first_last_of(const Looks& l) {
  const std::string* first = at(l.second ? l.group->first_names.second : l.group->first_names.first, l.first);
  const std::string* last = at(l.group->last_names, l.last);
  if (!first || !last) return std::nullopt;
  return std::pair<std::string_view, std::string_view>(*first, *last);
}

// A 14-byte name field up to its zero byte, as UTF-8, kept for the run.
std::string_view chosen_text(const std::array<std::uint8_t, 14>& field) {
  // A field without a zero byte gives all 14 characters.
  std::size_t n = 0;
  while (n < field.size() && field[n] != 0) ++n;
  std::string text = formats::utf8::from_latin1(std::span<const std::uint8_t>(field.data(), n));
  Held& h = held();
  std::lock_guard lock(h.m);
  // The view points at the element in the set, not at the local text, which ends here.
  return *h.chosen.insert(std::move(text)).first;
}

// A boss whose player gave him his names: all three indexes are 0 and the
// gang record holds the first name, so the record's texts are his.
std::optional<Parts> chosen_parts(const sim::world::World& w, sim::world::object::ObjId id) {
  const sim::world::object::Object& o = w.obj(id);
  if (o.cls != sim::world::object::Class::Gang) return std::nullopt;
  const auto* g = o.data.get_if<formats::save::objects::person::Gang>();
  if (!g || g->first_name[0] == 0) return std::nullopt;
  const auto& actor = g->base.base.base.base;
  if (actor.face != 0 || actor.face_part != 0 || g->base.nickname != 0) return std::nullopt;
  return Parts{chosen_text(g->first_name), chosen_text(g->nick_name), chosen_text(g->second_name)};
}

}  // namespace

void init(const formats::GameDir& dir) {
  Held& h = held();
  std::lock_guard lock(h.m);
  // The same folder is not read again, even if it gave no table the first time.
  if (h.dir == dir) return;
  h.dir = dir;
  const formats::names::Names* table = nullptr;
  // A game refuses to start without the file, naming it: not named here.
  if (auto t = formats::parse_optional(dir, "Data/Names/Names.dat", formats::FileKind::table,
                                      formats::names::parse_file, false))
    table = &h.tables.emplace_back(std::move(*t));
  // A folder without the file stores null, so the previous folder's table does not stay in force.
  // The release store pairs with the acquire in all(), which makes the table's contents visible to
  // the reading thread.
  h.ready.store(table, std::memory_order_release);
}

ScopedTable::ScopedTable(std::optional<formats::names::Names> table) {
  Held& h = held();
  std::lock_guard lock(h.m);
  // With the folder cleared, an init during the scope reads its folder instead of returning early.
  dir_ = std::exchange(h.dir, std::nullopt);
  table_ = h.ready.load(std::memory_order_acquire);
  h.ready.store(table ? &h.tables.emplace_back(std::move(*table)) : nullptr, std::memory_order_release);
}

ScopedTable::~ScopedTable() {
  Held& h = held();
  std::lock_guard lock(h.m);
  // Undoes an init made during the scope as well. Nested scopes must end in reverse order, or an
  // inner table would come back into force.
  h.dir = std::move(dir_);
  h.ready.store(table_, std::memory_order_release);
}

const formats::names::Names* all() { return held().ready.load(std::memory_order_acquire); }

std::optional<std::string_view> get(std::uint8_t index, std::uint8_t group, std::uint8_t kind, bool second) {
  const formats::names::Names* t = all();
  if (!t) return std::nullopt;
  const std::string* s = nullptr;
  // Kind 3 looks in the nicknames and ignores group and second; kind 1 is a first name and kind 2
  // a last name, both within the group. Other kinds give nothing.
  if (kind == 3) {
    s = at(t->nicknames, index);
  } else if (kind == 1 || kind == 2) {
    const formats::names::NameGroup* g = at(t->groups, group);
    if (!g) return std::nullopt;
    s = kind == 2 ? at(g->last_names, index) : at(second ? g->first_names.second : g->first_names.first, index);
  }
  return s ? std::optional<std::string_view>(*s) : std::nullopt;
}

std::optional<std::pair<std::string_view, std::string_view>> first_last(const formats::names::Names& t,
                                                                        const sim::world::World& w,
                                                                        sim::world::object::ObjId id) {
  // Chosen names come first: such a boss has indexes of 0, which would otherwise pick the first
  // entries of the table's lists.
  if (auto c = chosen_parts(w, id)) return std::pair<std::string_view, std::string_view>(c->first, c->last);
  const std::optional<Looks> l = looks_of(t, w, id);
  return l ? first_last_of(*l) : std::nullopt;
}

std::optional<Parts> parts(const formats::names::Names& t, const sim::world::World& w, sim::world::object::ObjId id) {
  if (auto c = chosen_parts(w, id)) return c;
  const std::optional<Looks> l = looks_of(t, w, id);
  if (!l || !l->nickname) return std::nullopt;
  const auto fl = first_last_of(*l);
  const std::string* nick = at(t.nicknames, *l->nickname);
  if (!fl || !nick) return std::nullopt;
  return Parts{fl->first, *nick, fl->second};
}

std::optional<std::pair<std::string_view, std::string_view>> first_last(const sim::world::World& w,
                                                                        sim::world::object::ObjId id) {
  const formats::names::Names* t = all();
  // A table must be in force here even for a boss with chosen names.
  return t ? first_last(*t, w, id) : std::nullopt;
}

std::optional<Parts> parts(const sim::world::World& w, sim::world::object::ObjId id) {
  const formats::names::Names* t = all();
  return t ? parts(*t, w, id) : std::nullopt;
}

std::optional<std::string> person(const sim::world::World& w, sim::world::object::ObjId id) {
  // The result owns its text, unlike the views from first_last, and leaves the nickname out.
  auto fl = first_last(w, id);
  if (!fl) return std::nullopt;
  return std::string(fl->first) + " " + std::string(fl->second);
}

}  // namespace game::shell::names
