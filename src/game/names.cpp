/*
 * Loads the names table once and answers lookups by index from it. After init publishes the table
 * through an atomic pointer, readers take it from all() without a lock. The lookups come in two
 * layers: those given a table do the work, and those without one fetch the shared table and give
 * nothing while it is absent. Texts are returned as views into the table, except from person,
 * which builds a new string.
 */
#include "game/names.hpp"

#include <atomic>
#include <mutex>


namespace game::names {

namespace {

// `table` owns the data and is written only inside the call_once. `ready` stays null until the
// table is complete, and it is what readers test.
struct Held {
  std::once_flag once;
  std::optional<formats::names::Names> table;
  std::atomic<const formats::names::Names*> ready{nullptr};
};
Held& held() {
  static Held h;
  return h;
}

// Null for an index out of range, which the lookups turn into "no name".
template <class T>
const T* at(const std::vector<T>& v, std::size_t i) {
  return i < v.size() ? &v[i] : nullptr;
}

// The group and the first-name list of a person, when the record holds
// its looks bytes.
const formats::names::NameGroup* group_of(const formats::names::Names& t, const Looks& l, bool& second) {
  std::size_t sex_at = std::size_t(l.shift) + 10;
  // Two bytes are read, at shift + 10 and shift + 11, so with shift 4 the record needs at least 16
  // bytes.
  if (l.record.size() <= sex_at + 1) return nullptr;
  second = (l.record[sex_at] & 1) != 0;
  return at(t.groups, l.record[sex_at + 1] & 15);
}

}  // namespace

void init(const formats::GameDir& dir) {
  Held& h = held();
  // A failed attempt returns normally and still uses up the flag, so it isn't retried.
  std::call_once(h.once, [&] {
    auto packed = dir.read("Data/Names/Names.dat");
    if (!packed) return;
    auto t = formats::names::parse_file(*packed);
    if (!t) return;
    h.table = std::move(*t);
    // Release pairs with the acquire in all(): a reader that sees the pointer also sees the
    // finished table. The store must stay after the move.
    h.ready.store(&*h.table, std::memory_order_release);
  });
}

const formats::names::Names* all() { return held().ready.load(std::memory_order_acquire); }

std::optional<std::string_view> get(std::uint8_t index, std::uint8_t group, std::uint8_t kind, bool second) {
  const formats::names::Names* t = all();
  if (!t) return std::nullopt;
  const std::string* s = nullptr;
  // Nicknames are shared by all groups, so `group` and `second` are ignored for this kind.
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
                                                                        const Looks& l) {
  bool second = false;
  const formats::names::NameGroup* g = group_of(t, l, second);
  if (!g) return std::nullopt;
  const std::string* first = at(second ? g->first_names.second : g->first_names.first, l.first);
  const std::string* last = at(g->last_names, l.last);
  if (!first || !last) return std::nullopt;
  return std::pair<std::string_view, std::string_view>(*first, *last);
}

std::optional<Parts> parts(const formats::names::Names& t, const Looks& l) {
  // A person without a nickname gets nothing here, though first_last may still answer.
  if (!l.nickname) return std::nullopt;
  auto fl = first_last(t, l);
  const std::string* nick = at(t.nicknames, *l.nickname);
  if (!fl || !nick) return std::nullopt;
  return Parts{fl->first, *nick, fl->second};
}

std::optional<std::pair<std::string_view, std::string_view>> first_last(const Looks& l) {
  const formats::names::Names* t = all();
  return t ? first_last(*t, l) : std::nullopt;
}

std::optional<Parts> parts(const Looks& l) {
  const formats::names::Names* t = all();
  return t ? parts(*t, l) : std::nullopt;
}

std::optional<std::string> person(const Looks& l) {
  auto fl = first_last(l);
  if (!fl) return std::nullopt;
  return std::string(fl->first) + " " + std::string(fl->second);
}

}  // namespace game::names
