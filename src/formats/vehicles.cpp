/*
 * Reads the sprite file by recursive descent, with one small function per nested type passed to
 * u8_list as the element reader. All of them advance the same cursor, so the order of the reads is
 * the file layout and must not be changed to match the order of the struct members.
 */
#include "formats/vehicles.hpp"

namespace formats::vehicles {

Result<std::vector<std::uint16_t>> u16_list(cur::Cur& c) {
  TRY(auto n, c.u8());
  return c.u16s(n);
}

namespace {

using cur::u8_list;

Result<Frame> frame(cur::Cur& c) {
  Frame fr;
  TRY(fr.sprites, u16_list(c));
  TRY(fr.mark, c.u8());
  return fr;
}

Result<std::vector<Frame>> frames(cur::Cur& c) { return u8_list(c, frame); }

Result<Anim> anim(cur::Cur& c) {
  Anim a;
  TRY(a.directions, u8_list(c, frames));
  return a;
}

Result<PartDir> part_dir(cur::Cur& c) {
  PartDir pd;
  TRY(auto dx, c.u8());
  TRY(auto dy, c.u8());
  // The offsets are signed: a byte of 0xFE means -2.
  pd.dx = static_cast<std::int8_t>(dx);
  pd.dy = static_cast<std::int8_t>(dy);
  TRY(pd.frames, u8_list(c, u16_list));
  return pd;
}

Result<Part> part(cur::Cur& c) {
  Part p;
  TRY(p.key, c.u8());
  TRY(p.dirs, u8_list(c, part_dir));
  return p;
}

Result<ObjectType> object_type(cur::Cur& c) {
  ObjectType ot;
  TRY(ot.anims, u8_list(c, anim));
  TRY(ot.parts, u8_list(c, part));
  return ot;
}

}  // namespace

Result<VehicleSprites> parse(std::span<const std::uint8_t> bytes) {
  cur::Cur c(bytes, "VehicleAndStreetFurnitureSprites");
  // The sprite count comes first in the file but the sprites come last, so it is kept until the
  // types have been read.
  TRY(auto sprites, c.count32());
  VehicleSprites vs;
  TRY(vs.types, u8_list(c, object_type));
  TRY(vs.sprites, c.inline_sprites(sprites));
  TRY_VOID(c.done());
  return vs;
}

}  // namespace formats::vehicles
