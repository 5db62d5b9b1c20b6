/*
 * Fills a Prefs from the per-user values and writes it back, driven by two tables: ENTRIES for the
 * numbers and NAMES for the leader's names. load lays the accepted stored values over the
 * defaults, while values and strings walk the same tables the other way, so reading and writing
 * share one set of value names. Store keeps the live copy and the last loaded or stored one, each
 * under its own lock, and save compares the two before it writes. Until enable is called save does
 * nothing, and enable replaces earlier updates with what it loads.
 */
#include "base/text.hpp"
#include "game/shell/prefs.hpp"

#include <cstdio>
#include <cstdlib>

#include "formats/tables/exe.hpp"
#include "formats/utf8.hpp"
#include "game/shell/options.hpp"
#include "platform/registry.hpp"

namespace game::shell::prefs {

namespace {

// How a stored value is taken: its whole value or its low byte, and the
// range it must lie in.
struct Rule {
  bool low_byte = false;
  std::uint32_t lo = 0;
  std::uint32_t hi = 0xFFFFFFFFu;
  bool screen = false;  // 640, 800 or 1024
  // The low byte is cut out before the range is tested, so a stored 0x102 under byte_range(0, 3)
  // is taken as 2, while 150 under range(20, 100) gives nothing and the caller keeps its default.
  // With `screen` set, lo and hi play no part.
  std::optional<std::uint32_t> accept(std::uint32_t stored) const {
    std::uint32_t v = low_byte ? (stored & 0xFF) : stored;
    if (screen) return (v == 640 || v == 800 || v == 1024) ? std::optional(v) : std::nullopt;
    return (v >= lo && v <= hi) ? std::optional(v) : std::nullopt;
  }
};
constexpr Rule ANY{};
constexpr Rule BYTE{true};
// Same rule as BYTE; the test against 0 is in the setter of TVN_FLAG. A stored 0x100 has a low
// byte of 0 and so reads as false.
constexpr Rule FLAG{true};  // true when the low byte is not 0
constexpr Rule range(std::uint32_t lo, std::uint32_t hi) { return {false, lo, hi}; }
constexpr Rule byte_range(std::uint32_t lo, std::uint32_t hi) { return {true, lo, hi}; }

// One stored number: its value name, the rule for reading it, and the two conversions between the
// field and 32 bits.
struct Entry {
  std::string_view name;
  Rule rule;
  std::uint32_t (*get)(const Prefs&);
  void (*set)(Prefs&, std::uint32_t);
};

// The lambdas capture nothing, so they convert to the plain function pointers of Entry. A rule
// with commas inside braces needs parentheses around it, or the preprocessor would split it into
// several arguments.
#define TVN_PREF(name, rule, field, type)                                \
  Entry {                                                                \
    name, rule, [](const Prefs& p) { return std::uint32_t(p.field); }, \
        [](Prefs& p, std::uint32_t v) { p.field = type(v); }         \
  }
#define TVN_FLAG(name, field)                                            \
  Entry {                                                                \
    name, FLAG, [](const Prefs& p) { return std::uint32_t(p.field); }, \
        [](Prefs& p, std::uint32_t v) { p.field = v != 0; }          \
  }

// The value names do not always match the fields: DEFAULT_SGTERRITORY fills setup.territory, but
// DEFAULT_TERRITORY fills setup.businesses. The order here is also the order of the list that
// values() returns.
const Entry ENTRIES[] = {
    TVN_PREF("MIXER_SFX_VOLUME", BYTE, sfx_volume, std::uint8_t),
    TVN_PREF("MIXER_CD_VOLUME", BYTE, cd_volume, std::uint8_t),
    TVN_FLAG("MIXER_SFX_MUTE", sfx_mute),
    TVN_FLAG("MIXER_CD_MUTE", cd_mute),
    TVN_FLAG("RandomPlay", music.random_play),
    TVN_FLAG("ContPlay", music.cont_play),
    TVN_FLAG("RepeatPlay", music.repeat_play),
    TVN_FLAG("GameAmbient", music.game_ambient),
    TVN_FLAG("InterfaceAmbient", music.interface_ambient),
    TVN_PREF("CurrentTrack", range(2, 7), music.current_track, std::uint32_t),
    TVN_PREF("RepeatTrack", ANY, music.repeat_track, std::uint32_t),
    TVN_FLAG("SP_SOUND", sound),
    TVN_FLAG("SP_CD", cd),
    TVN_FLAG("SP_VSYNC", vsync),
    TVN_FLAG("SP_MMX", mmx),
    TVN_FLAG("SP_MOUSE", mouse),
    TVN_PREF("DEFAULT_GAMETYPE", byte_range(0, 3), setup.objective, std::uint8_t),
    TVN_PREF("DEFAULT_SGPOWER", range(20, 100), setup.power, std::uint32_t),
    TVN_PREF("DEFAULT_SGWEALTH", range(100000, 500000), setup.wealth, std::uint32_t),
    TVN_PREF("DEFAULT_SGTERRITORY", range(100, 500), setup.territory, std::uint32_t),
    TVN_PREF("DEFAULT_SCREENRES", (Rule{false, 0, 0, true}), setup.res, std::uint32_t),
    TVN_PREF("DEFAULT_ECONOMY", byte_range(0, 2), setup.economy, std::uint8_t),
    TVN_PREF("DEFAULT_OPPONENTS", byte_range(0, 3), setup.opponents, std::uint8_t),
    TVN_PREF("DEFAULT_MONEY", range(3000, 10000), setup.money, std::uint32_t),
    TVN_PREF("DEFAULT_HOODS", range(6, 10), setup.hoods, std::uint32_t),
    TVN_PREF("DEFAULT_TERRITORY", range(1, 10), setup.businesses, std::uint32_t),
    TVN_PREF("DEFAULT_COLOUR", byte_range(0, 3), colour, std::uint8_t),
    TVN_PREF("DEFAULT_GENDER", ANY, leader.gender, std::uint32_t),
    TVN_PREF("DEFAULT_ETHNICGROUP", ANY, leader.ethnic_group, std::uint32_t),
    TVN_PREF("DEFAULT_HEAD", ANY, leader.head, std::uint32_t),
    TVN_PREF("DEFAULT_HAIR", ANY, leader.hair, std::uint32_t),
    TVN_PREF("DEFAULT_EYES", ANY, leader.eyes, std::uint32_t),
    TVN_PREF("DEFAULT_NOSE", ANY, leader.nose, std::uint32_t),
    TVN_PREF("DEFAULT_MOUTH", ANY, leader.mouth, std::uint32_t),
};
#undef TVN_PREF
#undef TVN_FLAG
// Changes together with the table when an entry is added or removed.
static_assert(std::size(ENTRIES) == 34);

// The member pointer lets load write and strings read the same field through one table.
struct NameEntry {
  std::string_view name;
  Name LeaderPrefs::*field;
};
constexpr NameEntry NAMES[] = {
    {"DEFAULT_FIRSTNAME", &LeaderPrefs::first},
    {"DEFAULT_SECONDNAME", &LeaderPrefs::second},
    {"DEFAULT_NICKNAME", &LeaderPrefs::nickname},
};

}  // namespace

// The array starts zeroed and its last byte is never written, so the result always ends in a zero:
// the 14 letters of "Bartholomew Jr" become "Bartholomew J".
Name name_of(std::string_view text) {
  Name n{};
  std::vector<std::uint8_t> b = formats::utf8::to_latin1(text);
  for (std::size_t i = 0; i < b.size() && i < 13; ++i) n[i] = b[i];
  return n;
}

std::string name_str(const Name& name) {
  std::size_t len = 0;
  while (len < name.size() && name[len] != 0) ++len;
  return formats::utf8::from_latin1(std::span(name.data(), len));
}

// The default texts go through name_of as stored names do, so they are cut to the same length and
// compare equal to their stored form.
Prefs Prefs::defaults() {
  const auto& t = formats::tables::exe::ExeTexts::install();
  Prefs p;
  p.leader.first = name_of(t.leader_first_name);
  p.leader.second = name_of(t.leader_last_name);
  p.leader.nickname = name_of(t.leader_nickname);
  return p;
}

std::vector<std::pair<std::string, std::uint32_t>> Prefs::values() const {
  std::vector<std::pair<std::string, std::uint32_t>> out;
  for (const Entry& e : ENTRIES) out.emplace_back(e.name, e.get(*this));
  return out;
}

std::vector<std::pair<std::string, std::string>> Prefs::strings() const {
  std::vector<std::pair<std::string, std::string>> out;
  for (const NameEntry& e : NAMES) out.emplace_back(e.name, name_str(leader.*e.field));
  return out;
}

std::optional<std::string> import_key() {
  const char* v = std::getenv("TOLVANE_IMPORT_PREFS_KEY");
  if (!v) return std::nullopt;
  std::string key = v;
  // A blank key, or our own, would add nothing to the first lookup. Trimming serves only the blank
  // test; the key is compared and returned as written.
  if (base::trim(key).empty() || key == REGISTRY_KEY) return std::nullopt;
  return key;
}

Prefs load(std::string_view key, std::optional<std::string_view> import) {
  Prefs p = Prefs::defaults();
  for (const Entry& e : ENTRIES) {
    auto v = platform::registry::read_dword(key, e.name);
    // The import key is asked only when the first read gives nothing. A value that is present but
    // refused by its rule is not looked up again there; the default stays.
    if (!v && import) v = platform::registry::read_dword(*import, e.name);
    if (!v) continue;
    if (auto ok = e.rule.accept(*v)) e.set(p, *ok);
  }
  for (const NameEntry& e : NAMES) {
    auto t = platform::registry::read_string(key, e.name, 14);
    if (!t && import) t = platform::registry::read_string(*import, e.name, 14);
    if (t) p.leader.*e.field = name_of(*t);
  }
  return p;
}

bool Store::enable() {
  // The exchange lets exactly one caller do the loading, even when several arrive at once.
  if (on_.exchange(true)) return true;
  std::optional<std::string> imp = import_key();
  // `imp` owns the text that the view passed to load points into, so it has to live until load
  // returns.
  Prefs loaded = load(REGISTRY_KEY, imp ? std::optional<std::string_view>(*imp) : std::nullopt);
  {
    std::lock_guard lock(saved_lock_);
    saved_ = loaded;
  }
  std::lock_guard lock(current_lock_);
  current_ = loaded;
  return false;
}

Prefs Store::get() const {
  std::lock_guard lock(current_lock_);
  return current_ ? *current_ : Prefs::defaults();
}

// The change runs while current_lock_ is held, so it must not call get, update or save on the same
// store: the mutex is not recursive.
void Store::update(const std::function<void(Prefs&)>& change) {
  std::lock_guard lock(current_lock_);
  Prefs p = current_ ? *current_ : Prefs::defaults();
  change(p);
  current_ = p;
}

bool Store::save() {
  if (!on_.load()) return false;
  // get releases current_lock_ before saved_lock_ is taken. The two locks are never held together,
  // so their order cannot cause a deadlock.
  Prefs now = get();
  std::lock_guard lock(saved_lock_);
  if (saved_ && *saved_ == now) return false;
  auto values = platform::registry::write_dwords(REGISTRY_KEY, now.values());
  auto names = platform::registry::write_strings(REGISTRY_KEY, now.strings());
  // The names are written even when the numbers failed; only the first of the two failures is
  // reported.
  if (const auto& failed = values ? names : values; !failed)
    std::fprintf(stderr, "%s\n", platform::registry::write_failure("settings", failed.error()).c_str());
  saved_ = now;
  return values && names;
}

Store& live() {
  static Store s;
  return s;
}

}  // namespace game::shell::prefs
