/*
 * Draws the options page and does the file work behind its save and load panels. A slot is known
 * by its file extension; the files are looked up in the user's folder and then in the game's,
 * turned into rows, and kept as a list until a folder's change time differs. options_page draws
 * the panel buttons and the open panel from that list and records the clickable areas for the
 * frame. Typed save names go through SaveEdit, and save_slot writes the file before it clears away
 * older ones of the same slot.
 */
#include "game/organiser/pages/options.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <system_error>
#include <utility>

#include "base/text.hpp"
#include "formats/game_dir.hpp"
#include "formats/tables/ui_text.hpp"
#include "formats/utf8.hpp"
#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/org_art/org_art.hpp"
#include "game/org_rec/by_place.hpp"
#include "game/org_rec/draw.hpp"
#include "game/org_rec/tips.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/organiser/pages/sound.hpp"
#include "game/session/session.hpp"
#include "formats/exe_addr.hpp"

namespace game::organiser::pages {

namespace fs = std::filesystem;

namespace {

using gfx::wrap32;

constexpr std::uint32_t BASE = formats::exe_addr::OPTIONS_BASE;
constexpr std::uint32_t EMPTY_SLOT = formats::exe_addr::EMPTY_SLOT;
constexpr std::size_t NAME_LEN = 12;

std::int32_t at(std::int32_t o, std::int64_t d) { return wrap32(std::int64_t{o} + d); }

// The range test comes first because a larger code would be cut to some other character by the
// cast.
bool name_char(std::uint32_t c) { return c < 128 && NAME_CHARS.find(static_cast<char>(c)) != std::string_view::npos; }

// A folder's change time in nanoseconds; -1 when it cannot be read.
std::int64_t folder_stamp(const fs::path& p) {
  std::error_code ec;
  const auto t = fs::last_write_time(p, ec);
  if (ec) return -1;
  return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}

std::array<std::int64_t, 2> stamps(const Folders& at) {
  // A missing game folder gives the same -1 as an unreadable one, so the two compare equal.
  return {folder_stamp(at.user), at.game ? folder_stamp(*at.game) : -1};
}

// The slot list, listed again when dropped or when a folder changed.
// The folders are looked up again only with a fresh list.
const std::vector<SlotRow>& listed(Organiser& o) {
  State& p = o.pages;
  // The stamps are read for the folders the list was made from, which avoids looking the folders
  // up on each drawing.
  if (p.slot_list && p.slot_list->stamp == stamps({p.slot_list->user, p.slot_list->game})) return p.slot_list->rows;
  const Folders at = o.saves.folders();
  // The stamps are taken before the files are listed. A change made during the listing then shows
  // as a difference on the next call, where stamps taken afterwards could hide it.
  const std::array<std::int64_t, 2> now = stamps(at);
  p.slot_list = SlotList{slot_rows([&](std::size_t n) { return slot_files(at, n); }), at.user, at.game, now};
  return p.slot_list->rows;
}

std::uint32_t ink_of(const org_art::OrgArt& oa, const org_rec::TextRec& r, std::uint8_t state) {
  // State 0 is the plain ink; states 1 and 2, hovered and chosen here, take the first and second
  // entries of b9.
  const std::uint8_t i = state == 0 ? r.ink : r.b9[state == 1 ? 0 : 1];
  return oa.colours[i];
}

void text_in(gfx::Frame& f, gfx::Art& art, std::int32_t x, std::int32_t y, std::string_view text,
             std::optional<std::uint32_t> ink) {
  // The ink belongs to the shared art, so the old one is put back after drawing. Without a given
  // ink the current one is used and stays.
  const std::optional<std::uint32_t> old = ink ? std::exchange(art.ink, ink) : art.ink;
  f.text_run(art, x, y, text);
  art.ink = old;
}

void slot_list(Organiser& o, gfx::Frame& f, gfx::Art& art, const org_art::OrgArt& oa) {
  Options& opt = o.pages.options;
  const auto [X, Y] = o.origin;
  const SlotRecs* r = SlotRecs::get();
  if (r)
    org_rec::draw_spr(f, oa, r->title_sprite, 0, X, Y);
  else
    oa.draw_keyed(f, 22, 26, 26, at(X, 112), at(Y, 74), oa.colours);
  const std::vector<SlotRow>& rows = listed(o);
  const bool saving = opt.panel == OptPanel::Save;
  for (std::size_t i = 0; i < SLOTS && i < rows.size(); ++i) {
    const SlotRow& row = rows[i];
    // Saving is offered in the first ten slots whether or not they hold a file, while loading
    // needs a file. This decides the hover colour.
    const bool available = saving ? i < 10 : row.file.has_value();
    const std::uint8_t state = opt.chosen_slot == i ? 2 : (opt.hover_slot == i && available ? 1 : 0);
    const Btn b = Btn::pg(PgBtn::slot(i));
    if (r) {
      const auto [nx, ny] = r->names[i].at(f, X, Y);
      text_in(f, art, nx, ny, row.label, ink_of(oa, r->names[i].r800, state));
      if (row.date) {
        const auto [dx, dy] = r->dates[i].at(f, X, Y);
        text_in(f, art, dx, dy, *row.date, ink_of(oa, r->dates[i].r800, state));
      }
      // No areas are recorded once a slot is chosen, since the box drawn below then has its own
      // accept and reject buttons.
      if ((saving && i >= 10) || opt.chosen_slot) continue;
      // The name and the date each get an area for the same slot, so a click on either one picks
      // it.
      for (const auto* rec : {&r->names[i], &r->dates[i]}) {
        const gfx::Rect z = slot_zone(f.scaled640, *rec, X, Y);
        o.buttons.push_back({z.x, z.y, z.w, z.h, b});
        org_rec::tip_text(f, *rec, X, Y);
      }
    } else {
      // Without the records the rows are placed 26 pixels apart: row 3 has its text at 132 + 78 =
      // 210 and its area from 206, 22 high.
      const std::int64_t dy = 26 * static_cast<std::int64_t>(i);
      text_in(f, art, at(X, 191), at(Y, 132 + dy), row.label, std::nullopt);
      if (row.date) text_in(f, art, at(X, 348), at(Y, 132 + dy), *row.date, std::nullopt);
      o.buttons.push_back({at(X, 185), at(Y, 128 + dy), 220, 22, b});
    }
  }
  // From here on the box over the list is drawn, with the chosen slot's number and either the name
  // editor or the name of the slot's file.
  if (!opt.chosen_slot) return;
  const std::size_t c = *opt.chosen_slot;
  oa.draw_keyed(f, 22, opt.edit ? 15 : 27, opt.edit ? 15 : 27, at(X, 215), at(Y, 167), oa.colours);
  oa.draw_keyed(f, 22, static_cast<std::uint16_t>(c), static_cast<std::uint16_t>(c), at(X, 237), at(Y, 175),
                oa.colours);
  const bool small = f.scaled640;
  const std::int32_t ex = small ? 245 : at(X, opt.edit ? 227 : 231), ey = small ? 222 : at(Y, 214);
  if (opt.edit) {
    opt.edit->draw(f, art, ex, ey, oa.colours[21]);
  } else if (c < rows.size() && rows[c].file) {
    if (const auto stem = stem_text(*rows[c].file)) text_in(f, art, ex, ey, *stem, oa.colours[21]);
  }
  // Saving cannot be accepted until there is a save name; loading has no such condition.
  const std::uint8_t accept = saving && !opt.save_name ? 2 : 0;
  o.rec_btn(f, oa, 22, {28, 30, 28}, 28, 432, 257, accept, PgBtn{PgBtn::Kind::Accept, 0});
  o.rec_btn(f, oa, 22, {29, 31, 29}, 29, 492, 257, 0, PgBtn{PgBtn::Kind::Reject, 0});
}

void load_button(Organiser& o, gfx::Frame& f, const org_art::OrgArt& oa) {
  const Options& opt = o.pages.options;
  const auto [X, Y] = o.origin;
  const std::uint8_t state = load_button_state(listed(o), opt.panel == OptPanel::Load);
  std::array<std::uint8_t, 3> sprites{19, 20, 21};
  // The record found by its sheet, sprite and position supplies the sprites for the current
  // layout, and the default three stand in without it.
  const std::optional<org_rec::Pair<org_rec::BtnRec>> rec = org_rec::btn_at(22, 19, 655, 287);
  if (rec) sprites = (f.scaled640 ? rec->r640 : rec->r800).sprites;
  const std::uint16_t sprite = sprites[state];
  const gfx::Rect drawn = oa.draw_keyed(f, 22, sprite, sprite, at(X, 655), at(Y, 287), oa.colours);
  if (rec) org_rec::tip_btn(f, *rec, drawn, X, Y);
  // The clickable area is the rectangle really drawn. With state 2, no slot having a file, none is
  // recorded and the load panel cannot be opened from here.
  if (state != 2) o.buttons.push_back({drawn.x, drawn.y, drawn.w, drawn.h, Btn::pg(PgBtn::panel(OptPanel::Load))});
}

}  // namespace

// ---- the slot records ----

std::optional<SlotRecs> SlotRecs::load(org_art::Bytes exe) {
  SlotRecs r;
  for (std::uint32_t i = 0; i < SLOTS; ++i) {
    // Records are 20 bytes apart, names from 444 and dates from 684, which leaves room for 12
    // names before the first date.
    auto name = org_rec::read<org_rec::TextRec>(exe, BASE, 444 + 20 * i, &org_rec::TextRec::parse);
    if (!name) return std::nullopt;
    auto date = org_rec::read<org_rec::TextRec>(exe, BASE, 684 + 20 * i, &org_rec::TextRec::parse);
    if (!date) return std::nullopt;
    r.names[i] = *name;
    r.dates[i] = *date;
  }
  auto title = org_rec::read<org_rec::SprRec>(exe, BASE, 310, &org_rec::SprRec::parse);
  if (!title) return std::nullopt;
  r.title_sprite = *title;
  return r;
}

const SlotRecs* SlotRecs::get() {
  return org_art::exe::held(SLOT_RECS, [](org_art::Bytes exe) { return load(exe); });
}

// Fetches the records for the effect of reading them and drops the pointer.
void warm_slot_recs() { SlotRecs::get(); }

// ---- slot files ----

std::string slot_ext(std::size_t n) { return base::cat("0", n); }

bool in_slot(const fs::path& p, std::size_t n) {
  const std::string ext = p.extension().string();
  // The extension includes its dot, which is cut off before comparing; the size test turns away a
  // bare dot.
  return n >= 1 && n <= SLOTS && ext.size() > 1 && base::lower_ascii(std::string_view(ext).substr(1)) == slot_ext(n);
}

std::vector<fs::path> files_in(const fs::path& folder, std::size_t n) {
  std::vector<fs::path> out;
  if (n < 1 || n > SLOTS) return out;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  // An unreadable folder gives no files, not an error, so its slots look empty.
  if (ec) return out;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    std::error_code type;
    // An entry whose type cannot be read is skipped and the listing goes on.
    if (!it->is_regular_file(type) || type) continue;
    if (in_slot(it->path(), n)) out.push_back(it->path());
  }
  // The order of a directory listing is unspecified. Sorting makes the first file, the one
  // slot_rows shows for the slot, the same each time.
  std::ranges::sort(out, [](const fs::path& a, const fs::path& b) { return a.filename() < b.filename(); });
  return out;
}

