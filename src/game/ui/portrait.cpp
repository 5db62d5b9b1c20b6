/*
 * Builds square face pictures from layered part sprites and paints them into frames. init loads
 * the street and hatless sets and the sepia table, init_menu the menu set; builders return none
 * while their set is absent. build_as, build_news and build_face reduce their subject to a packed
 * code, a dress kind and a seed, and build_parts stacks the sprites from these. Cache keeps the
 * results by size and subject, and blit copies them with index 0 left out. Building also writes
 * the random state back to the caller's streams, so the moment of a build matters.
 */
#include "game/ui/portrait.hpp"

#include <cstdio>
#include <mutex>
#include <optional>
#include <utility>

#include "base/text.hpp"
#include "formats/exe_file.hpp"
#include "formats/utf8.hpp"
#include "game/org_art/exe.hpp"
#include "game/session/session_assets.hpp"
#include "game/shell/crt.hpp"
#include "game/shell/setup.hpp"
#include "sim/world/world.hpp"
#include "formats/exe_addr.hpp"

namespace game::ui::portrait {

namespace {

// Keys of Heads::sprites are stored and looked up through this, so the letter case of names in the
// data does not matter.
std::string lower_name(std::string_view name) { return base::lower_ascii(name); }

// A part sprite into the picture at its own offsets; zero pixels stay.
void draw_part(Portrait& p, const formats::spr::Sprite* s) {
  if (!s || s->width == 0 || s->height == 0) return;
  if (s->pixels.size() < std::size_t{s->width} * s->height) return;
  for (std::int32_t r = 0; r < s->height; ++r) {
    const std::int32_t y = s->y_offset + r;
    if (y < 0 || y >= p.size) continue;
    for (std::int32_t c = 0; c < s->width; ++c) {
      const std::int32_t x = s->x_offset + c;
      if (x < 0 || x >= p.size) continue;
      const std::uint8_t v = s->pixels[std::size_t(r) * s->width + std::size_t(c)];
      if (v) p.pixels[std::size_t(y) * std::size_t(p.size) + std::size_t(x)] = v;
    }
  }
}

// One choice out of a list of n: the value, reduced only when not below n.
std::uint32_t pick(std::uint32_t value, std::size_t n) { return value < n ? value : value % static_cast<std::uint32_t>(n); }

void draw_layer(Portrait& p, const Heads& h, const formats::heads::ClothesLayer& layer,
                const std::vector<std::uint32_t>& choice) {
  for (std::size_t j = 0; j < layer.images.size(); ++j) {
    // One choice serves two lists: with choice 2, images[j][2] is the sprite number and
    // tables[j][2] the index of the name of its file. A slot past the choices takes entry 0.
    const std::uint32_t m = j < choice.size() ? choice[j] : 0;
    const auto& n = layer.images[j];
    if (j >= layer.tables.size()) continue;
    const auto& f = layer.tables[j];
    if (m >= n.size() || m >= f.size() || f[m] >= h.file.names.size()) continue;
    draw_part(p, h.sprite(h.file.names[f[m]], n[m]));
  }
}

}  // namespace

namespace {

// `folder` + `file` alone, without its part files: none when it is missing
// (named once too with `missing_said`) or damaged (named once). The set a
// game takes its faces from is not named here: a game refuses to start
// without it, naming it.
std::optional<Heads> read_set(const formats::GameDir& dir, std::string_view folder, std::string_view file,
                              std::int32_t size, bool missing_said) {
  const std::string rel = base::cat(folder, file);
  const bool said = rel != session::ASSET_HEADS;
  if (missing_said && said && !dir.exists(rel)) {
    formats::warn_left_out(dir.path(rel), "no such file");
    return std::nullopt;
  }
  auto parsed = formats::parse_optional(dir, rel, formats::FileKind::picture, formats::heads::parse, said);
  if (!parsed) return std::nullopt;
  Heads h;
  h.file = std::move(*parsed);
  h.size = size;
  return h;
}

// The set's part files from `folder` + "Faces/"; one that cannot be read is
// left out, named once when it is there.
void read_parts(const formats::GameDir& dir, std::string_view folder, Heads& h) {
  const std::string faces = base::cat(folder, "Faces");
  auto add = [&](const std::string& name) {
    std::string key = lower_name(name);
    // Names and faces may share a part file; the first read fills the key and later ones stop
    // here.
    if (h.sprites.contains(key)) return;
    std::vector<std::uint8_t> raw = formats::utf8::to_latin1(name);
    auto path = dir.data_name_path(faces, std::string_view(reinterpret_cast<const char*>(raw.data()), raw.size()));
    if (!path) return;
    auto data = formats::read_optional(*path, formats::FileKind::picture);
    if (!data) return;
    auto sprites = formats::spr::parse(*data);
    if (!sprites) {
      formats::warn_left_out(*path, sprites.error().display());
      return;
    }
    h.sprites.emplace(std::move(key), std::move(*sprites));
  };
  for (const std::string& n : h.file.names) add(n);
  for (const auto& f : h.file.faces) add(f.name);
}

}  // namespace

const formats::spr::Sprite* Heads::sprite(std::string_view name, std::uint32_t number) const {
  auto it = sprites.find(lower_name(name));
  // Null for an unknown name or number, which draw_part takes as nothing to draw.
  if (it == sprites.end() || number >= it->second.size()) return nullptr;
  return &it->second[number];
}

namespace {

// Both sizes alike: a set that is missing or damaged is named once and left
// out.
HeadPair load_pair(const formats::GameDir& dir, std::string_view file) {
  HeadPair out;
  for (const bool is_640 : {false, true}) {
    const std::string_view folder = is_640 ? "Graphics/Interface/640/" : "Graphics/Interface/800/";
    auto h = read_set(dir, folder, file, is_640 ? 64 : 80, true);
    if (!h) continue;
    read_parts(dir, folder, *h);
    // Entry 0 holds the set of 80 pixels a side, entry 1 the one of 64; either can be missing
    // without the other being dropped.
    out[is_640 ? 1 : 0] = std::move(*h);
  }
  return out;
}

constexpr std::uint32_t SEPIA_VA = formats::exe_addr::SEPIA_VA;

// The set a portrait is drawn from: the hatless one for the newspaper when
// it has one, else the street's; the small one only when `small` and loaded.
const Heads* choose(const sim::world::Lazy<HeadPair>& holder, bool small) {
  // Tested first so that drawing before init finds no set and does not run the empty builder
  // passed to get.
  if (!holder.has_value()) return nullptr;
  const HeadPair& p = holder.get([] { return HeadPair{}; });
  if (small && p[1]) return &*p[1];
  return p[0] ? &*p[0] : nullptr;
}

// A large hatless set is preferred to a small street set: the size gives way before the kind of
// set does.
const Heads* choose_set(bool news, bool small) {
  if (news)
    if (const Heads* h = choose(HATLESS, small)) return h;
  return choose(HEADS, small);
}

const Sepia* sepia() {
  if (!SEPIA.has_value()) return nullptr;
  const auto& s = SEPIA.get([] { return std::optional<Sepia>{}; });
  return s ? &*s : nullptr;
}

using sim::world::object::Class;
using HoodBase = formats::save::objects::person::HoodBase;

constexpr std::uint32_t DRESS_AS_BOSS = 1u << 22;

}  // namespace

std::optional<Sepia> sepia_of(std::span<const std::uint8_t> exe) {
  auto bytes = org_art::pe_slice(exe, SEPIA_VA, 1024);
  if (!bytes) return std::nullopt;
  Sepia out{};
  // Takes the first byte of each four-byte entry as the new colour index; 256 entries fill the
  // 1024 bytes.
  for (std::size_t j = 0; j < out.size(); ++j) out[j] = (*bytes)[4 * j];
  return out;
}

// Must run before portraits of people or news are wanted, since choose gives none until the
// holders are filled. A sepia table that cannot be read leaves news pictures in their own colours.
void init(const formats::GameDir& dir) {
  HEADS.get([&] { return load_pair(dir, "Heads.dat"); });
  HATLESS.get([&] { return load_pair(dir, "Hatless Heads.dat"); });
  SEPIA.get([&]() -> std::optional<Sepia> {
    auto exe = formats::shared_executable(dir);
    if (!exe) return std::nullopt;
    return sepia_of(**exe);
  });
}

namespace {

constexpr std::string_view MENU_FOLDER = "Graphics/Menu/";

// The menu set's part files are read at its first use, not with the set:
// the main page shows no face. Where they are while unread.
struct MenuParts {
  std::mutex m;
  // Set while the part files are unread; guarded by m and emptied once they are read.
  std::optional<formats::GameDir> dir;
};

MenuParts& menu_parts() {
  static MenuParts parts;
  return parts;
}

// The menu set, its part files perhaps unread.
const Heads* menu_set() {
  if (!MENU.has_value()) return nullptr;
  const auto& h = MENU.get([] { return std::optional<Heads>{}; });
  return h ? &*h : nullptr;
}

}  // namespace

void init_menu(const formats::GameDir& dir) {
  MENU.get([&]() -> std::optional<Heads> {
    auto h = read_set(dir, MENU_FOLDER, "Heads.dat", 64, false);
    if (!h) return std::nullopt;
    std::lock_guard lock(menu_parts().m);
    menu_parts().dir = dir;
    return std::move(*h);
  });
  // The count goes through menu_set and needs just the face file, so the part files stay unread
  // here.
  if (auto n = menu_male_face_count()) shell::setup::set_first_female_face(*n);
}

const Heads* menu_heads() {
  const Heads* h = menu_set();
  if (!h) return nullptr;
  MenuParts& parts = menu_parts();
  // Held while the files are read, so a second caller waits and does not get a set still being
  // filled. Emptying dir afterwards makes later calls skip the reading.
  std::lock_guard lock(parts.m);
  if (parts.dir) {
    if (std::optional<Heads>* held = MENU.built(); held && *held) read_parts(*parts.dir, MENU_FOLDER, **held);
    parts.dir.reset();
  }
  return h;
}

// The result indexes a group's clothes lists in build_parts. dress_kind_of sorts live objects into
// the same kinds by class, so a change here may need its match there.
std::uint8_t dress_kind(std::uint32_t t, std::uint32_t parity) {
  switch (t) {
    case 0x11:
    case 0x12:
    case 0x21: return 4;
    case 0x13:
    case 0x14:
    case 0x22: return 9;
    case 0x18: return 8;
    case 0x19:
    case 0x23: return 10;
    case 0x1C:
    case 0x1D: return (parity & 1) ? 2 : 1;
    case 0x1F: return 0;
    case 0x15:
    case 0x16:
    case 0x1A:
    case 0x1B:
    case 0x1E:
    case 0x20: return 3;
    default: return 6;
  }
}

// The code is packed: bits 0 to 5 are the face, 6 and 7 are added to v[4], 8 to 10 to v[3], 11 to
// v[2] and 12 to 14 to v[5]. Code 7045 is face 5 with 2, 3, 1 and 1 added. Failed checks return
// before the streams are touched.
std::optional<Portrait> build_parts(const Heads& h, std::uint32_t code, std::uint32_t kind, std::uint32_t seed,
                                    bool news, shell::crt::State& streams) {
  const std::uint32_t number = code & 63;
  if (number >= h.file.faces.size()) return std::nullopt;
  const auto& face = h.file.faces[number];
  if (face.group >= h.file.groups.size()) return std::nullopt;
  const auto& group = h.file.groups[face.group];
  if (kind >= group.size()) return std::nullopt;
  const auto& list = group[kind];
  if (h.size <= 0) return std::nullopt;

  Portrait p;
  p.size = h.size;
  p.pixels.assign(std::size_t(h.size) * std::size_t(h.size), 0);
  const auto& v = face.sprites;
  if (!news && !v.empty()) draw_part(p, h.sprite(face.name, v[0]));

  const formats::heads::Clothes* clothes = nullptr;
  std::vector<std::uint32_t> choice;
  std::uint32_t state = seed;
  if (!list.empty()) {
    // pick divides by the length, hence the empty test above. A draw of 7 from a list of 3 gives
    // entry 1.
    const std::uint32_t c = list[pick(shell::crt::draw(state), list.size())];
    if (c < h.file.clothes.size()) {
      clothes = &h.file.clothes[c];
      // The choices are made from the first layer's slots and reused for the second, so both
      // layers of one outfit agree. An empty slot takes no draw, which matters for the choices
      // after it.
      for (const auto& slot : clothes->layers.first.images)
        choice.push_back(slot.empty() ? 0 : pick(shell::crt::draw(state), slot.size()));
    }
  }
  shell::crt::set_main(streams, state);

  if (clothes) draw_layer(p, h, clothes->layers.first, choice);
  // Order is depth: a later sprite covers an earlier one where its pixels are not 0, and the
  // second clothes layer goes over all of them.
  if (v.size() > 5) {
    draw_part(p, h.sprite(face.name, v[1]));
    draw_part(p, h.sprite(face.name, v[4] + ((code >> 6) & 3)));
    draw_part(p, h.sprite(face.name, v[3] + ((code >> 8) & 7)));
    draw_part(p, h.sprite(face.name, v[2] + ((code >> 11) & 1)));
    draw_part(p, h.sprite(face.name, v[5] + ((code >> 12) & 7)));
  }
  if (clothes) draw_layer(p, h, clothes->layers.second, choice);
  // Pixels of index 0 are mapped as well, so entry 0 of the table decides whether blit still
  // leaves the background out.
  if (news)
    if (const Sepia* t = sepia())
      for (std::uint8_t& v : p.pixels) v = (*t)[v];
  return p;
}

std::uint8_t dress_kind_of(const sim::world::World& w, sim::world::object::ObjId id) {
  const auto& o = w.obj(id);
  const auto* a = o.data.actor();
  const std::uint32_t parity = a ? a->game_id : 0;
  switch (o.cls) {
    case Class::Policeman:
    case Class::PoliceSquad:
    case Class::PoliceHead: return 4;
    case Class::FbiAgent:
    case Class::FbiLeader:
    case Class::FbiHead: return 9;
    case Class::CityPerson: return 8;
    case Class::DockPerson:
    case Class::DockGroup: return 10;
    case Class::Gangster:
    case Class::Hood: {
      const auto* h = o.data.part<HoodBase>();
      if (h && (h->flags & DRESS_AS_BOSS)) return 3;
      return (parity & 1) ? 2 : 1;
    }
    case Class::Lieutenant: return 0;
    case Class::Judge:
    case Class::Attorney:
    case Class::Accountant:
    case Class::Lawyer:
    case Class::Gang:
    case Class::Mayor: return 3;
    default: return 6;
  }
}

std::optional<Portrait> build_as(const sim::world::World& w, sim::world::object::ObjId id, bool news,
                                 std::uint32_t face_seed, bool small) {
  const Heads* h = choose_set(news, small);
  if (!h || id >= w.objects.size()) return std::nullopt;
  const auto* a = w.obj(id).data.actor();
  if (!a || a->bits_24.v.size() <= 5) return std::nullopt;
  const auto& b = a->bits_24.v;
  // Packs the layout build_parts unpacks: entries 5, 2, 3, 1, 1 give 5 + 128 + 768 + 2048 + 4096 =
  // 7045. The masks keep a large entry out of its neighbours' bits.
  const std::uint32_t code = (b[0] & 63u) | (b[1] & 3u) << 6 | (b[2] & 7u) << 8 | (b[3] & 1u) << 11 | (b[4] & 7u) << 12;
  return build_parts(*h, code, dress_kind_of(w, id), a->game_id + face_seed, news, *w.crt_streams);
}

std::optional<Portrait> build_news(const sim::world::World& w, const sim::news::Portrait& subject,
                                   std::uint32_t face_seed, bool small) {
  if (const auto* p = std::get_if<sim::news::PersonPortrait>(&subject))
    return build_as(w, p->id, true, face_seed, small);
  const auto& look = std::get<sim::news::FacePortrait>(subject);
  const Heads* h = choose_set(true, small);
  if (!h) return std::nullopt;
  return build_parts(*h, look.parts, dress_kind(look.head, look.key), look.key + face_seed, true, *w.crt_streams);
}

std::optional<Portrait> build_face(std::uint32_t code, std::uint32_t record_type, std::uint32_t seed,
                                   shell::crt::State& streams) {
  // Uses menu_heads, not menu_set, because the sprites are needed; the first call reads the part
  // files.
  const Heads* h = menu_heads();
  if (!h) return std::nullopt;
  return build_parts(*h, code, dress_kind(record_type, seed), seed, false, streams);
}

std::array<std::uint32_t, 4> face_counts(std::uint32_t face) {
  std::array<std::uint32_t, 4> out{4, 6, 2, 4};
  const Heads* h = menu_set();
  if (!h || face >= h->file.faces.size()) return out;
  const auto& w = h->file.faces[face].counts;
  // Positions in the order of the code's fields after the face number. A missing or zero count
  // keeps the default, so a face without counts gives 4, 6, 2, 4.
  const std::size_t at[4] = {4, 3, 2, 5};
  for (std::size_t k = 0; k < 4; ++k)
    if (at[k] < w.size() && w[at[k]] != 0) out[k] = w[at[k]];
  return out;
}

std::optional<std::uint32_t> menu_male_face_count() {
  const Heads* h = menu_set();
  if (!h) return std::nullopt;
  std::array<bool, 256> marked{};
  // Counts distinct low bytes in the first lists of at most 14 pairs: lists 3, 5 and 5, 9 give 3,
  // as 5 is marked once.
  for (std::size_t i = 0; i < h->file.pairs.size() && i < 14; ++i)
    for (std::uint32_t v : h->file.pairs[i].first) marked[v & 0xFF] = true;
  std::uint32_t n = 0;
  for (bool m : marked) n += m;
  return n;
}

void blit(gfx::Frame& frame, const gfx::Colours& colours, const Portrait& p, std::int32_t x, std::int32_t y) {
  if (frame.scaled640) {
    // The corner alone is scaled; the picture is copied pixel for pixel at the size it was built.
    x = static_cast<std::int32_t>(gfx::scale_down(x));
    y = static_cast<std::int32_t>(gfx::scale_down(y));
  }
  const gfx::Clip c = frame.bounded_clip();
  for (std::int32_t r = 0; r < p.size; ++r) {
    const std::int64_t fy = std::int64_t{y} + r;
    if (fy < c.y0 || fy >= c.y1) continue;
    for (std::int32_t col = 0; col < p.size; ++col) {
      const std::int64_t fx = std::int64_t{x} + col;
      if (fx < c.x0 || fx >= c.x1) continue;
      const std::uint8_t v = p.pixels[std::size_t(r) * std::size_t(p.size) + std::size_t(col)];
      if (v) frame.pixels[std::size_t(fy) * std::size_t(frame.width) + std::size_t(fx)] = colours[v];
    }
  }
}

namespace {

void show(gfx::Frame& f, const gfx::Colours& colours, const std::optional<Portrait>& p, std::int32_t x,
          std::int32_t y) {
  if (p) blit(f, colours, *p, x, y);
}

}  // namespace

void Cache::draw_kept(gfx::Frame& f, const gfx::Colours& colours, const sim::world::World& w,
                      sim::world::object::ObjId id, std::int32_t x, std::int32_t y, std::uint32_t face_seed,
                      bool small) {
  // face_seed is not in the key, so the seed of the first build stays in force. A failed build is
  // kept as none too and not tried again, and a kept face leaves the random streams alone.
  const std::pair key{small, id};
  auto it = faces.find(key);
  if (it == faces.end()) it = faces.emplace(key, build_as(w, id, false, face_seed, small)).first;
  show(f, colours, it->second, x, y);
}

void Cache::draw(gfx::Frame& f, const gfx::Colours& colours, const sim::world::World& w,
                 sim::world::object::ObjId id, std::int32_t x, std::int32_t y, std::uint32_t face_seed, bool small) {
  // Dead people are refused before the cache, so a face kept from earlier is not shown either;
  // draw_kept has no such test.
  if (w.is_dead(id)) return;
  draw_kept(f, colours, w, id, x, y, face_seed, small);
}

void Cache::draw_news(gfx::Frame& f, const gfx::Colours& colours, const sim::world::World& w,
                      const sim::news::Portrait& subject, std::int32_t x, std::int32_t y, std::uint32_t face_seed,
                      bool small) {
  if (const auto* p = std::get_if<sim::news::PersonPortrait>(&subject)) {
    if (w.is_dead(p->id)) return;
    // News people have their own map because their pictures differ: the v[0] sprite is left out
    // and the sepia table applied when loaded.
    const std::pair key{small, sim::world::object::ObjId{p->id}};
    auto it = news_people.find(key);
    if (it == news_people.end()) it = news_people.emplace(key, build_news(w, subject, face_seed, small)).first;
    show(f, colours, it->second, x, y);
    return;
  }
  const auto& look = std::get<sim::news::FacePortrait>(subject);
  const LookKey key{small, look.head, look.parts, look.key};
  auto it = news_looks.find(key);
  if (it == news_looks.end()) it = news_looks.emplace(key, build_news(w, subject, face_seed, small)).first;
  show(f, colours, it->second, x, y);
}

}  // namespace game::ui::portrait
