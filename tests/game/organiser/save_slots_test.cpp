// Saving into a slot of the options page and loading it back from the load
// panel, by clicks through the real program on the synthetic street city.
#include <gtest/gtest.h>

#include "formats/chunks.hpp"
#include "game/organiser/base/pages/buttons.hpp"
#include "pages_run.hpp"

namespace {

namespace fs = std::filesystem;
using game::organiser::Btn;
using game::organiser::Page;
using game::organiser::pages::OptPanel;
using game::organiser::pages::PgBtn;
using pages_run::bytes_of;
using pages_run::Point;
using test_support::Ran;

using SaveSlots = test_support::InstallSuite<struct SaveSlotsTag>;

// What `written` changes of `direct` beyond what a load changes on purpose:
// the chunks' stored words are 0, and the city chunk (2, 0x82 extended) and
// the police chunk (10) keep only their lengths.
std::vector<std::string> differences(const std::vector<std::uint8_t>& direct, const std::vector<std::uint8_t>& written) {
  auto a = formats::chunks::load_packed_fan(direct), b = formats::chunks::load_packed_fan(written);
  if (!a || !b) return {"a file does not read as a save"};
  std::vector<std::string> found;
  if (a->chunks.size() != b->chunks.size()) return {base::cat(a->chunks.size(), " chunks -> ", b->chunks.size())};
  for (std::size_t i = 0; i < a->chunks.size(); ++i) {
    const auto &x = a->chunks[i], &y = b->chunks[i];
    const bool by_load = x.id == 2 || x.id == 0x82 || x.id == 10;
    if (x.id != y.id || y.word != 0 || x.bytes.size() != y.bytes.size() || (!by_load && x.bytes != y.bytes))
      found.push_back(base::cat("chunk ", int(x.id), " -> ", int(y.id), ": ", x.bytes.size(), " -> ", y.bytes.size()));
  }
  if (a->fan != b->fan) found.push_back("the additions differ");
  return found;
}

// The clicks that choose slot `row` in the panel, accept it and answer the
// question box with yes; the last point only found, so that nothing is
// saved or loaded here.
std::optional<std::vector<Point>> slot_clicks(pages_run::InProcess& in, OptPanel panel, std::size_t row) {
  in.o.page = Page::Options;
  in.draw();
  std::vector<Point> out;
  for (const PgBtn& b : {PgBtn::panel(panel), PgBtn::slot(row), PgBtn{PgBtn::Kind::Accept, 0}}) {
    const auto p = in.press(Btn::pg(b));
    if (!p) return std::nullopt;
    out.push_back(*p);
  }
  const auto yes = in.box_answer(0);
  if (!yes) return std::nullopt;
  out.push_back(*yes);
  return out;
}

// Slot 3 holds an earlier file; saving into it takes the name the slot
// offers (its file's stem), replaces the file with the running game (the
// same bytes as a direct save of it), and the file loads and writes back as
// that save does.
TEST_F(SaveSlots, SaveIntoSlotThreeUnderItsNameAndLoadItBack) {
  pages_run::User u(dir_->path(), "street-40x32.sav");
  const fs::path saves = u.home / "Saved Games";
  fs::create_directories(saves);
  const fs::path slot3 = saves / "Street.03";
  const std::string earlier = "an earlier game";
  std::ofstream(slot3) << earlier;
  pages_run::InProcess in(u);
  ASSERT_TRUE(in.ready());
  const auto points = slot_clicks(in, OptPanel::Save, 2);
  ASSERT_TRUE(points) << "the save panel's buttons are not all reachable";

  const Ran r = u.picture("saved.png", "800",
                          {"--organiser", "options", "--click", pages_run::clicks(*points), "--script",
                           u.script("direct.txt", "print boxes\nsave direct.sav\n")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("boxes: 0\n"), std::string::npos) << r.out;
  const std::vector<std::uint8_t> direct = bytes_of(saves / "direct.sav"), slot = bytes_of(slot3);
  ASSERT_FALSE(direct.empty()) << r.out;
  EXPECT_EQ(slot, direct) << "the slot's file is not the running game";
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(saves)) left.push_back(e.path().filename().string());
  std::ranges::sort(left);
  // The file of the same name is replaced in place; only the savebackup
  // mod's generation keeps the earlier game.
  EXPECT_EQ(left, (std::vector<std::string>{"Street.03", "Street.03.bak1", "direct.sav"}));
  EXPECT_EQ(bytes_of(saves / "Street.03.bak1"), std::vector<std::uint8_t>(earlier.begin(), earlier.end()));

  const fs::path back = u.home / "back.sav";
  const Ran trip = u.run({"--save", slot3.string(), "--save-out", back.string(), "--mute", "--no-video"});
  ASSERT_EQ(trip.status, 0) << trip.err;
  EXPECT_EQ(differences(direct, bytes_of(back)), std::vector<std::string>{});
}

// The load panel's slot 3, accepted and answered, replaces the running game
// (another city) with the slot's file.
TEST_F(SaveSlots, LoadFromTheLoadPanel) {
  pages_run::User street(dir_->path(), "street-40x32.sav");
  pages_run::User u(dir_->path(), "full-40x32.sav");
  const fs::path saves = u.home / "Saved Games";
  fs::create_directories(saves);
  fs::copy_file(street.city, saves / "Street.03");
  pages_run::InProcess in(u);
  ASSERT_TRUE(in.ready());
  const auto points = slot_clicks(in, OptPanel::Load, 2);
  ASSERT_TRUE(points) << "the load panel's buttons are not all reachable";

  const Ran r = u.picture("loaded.png", "800",
                          {"--organiser", "options", "--click", pages_run::clicks(*points), "--script",
                           u.script("after.txt", "print boxes\nsave after.sav\n")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("organiser page Options\n"), std::string::npos) << "a load keeps the page: " << r.out;
  const std::vector<std::uint8_t> after = bytes_of(saves / "after.sav");
  ASSERT_FALSE(after.empty()) << r.out;
  EXPECT_EQ(differences(bytes_of(street.city), after), std::vector<std::string>{}) << "the game is not the slot's";
  EXPECT_NE(differences(bytes_of(u.city), after), std::vector<std::string>{});
}

}  // namespace
