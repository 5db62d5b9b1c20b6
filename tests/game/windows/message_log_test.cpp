#include "game/windows/message_log.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/loop/win_drag.hpp"
#include "game/loop/window_stack.hpp"
#include "game/loop/wins/msg_log.hpp"
#include "game/session/session.hpp"
#include "sim/news/message_log.hpp"
#include "sim/news/news_fx.hpp"
#include "sim/world/world.hpp"
#include "windows_fx.hpp"

namespace {

namespace ml = game::windows::msglog;
using sim::world::message_log::LogMessage;

using windows_fx::solid;

// Glyphs `gw` wide and 12 high; colours 0x1000 + index; no frame sheet, so
// the borders are 4, 4, 21, 4; no icons: a 256 x 24 strip.
game::gfx::Art art_with(std::uint16_t gw = 5) { return windows_fx::text_art(256, gw, 12, 0x1000u); }

LogMessage msg(std::uint32_t serial, std::int16_t x = 3, std::int16_t y = 4) {
  LogMessage m;
  m.serial = serial;
  m.pos = sim::world::Pos::at(x, y, 10, 20);
  m.kind = 4;
  return m;
}

// The news tests' city of four gangs, 8 x 4 blocks, the player in slot 1
// with `list` in category 2, sent by a civilian.
sim::world::World world_with(std::vector<LogMessage> list) {
  news_fx::Fx fx(4);
  sim::world::World w = std::move(fx.w);
  w.player_gang = 1;
  const auto from = w.add_object(news_fx::Class::Civilian, news_fx::ObjData(news_fx::p::Civilian{}));
  for (auto& m : list) m.from = from;
  w.logs.logs[1].lists[2] = std::move(list);
  return w;
}

// The window opens at (500, 70), 240 wide; the text area's top is
// 70 + 21 + 24 = 115 and, with no button sprites (48 x 24 and 24 x 24), the
// bar stands at 115 + 91 = 206: 408 from x 504, 409 from 528, 410 from 552,
// 411 from 576, the counter from 600, 412 from 696 and 413 from 720.
constexpr std::int32_t BAR_Y = 210;
constexpr std::int32_t BAR_X[] = {510, 530, 560, 580, 700, 730};

// The window with its settings, opened and closed as the loop does.
struct Log : ml::LogSettings {
  std::optional<ml::LogWin> win;
  void open(const sim::world::World& w, const game::gfx::Art& art, ml::Buttons b, std::uint32_t category,
            std::int32_t sw, std::int32_t sh) {
    if (category > 3) return;
    if (!win) win = ml::LogWin::make(w, art, b, *this, sw, sh);
    win->show(w, art, b, category);
  }
  std::optional<std::uint32_t> zone(const game::gfx::Art& art, ml::Buttons b, std::int32_t x, std::int32_t y) const {
    if (!win) return std::nullopt;
    return win->zone(art, b, x, y);
  }
  bool press(const game::gfx::Art& art, ml::Buttons b, std::int32_t x, std::int32_t y) {
    if (!win) return false;
    const auto p = win->press(art, b, *this, x, y);
    if (p == ml::LogWin::Press::close) win.reset();
    return p != ml::LogWin::Press::missed;
  }
  std::optional<std::pair<std::int32_t, std::int32_t>> release(sim::world::World& w, const game::gfx::Art& art,
                                                               ml::Buttons b, std::int32_t x, std::int32_t y) {
    if (!win) return std::nullopt;
    return win->release(w, art, b, x, y);
  }
  void update(sim::world::World& w, const game::gfx::Art& art, ml::Buttons b) {
    if (win) win->update(w, art, b);
  }
  std::optional<ml::Tip> tooltip(const game::gfx::Art& art, ml::Buttons b, std::int32_t x, std::int32_t y) {
    if (!win) return std::nullopt;
    return win->tooltip(art, b, x, y);
  }
  void draw(game::gfx::Frame& f, const game::gfx::Art& art, ml::Buttons b) const {
    if (win) win->draw(f, art, b, *this);
  }
};

void click(Log& ui, sim::world::World& w, const game::gfx::Art& art, std::int32_t x, std::int32_t y) {
  ASSERT_TRUE(ui.press(art, {}, x, y));
  ui.release(w, art, {}, x, y);
}

std::vector<std::uint8_t> states(const Log& ui) { return {ui.win->states.begin(), ui.win->states.end()}; }

TEST(MessageLog, OpensOnTheNewestOrAnEmptyCategory) {
  const news_fx::StandardTexts texts;
  const auto art = art_with();
  auto w = world_with({msg(1), msg(2), msg(3)});
  Log ui;
  ui.open(w, art, {}, 0, 800, 600);
  ASSERT_TRUE(ui.win);
  EXPECT_EQ(ui.win->geom, (game::ui::windrag::Geom{0, 715, -240, 1040, 500, 70, 240, 139}));
  EXPECT_EQ(ui.win->entries.size(), 0u);
  EXPECT_EQ(states(ui), (std::vector<std::uint8_t>{2, 2, 2, 2, 2, 2}));
  // Switching the open window to category 2 shows its last message.
  ui.open(w, art, {}, 2, 800, 600);
  EXPECT_EQ(ui.win->current, 2u);
  EXPECT_EQ(states(ui), (std::vector<std::uint8_t>{0, 0, 2, 2, 0, 0}));
  EXPECT_EQ(ui.zone(art, {}, BAR_X[0], BAR_Y), ml::FIRST);
  // Other categories are not opened.
  ui.win.reset();
  ui.open(w, art, {}, 4, 800, 600);
  EXPECT_FALSE(ui.win);
  // A small screen: limits and size from it; the place is remembered.
  ui.place = {};
  ui.open(w, art, {}, 2, 200, 100);
  // The text area's minimum is 68 - 24; the message is taller.
  EXPECT_EQ(ui.win->min_text_h, 44);
  EXPECT_GT(ui.win->text_h, 44);
  EXPECT_EQ(ui.win->geom, (game::ui::windrag::Geom{0, 168, -168, 368, 0, 70, 168, 24 + 24 + ui.win->text_h}));
  EXPECT_TRUE(ui.place.present);
  EXPECT_EQ(ui.place.x, -100);
}

TEST(MessageLog, BarZones) {
  const news_fx::StandardTexts texts;
  const auto art = art_with();
  auto w = world_with({msg(1)});
  Log ui;
  EXPECT_EQ(ui.zone(art, {}, 600, 100), std::nullopt);  // closed
  ui.open(w, art, {}, 2, 800, 600);
  struct Case {
    std::int32_t x, y;
    std::uint32_t want;
  } cases[] = {{504, 206, 408}, {527, 226, 408}, {528, 206, 409}, {552, 206, 410}, {599, 206, 411},
               {600, 206, 9},   {695, 206, 9},   {696, 206, 412}, {720, 206, 413}, {740, 206, 413},
               {600, 205, 9},   {504, 230, 8},   {520, 80, 400},  {600, 80, 402},  {504, 100, 100},
               {504 + 24 * 9, 100, 109},         {499, 100, 0}};
  for (const auto& c : cases) EXPECT_EQ(ui.zone(art, {}, c.x, c.y), c.want) << c.x << "," << c.y;
}

TEST(MessageLog, PagingAndReleasingElsewhere) {
  const news_fx::StandardTexts texts;
  const auto art = art_with();
  auto w = world_with({msg(1), msg(2), msg(3)});
  Log ui;
  ui.open(w, art, {}, 2, 800, 600);
  struct Step {
    int button;  // 0 to 3: first, previous, next, last
    std::size_t current;
    std::vector<std::uint8_t> states;
  } steps[] = {{1, 1, {0, 0, 0, 0, 0, 0}}, {0, 0, {2, 2, 0, 0, 0, 0}}, {2, 1, {0, 0, 0, 0, 0, 0}},
               {3, 2, {0, 0, 2, 2, 0, 0}}, {1, 1, {0, 0, 0, 0, 0, 0}}, {2, 2, {0, 0, 2, 2, 0, 0}}};
  for (const auto& s : steps) {
    click(ui, w, art, BAR_X[s.button], BAR_Y);
    EXPECT_EQ(ui.win->current, s.current) << s.button;
    EXPECT_EQ(states(ui), s.states) << s.button;
  }
  // A disabled button takes the press but holds nothing.
  ASSERT_TRUE(ui.press(art, {}, BAR_X[2], BAR_Y));
  EXPECT_EQ(ui.win->states[2], 2);
  EXPECT_FALSE(ui.win->pressed);
  // Released outside its button: back to normal, nothing happens.
  ASSERT_TRUE(ui.press(art, {}, BAR_X[0], BAR_Y));
  EXPECT_EQ(ui.win->states[0], 1);
  EXPECT_EQ(ui.release(w, art, {}, BAR_X[1], BAR_Y), std::nullopt);
  EXPECT_EQ(ui.win->states[0], 0);
  EXPECT_EQ(ui.win->current, 2u);
  // Presses off the window are not taken; the close box closes it.
  EXPECT_FALSE(ui.press(art, {}, 10, 10));
  EXPECT_TRUE(ui.press(art, {}, 510, 80));
  EXPECT_FALSE(ui.win);
}

TEST(MessageLog, DeleteRemovesTheSerialAndShowsTheNeighbour) {
  const news_fx::StandardTexts texts;
  const auto art = art_with();
  struct Case {
    const char* what;
    std::vector<std::uint32_t> serials;
    std::vector<int> pages;  // buttons pressed before deleting
    std::vector<std::uint32_t> left;
    std::size_t current;  // after the next update
  } cases[] = {{"the last shows its predecessor", {1, 3, 2}, {}, {1, 3}, 1},
               {"the first shows its successor", {1, 2, 3}, {0}, {2, 3}, 0},
               {"every copy of the serial goes", {1, 2, 3, 2}, {1, 1}, {1, 3}, 1}};
  for (const auto& c : cases) {
    std::vector<LogMessage> list;
    for (auto serial : c.serials) list.push_back(msg(serial));
    auto w = world_with(list);
    Log ui;
    ui.open(w, art, {}, 2, 800, 600);
    for (int b : c.pages) click(ui, w, art, BAR_X[b], BAR_Y);
    click(ui, w, art, BAR_X[5], BAR_Y);
    std::vector<std::uint32_t> left;
    for (const auto& m : w.logs.logs[1].lists[2]) left.push_back(m.serial);
    EXPECT_EQ(left, c.left) << c.what;
    EXPECT_TRUE(w.logs.logs[1].changed[2]) << c.what;
    ui.update(w, art, {});
    EXPECT_FALSE(w.logs.logs[1].changed[2]);
    EXPECT_EQ(ui.win->current, c.current) << c.what;
    EXPECT_EQ(ui.win->entries.size(), c.left.size()) << c.what;
  }
  // The update keeps the shown message by its serial when others arrive.
  auto w = world_with({msg(1), msg(2)});
  Log ui;
  ui.open(w, art, {}, 2, 800, 600);
  w.logs.logs[1].lists[2] = {msg(0), msg(1), msg(2), msg(5)};
  ui.update(w, art, {});
  EXPECT_EQ(ui.win->current, 1u);  // nothing flagged: no reload
  w.logs.logs[1].changed[2] = true;
  ui.update(w, art, {});
  EXPECT_EQ(ui.win->current, 2u);
  EXPECT_EQ(states(ui), (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0}));
}

