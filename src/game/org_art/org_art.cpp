/*
 * Reads the organiser's picture sets from the game folder and draws their sprites, keeping what is
 * held in the shared holders DIR, ART and ART640. init_later records the folder, load_sets then
 * fills the two sets, and get or for_frame hands one out for drawing. Callers place sprites in
 * 800-layout units; on a frame in 640 mode draw_keyed turns these into 640 pixels, by the table
 * pos_table builds from the executable or else by plain scaling. ScopedInstall takes the held
 * state out as a whole and puts it back at the end of its scope.
 */
#include "game/org_art/org_art.hpp"
#include "game/org_art/later.hpp"

#include <atomic>
#include <cstdio>

#include "base/text.hpp"
#include "formats/bmp.hpp"
#include "base/bytes.hpp"
#include "formats/exe_file.hpp"
#include "formats/tables/install_dir.hpp"

namespace game::org_art {

namespace {

using Message = std::unexpected<std::string>;

// A file's position here is the sheet number that sprites are looked up by, so the order is fixed:
// MapScreen.spr is sheet 4 and ClipboardC.spr sheet 29.
const std::array<std::string_view, SHEETS> SHEET_FILES = {
    "LieutenantsLeftScreen.spr", "LieutenantsLeftScreen1.spr", "LieutenantsRightScreen.spr",
    "LieutenantsRightScreen1.spr", "MapScreen.spr", "ClipboardScreen.spr", "ClipboardScreen1.spr",
    "OrderScreen.spr", "OrderScreen1.spr", "LawyerLeftScreen.spr", "LawyerLeftScreen1.spr",
    "LawyerRightScreen.spr", "LawyerRightScreen1.spr", "AccountantLeftScreen.spr", "AccountantLeftScreen1.spr",
    "AccountantRightScreen.spr", "SP_Resources.spr", "SP_Resources1.spr", "NewsScreen.spr", "NewsScreen1.spr",
    "GraphScreen.spr", "GraphScreen1.spr", "SaveAndLoad.spr", "SaveAndLoad1.spr", "DiplomacyScreen.spr",
    "DiplomacyScreen1.spr", "ClipboardB.spr", "MoneyClip.spr", "PageBottom.spr", "ClipboardC.spr"};
// Index of PageBottom.spr in SHEET_FILES, the one sheet the 640 set may lack.
constexpr std::size_t PAGE_BOTTOM = 28;

template <class T>
const T* filled(const sim::world::Lazy<T>& h) {
  // Looks without filling: the builder is there because get takes one, and has_value has already
  // been checked. For the art holders a non-null result may still point to an empty optional,
  // which means the load was tried and failed.
  return h.has_value() ? &h.get([]() -> T { return T{}; }) : nullptr;
}

// The holder's value taken out, leaving it unfilled.
template <class T>
std::optional<T> take(sim::world::Lazy<T>& h) {
  std::optional<T> v;
  // None means the holder was never filled. For the art holders that differs from a filled holder
  // whose set failed to load, and the nested optional keeps the two apart.
  if (T* b = h.built()) v = std::move(*b);
  h.reset();
  return v;
}

template <class T>
void put(sim::world::Lazy<T>& h, std::optional<T>&& v) {
  // Emptied first, because get keeps a value that is already there. An empty v leaves the holder
  // unfilled.
  h.reset();
  if (v) h.get([&] { return std::move(*v); });
}

// Everything held of the installation in force, taken out; a new epoch
// begins with nothing held.
ScopedInstall::Snapshot take_all() {
  // Braces evaluate from left to right and the new epoch is stored afterwards, so the snapshot
  // carries the old number, which ~ScopedInstall needs.
  ScopedInstall::Snapshot h{take(DIR), take(ART), take(ART640), take(exe::EXE), exe::epoch()};
  exe::EPOCH.store(exe::fresh_epoch(), std::memory_order_release);
  return h;
}

}  // namespace

std::size_t PosKeyHash::operator()(const PosKey& k) const {
  // For on-screen positions the parts do not overlap: y takes bits 0 to 9, x bits 20 to 29, index
  // bits 40 to 55 and sheet the top eight. A negative or huge coordinate spills into its
  // neighbours, which costs only collisions, since operator== decides.
  std::uint64_t v = std::uint64_t{k.sheet} << 56 ^ std::uint64_t{k.index} << 40 ^
                    std::uint64_t{static_cast<std::uint32_t>(k.x)} << 20 ^ static_cast<std::uint32_t>(k.y);
  v ^= v >> 33;
  v *= 0xFF51AFD7ED558CCDull;
  v ^= v >> 33;
  return static_cast<std::size_t>(v);
}

// Walks both layout blocks in step, trusting that a record sits at the same offset in each. Record
// boundaries are not known here, so every even offset is tried and the checks below sift out what
// cannot be a record.
std::optional<PosTable> pos_table(Bytes exe) {
  auto t640 = pe_slice(exe, LAYOUT_640, LAYOUT_SIZE);
  auto t800 = pe_slice(exe, LAYOUT_800, LAYOUT_SIZE);
  if (!t640 || !t800) return std::nullopt;
  const Bytes a = *t800, b = *t640;
  auto i16 = [](Bytes t, std::size_t k) { return static_cast<std::int16_t>(base::le16(t, k)); };
  PosTable table;
  for (std::size_t k = 0; k + 8 <= LAYOUT_SIZE; k += 2) {
    const std::int32_t x8 = i16(a, k), y8 = i16(a, k + 2), x6 = i16(b, k), y6 = i16(b, k + 2);
    // Both positions must lie on their own screen, 800 x 600 and 640 x 480.
    if (!(x8 >= 0 && x8 < 800 && y8 >= 0 && y8 <= 599 && x6 >= 0 && x6 <= 639 && y6 >= 0 && y6 < 480)) continue;
    // A button keeps its file and sprite at bytes 4 and 5, a group head its file and background at
    // 5 and 6, so both places are tried.
    for (std::size_t at : {k + 4, k + 5}) {
      const std::uint8_t sheet = a[at], index = a[at + 1];
      // Sheet and index must agree in both blocks. If the 800 block has a sprite at 400,300 and
      // the 640 block has the same one at 318,241, the key with 400,300 maps to 318,241. The
      // lowest offset wins for a repeated key.
      if (sheet < SHEETS && sheet == b[at] && index == b[at + 1])
        table.try_emplace(PosKey{sheet, index, x8, y8}, std::array<std::int32_t, 2>{x6, y6});
    }
  }
  return table;
}

std::expected<OrgArt, std::string> OrgArt::load(const formats::GameDir& game, bool small) {
  ExeBytes exe;
  if (small) {
    // A failed read is not reported here: exe stays empty and the other overload returns its
    // message about missing 640 records.
    if (auto b = formats::shared_executable(game)) exe = std::move(*b);
  }
  return load(game, small, exe);
}

std::expected<OrgArt, std::string> OrgArt::load(const formats::GameDir& game, bool small, const ExeBytes& exe) {
  const std::string prefix = small ? "Graphics/Interface/640/" : "Graphics/Interface/800/";
  OrgArt art;
  art.width = small ? 640 : 800;
  art.height = small ? 480 : 600;
  auto read = [&](std::string_view name) -> std::expected<base::ByteBuf, std::string> {
    auto b = game.read(prefix + std::string(name), formats::FileKind::picture);
    if (!b) return Message(std::string(name) + ": " + b.error().display());
    return std::move(*b);
  };

  auto book = read("Newspaper.bmp");
  if (!book) return Message(book.error());
  auto pic = formats::bmp::parse(*book);
  if (!pic) return Message("Newspaper.bmp: " + pic.error().display());
  // book() later passes width and height as the dimensions of these pixels, so the picture has to
  // match them exactly.
  if (pic->width != static_cast<std::uint32_t>(art.width) || pic->height != static_cast<std::uint32_t>(art.height))
    return Message(base::cat("Newspaper.bmp is not ", art.width, "x", art.height));
  // The newspaper's palette becomes the default table for sprites of all the sheets, through
  // draw().
  art.colours = gfx::colour_table(pic->palette);
  art.book_pixels = std::move(pic->pixels);

  // Sized up front so that a skipped sheet stays an empty list, for which find returns null, and
  // later sheets keep their numbers.
  art.sheets.resize(SHEETS);
  for (std::size_t s = 0; s < SHEETS; ++s) {
    auto b = read(SHEET_FILES[s]);
    if (!b) {
      if (small && s == PAGE_BOTTOM) continue;
      return Message(b.error());
    }
    auto sprites = formats::spr::parse(*b);
    if (!sprites) return Message(std::string(SHEET_FILES[s]) + ": " + sprites.error().display());
    art.sheets[s] = std::move(*sprites);
  }

  if (small) {
    if (exe) art.pos640 = pos_table(*exe);
    // An empty table passes; only blocks that do not map, or an absent executable, fail the set.
    if (!art.pos640) return Message("selected executable: no 640 records");
    art.edge640 = map_records(*exe);
  } else if (auto desk = formats::parse_optional(game, prefix + "Newspaper1024.bmp", formats::FileKind::picture,
                                                   formats::bmp::parse)) {
    // The desk picture is optional: without one of exactly this size the 800 set still loads. It
    // keeps a palette of its own.
    if (desk->width == 1024 && desk->height == 768)
      art.desk_picture = Desk{std::move(desk->pixels), gfx::colour_table(desk->palette)};
  }
  return art;
}

const formats::spr::Sprite* OrgArt::find(std::uint8_t sheet, std::uint16_t index) const {
  if (sheet >= sheets.size() || index >= sheets[sheet].size()) return nullptr;
  // Points into this set's own lists, so it must not outlive the set.
  return &sheets[sheet][index];
}

// Draws sprite `index` but looks up its 640 position under `key` first, so a sprite can take the
// place recorded for another one.
gfx::Rect OrgArt::draw_keyed(gfx::Frame& f, std::uint8_t sheet, std::uint16_t index, std::uint16_t key,
                             std::int32_t x, std::int32_t y, const gfx::Colours& table) const {
  const formats::spr::Sprite* s = find(sheet, index);
  if (!s) return {x, y, 0, 0};
  if (!f.scaled640) {
    f.sprite(table, *s, x, y);
    return {gfx::wrap32(std::int64_t{x} + s->x_offset), gfx::wrap32(std::int64_t{y} + s->y_offset), s->width,
            s->height};
  }
  // Plain scaling is the fallback when the table has no entry for this place.
  std::int64_t px = gfx::scale_down(x), py = gfx::scale_down(y);
  if (pos640) {
    auto it = pos640->find(PosKey{sheet, key, x, y});
    if (it == pos640->end()) it = pos640->find(PosKey{sheet, index, x, y});
    if (it != pos640->end()) {
      px = it->second[0];
      py = it->second[1];
    }
  }
  {
    // px and py are 640 pixels already, so scaling is off for this one call; left on, it would be
    // applied twice.
    gfx::Scaled640 off(f, false);
    f.sprite(table, *s, static_cast<std::int32_t>(px), static_cast<std::int32_t>(py));
  }
  const std::int64_t left = px + s->x_offset, top = py + s->y_offset;
  // The size is the difference of two scaled edges, not a scaled width, so sprites that touch on
  // the 640 screen get rectangles that touch too.
  const std::int64_t X = gfx::scale_up(left), Y = gfx::scale_up(top);
  return {gfx::wrap32(X), gfx::wrap32(Y), gfx::wrap32(gfx::scale_up(left + s->width) - X),
          gfx::wrap32(gfx::scale_up(top + s->height) - Y)};
}

gfx::Rect OrgArt::draw(gfx::Frame& f, std::uint8_t sheet, std::uint16_t index, std::int32_t x, std::int32_t y) const {
  return draw_keyed(f, sheet, index, index, x, y, colours);
}

gfx::Rect OrgArt::draw_pal(gfx::Frame& f, std::uint8_t sheet, std::uint16_t index, std::int32_t x, std::int32_t y,
                           const gfx::Colours& table) const {
  return draw_keyed(f, sheet, index, index, x, y, table);
}

void OrgArt::book(gfx::Frame& f, std::int32_t x, std::int32_t y) const {
  auto [px, py] = f.map(x, y);
  f.picture(colours, book_pixels, width, height, px, py);
}

bool OrgArt::desk(gfx::Frame& f) const {
  if (!desk_picture || f.width != 1024 || f.height != 768 || f.scaled640) return false;
  f.picture(desk_picture->colours, desk_picture->pixels, 1024, 768, 0, 0);
  return true;
}

namespace {

// init_later has left sets for load_sets.
constinit std::atomic<bool> LATER{false};

}  // namespace

void init_later(const formats::GameDir& game) {
  formats::tables::exe::register_install(game);
  // Another folder empties all the holders and starts a new epoch; the same folder keeps the sets
  // already read.
  if (const formats::GameDir* held = filled(DIR); held && !(*held == game)) (void)take_all();
  DIR.get([&] { return game; });
  // Stored after DIR is filled: a thread that sees true through the acquire load in load_sets also
  // sees the folder.
  LATER.store(true, std::memory_order_release);
}

void load_sets() {
  if (!LATER.load(std::memory_order_acquire)) return;
  const formats::GameDir* dir = filled(DIR);
  if (!dir) return;
  auto one = [&](sim::world::Lazy<std::optional<OrgArt>>& holder, bool small, std::string_view label) {
    // The builder runs only for an unfilled holder. A failure is stored as an empty optional, so
    // the message is printed once and the load is not repeated.
    holder.get([&]() -> std::optional<OrgArt> {
      auto set = small ? OrgArt::load(*dir, true, exe::shared()) : OrgArt::load(*dir, false);
      if (set) return std::move(*set);
      std::fprintf(stderr, "%.*s%s\n", static_cast<int>(label.size()), label.data(), set.error().c_str());
      return std::nullopt;
    });
  };
  one(ART, false, "organiser art: ");
  one(ART640, true, "organiser art (640): ");
  // Cleared after both sets, so a caller arriving during the reads still goes through the holders
  // and waits there.
  LATER.store(false, std::memory_order_release);
}

void init(const formats::GameDir& game) {
  init_later(game);
  load_sets();
}

// texts_ is declared before before_, so the text readers switch over first and, on destruction,
// switch back last.
ScopedInstall::ScopedInstall(const std::optional<formats::GameDir>& game) : texts_(game), before_(take_all()) {
  if (game) init(*game);
}

ScopedInstall::~ScopedInstall() {
  (void)take_all();
  // take_all has just dropped what the scope read, so the earlier contents go into empty holders.
  put(DIR, std::move(before_.dir));
  put(ART, std::move(before_.art));
  put(ART640, std::move(before_.art640));
  put(exe::EXE, std::move(before_.exe));
  // Overwrites the fresh epoch take_all set, so the old number returns together with the old
  // executable.
  exe::EPOCH.store(before_.epoch, std::memory_order_release);
}

std::optional<formats::GameDir> game_dir() {
  const formats::GameDir* d = filled(DIR);
  return d ? std::optional(*d) : std::nullopt;
}

const OrgArt* get(bool use640) {
  const auto* small_set = filled(ART640);
  // Two checks per set: a null pointer means not read yet, an empty optional means the load
  // failed.
  if (use640 && small_set && *small_set) return &**small_set;
  const auto* big = filled(ART);
  return big && *big ? &**big : nullptr;
}

bool use_640(std::int32_t w, std::int32_t h) {
  const auto* small_set = filled(ART640);
  return w == 640 && h == 480 && small_set && *small_set;
}

const OrgArt* for_frame(const gfx::Frame& f) { return get(use_640(f.width, f.height)); }

}  // namespace game::org_art