std::vector<fs::path> slot_files_in(std::size_t n, const fs::path& user, const std::optional<fs::path>& game) {
  std::vector<fs::path> out = files_in(user, n);
  // The user's files come first, so they win over the game's for the same slot. The comparison
  // avoids listing one folder twice.
  if (game && *game != user) {
    std::vector<fs::path> more = files_in(*game, n);
    out.insert(out.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
  }
  return out;
}

Saves Saves::standard() {
  // The folders are kept as a function, so the game folder is looked up at each call and may be
  // found later than at the start.
  const auto folders = [] {
    Folders at{session::user_data_path("Saved Games"), std::nullopt};
    if (const auto dir = org_art::game_dir()) at.game = dir->path("Saved Games");
    return at;
  };
  return {folders, &session::save_out::posix()};
}

std::vector<fs::path> slot_files(const Folders& at, std::size_t n) { return slot_files_in(n, at.user, at.game); }

std::uint8_t load_button_state(std::span<const SlotRow> rows, bool pressed) {
  // Having nothing to load outranks the pressed state.
  if (std::ranges::none_of(rows, [](const SlotRow& r) { return r.file.has_value(); })) return 2;
  return pressed ? 1 : 0;
}

std::string trim_save_name(std::string_view text) {
  const std::size_t end = text.find_last_not_of(' ');
  // Text made of blanks alone keeps one blank, and empty text stays empty. Otherwise just the
  // trailing blanks go, which undoes the padding added by SaveEdit::buffer.
  if (end == std::string_view::npos) return std::string(text.substr(0, 1));
  return std::string(text.substr(0, end + 1));
}

gfx::Rect slot_zone(bool scaled, const org_rec::Pair<org_rec::TextRec>& rec, std::int32_t ox, std::int32_t oy) {
  if (scaled) {
    const org_rec::TextRec& r = rec.r640;
    const std::int32_t x0 = org_rec::virt_640(r.x), y0 = org_rec::virt_640(r.y);
    // Both corners are converted and then subtracted. Converting the width by itself could round
    // differently and leave the far edge a pixel off. The origin is not used in this layout.
    const std::int32_t x1 = org_rec::virt_640(std::int64_t{r.x} + r.w + 1);
    const std::int32_t y1 = org_rec::virt_640(std::int64_t{r.y} + r.h + 1);
    return {x0, y0, wrap32(std::int64_t{x1} - x0), wrap32(std::int64_t{y1} - y0)};
  }
  const org_rec::TextRec& r = rec.r800;
  return {at(ox, r.x), at(oy, r.y), at(r.w, 1), at(r.h, 1)};
}

std::optional<std::string> stem_text(const fs::path& p) {
  const std::string s = p.stem().string();
  if (s.empty()) return std::nullopt;
  return formats::utf8::decode_lossy(std::span(reinterpret_cast<const std::uint8_t*>(s.data()), s.size()));
}

bool own_save(const fs::path& p, std::size_t n) {
  // The extension is compared exactly, with no change of case as in in_slot, and the stem must
  // consist of characters that the name editor accepts. save_slot removes no old file that fails
  // this test.
  if (p.extension().string() != "." + slot_ext(n)) return false;
  const std::string stem = p.stem().string();
  return !stem.empty() && std::ranges::all_of(stem, [](char c) { return name_char(static_cast<unsigned char>(c)); });
}

std::string day_text(std::int64_t days) {
  using namespace std::chrono;
  // Days count from 1 January 1970 and negative ones are raised to 0. Day 0 gives "01/01/70" and
  // day 10957, the first of 2000, gives "01/01/00".
  const year_month_day d{sys_days{std::chrono::days{std::max<std::int64_t>(days, 0)}}};
  const int y = static_cast<int>(d.year()) % 100;
  char out[16];
  std::snprintf(out, sizeof out, "%02u/%02u/%02d", static_cast<unsigned>(d.day()), static_cast<unsigned>(d.month()), y);
  return out;
}

std::optional<std::string> file_date(const fs::path& p) {
  std::error_code ec;
  const auto t = fs::last_write_time(p, ec);
  if (ec) return std::nullopt;
  using namespace std::chrono;
  const auto sys = file_clock::to_sys(t);
  // The day is that of UTC, as no time zone is applied; floor also rounds times before 1970 down
  // to their own day.
  return day_text(floor<std::chrono::days>(sys).time_since_epoch().count());
}

std::vector<SlotRow> slot_rows(const std::function<std::vector<fs::path>(std::size_t)>& slot_files) {
  std::vector<SlotRow> rows;
  for (std::size_t n = 1; n <= SLOTS; ++n) {
    SlotRow row;
    const std::vector<fs::path> files = slot_files(n);
    // Only the first file stands for the slot. An empty slot has no file and no date, and takes
    // its label from the program's text.
    if (!files.empty()) {
      row.file = files.front();
      row.date = file_date(files.front());
    }
    std::optional<std::string> stem = row.file ? stem_text(*row.file) : std::nullopt;
    row.label = stem ? std::move(*stem) : std::string(formats::tables::ui_text::exe(EMPTY_SLOT));
    rows.push_back(std::move(row));
  }
  return rows;
}

// ---- saving ----

std::expected<void, std::string> save_to(session::Session& s, const fs::path& path) {
  // The bytes are made in full before the path is touched, so a session that cannot be written out
  // leaves an existing file alone.
  auto bytes = session::save_out::file_bytes(s);
  if (!bytes) return std::unexpected(bytes.error());
  return session::save_out::write_atomic(path, *bytes, s.mods);
}

std::expected<void, std::string> save_to(session::Session& s, const fs::path& path, session::save_out::Fs& fs) {
  // The posix file system goes through the other overload, which passes the session's mods on; any
  // other one is written to without them.
  if (&fs == &session::save_out::posix()) return save_to(s, path);
  auto bytes = session::save_out::file_bytes(s);
  if (!bytes) return std::unexpected(bytes.error());
  return session::save_out::write_atomic(path, *bytes, {}, std::nullopt, fs);
}

// Answers true when the user's folder cannot be resolved, which makes save_slot remove nothing.
// Resolving both paths finds one folder reached under two names, which a plain comparison would
// miss.
bool same_folders(const Folders& at) {
  std::error_code ec;
  const fs::path user = fs::canonical(at.user, ec);
  if (ec) return true;
  if (!at.game) return false;
  const fs::path game = fs::canonical(*at.game, ec);
  return !ec && game == user;
}

std::expected<fs::path, std::string> save_slot(session::Session& s, std::size_t i, std::string_view name,
                                               const Folders& at, session::save_out::Fs& fs) {
  // The index counts from 0 and the extension from 1, so index 2 writes to slot 3 with extension
  // "03".
  if (i >= SLOTS) return std::unexpected(base::cat("no save slot ", i + 1));
  std::error_code ec;
  // The parameter fs does not hide the namespace alias here, because a name before "::" is looked
  // up without regard to variables.
  fs::create_directories(at.user, ec);
  if (ec) return std::unexpected(ec.message());
  const std::size_t n = i + 1;
  const std::string file = base::cat(name, ".", slot_ext(n));
  if (name.empty()) return std::unexpected("the save name is empty");
  // The name is checked both alone and with its extension, before any path is built from it.
  for (std::string_view bare : {name, std::string_view(file)})
    if (auto ok = session::SaveName::bare(bare); !ok) return std::unexpected(ok.error());
  const fs::path target = at.user / file;
  // The old files go only once the new one is written.
  const std::vector<fs::path> old = same_folders(at) ? std::vector<fs::path>{} : files_in(at.user, n);
  if (auto saved = save_to(s, target, fs); !saved) return std::unexpected(saved.error());
  for (const fs::path& p : old) {
    // Saving under the same name puts the target itself in the list, and without this test the
    // file just written would be removed.
    if (p == target || !own_save(p, n)) continue;
    const bool posix = &fs == &session::save_out::posix();
    auto kept = posix ? session::save_out::backup_existing(p, s.mods)
                      : session::save_out::backup_existing(p, {}, std::nullopt, fs);
    // An old file is removed only after its backup has succeeded. Otherwise it stays and the fault
    // is merely printed, since the new save is already complete.
    if (!kept) {
      std::fprintf(stderr, "save: %s kept: %s\n", p.string().c_str(), kept.error().c_str());
      continue;
    }
    fs.remove(p);
  }
  return target;
}

// ---- the page ----

void options_page(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s) {
  const org_art::OrgArt* oa = o.installed.org_art(o);
  if (!oa) {
    f.text_run(art, o.page_box[0], o.page_box[1], "The options need the organiser art.");
    return;
  }
  const auto [X, Y] = o.origin;
  Options& opt = o.pages.options;
  oa->draw_keyed(f, 23, 0, 0, at(X, 55), at(Y, 48), oa->colours);
  auto lit = [&](OptPanel p) -> std::uint8_t { return opt.panel == p ? 1 : 0; };
  o.rec_btn(f, *oa, 22, {16, 17, 18}, 16, 655, 61, lit(OptPanel::Save), PgBtn::panel(OptPanel::Save));
  load_button(o, f, *oa);
  o.rec_btn(f, *oa, 22, {42, 43, 42}, 42, 62, 513, lit(OptPanel::Quit), PgBtn::panel(OptPanel::Quit));
  o.rec_btn(f, *oa, 22, {40, 41, 40}, 40, 309, 513, lit(OptPanel::Volume), PgBtn::panel(OptPanel::Volume));
  o.rec_btn(f, *oa, 22, {57, 58, 59}, 57, 555, 513, lit(OptPanel::Cd), PgBtn::panel(OptPanel::Cd));
  // In the tutorial the information button gets state 2, whichever panel is open.
  o.rec_btn(f, *oa, 22, {64, 65, 66}, 64, 105, 96, s.world.tutorial != 0 ? 2 : lit(OptPanel::Info),
            PgBtn::panel(OptPanel::Info));
  using K = PgBtn::Kind;
  // The panel is drawn after the buttons and so lies over them. Info has no drawing here, like
  // None.
  switch (opt.panel) {
    case OptPanel::Save:
    case OptPanel::Load: slot_list(o, f, art, *oa); break;
    case OptPanel::Quit:
      oa->draw_keyed(f, 22, 32, 32, at(X, 136), at(Y, 105), oa->colours);
      o.rec_btn(f, *oa, 22, {34, 35, 34}, 34, 160, 127, opt.restart_asked ? 1 : 0, PgBtn{K::Restart, 0});
      o.rec_btn(f, *oa, 22, {36, 37, 36}, 36, 160, 230, opt.new_city_asked ? 1 : 0, PgBtn{K::NewCity, 0});
      o.rec_btn(f, *oa, 22, {38, 39, 38}, 38, 160, 334, opt.quit_asked ? 1 : 0, PgBtn{K::QuitGame, 0});
      break;
    case OptPanel::Volume: volume_panel(o, f, art); break;
    case OptPanel::Cd: cd_panel(o, f, art); break;
    case OptPanel::None:
    case OptPanel::Info: break;
  }
}

// ---- the save-name editor ----

SaveEdit SaveEdit::open(std::optional<std::string_view> initial) {
  SaveEdit e;
  if (initial) {
    // The text is held as Latin-1, one byte to a character, so that the cursor and the limit of 12
    // count characters. A longer name is cut.
    const std::vector<std::uint8_t> bytes = formats::utf8::to_latin1(*initial);
    e.text.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min(bytes.size(), NAME_LEN)));
  }
  e.cursor = e.text.size();
  e.editing = true;
  return e;
}