TEST(MessageLog, GoToIsTheFinePlaceWithinTheMap) {
  const news_fx::StandardTexts texts;
  const auto art = art_with();
  struct Case {
    std::int16_t x, y;
    bool enabled;
  } cases[] = {{3, 4, true}, {-1, 4, false}, {3, -1, false}, {40, 20, true}, {41, 4, false}, {3, 21, false}};
  for (const auto& c : cases) {
    auto w = world_with({msg(1, c.x, c.y)});
    Log ui;
    ui.open(w, art, {}, 2, 800, 600);
    EXPECT_EQ(ui.win->states[4], c.enabled ? 0 : 2) << c.x << "," << c.y;
    ASSERT_TRUE(ui.press(art, {}, BAR_X[4], BAR_Y));
    const auto at = ui.release(w, art, {}, BAR_X[4], BAR_Y);
    if (c.enabled) EXPECT_EQ(at, (std::pair{c.x * 96 + 10, c.y * 96 + 20}));
    else EXPECT_EQ(at, std::nullopt);
    EXPECT_EQ(ui.win->states[4], c.enabled ? 0 : 2);
  }
  game::session::Session s;
  s.world = world_with({msg(1), msg(2, 7, 9)});
  EXPECT_EQ(ml::newest_place(s, 2), (std::pair{7 * 96 + 10, 9 * 96 + 20}));
  EXPECT_EQ(ml::newest_place(s, 1), std::nullopt);
  s.world.logs.logs[1].changed = {true, false, true, false};
  EXPECT_EQ(ml::local_alerts(s), 0x00010001u);
  s.world.player_gang = 8;
  EXPECT_EQ(ml::local_alerts(s), 0u);
  EXPECT_EQ(ml::newest_place(s, 2), std::nullopt);
}

