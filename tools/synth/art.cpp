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

// A w x h picture: a one-pixel frame in `edge`, cells of `cell` pixels
// across, each filled with its own index from `fill` on, and a dot pattern
// of `mark` in each cell's middle.
formats::spr::Sprite boxed(unsigned w, unsigned h, unsigned cell, std::uint8_t edge, std::uint8_t fill,
                           std::uint8_t mark) {
  formats::spr::Sprite s;
  s.width = static_cast<std::uint16_t>(w);
  s.height = static_cast<std::uint16_t>(h);
  for (unsigned y = 0; y < h; ++y)
    for (unsigned x = 0; x < w; ++x) {
      const unsigned cx = x % cell;
      const bool border = y == 0 || y == h - 1 || cx == 0 || cx == cell - 1;
      const bool dot = cx > cell / 4 && cx < cell * 3 / 4 && y > h / 4 && y < h * 3 / 4 && (x + y) % 3 == 0;
      s.pixels.push_back(border ? edge : dot ? mark : static_cast<std::uint8_t>(fill + x / cell));
    }
  return s;
}

// The message log's bar: the right group's background (48 x 24), the left
// group's (96 x 24), then the held and the disabled looks of its six buttons.
std::vector<formats::spr::Sprite> message_buttons() {
  std::vector<formats::spr::Sprite> out{boxed(48, 24, 24, 20, 60, 20), boxed(96, 24, 24, 20, 64, 20)};
  for (unsigned i = 2; i < 14; ++i) out.push_back(boxed(24, 24, 24, 20, static_cast<std::uint8_t>(80 + i), 200));
  return out;
}

// The tagged list's view buttons (selected and not, for each view) and the
// scroll arrows (up, down, then both pressed).
std::vector<formats::spr::Sprite> tag_buttons() {
  std::vector<formats::spr::Sprite> out;
  for (unsigned i = 0; i < 4; ++i)
    out.push_back(boxed(40, 16, 40, 20, static_cast<std::uint8_t>(i % 2 ? 60 : 110 + i), 200));
  return out;
}
std::vector<formats::spr::Sprite> arrows() {
  std::vector<formats::spr::Sprite> out;
  for (unsigned i = 0; i < 4; ++i)
    out.push_back(boxed(12, 12, 12, 20, static_cast<std::uint8_t>(i < 2 ? 90 : 130), 200));
  return out;
}

// The window icons: the three toolbars (288 x 24, twelve 24-pixel buttons),
// the row's filler, the pressed looks, the greyed mask and the message log
// group; the rest patterned.
std::vector<formats::spr::Sprite> window_icons() {
  auto out = sheet(88, 11);
  const std::uint8_t looks[3] = {40, 70, 100};  // street, rooftop, plan
  for (unsigned k = 0; k < 3; ++k) out[k] = boxed(288, 24, 24, 20, looks[k], 200);
  out[5] = boxed(136, 25, 24, 30, 140, 30);
  out[8] = boxed(32, 24, 32, 20, 160, 20);
  for (unsigned i = 9; i <= 18; ++i) out[i] = boxed(24, 24, 24, 250, static_cast<std::uint8_t>(170 + i), 250);
  for (unsigned i = 20; i <= 29; ++i) out[i] = boxed(24, 24, 24, 245, static_cast<std::uint8_t>(190 + i), 245);
  for (unsigned i = 49; i <= 61; ++i)
    if (i != 53 && (i <= 52 || i >= 57)) out[i] = boxed(24, 25, 24, 10, static_cast<std::uint8_t>(i * 2), 10);
  out[53] = boxed(40, 25, 40, 12, 120, 12);
  out[61] = boxed(40, 25, 40, 12, 130, 200);
  out[78] = boxed(24, 24, 24, 0, 0, 5);
  return out;
}

// A ring of `edge` round a filled square, offset so that it centres on the
// drawing position when `centred`.
formats::spr::Sprite mark(unsigned side, std::uint8_t edge, std::uint8_t fill, bool centred) {
  formats::spr::Sprite s = boxed(side, side, side, edge, fill, edge);
  if (centred) s.x_offset = s.y_offset = 0;
  return s;
}

// Marks, icons and the overlay key of the plan and the rooftop: event
// marks 4 to 7, the key 8, gang building marks 9 to 12 and 34 to 37 by
// colour slot, the headquarters of the plan 13 to 20, business icons 21 to
// 33 and the player's own mark 38; each its own colours.
std::vector<formats::spr::Sprite> headquarters() {
  std::vector<formats::spr::Sprite> out;
  for (unsigned i = 0; i < 39; ++i) {
    if (i == 8) {
      out.push_back(boxed(64, 40, 16, 15, 124, 247));  // the key: four class colours
    } else if (i >= 13 && i <= 20) {
      out.push_back(mark(20, 15, static_cast<std::uint8_t>(100 + 9 * (i - 13)), false));
    } else {
      out.push_back(mark(10 + i % 4, static_cast<std::uint8_t>(30 + i), static_cast<std::uint8_t>(150 + 2 * i), false));
    }
  }
  return out;
}

// The rooftop's vehicles: seven groups of 16 directions, each direction a
// line of its own across the body, each group its own colour; trams 112
// and 113, trains 114 to 118.
std::vector<formats::spr::Sprite> medmap_vehicles() {
  std::vector<formats::spr::Sprite> out;
  for (unsigned i = 0; i < 119; ++i) {
    formats::spr::Sprite s;
    const bool rail = i >= 112;
    s.width = rail ? 12 : 10, s.height = rail ? 12 : 10;
    const std::uint8_t ink = static_cast<std::uint8_t>(rail ? 60 + 7 * (i - 112) : 20 + 11 * (i / 16));
    const unsigned dir = i % 16;
    for (unsigned y = 0; y < s.height; ++y)
      for (unsigned x = 0; x < s.width; ++x) {
        const bool body = x > 0 && y > 0 && x + 1 < s.width && y + 1 < s.height;
        const bool nose = (dir < 8 ? x : y) == dir % 8 + 1;
        s.pixels.push_back(body ? (nose ? 255 : ink) : 0);
      }
    out.push_back(s);
  }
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
  in.write("Graphics/WindowIcons.spr", spr_file(art::window_icons()));
  in.write("Graphics/MessageButtons.spr", spr_file(art::message_buttons()));
  in.write("Graphics/TagButtons.spr", spr_file(art::tag_buttons()));
  in.write("Graphics/Arrows.spr", spr_file(art::arrows()));
  in.write("Graphics/Headquarters.spr", spr_file(art::headquarters()));
  in.write("Graphics/MEDMAP_VEHICLES.spr", spr_file(art::medmap_vehicles()));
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