std::string SaveEdit::buffer(std::string_view bytes) {
  std::string out =
      formats::utf8::from_latin1(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  // The padding is counted from the Latin-1 bytes, not from the converted text, which can be
  // longer. Two characters get ten blanks.
  if (bytes.size() < NAME_LEN) out.append(NAME_LEN - bytes.size(), ' ');
  return out;
}

// Returns the padded name after an editing key, even one that changed nothing, such as a backspace
// at the start. Cursor moves, the end of editing and refused characters return nothing, so a
// caller can tell whether there is a name to take over.
std::optional<std::string> SaveEdit::key(std::uint32_t code) {
  if (!editing) return std::nullopt;
  // The clamp keeps erase and insert below within the text if the cursor was left past its end.
  cursor = std::min(cursor, text.size());
  switch (code) {
    case 8:
      if (cursor > 0) text.erase(--cursor, 1);
      return buffer(text);
    case 10:
    case 13: editing = false; return std::nullopt;
    case 128: cursor = 0; return std::nullopt;
    case 131:
      if (cursor > 0) --cursor;
      return std::nullopt;
    case 132:
      if (cursor <= 11 && cursor < text.size()) ++cursor;
      return std::nullopt;
    case 133: cursor = text.size(); return std::nullopt;
    case 137:
      if (cursor < text.size()) text.erase(cursor, 1);
      return buffer(text);
    default: break;
  }
  if (code < 32 || code > 255 || !name_char(code)) return std::nullopt;
  // The character goes in at the cursor, which then moves past it. With 12 characters already
  // there nothing is inserted, but the name is still returned.
  if (text.size() < NAME_LEN) text.insert(text.begin() + static_cast<std::ptrdiff_t>(cursor++), static_cast<char>(code));
  return buffer(text);
}

void SaveEdit::draw(gfx::Frame& f, gfx::Art& art, std::int32_t x, std::int32_t y, std::uint32_t colour) const {
  const std::optional<std::uint32_t> old = std::exchange(art.ink, colour);
  const std::string shown =
      formats::utf8::from_latin1(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  f.text_run(art, x, y, shown);
  if (editing) {
    // The caret's position is the drawn width of the text before the cursor, measured after the
    // same conversion as the text itself.
    const std::size_t c = std::min(cursor, text.size());
    const std::string before =
        formats::utf8::from_latin1(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), c));
    const std::int32_t width = gfx::Frame::ctext_width(art.current_font(), before);
    std::int32_t high = 0;
    // The caret is as tall as the lowest reach of any glyph, offset included, or 12 without a
    // font, and at least 1.
    for (const formats::spr::Sprite& g : art.text_font) high = std::max(high, g.y_offset + g.height);
    if (art.text_font.empty()) high = 12;
    f.fill(at(x, width), y, 2, std::max(high, 1), colour);
  }
  art.ink = old;
}

}  // namespace game::organiser::pages
