/*
 * Loads the street view's pictures from the game folder into one StreetArt and widens the gang
 * marks to eight colour slots. Loading stops at the first required file that fails, while a damage
 * sheet that yields nothing just leaves that list empty. The recoloured marks come last because
 * they are copied out of the loaded vehicle sheet. marks_base is set only when those copies are
 * added, and mark_anim reads it to choose between them and the loaded animations.
 */
#include "game/views/street/art.hpp"

#include "base/text.hpp"

namespace game::views::street {

namespace {

// A parse failure names the file.
template <class T>
std::expected<T, std::string> parsed(std::string_view rel, formats::Result<T> r) {
  if (!r) return std::unexpected(base::cat(rel, ": ", r.error().display()));
  return std::move(*r);
}

}  // namespace

std::expected<StreetArt, std::string> StreetArt::load(const formats::GameDir& game) {
  StreetArt a;
  auto read = [&](std::string_view rel) -> std::expected<base::ByteBuf, std::string> {
    auto bytes = game.read(rel, formats::FileKind::picture);
    if (!bytes) return std::unexpected(base::cat(rel, ": ", bytes.error().display()));
    return std::move(*bytes);
  };
  auto tiles = read("Graphics/Map Graphics/locations.tyl");
  if (!tiles) return std::unexpected(tiles.error());
  a.location_tiles = formats::tyl::parse_locations(*tiles);

  auto locations = read("Graphics/Map Graphics/locations.dat");
  if (!locations) return std::unexpected(locations.error());
  auto l = parsed("Graphics/Map Graphics/locations.dat", formats::locations::parse_locations(*locations));
  if (!l) return std::unexpected(l.error());
  a.locations = std::move(*l);

  auto people = read("Graphics/PeopleSprites.dat");
  if (!people) return std::unexpected(people.error());
  auto p = parsed("Graphics/PeopleSprites.dat", formats::people::parse(*people));
  if (!p) return std::unexpected(p.error());
  a.people = std::move(*p);

  auto vehicles = read("Graphics/VehicleAndStreetFurnitureSprites.dat");
  if (!vehicles) return std::unexpected(vehicles.error());
  auto v = parsed("Graphics/VehicleAndStreetFurnitureSprites.dat", formats::vehicles::parse(*vehicles));
  if (!v) return std::unexpected(v.error());
  a.vehicles = std::move(*v);

  auto shadow = read("Graphics/shadow.spr");
  if (!shadow) return std::unexpected(shadow.error());
  auto s = parsed("Graphics/shadow.spr", formats::spr::parse(*shadow));
  if (!s) return std::unexpected(s.error());
  // front() on an empty vector is undefined, so a file that parses to no sprites has to fail here.
  if (s->empty()) return std::unexpected(std::string("Graphics/shadow.spr: no sprite"));
  a.shadow = std::move(s->front());

  if (auto d = formats::parse_optional(game, "Graphics/Damage.dat", formats::FileKind::picture,
                                      formats::locations::parse_damage))
      for (const auto& group : d->groups) {
        // A set is added even for an empty group, so a group's index in the file stays its index
        // in damage.
        auto& set = a.damage.emplace_back();
        for (const auto& ds : group) {
          formats::spr::Sprite sp;
          sp.pixels = ds.pixels;
          sp.width = static_cast<std::uint16_t>(ds.width);
          sp.height = static_cast<std::uint16_t>(ds.height);
          sp.x_offset = ds.x_offset;
          sp.y_offset = ds.y_offset;
          sp.centre_width = ds.centre_width;
          sp.lift = ds.lift;
          set.push_back(std::move(sp));
        }
      }
  a.marks_base.reset();
  a.add_fan_marks();
  return a;
}

void StreetArt::add_fan_marks() {
  auto& types = vehicles.types;
  // The copies are found by position after the first 20 animations, so any other count leaves the
  // sheet alone. This also makes a second call do nothing, as the count is then 36.
  if (types.size() <= MARK_TYPE || types[MARK_TYPE].anims.size() != MARK_ANIMS) return;
  std::vector<formats::vehicles::Anim> copies;
  for (std::size_t n : {0u, 6u, 12u, 16u})
    for (std::uint8_t c : FAN_MARK_INKS) {
      formats::vehicles::Anim copy = types[MARK_TYPE].anims[n];
      for (auto& dir : copy.directions)
        for (auto& frame : dir)
          for (auto& s : frame.sprites) {
            // Frames hold 16-bit sprite indices. Once the sheet is full, or if the index is out of
            // range, the frame keeps its original sprite and colour.
            if (s >= vehicles.sprites.size() || vehicles.sprites.size() >= 0xFFFF) continue;
            formats::spr::Sprite sp = vehicles.sprites[s];
            for (auto& px : sp.pixels)
              if (px == 179) px = c;
            vehicles.sprites.push_back(std::move(sp));
            s = static_cast<std::uint16_t>(vehicles.sprites.size() - 1);
          }
      copies.push_back(std::move(copy));
    }
  marks_base = MARK_ANIMS;
  for (auto& c : copies) types[MARK_TYPE].anims.push_back(std::move(c));
}

std::size_t StreetArt::mark_anim(std::uint64_t slot, std::uint64_t anim) const {
  if (slot < 4 || slot > 7 || !marks_base) return static_cast<std::size_t>(slot + anim);
  // Copies lie in groups of four, one per ink, in the order 0, 6, 12, 16. Slot 6 with animation 12
  // gives 20 + 2 + 8 = 30. Any other animation number falls back to the group of 0.
  const std::size_t k = anim == 6 ? 4 : anim == 12 ? 8 : anim == 16 ? 12 : 0;
  return *marks_base + static_cast<std::size_t>(slot - 4) + k;
}

}  // namespace game::views::street