TEST(MessageLog, TheWindowFollowsTheMessagesLength) {
  // Glyphs 60 wide: three or four characters a line of 240, 12 rows high.
  const news_fx::StandardTexts texts;
  const auto art = art_with(60);
  auto w = world_with({msg(1), msg(2)});
  Log ui;
  ui.open(w, art, {}, 2, 800, 600);
  const std::int32_t min = ui.win->min_text_h;
  ASSERT_EQ(min, 91);
  const std::int32_t e = 12 * std::int32_t(ui.win->lines.size());
  ASSERT_GT(e, min);
  EXPECT_EQ(ui.win->text_h, e);
  EXPECT_EQ(ui.win->geom.h, e + 24 + 24);
  // Narrow glyphs: the text fits, and the window shrinks again since its
  // text area stands above its minimum.
  const auto narrow = art_with(1);
  ui.win->render_text(w, narrow, ml::Measures::of(narrow, {}));
  const std::int32_t short_e = 12 * std::int32_t(ui.win->lines.size());
  ASSERT_LT(short_e, min);
  EXPECT_EQ(ui.win->text_h, short_e);
  // At its minimum a short text leaves it as it is.
  Log fresh;
  fresh.open(w, narrow, {}, 2, 800, 600);
  EXPECT_EQ(fresh.win->text_h, min);
}

