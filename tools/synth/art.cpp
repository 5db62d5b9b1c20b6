// Fonts and sheets of the shared art, and the organiser's art sets.
#include "synth/art.hpp"

#include <string>

#include "synth/install.hpp"
#include "synth/media.hpp"

namespace synth {

namespace art {

namespace {

void put16(std::vector<std::uint8_t>& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}

formats::spr::Sprite patterned(unsigned w, unsigned h, int dx, int dy, unsigned seed) {
  formats::spr::Sprite s;
  s.width = static_cast<std::uint16_t>(w);
  s.height = static_cast<std::uint16_t>(h);
  s.x_offset = static_cast<std::int16_t>(dx);
  s.y_offset = static_cast<std::int16_t>(dy);
  for (unsigned i = 0; i < w * h; ++i) s.pixels.push_back((seed + i) % 3 == 0 ? 0 : 1 + (seed * 17 + i) % 250);
  return s;
}

std::vector<formats::spr::Sprite> sheet(std::size_t count, unsigned seed) {
  std::vector<formats::spr::Sprite> out;
  for (std::size_t i = 0; i < count; ++i)
    out.push_back(patterned(2 + (i * 5 + seed) % 17, 2 + (i * 3) % 11, static_cast<int>(i % 5) - 2,
                            static_cast<int>(i % 4) - 2, static_cast<unsigned>(i) + seed));
  return out;
}

}  // namespace

std::vector<std::uint8_t> spr_file(const std::vector<formats::spr::Sprite>& sprites) {
  std::vector<std::uint8_t> f;
  const std::uint32_t count = static_cast<std::uint32_t>(sprites.size());
  put16(f, count & 0xFFFF);
  put16(f, count >> 16);
  std::uint32_t data = 4 + 16 * count;
  for (const auto& s : sprites) {
    put16(f, s.width);
    put16(f, s.height);
    put16(f, static_cast<std::uint16_t>(s.x_offset));
    put16(f, static_cast<std::uint16_t>(s.y_offset));
    put16(f, s.centre_width);
    put16(f, s.lift);
    put16(f, data & 0xFFFF);
    put16(f, data >> 16);
    data += static_cast<std::uint32_t>(s.pixels.size());
  }
  for (const auto& s : sprites) f.insert(f.end(), s.pixels.begin(), s.pixels.end());
  return f;
}

std::vector<formats::spr::Sprite> text_font() {
  std::vector<formats::spr::Sprite> out;
  for (unsigned c = 0; c < 256; ++c) out.push_back(patterned(1 + c % 7, 5 + c % 4, 0, static_cast<int>(c % 3) - 1, c));
  return out;
}

formats::spr::Sprite org_sprite(std::size_t s, std::size_t i, bool small) {
  formats::spr::Sprite p;
  const unsigned w = static_cast<unsigned>(4 + (s + i) % 13), h = static_cast<unsigned>(3 + i % 5);
  p.width = static_cast<std::uint16_t>(small ? w * 4 / 5 + 1 : w);
  p.height = static_cast<std::uint16_t>(small ? h * 4 / 5 + 1 : h);
  p.x_offset = static_cast<std::int16_t>(static_cast<int>(i % 3) - 1);
  p.y_offset = static_cast<std::int16_t>(i % 2);
  p.pixels.assign(std::size_t{p.width} * p.height, static_cast<std::uint8_t>(1 + (s * 7 + i) % 250));
  return p;
}

}  // namespace art

void write_art(Install& in) {
  using art::spr_file;
  in.write("Graphics/TextFont.spr", spr_file(art::text_font()));
  in.write("Graphics/Dots.spr", spr_file(art::sheet(12, 3)));
  in.write("Graphics/TooltipFont.spr", spr_file(art::sheet(256, 5)));
  in.write("Graphics/BuildingWindow.spr", spr_file(art::sheet(12, 7)));
  in.write("Graphics/WindowIcons.spr", spr_file(art::sheet(88, 11)));
  in.write("Graphics/Interface/800/Font.spr", spr_file(art::sheet(256, 13)));
  const char* sp[] = {"SP_HEADLINE_FONT.spr", "SP_TITLE_FONT.spr", "SP_LEADER_FONT.spr"};
  for (unsigned k = 0; k < 3; ++k)
    in.write(std::string("Graphics/Interface/800/") + sp[k], spr_file(art::sheet(256, 17 + k)));

  for (bool small : {false, true}) {
    const std::string dir = small ? "Graphics/Interface/640/" : "Graphics/Interface/800/";
    bitmap(in, dir + "Newspaper.bmp", small ? 640 : 800, small ? 480 : 600, 0);
    for (std::size_t s = 0; s < art::ORG_SHEETS.size(); ++s) {
      if (small && art::ORG_SHEETS[s] == "PageBottom.spr") continue;
      std::vector<formats::spr::Sprite> sheet;
      for (std::size_t i = 0; i < art::ORG_SHEET_SPRITES; ++i) sheet.push_back(art::org_sprite(s, i, small));
      in.write(dir + std::string(art::ORG_SHEETS[s]), spr_file(sheet));
    }
  }
  bitmap(in, "Graphics/Interface/800/Newspaper1024.bmp", 1024, 768, 0);

  // The clock panel's dial (sprite 48 is the panel's face and size) and its
  // buttons.
  auto dial = art::sheet(50, 23);
  dial[48] = art::patterned(67, 88, 0, 0, 1);
  in.write("Graphics/Clock.spr", spr_file(dial));
  in.write("Graphics/ClockButtons.spr", spr_file(art::sheet(10, 29)));
}

}  // namespace synth
