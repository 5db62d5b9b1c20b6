/*
 * Keeps the message lists of each gang, the filter that hides messages from the player and the fan
 * gangs' ink value. A writer builds a message and chooses a filter index; store then takes a
 * serial unless the player hides that index, and add replaces or refuses repeats before appending.
 * The writers on the world unpack the slot from a gang word and call their namesakes on the logs.
 * Hidden messages are never recorded, so clearing a filter does not bring them back.
 */
#include "sim/news/message_log.hpp"

#include <atomic>
#include <cmath>

#include "sim/news/location.hpp"
#include "sim/world/world.hpp"

namespace sim::news::message_log {

namespace {
// Bit 32 set once a value is stored; the value in the low 32 bits.
std::atomic<std::uint64_t> FAN_INKS{0};
// The flag lies above the 32 value bits, so a stored ink of 0 still differs from nothing stored.
constexpr std::uint64_t SET = std::uint64_t{1} << 32;
// The slot given to people outside the gangs; add refuses it, as it does every slot above 7.
constexpr std::uint8_t NO_GANG = 15;

std::optional<std::string> phrase(const world::World& w, std::span<const std::uint32_t> types, const world::Pos& p) {
  return location(LocInput::of(w, types), p.x, p.y);
}

// Steps 1 to 3 of every writer but the merger: the serial, or none when the
// slot is out of range or the player hides the index.
std::optional<std::uint32_t> take_serial(MessageLogs& logs, const world::World& w, std::uint8_t slot,
                                         std::optional<std::uint8_t> index) {
  if (slot >= w.gang_bytes()) return std::nullopt;
  // Only the player's own slot is filtered; the other gangs' logs receive their messages whatever
  // the filter says.
  if (slot == w.player_gang && hidden(w, index)) return std::nullopt;
  // The number is spent even if add then refuses the message or gives it an older serial, so
  // serials in the lists can have gaps.
  return logs.next_serial++;
}

bool store(MessageLogs& logs, const world::World& w, std::uint8_t slot, std::optional<std::uint8_t> index,
           LogMessage m) {
  const auto serial = take_serial(logs, w, slot, index);
  if (!serial) return false;
  m.serial = *serial;
  return add(logs, w, slot, m);
}

LogMessage message(std::uint8_t kind, world::object::ObjId from, const world::Pos& pos) {
  LogMessage m;
  m.kind = kind;
  m.from = from;
  m.pos = pos;
  return m;
}

// Only the low five bits hold the slot, so the result can be as high as 31 and callers must check
// its range.
std::uint8_t slot_of(std::uint32_t gang_word) { return static_cast<std::uint8_t>(gang_word & 0x1F); }

bool gang_person(world::object::Class c) {
  using C = world::object::Class;
  return c == C::Accountant || c == C::Lawyer || c == C::Gangster || c == C::Hood || c == C::Gang || c == C::Lieutenant;
}

}  // namespace

// Kinds 0 to 2, 3 to 7, 8 and 9 to 11 each have their own list, and mergers join 3 to 7. A kind
// without a list makes add return false.
std::optional<std::size_t> list_of(std::uint8_t kind) {
  if (kind <= 2) return 0;
  if (kind <= 7 || kind == KIND_MERGER) return 1;
  if (kind == 8) return 2;
  if (kind <= 11) return 3;
  return std::nullopt;
}

std::int64_t fine_distance(const world::Pos& a, const world::Pos& b) {
  // Widening to 64 bits comes before the multiplication, so large maps do not overflow. The root
  // is cut to a whole number: differences of 1 and 1 give 1.
  const std::int64_t dx = (std::int64_t{b.x} - a.x) * world::FINE + (std::int64_t{b.sx} - a.sx);
  const std::int64_t dy = (std::int64_t{b.y} - a.y) * world::FINE + (std::int64_t{b.sy} - a.sy);
  return static_cast<std::int64_t>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
}

// For kinds 0, 2 and 7 a new message competes with an old one of its kind. If the old one is
// nearer than NEAR the new one is refused; otherwise it takes the old one's place and serial.
// Kinds 2 and 7 match on kind alone, kind 0 also needs the same sender and the same location
// phrase. Returns true only when the message was stored.
bool add(MessageLogs& logs, const world::World& w, std::uint8_t slot, LogMessage m) {
  const auto li = list_of(m.kind);
  if (!li) return false;
  if (slot > 7 || slot >= w.gang_bytes()) return false;
  Log& log = logs.logs[slot];
  auto& list = log.lists[*li];
  if (!list.empty() && (m.kind == 0 || m.kind == 2 || m.kind == 7)) {
    std::optional<std::vector<std::uint32_t>> types;  // made at the first kind-0 candidate
    // The outer optional says the phrase has been worked out, the inner one whether the place has
    // a phrase. Two places without one compare as equal.
    std::optional<std::optional<std::string>> here;
    for (std::size_t i = 0; i < list.size();) {
      const LogMessage& old = list[i];
      bool candidate = old.kind == m.kind;
      if (candidate && m.kind == 0) {
        candidate = old.from == m.from;
        if (candidate) {
          if (!types) types = block_types(w);
          if (!here) here = phrase(w, *types, m.pos);
          candidate = phrase(w, *types, old.pos) == *here;
        }
      }
      if (!candidate) {
        ++i;
        continue;
      }
      if (fine_distance(old.pos, m.pos) < NEAR) return false;
      // The serial must be read before the erase, which ends the life of what old refers to.
      m.serial = old.serial;
      // i stays put because the next message has moved into this position.
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  // Dropping the front, the earliest stored, before appending keeps the list within LIST_CAP.
  // Order is by storing, not by serial, since a replacement goes to the end with its old number.
  if (list.size() >= LIST_CAP) list.erase(list.begin());
  list.push_back(m);
  log.changed[*li] = true;
  ++log.arrivals[*li];
  return true;
}

// Empties the lists and their changed marks, but arrivals and next_serial run on.
void week_clear(MessageLogs& logs, std::uint8_t) {
  for (Log& log : logs.logs) {
    for (auto& list : log.lists) list.clear();
    log.changed.fill(false);
  }
}

// ---- filter ----

std::uint8_t slot_colour(const world::World& w, std::uint8_t slot) {
  // The mask wraps a slot that is too high: in a world of four slots, slot 5 reads the colour of
  // slot 1.
  return w.gang_colours[slot & (w.gang_slots.size() < 5 ? 3 : 7)];
}

std::uint8_t person_slot(const world::World& w, world::object::ObjId id) {
  const auto& o = w.obj(id);
  if (!gang_person(o.data.cls())) return NO_GANG;
  const auto* hb = o.data.part<formats::save::objects::person::HoodBase>();
  return hb ? slot_of(hb->flags) : NO_GANG;
}

// Indexes 4 and 5 belong to message kinds 4 and 5, so with five or more gangs colours 4 to 7 move
// up to 6 to 9. Colour 5 becomes index 7. Colours from 8 on then get no index and cannot be
// hidden.
std::optional<std::uint8_t> colour_index(const world::World& w, std::uint8_t colour) {
  if (colour < 4 || w.gang_bytes() < 5) return colour;
  if (colour < 8) return static_cast<std::uint8_t>(colour + 2);
  return std::nullopt;
}

// Indexes 0 to 5 read bits 1 to 6 of msg_filter, and 6 to 9 read bits 0 to 3 of fan_filter: index
// 2 tests bit 3, index 7 tests fan bit 1. An absent msg_filter hides nothing.
bool hidden(const world::World& w, std::optional<std::uint8_t> index) {
  if (!index) return false;
  if (*index <= 5) return (w.msg_filter.value_or(0) >> (*index + 1)) & 1;
  if (*index <= 9) return (w.fan_filter >> (*index - 6)) & 1;
  return false;
}

bool fan_filter(const world::World& w, std::uint8_t colour) {
  return colour >= 4 && colour <= 7 && ((w.fan_filter >> (colour - 4)) & 1);
}

void set_fan_filter(world::World& w, std::uint8_t colour, bool on) {
  // The range check must precede the shift, as colour - 4 would be negative for a lower colour.
  if (colour < 4 || colour > 7) return;
  const auto bit = static_cast<std::uint8_t>(1u << (colour - 4));
  w.fan_filter = static_cast<std::uint8_t>(on ? w.fan_filter | bit : w.fan_filter & ~bit);
}

std::optional<std::vector<std::uint8_t>> fan_records(const world::World& w) {
  if (w.fan_filter == 0) return std::nullopt;
  // One tag byte, the length 1 as four bytes with the lowest first, then the filter itself.
  return std::vector<std::uint8_t>{FAN_TAG, 1, 0, 0, 0, w.fan_filter};
}

// Walks tagged records, skipping unknown tags; a later fan record overrides an earlier one. A
// cut-off record ends the walk but keeps what was already read, and without a fan record
// fan_filter stays as it was.
void load_fan_records(world::World& w, std::span<const std::uint8_t> records) {
  const std::uint64_t size = records.size();
  if (size <= 4) return;
  std::uint64_t t = 0;
  while (true) {
    if (t + 5 > size) return;
    const std::uint64_t n = std::uint64_t{records[t + 1]} | std::uint64_t{records[t + 2]} << 8 |
                            std::uint64_t{records[t + 3]} << 16 | std::uint64_t{records[t + 4]} << 24;
    const std::uint64_t end = t + 5 + n;
    if (end > size) return;
    // The length test matters because an empty record at the end has no byte at t + 5. Only the
    // four fan bits are kept.
    if (n != 0 && records[t] == FAN_TAG) w.fan_filter = static_cast<std::uint8_t>(records[t + 5] & 0x0F);
    if (size - end < 5) return;
    t = end;
  }
}

// ---- writers on the logs ----

bool order_report(MessageLogs& logs, const world::World& w, std::uint8_t slot, std::uint8_t kind,
                  world::object::ObjId from, const world::Pos& pos, std::uint8_t crime_type) {
  LogMessage m = message(kind, from, pos);
  m.detail = crime_type;
  // The colour is looked up before store checks the slot, so slot_colour must cope with any slot
  // number.
  return store(logs, w, slot, colour_index(w, slot_colour(w, slot)), m);
}

bool under_attack(MessageLogs& logs, const world::World& w, std::uint8_t slot, world::object::ObjId from,
                  const world::Pos& pos) {
  return store(logs, w, slot, colour_index(w, slot_colour(w, slot)), message(0, from, pos));
}

bool fight(MessageLogs& logs, const world::World& w, std::uint8_t slot, world::object::ObjId from,
           const world::Pos& pos) {
  return store(logs, w, slot, colour_index(w, slot_colour(w, slot)), message(2, from, pos));
}

bool seen(MessageLogs& logs, const world::World& w, std::uint8_t slot, world::object::ObjId from,
          world::object::ObjId other, const world::Pos& pos) {
  const std::uint8_t theirs = person_slot(w, other);
  std::optional<std::uint8_t> index;
  // Filtered by the colour of the gang that was seen, not the watcher's. The range check stops
  // NO_GANG from wrapping to slot 7 (15 & 7); such a sighting has no index and is never hidden.
  if (theirs < w.gang_bytes()) index = colour_index(w, slot_colour(w, theirs));
  LogMessage m = message(7, from, pos);
  m.other = other;
  return store(logs, w, slot, index, m);
}

bool simple(MessageLogs& logs, const world::World& w, std::uint8_t slot, std::uint8_t kind,
            world::object::ObjId from, const world::Pos& pos) {
  // Kinds 4 and 5 have filter switches of their own, used as the index directly; the other kinds
  // follow the gang's colour.
  const std::optional<std::uint8_t> index =
      kind == 4 || kind == 5 ? std::optional<std::uint8_t>(kind) : colour_index(w, slot_colour(w, slot));
  return store(logs, w, slot, index, message(kind, from, pos));
}

bool merger(MessageLogs& logs, const world::World& w, std::uint8_t slot, world::object::ObjId from,
            world::object::ObjId other, const world::Pos& pos) {
  LogMessage m = message(KIND_MERGER, from, pos);
  m.other = other;
  // Taking the serial here bypasses the filter, so the player cannot hide a merger.
  m.serial = logs.next_serial++;
  return add(logs, w, slot, m);
}

// ---- writers on the world ----

void order_report(world::World& w, std::uint8_t kind, world::object::ObjId from, std::uint32_t gang_word,
                  const world::Pos& pos, std::uint8_t crime_type) {
  order_report(w.logs, w, slot_of(gang_word), kind, from, pos, crime_type);
}

void fight(world::World& w, world::object::ObjId person, std::uint32_t gang_word, const world::Pos& pos) {
  fight(w.logs, w, slot_of(gang_word), person, pos);
}

void seen(world::World& w, world::object::ObjId person, std::uint32_t gang_word, world::object::ObjId other) {
  // The message is placed where the other person stands; if that object has no position nothing is
  // logged.
  if (const auto at = pos_of(w, other)) seen(w.logs, w, slot_of(gang_word), person, other, *at);
}

void simple(world::World& w, std::uint8_t kind, world::object::ObjId person, std::uint32_t gang_word,
            const world::Pos& pos) {
  simple(w.logs, w, slot_of(gang_word), kind, person, pos);
}

void under_attack(world::World& w, world::object::ObjId person, std::uint32_t gang_word, const world::Pos& pos) {
  under_attack(w.logs, w, slot_of(gang_word), person, pos);
}

void dead(world::World& w, world::object::ObjId person, std::uint32_t gang_word, const world::Pos& pos) {
  if (slot_of(gang_word) == NO_GANG) return;
  simple(w, 1, person, gang_word, pos);
}

std::optional<world::Pos> pos_of(const world::World& w, world::object::ObjId id) {
  const auto* e = w.obj(id).data.entity();
  if (!e) return std::nullopt;
  return world::Pos::from_saved(e->pos);
}

// ---- inks ----

void set_fan_inks(std::uint32_t inks) {
  std::uint64_t empty = 0;
  // The exchange succeeds only while the word is still 0, so the first call wins and later ones
  // change nothing.
  FAN_INKS.compare_exchange_strong(empty, SET | inks);
}

std::optional<std::uint32_t> fan_inks() {
  // One load fetches flag and value together, so a reader cannot see the flag without its value.
  const std::uint64_t v = FAN_INKS.load();
  if (!(v & SET)) return std::nullopt;
  return static_cast<std::uint32_t>(v);
}

}  // namespace sim::news::message_log