TEST(MessageLog, SwitchesTravelInTheLogFlagsWord) {
  const news_fx::StandardTexts texts;
  const auto art = art_with();
  auto w = world_with({msg(1)});
  w.msg_filter = 0x80u | 0x0200u | (1u << 3);  // bit 7, category 1's byte, filter 2
  Log ui;
  ui.load_flags(w);
  EXPECT_EQ((std::vector<std::uint8_t>(ui.alerts.begin(), ui.alerts.end())), (std::vector<std::uint8_t>{0, 1, 0, 0}));
  EXPECT_EQ(ui.filters[2], 1);
  ui.open(w, art, {}, 2, 800, 600);
  struct Case {
    std::int32_t button;  // strip button
    std::uint32_t word;
  } cases[] = {{0, 0x0180u | (1u << 3) | 1u},        {4, 0x0180u | (1u << 3) | 1u | (1u << 1)},
               {6, 0x0180u | 1u | (1u << 1)},        {3, 0x01000180u | 1u | (1u << 1)},
               {1, 0x01000080u | 1u | (1u << 1)},    {9, 0x01000080u | 1u | (1u << 1) | (1u << 6)}};
  for (const auto& c : cases) {
    ASSERT_TRUE(ui.press(art, {}, 504 + 24 * c.button + 3, 100));
    ui.store_flags(w);
    EXPECT_EQ(w.msg_filter, c.word) << c.button;
  }
  // Without a word, bit 7 is written clear.
  sim::world::World fresh = world_with({});
  Log none;
  none.filters[5] = 1;
  none.store_flags(fresh);
  EXPECT_EQ(fresh.msg_filter, 1u << 6);
}

