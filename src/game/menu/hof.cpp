/*
 * Keeps the hall-of-fame table as raw file bytes and enters human-led gangs into it week by week.
 * week_end does nothing until a root is set; then record_week picks a table, figures_of and
 * entry_of turn a gang into a record, insert ranks it, and save writes the file. Fields live at
 * fixed byte offsets, on which the accessors of Entry, defaults, entry_of and insert must agree.
 * The root is shared state behind a mutex, while the table is read from disk anew on each
 * recording.
 */
#include "game/menu/hof.hpp"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <utility>

#include "base/bytes.hpp"
#include "base/files.hpp"
#include "base/text.hpp"
#include "formats/utf8.hpp"
#include "formats/xtx.hpp"
#include "game/shell/fixes.hpp"
#include "game/session/save_out.hpp"
#include "game/session/session.hpp"
#include "game/session/session_launch.hpp"
#include "sim/people/hoods.hpp"
#include "sim/week/access.hpp"
#include "sim/world/world.hpp"

namespace game::menu::hof {

namespace fs = std::filesystem;

namespace {

constexpr const char* USER_FILE = "Saved Games/Hall Of Fame.dat";
constexpr const char* GAME_FILE = "Data/Hall Of Fame.dat";

// Stops at the first zero or at the field's end, so a name that fills its field and has no closing
// zero still reads correctly.
std::string field_text(const Entry& e, std::size_t at, std::size_t len) {
  std::size_t n = 0;
  while (n < len && e.bytes[at + n] != 0) ++n;
  return formats::utf8::from_latin1(std::span(e.bytes.data() + at, n));
}

// Why a file was not read: nothing there, or the path and what is wrong.
struct Unread {
  bool missing = false;
  std::string why;
};

// The first `max` bytes of a regular file (a pipe or a device is refused,
// never waited on).
std::expected<std::vector<std::uint8_t>, Unread> read_prefix(const fs::path& p, std::size_t max) {
  auto b = base::read_regular_bytes(p, max, base::Over::prefix);
  if (b) return std::vector<std::uint8_t>(b->begin(), b->end());
  std::error_code ec;
  // symlink_status looks at the link itself, so a link whose target is gone does not count as
  // missing. record_week then reports it instead of starting a new table in its place.
  return std::unexpected(Unread{!fs::exists(fs::symlink_status(p, ec)), base::cat(p.string(), ": ", b.error())});
}

// Missing and unreadable files give the same empty result; both callers then fall back to the
// defaults.
std::optional<std::vector<std::uint8_t>> read_game_file(const formats::GameDir& dir) {
  auto r = read_prefix(dir.path(GAME_FILE), FILE_SIZE);
  if (!r) return std::nullopt;
  return std::move(*r);
}

// A text as one byte a character (above 255 "?"), at most `max` of them.
std::vector<std::uint8_t> name_bytes(std::string_view text, std::size_t max) {
  std::vector<std::uint8_t> b = formats::utf8::to_latin1(text);
  if (b.size() > max) b.resize(max);
  return b;
}

// There is no bounds check: at + from.size() must stay within the record, so callers cut the bytes
// to the field first.
void copy_bytes(Entry& to, std::size_t at, std::span<const std::uint8_t> from) {
  std::memcpy(to.bytes.data() + at, from.data(), from.size());
}

struct Recording {
  std::mutex lock;
  std::optional<fs::path> root;  // set at most once
};
Recording& record() {
  static Recording r;
  return r;
}

}  // namespace

std::uint32_t Entry::u32_at(std::size_t o) const { return base::le32(bytes, o); }
void Entry::set_u32(std::size_t o, std::uint32_t v) { base::store_u32(bytes, o, v); }
std::string Entry::first() const { return field_text(*this, 20, 14); }
std::string Entry::last() const { return field_text(*this, 34, 14); }
std::string Entry::nick() const { return field_text(*this, 48, 16); }

// Masks off bit 15, which defaults and entry_of set in the stored code: 0xCB85 reads as 0x4B85.
Entry::Face Entry::face() const { return {base::le16(bytes, 76) & 0x7FFFu, u32_at(72), u32_at(80)}; }

// Zero in either byte means that no size was stored; entry_of stores one only for a city wider
// than 40 or higher than 32.
std::optional<std::string> Entry::city_name() const {
  const std::uint8_t w = bytes[94], h = bytes[95];
  if (w == 0 || h == 0) return std::nullopt;
  if (w == 80 && h == 64) return "Huge";
  return std::to_string(w) + "x" + std::to_string(h);
}

// Bytes after the first 1144 are ignored and a shorter input is refused, so a cut-off file never
// gives a partly filled table.
std::optional<Table> Table::parse(std::span<const std::uint8_t> b) {
  if (b.size() < FILE_SIZE) return std::nullopt;
  Table t;
  t.entries.resize(ENTRIES);
  for (std::size_t i = 0; i < ENTRIES; ++i) std::memcpy(t.entries[i].bytes.data(), b.data() + i * ENTRY_SIZE, ENTRY_SIZE);
  return t;
}

fs::path user_file() { return session::user_data_path(USER_FILE); }

// A player's file that cannot be read or is too short is passed over here and left as it is on
// disk, whereas record_week stops at it.
Table Table::load(const formats::GameDir& dir) {
  if (auto b = read_prefix(user_file(), FILE_SIZE))
    if (auto t = parse(*b)) return std::move(*t);
  if (auto b = read_game_file(dir))
    if (auto t = parse(*b)) return std::move(*t);
  return defaults(dir);
}

Table Table::defaults(const formats::GameDir& dir) {
  Table t;
  t.entries.resize(ENTRIES);
  auto text = formats::xtx::load(dir, "Data\\DefaultHST.txt");
  if (!text) return t;
  formats::xtx::TextReader r(*text);
  auto n = r.int_();
  if (!n || *n <= 0) return t;
  // The count in the text is capped at the table size; with a smaller count the remaining entries
  // stay zero.
  const std::size_t fill = std::min<std::size_t>(static_cast<std::size_t>(*n), ENTRIES);
  auto num = [&] {
    auto v = r.int_();
    return v ? static_cast<std::uint32_t>(*v) : 0u;
  };
  for (std::size_t i = 0; i < fill; ++i) {
    auto first = r.string();
    auto last = first ? r.string() : first;
    auto nick = last ? r.string() : last;
    // A missing string ends the filling at this entry, while a missing number only counts as 0.
    if (!first || !last || !nick) break;
    Entry& e = t.entries[i];
    // The limits are one less than the 14, 14 and 16 byte fields, so the last byte of each stays
    // zero and closes the name.
    copy_bytes(e, 20, name_bytes(*first, 13));
    copy_bytes(e, 34, name_bytes(*last, 13));
    copy_bytes(e, 48, name_bytes(*nick, 15));
    for (std::size_t o : {0, 4, 8, 12, 16}) e.set_u32(o, num());
    std::array<std::uint32_t, 7> v{};
    for (auto& x : v) x = num();
    e.bytes[64] = static_cast<std::uint8_t>(0x80 | (v[0] & 0xFF));
    e.bytes[65] = static_cast<std::uint8_t>(v[1]);
    e.set_u32(72, 30);
    // Packs 6, 2, 3, 1 and 3 bits from the bottom up, with bit 15 set on top. Values 5, 2, 3, 1
    // and 4 give 0x05 + 0x80 + 0x300 + 0x800 + 0x4000 + 0x8000 = 0xCB85. entry_of uses the same
    // layout.
    const std::uint32_t looks = (v[2] & 0x3F) | ((v[3] << 6) & 0xFF) | ((v[4] & 7) << 8) | ((v[5] & 1) << 11) |
                                ((v[6] << 12) & 0xFFFF) | 0x8000;
    base::store_u16(e.bytes, 76, static_cast<std::uint16_t>(looks));
    e.set_u32(80, static_cast<std::uint32_t>(i));
    e.set_u32(96, 0);
    // The mark that is_default reads; entry_of leaves it 0, so a recorded gang counts as a real
    // entry.
    e.bytes[100] = 1;
  }
  return t;
}

std::vector<std::uint8_t> Table::bytes() const {
  std::vector<std::uint8_t> out;
  out.reserve(entries.size() * ENTRY_SIZE);
  for (const Entry& e : entries) out.insert(out.end(), e.bytes.begin(), e.bytes.end());
  return out;
}

bool Table::all_default() const {
  for (const Entry& e : entries)
    if (!e.is_default()) return false;
  return true;
}

// Creates the folder first, since the player may have none yet. A failure comes back as text, and
// the table in memory is unaffected.
std::expected<void, std::string> Table::save(const shell::mods_glue::Glue* mods) const {
  const fs::path p = user_file();
  std::error_code ec;
  if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
  if (ec) return std::unexpected(ec.message());
  const std::vector<std::uint8_t> b = bytes();
  return session::save_out::write_atomic(p, b, mods);
}

// Bytes after the closing zero are kept, so a short name written over a longer one leaves the old
// tail behind it; field_text does not read that far.
void put_name(std::span<std::uint8_t> field, std::span<const std::uint8_t> src) {
  std::size_t n = 0;
  while (n < src.size() && n < field.size() && src[n] != 0) {
    field[n] = src[n];
    ++n;
  }
  if (n < field.size()) field[n] = 0;
}

std::optional<std::size_t> insert(Table& table, const Entry& entry) {
  using Place = sim::week::game_end::HofEntry<Entry>;
  if (table.entries.size() < ENTRIES) return std::nullopt;
  sim::week::game_end::HofPlaces<Entry> places;
  // Scores are stored unsigned but ranked as signed 32-bit numbers, so one with its top bit set
  // ranks as negative.
  for (std::size_t i = 0; i < ENTRIES; ++i)
    places[i] = Place{table.entries[i], static_cast<std::int32_t>(table.entries[i].score()), table.entries[i].key()};
  const Place add{entry, static_cast<std::int32_t>(entry.score()), entry.key()};
  // Starts from the old record and overwrites only chosen ranges, so the bytes between them, such
  // as 70, 71, 78 and 79, keep their old values.
  auto fill = [](const Place& old, const Place& add) {
    Place p = old;
    Entry& r = p.record;
    const Entry& n = add.record;
    // `to` is the last byte copied, not one past it: copy(0, 19) moves the five leading 32-bit
    // numbers.
    auto copy = [&](std::size_t from, std::size_t to) {
      std::memcpy(r.bytes.data() + from, n.bytes.data() + from, to - from + 1);
    };
    copy(0, 19);
    copy(64, 69);
    copy(72, 77);
    copy(80, 83);
    // Covers the key at 96 and the default mark at 100, so a gang that takes a default entry's
    // place clears the mark.
    copy(96, 103);
    const std::span<const std::uint8_t> nb(n.bytes);
    put_name(std::span(r.bytes).subspan(20, 14), nb.subspan(20, 14));
    put_name(std::span(r.bytes).subspan(34, 14), nb.subspan(34, 14));
    put_name(std::span(r.bytes).subspan(48, 16), nb.subspan(48, 16));
    if (n.bytes[94] != 0 && n.bytes[95] != 0) {
      r.bytes[94] = n.bytes[94];
      r.bytes[95] = n.bytes[95];
    }
    p.score = add.score;
    p.key = add.key;
    return p;
  };
  auto rank = sim::week::game_end::hof_insert_with(places, add, fill);
  // All the work was done on the copy in places, so returning here leaves the table untouched.
  if (!rank) return std::nullopt;
  for (std::size_t i = 0; i < ENTRIES; ++i) table.entries[i] = places[i].record;
  return rank;
}

void enable_recording(const formats::GameDir& dir) {
  Recording& r = record();
  std::lock_guard g(r.lock);
  // The first root stays; later calls change nothing while one is set.
  if (!r.root) r.root = dir.root;
}

std::optional<fs::path> recording() {
  Recording& r = record();
  std::lock_guard g(r.lock);
  return r.root;
}

// Swaps the root under the lock but does not hold the lock afterwards. Nested scopes must end in
// reverse order, or an older root is put back too early.
ScopedRecording::ScopedRecording(std::optional<fs::path> root) {
  Recording& r = record();
  std::lock_guard g(r.lock);
  before_ = std::exchange(r.root, std::move(root));
}

ScopedRecording::~ScopedRecording() {
  Recording& r = record();
  std::lock_guard g(r.lock);
  r.root = std::move(before_);
}

std::int32_t ending_bonus(std::uint8_t ending) {
  switch (ending) {
    case 2:
    case 5:
    case 6:
    case 7:
    case 16: return 20;
    case 3: return 10;
    case 4: return 1;
    default: return 0;
  }
}

std::optional<std::size_t> week_end(sim::world::World& world, std::uint8_t ending, const shell::mods_glue::Glue* mods) {
  auto root = recording();
  if (!root) return std::nullopt;
  return record_week(formats::GameDir::from_root(*root), world, ending, mods);
}

namespace {

// The entry of gang slot `g` with the figures of this week.
Entry entry_of(const sim::world::World& world, const formats::save::objects::person::Gang& gang,
               const sim::world::object::ObjData& data, std::uint32_t score, std::uint32_t blocks,
               std::uint32_t people, std::uint32_t worth) {
  // All bytes start at zero, so whatever is not written below, including the default mark, reads
  // as 0.
  Entry e;
  e.set_u32(0, score);
  e.set_u32(4, blocks);
  e.set_u32(8, people);
  e.set_u32(12, worth);
  e.set_u32(16, gang.f_4d0);
  put_name(std::span(e.bytes).subspan(20, 14), gang.first_name);
  put_name(std::span(e.bytes).subspan(34, 14), gang.second_name);
  put_name(std::span(e.bytes).subspan(48, 16), gang.nick_name);
  std::uint32_t looks = 0;
  if (const auto* a = data.actor()) {
    const auto& b = a->bits_24.v;
    // Positions past the end of the actor's data read as 0 instead of out of bounds.
    auto at = [&](std::size_t i) -> std::uint32_t { return i < b.size() ? b[i] : 0; };
    const std::size_t s = world.record_shift;
    e.bytes[64] = static_cast<std::uint8_t>(0x80 | (at(s + 10) & 1));
    e.bytes[65] = static_cast<std::uint8_t>(at(s + 11) & 0x0F);
    e.bytes[66] = a->face;
    e.bytes[67] = a->face_part;
    // The world keeps no name index of its people: the byte stays 0.
    looks = (at(0) & 0x3F) | ((at(1) & 3) << 6) | ((at(2) & 7) << 8) | ((at(3) & 1) << 11) | ((at(4) & 7) << 12);
    e.set_u32(80, a->game_id);
  } else {
    e.bytes[64] = 0x80;
  }
  e.set_u32(72, 30);
  base::store_u16(e.bytes, 76, static_cast<std::uint16_t>(looks | 0x8000));
  const std::uint32_t w = world.game.city.width, h = world.game.city.height;
  // A 60 by 48 city is stored and later shown as "60x48"; sizes above 255 are cut to fit their
  // byte.
  if (w > 40 || h > 32) {
    e.bytes[94] = static_cast<std::uint8_t>(w > 255 ? 255 : w);
    e.bytes[95] = static_cast<std::uint8_t>(h > 255 ? 255 : h);
  }
  e.set_u32(96, gang.start_clock);
  return e;
}

void report(const std::string& text) {
  std::string line = "Hall of Fame: " + text + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace

std::optional<Figures> figures_of(sim::world::World& world, std::size_t slot, std::uint8_t ending) {
  // Slot, object number, class and data are checked in this order because each step indexes with
  // or reads what the one before confirmed.
  if (slot >= world.gang_slots.size()) return std::nullopt;
  const sim::world::object::ObjId id = world.gang_slots[slot].gang;
  if (id >= world.objects.size()) return std::nullopt;
  const auto& obj = world.objects[id];
  if (obj.cls != sim::world::object::Class::Gang) return std::nullopt;
  const auto* gang = obj.data.get<sim::world::object::Class::Gang>();
  if (!gang) return std::nullopt;
  const auto g = static_cast<std::uint32_t>(slot);
  Figures f;
  for (std::size_t b = 0; b < world.game.city.blocks.size(); ++b)
    if (world.game.city.blocks[b].presence[slot] != 0) ++f.blocks;
  f.people = static_cast<std::uint32_t>(sim::people::hoods::slot_size(world, g));
  f.worth = static_cast<std::uint32_t>(sim::week::net_worth(world, g).total());
  const bool own = slot == world.player_gang;
  // The scoring inputs add the gang's recorded values, while f.blocks, f.people and f.worth stay
  // this week's own figures for the record.
  f.in.blocks = static_cast<std::int32_t>(f.blocks + gang->record_blocks);
  f.in.size = static_cast<std::int32_t>(f.people + gang->record_size);
  f.in.net_worth = static_cast<std::int32_t>(f.worth + gang->record_net_worth);
  f.in.income = static_cast<std::int32_t>(gang->legal_income + gang->illegal_income + gang->record_income);
  // The subtraction wraps in 8 bits, so one comparison admits endings 2 to 16: ending 0 becomes
  // 254 and ending 17 becomes 15, and both give no bonus.
  f.in.bonus = own && static_cast<std::uint8_t>(ending - 2) < 15 ? ending_bonus(ending) : 0;
  f.in.ending_code = ending;
  f.in.no_objective = world.objective_kind == 0;
  return f;
}

std::optional<std::size_t> record_week(const formats::GameDir& dir, sim::world::World& world, std::uint8_t ending,
                                       const shell::mods_glue::Glue* mods) {
  std::optional<Table> table;
  bool unsaved_defaults = false;
  if (auto user = read_prefix(user_file(), FILE_SIZE)) {
    table = Table::parse(*user);
    // A player's file that is present but too short ends the recording, so it is not overwritten.
    if (!table) return std::nullopt;
  } else if (user.error().missing) {
    if (auto game = read_game_file(dir)) {
      table = Table::parse(*game);
      if (!table) return std::nullopt;
    } else {
      table = Table::defaults(dir);
      // Nothing is on disk yet, so the loop below must write this table before it enters a gang.
      unsaved_defaults = true;
    }
  } else {
    report(user.error().why);
    return std::nullopt;
  }

  const bool g5 = shell::fixes::global().screen_faults().g5;
  bool changed = false;
  std::optional<std::size_t> result;
  const std::size_t gangs = world.gang_count();
  for (std::size_t g = 0; g < gangs && g < world.gang_slots.size(); ++g) {
    if (world.computer_gangs[g] != 0) continue;
    // With fresh defaults the first human-led gang only triggers the write and is not entered this
    // week; human-led gangs in later slots are handled normally.
    if (unsaved_defaults) {
      if (auto saved = table->save(mods); !saved) {
        report(saved.error());
        return std::nullopt;
      }
      unsaved_defaults = false;
      continue;
    }
    const auto f = figures_of(world, g, ending);
    if (!f) continue;
    // figures_of has already checked the slot, the object and its class, so they are used here
    // without another test.
    const auto& obj = world.objects[world.gang_slots[g].gang];
    const auto* gang = obj.data.get<sim::world::object::Class::Gang>();
    const auto score = static_cast<std::uint32_t>(sim::week::game_end::hof_score_with(f->in, g5));
    const bool own = g == world.player_gang;

    const Entry e = entry_of(world, *gang, obj.data, score, f->blocks, f->people, f->worth);
    if (auto rank = insert(*table, e)) {
      changed = true;
      if (own) result = rank;
    }
  }
  // One write covers all gangs of the week. If it fails, the error is reported and the rank is
  // still returned.
  if (changed)
    if (auto saved = table->save(mods); !saved) report(saved.error());
  return result;
}

}  // namespace game::menu::hof
