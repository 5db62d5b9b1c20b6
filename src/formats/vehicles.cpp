#include "formats/vehicles.hpp"

namespace formats::vehicles {

Result<std::vector<std::uint16_t>> u16_list(cur::Cur& c) {
  TRY(auto n, c.u8());
  return c.u16s(n);
}

namespace {

Result<Anim> anim(cur::Cur& c) {
  Anim a;
  TRY(auto dirs, c.u8());
  a.directions.reserve(dirs);
  for (std::size_t d = 0; d < dirs; ++d) {
    TRY(auto frames, c.u8());
    std::vector<Frame> fs;
    fs.reserve(frames);
    for (std::size_t f = 0; f < frames; ++f) {
      Frame fr;
      TRY(fr.sprites, u16_list(c));
      TRY(fr.mark, c.u8());
      fs.push_back(std::move(fr));
    }
    a.directions.push_back(std::move(fs));
  }
  return a;
}

Result<Part> part(cur::Cur& c) {
  Part p;
  TRY(p.key, c.u8());
  TRY(auto dirs, c.u8());
  p.dirs.reserve(dirs);
  for (std::size_t d = 0; d < dirs; ++d) {
    PartDir pd;
    TRY(auto dx, c.u8());
    TRY(auto dy, c.u8());
    pd.dx = static_cast<std::int8_t>(dx);
    pd.dy = static_cast<std::int8_t>(dy);
    TRY(auto frames, c.u8());
    pd.frames.reserve(frames);
    for (std::size_t f = 0; f < frames; ++f) {
      TRY(auto list, u16_list(c));
      pd.frames.push_back(std::move(list));
    }
    p.dirs.push_back(std::move(pd));
  }
  return p;
}

}  // namespace

Result<VehicleSprites> parse(std::span<const std::uint8_t> bytes) {
  cur::Cur c(bytes, "VehicleAndStreetFurnitureSprites", false);
  TRY(auto sprites, c.count32());
  VehicleSprites vs;
  TRY(auto types, c.u8());
  vs.types.reserve(types);
  for (std::size_t t = 0; t < types; ++t) {
    ObjectType ot;
    TRY(auto anims, c.u8());
    ot.anims.reserve(anims);
    for (std::size_t a = 0; a < anims; ++a) {
      TRY(auto an, anim(c));
      ot.anims.push_back(std::move(an));
    }
    TRY(auto parts, c.u8());
    ot.parts.reserve(parts);
    for (std::size_t p = 0; p < parts; ++p) {
      TRY(auto pt, part(c));
      ot.parts.push_back(std::move(pt));
    }
    vs.types.push_back(std::move(ot));
  }
  TRY(vs.sprites, c.inline_sprites(sprites));
  TRY_VOID(c.done());
  return vs;
}

}  // namespace formats::vehicles