TEST(MessageLog, FanButtons) {
  const news_fx::StandardTexts texts;
  const auto art = art_with();
  // Eight gangs of colour slots 0, 5, 1, 7, 5, 2, 3, 0: buttons for 5 and 7.
  auto w = world_with({msg(1)});
  w.gang_slots.resize(8);
  w.gang_colours = {0, 5, 1, 7, 5, 2, 3, 0};
  EXPECT_EQ(ml::fan_colours(w), (std::vector<std::uint8_t>{5, 7}));
  Log ui;
  ui.open(w, art, {}, 2, 800, 600);
  EXPECT_EQ(ui.win->fan_h, 24);
  EXPECT_EQ(ui.win->geom.h, 24 + 24 + 115);
  // The fan row from y 115 to 138 (its first row the strip's last), one
  // 24-pixel button each.
  EXPECT_EQ(ui.zone(art, {}, 504, 115), 100u);
  EXPECT_EQ(ui.zone(art, {}, 504, 116), 111u);
  EXPECT_EQ(ui.zone(art, {}, 527, 138), 111u);
  EXPECT_EQ(ui.zone(art, {}, 528, 120), 113u);
  EXPECT_EQ(ui.zone(art, {}, 552, 120), 9u);
  EXPECT_EQ(ui.zone(art, {}, 504, 139), 9u);
  ASSERT_TRUE(ui.press(art, {}, 530, 120));
  ui.store_flags(w);
  EXPECT_TRUE(sim::news::message_log::fan_filter(w, 7));
  EXPECT_FALSE(sim::news::message_log::fan_filter(w, 5));
  // In a four-gang world the colours are masked with 3: no fan row.
  w.gang_slots.resize(4);
  w.gang_colours = {4, 5, 6, 7, 0, 0, 0, 0};
  EXPECT_EQ(ml::fan_colours(w), (std::vector<std::uint8_t>{}));
}

TEST(MessageLog, AWideStripReachesSlotFoursFanSwitch) {
  // Strip sprite 288 wide: right of the tenth button still a strip button
  // (part 110, colour slot 4's fan switch), even with four gangs.
  const news_fx::StandardTexts texts;
  auto art = art_with();
  for (int i = 0; i < 82; ++i) art.window_icons.push_back(solid(24, 24, 1));
  art.window_icons[81] = solid(288, 24, 1);
  auto w = world_with({msg(1)});
  Log ui;
  ui.open(w, art, {}, 2, 800, 600);
  // At 240 wide the right edge band starts at dx 237; a window wider than
  // its strip shows the strip's end.
  EXPECT_EQ(ui.zone(art, {}, 504 + 240, 100), 6u);
  ui.win->geom.w = 320;
  EXPECT_EQ(ui.zone(art, {}, 504 + 240, 100), 110u);
  EXPECT_EQ(ui.zone(art, {}, 504 + 288, 100), 112u);
  EXPECT_EQ(ui.zone(art, {}, 504 + 289, 100), 11u);
  ASSERT_TRUE(ui.press(art, {}, 504 + 289, 100));
  EXPECT_EQ(ui.fan_filters[0], 0);
  ASSERT_TRUE(ui.press(art, {}, 504 + 250, 100));
  EXPECT_EQ(ui.fan_filters[0], 1);
}

TEST(MessageLog, TooltipsAndBlinking) {
  const news_fx::StandardTexts texts;
  const auto art = art_with();
  auto w = world_with({msg(1)});
  Log ui;
  ui.open(w, art, {}, 2, 800, 600);
  struct Case {
    std::int32_t x, y;
    std::optional<ml::Tip> want;
  } cases[] = {{504, 100, ml::Tip{89, 504, 130}},       {504 + 24 * 3, 100, ml::Tip{92, 576, 130}},
               {504 + 24 * 4, 100, ml::Tip{540, 600, 130}}, {504 + 24 * 9, 100, ml::Tip{545, 720, 130}},
               {BAR_X[0], BAR_Y, ml::Tip{71, 504, 115 + 91 + 24 + 15}}, {BAR_X[3], BAR_Y, ml::Tip{72, 576, 245}},
               {BAR_X[5], BAR_Y, ml::Tip{76, 720, 245}},   {600, 80, std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(ui.tooltip(art, {}, c.x, c.y), c.want) << c.x << "," << c.y;
  EXPECT_EQ(ui.win->hovered, 402u);
  ui.blink_until = {100, 0, 300, 50};
  EXPECT_EQ(ui.blinking(60), 0x00010001u);
  EXPECT_EQ(ui.blinking(300), 0u);
}

TEST(MessageLog, DrawsTheCounterTextAndDisabledLooks) {
  const news_fx::StandardTexts texts;
  const auto art = art_with();
  // Button sheet: 0 and 1 the groups' backgrounds, 2 to 13 looks of value 100 + index.
  std::vector<formats::spr::Sprite> b{solid(48, 24, 1), solid(96, 24, 2)};
  for (int i = 2; i < 14; ++i) b.push_back(solid(24, 24, std::uint8_t(100 + i)));
  auto w = world_with({msg(1), msg(2)});
  Log ui;
  ui.open(w, art, b, 2, 800, 600);
  game::gfx::Frame f(800, 300);
  ui.draw(f, art, b);
  auto at = [&](int x, int y) { return f.pixels[std::size_t(y) * 800 + std::size_t(x)]; };
  EXPECT_EQ(at(504, 200), 0x1000u + 251);      // text area
  EXPECT_EQ(at(601, 207), 0x1000u + 102);      // counter field
  EXPECT_EQ(at(504, 207), 0x1000u + 2);        // left group, 408 normal
  EXPECT_EQ(at(552, 207), 0x1000u + 100 + 12); // 410 disabled
  EXPECT_EQ(at(576, 207), 0x1000u + 100 + 13); // 411 disabled
  EXPECT_EQ(at(696, 207), 0x1000u + 1);        // right group
  EXPECT_EQ(f.clip, (game::gfx::Clip{0, 0, 800, 300}));
  // The counter reads "2 / 2" in colour 3 somewhere in its field.
  bool inked = false;
  for (int x = 600; x < 696; ++x)
    for (int y = 206; y < 230; ++y) inked = inked || at(x, y) == 0x1000u + 3;
  EXPECT_TRUE(inked);
}

// The loop's log window: dragged, closed and opened again at its remembered
// place; a switch it takes is stored in the world; it answers tooltips.
TEST(MessageLog, TheLoopsWindowRemembersItsPlaceStoresSwitchesAndAnswersTips) {
  using game::loop::Win;
  const news_fx::StandardTexts texts;
  game::loop::WindowStack st;
  auto rec = std::make_shared<game::loop::wins::LogRecord>();
  game::session::Session s;
  s.world = world_with({msg(1)});
  const auto art = art_with();
  game::loop::wins::open_log(st, rec, s, art, 4, 800, 600);  // no such category
  EXPECT_EQ(st.count(Win::Log), 0);
  game::loop::wins::open_log(st, rec, s, art, 2, 800, 600);
  ASSERT_EQ(st.count(Win::Log), 1);
  EXPECT_EQ(st.zone(Win::Log, 0, 600, 80), 402);
  const game::loop::Window& w = *st.top(Win::Log);
  EXPECT_EQ(w.tooltip(504, 100), (game::loop::Tip{89, std::nullopt, 504, 130}));
  EXPECT_EQ(w.tooltip(BAR_X[3], BAR_Y), (game::loop::Tip{72, std::nullopt, 576, 245}));
  EXPECT_EQ(w.tooltip(600, 80), std::nullopt);
  game::loop::Drag d{game::loop::Target::Log, 0, 2, false, false, false, 600, 80};
  auto g = *st.geom(Win::Log, 0);
  EXPECT_EQ(game::loop::drag_window(art, d, g, 800, 600, 555, 100), std::nullopt);
  EXPECT_EQ(g.rect, (game::loop::popups::Place{452, 90, 240, 139}));
  EXPECT_EQ(std::pair(d.grab_x, d.grab_y), std::pair(555, 100));
  st.set_geom(Win::Log, 0, g, true);
  st.close(s, Win::Log, 0);
  game::loop::wins::open_log(st, rec, s, art, 2, 800, 600);
  EXPECT_EQ(st.place(Win::Log, 0), (game::loop::popups::Place{452, 90, 240, 139}));
  // A press on a filter switch is taken and stored; one outside is not.
  EXPECT_EQ(st.top(Win::Log)->press(s, art, 452 + 4 + 24 * 4, 120), (game::loop::WinPress{.taken = true}));
  EXPECT_EQ(s.world.msg_filter, 1u << 1);
  EXPECT_EQ(st.top(Win::Log)->press(s, art, 10, 10), game::loop::WinPress{});
  // The close button asks to be closed; the switches stay with the record.
  std::optional<std::pair<std::int32_t, std::int32_t>> close;
  for (std::int32_t x = 452; x < 452 + 248 && !close; ++x)
    for (std::int32_t y = 90; y < 90 + 21 && !close; ++y)
      if (st.zone(Win::Log, 0, x, y) == 400) close = {x, y};
  ASSERT_TRUE(close);
  EXPECT_EQ(st.top(Win::Log)->press(s, art, close->first, close->second), (game::loop::WinPress{.taken = true, .close = true}));
  EXPECT_EQ(rec->set.filters[0], 1);
}

// The settings follow the session's world: another world's flags are read
// when it is first named.
TEST(MessageLog, TheLoopsRecordReadsANewWorldsFlags) {
  const news_fx::StandardTexts texts;
  game::loop::WindowStack st;
  game::loop::wins::LogRecord rec;
  game::session::Session a, b;
  a.world = world_with({});
  b.world = world_with({});
  a.world.msg_filter = 1u << 1;
  b.world.msg_filter = 1u << 2;
  const auto art = art_with();
  game::loop::wins::update_log(st, rec, a, art);
  EXPECT_EQ(rec.set.filters[0], 1);
  a.world.msg_filter = 0;  // the same world is not read again
  game::loop::wins::update_log(st, rec, a, art);
  EXPECT_EQ(rec.set.filters[0], 1);
  game::loop::wins::update_log(st, rec, b, art);
  EXPECT_EQ((std::vector<std::uint8_t>(rec.set.filters.begin(), rec.set.filters.end())),
            (std::vector<std::uint8_t>{0, 1, 0, 0, 0, 0}));
}

// The log switch goes to the player's per-gang settings byte (the bytes of
// the saved settings' v_08, slot & 3), as 1 or 0; the other bytes stay.
TEST(MessageLog, TheLogSwitchGoesToThePlayersGangSettings) {
  game::session::Session s;
  s.world.game.settings.v_08 = 0x11223344u;
  s.set_gang_settings(1, 1);
  EXPECT_EQ(s.world.game.settings.v_08, 0x11220144u);
  EXPECT_EQ(s.gang_settings(1), 1);
  EXPECT_EQ(s.gang_settings(5), 1);  // slots 1 and 5 share the byte
  EXPECT_EQ(s.gang_settings(3), 0x11);
  s.set_gang_settings(6, 0);
  s.set_gang_settings(0, 1);
  EXPECT_EQ(s.world.game.settings.v_08, 0x11000101u);
  s.set_gang_settings(7, 0);
  EXPECT_EQ(s.world.game.settings.v_08, 0x00000101u);
}

}  // namespace
