// Saved games of an installation: the base scene of new cities and the
// tutorials of the tutorial list (in every installation), and the default
// save, a scenario of the scenario list and a save carrying the additions'
// records.
#include "synth/saved_games.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "base/bytes.hpp"
#include "formats/save/write.hpp"
#include "synth/install.hpp"
#include "synth/save.hpp"
#include "synth/street_art.hpp"

namespace synth {

namespace {

void put_record(std::vector<std::uint8_t>& out, std::uint8_t tag, std::vector<std::uint8_t> payload) {
  out.push_back(tag);
  base::put_u32(out, static_cast<std::uint32_t>(payload.size()));
  out.insert(out.end(), payload.begin(), payload.end());
}

}  // namespace

std::vector<std::uint8_t> addition_records() {
  std::vector<std::uint8_t> out;
  put_record(out, 0x20, {0xFF, 0xFF, 0x02, 0xFF});
  // The wide-gang tables: one known tile (key 7, flags 3), the other eight
  // sections empty.
  std::vector<std::uint8_t> wide = {1, 0, 0, 0, 7, 0, 0, 0, 3};
  wide.resize(wide.size() + 8 * 4, 0);
  put_record(out, 0x21, wide);
  put_record(out, 0x22, {0x03, 0x08, 1, 2, 3, 4, 5, 6, 7, 8});
  put_record(out, 0x7A, {0x01});  // a tag no one reads
  put_record(out, 0x23, {0x05});
  put_record(out, 0x24, {1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0});
  put_record(out, 0x25, {0, 1, 0, 0});  // the computer plays slot 1
  // The game record: week counter 3, no tutorial, the scenario's name and
  // file, no tutorial file.
  std::vector<std::uint8_t> game = {3, 0, 0, 0, 0};
  for (std::string_view t : {std::string_view("Scenario 0"), std::string_view("Scenarios\\Scenario0.tut")}) {
    base::put_u16(game, static_cast<std::uint16_t>(t.size()));
    game.insert(game.end(), t.begin(), t.end());
  }
  base::put_u16(game, 0xFFFF);
  put_record(out, 0x26, game);
  return out;
}

namespace {

struct SaveFile {
  const char* rel;
  SaveSpec spec;
  bool records;
};

// The tutorials of the tutorial list ("Data/Tutorial.txt"), their gangs
// with a new game's start cash and stances.
constexpr SaveFile TUTORIALS[] = {
    {"Tutorials/Tutorial0.tut", SaveSpec{4, 8, 6, true, 9, false, true}, false},
    {"Tutorials/Tutorial1.tut", SaveSpec{4, 8, 6, true, 10, false, true}, false},
};

// The scenarios of the scenario lists ("Data/Scenario.txt",
// "Data/ScenarioMultiplayer.txt"), in the scenario layout, their gangs with
// a new game's start cash and stances.
constexpr SaveFile SCENARIOS[] = {
    {"Scenarios/Scenario0.tut", SaveSpec{4, 8, 6, false, 3, false, true}, false},
    {"Scenarios/Scenario1.tut", SaveSpec{4, 8, 6, false, 4, false, true}, false},
    {"Scenarios/Versus0.tut", SaveSpec{4, 8, 6, false, 5, false, true}, false},
};

template <class T>
formats::save::objects::Entity& entity_of(T& record) {
  if constexpr (std::is_same_v<T, formats::save::objects::Entity>) return record;
  else return entity_of(record.base);
}

// The business records up to the headquarters' type, outside every record
// class (no drift, shake or lot choice reads them): fillers, then a record
// whose boss on the headquarters takes some 1,400 to 1,950 a week in the
// districts a headquarters stands in (income column 2, base 96 over 16: six
// times the district's income), no extra cost and no bonus.
void add_hq_business(formats::save::economy::Economy& e) {
  const auto filler = e.businesses.back();
  for (std::size_t i = e.businesses.size(); i <= HQ_BUSINESS; ++i) {
    auto& b = e.businesses.emplace_back(filler);
    if (b.name.has_value()) {
      std::u32string name = U"Synthetic business ";
      for (char ch : std::to_string(i)) name += static_cast<char32_t>(ch);
      b.name = formats::save::objects::chunks::Str8::from_text(name);
    }
  }
  e.business_types = static_cast<std::uint32_t>(e.businesses.size());
  auto& hq = e.businesses[HQ_BUSINESS];
  hq.income_column = 2;        // income column
  hq.raw_07[6] = 0;   // extra cost
  hq.raw_07[8] = 0;   // income bonus
  hq.raw_07[9] = 0;   // cost column
  hq.capacity = 96;   // income base
  hq.held = 16;       // its divisor
  hq.gangs_31 = {};   // no protection level: the lowest percentage
  hq.gangs_39 = {};
}

// What a new city takes from its base scene: the prototypes' person kinds
// (0x1A, 0x1B, 0x1D, 0x24), the train as an engine (kind 9) with four
// carriages (kind 10), the tram, the vehicle kinds, the pavement of the
// street kinds, and civic positions that are on the city or absent.
void shape_base_scene(formats::save::Save& s) {
  namespace p = formats::save::objects::person;
  for (auto& o : s.objects.chunk15.objects)
    std::visit(
        [](auto& box) {
          using T = std::decay_t<decltype(*box)>;
          if constexpr (std::is_same_v<T, p::Type1A>) entity_of(*box).kind = 0x1A;
          else if constexpr (std::is_same_v<T, p::Type1B>) entity_of(*box).kind = 0x1B;
          else if constexpr (std::is_same_v<T, p::Hood>) entity_of(*box).kind = 0x1D;
          else if constexpr (std::is_same_v<T, p::Type24>) entity_of(*box).kind = 0x24;
        },
        o.v);
  auto& train = s.objects.chunk14.train;
  train.base.base.kind = 9;
  train.base.base.sprite = street_art::ENGINE_PICTURE;
  for (auto& c : train.carriages) {
    c.base.base.kind = 10;
    c.base.base.sprite = street_art::ENGINE_PICTURE;
  }
  // The trams a new city copies: vehicles of kind 8 in the tram picture.
  for (auto& t : s.objects.chunk14.trams) {
    t.base.base.kind = 8;
    t.base.base.sprite = street_art::TRAM_PICTURE;
  }
  // The vehicle kinds as the synthetic street city has them: 8 facing
  // steps (the synthetic pictures' directions), speed 4, 3 on a tramway.
  auto& head = s.objects.chunk14.head;
  for (std::size_t k = 0; k < 7; ++k) {
    head[11 * k + 0] = 8;
    head[11 * k + 4] = 4;
    head[11 * k + 5] = 3;
    head[11 * k + 7] = 5;
  }
  add_hq_business(s.game.economy);
  // The pavement of every street kind a new city lays, as its pictures show it.
  auto& pavement = s.game.chunk11.raw;
  for (std::size_t i = 0; i < pavement.size(); ++i)
    pavement[i] = street_art::ground_pavement(static_cast<std::uint8_t>(i / 4), static_cast<std::uint8_t>(i % 4)) ? 1 : 0;
  auto& civic = s.game.city.rec6s;
  for (std::size_t i = 0; i < civic.size(); ++i)
    civic[i] = i % 3 == 0 ? formats::save::report::Rec6{static_cast<std::uint16_t>(i), static_cast<std::uint16_t>(i / 2), 48, 48}
                          : formats::save::report::Rec6{0xFFFF, 0xFFFF, 48, 48};
}

// The rival bosses of a tutorial by name, as its diplomacy report and
// messages show them (the player's leader takes slot 0).
void name_bosses(formats::save::Save& s) {
  static constexpr std::array<std::array<const char*, 3>, 4> NAMES = {{{"Vince", "Rossi", "Ace"},
                                                                        {"Frank", "Moretti", "Knuckles"},
                                                                        {"Sal", "Bruno", "Lucky"},
                                                                        {"Tony", "Greco", "Slim"}}};
  auto& o = s.objects;
  std::vector<formats::save::objects::person::Gang*> gangs{&o.chunk6.gang.gang, &o.gang7.gang};
  if (o.gang8) gangs.push_back(&o.gang8->gang);
  if (o.chunk9.gang) gangs.push_back(&o.chunk9.gang->gang);
  const auto put = [](formats::save::objects::person::Name14& field, std::string_view text) {
    field.fill(0);
    std::copy(text.begin(), text.end(), field.begin());
  };
  for (std::size_t i = 0; i < gangs.size() && i < NAMES.size(); ++i) {
    put(gangs[i]->first_name, NAMES[i][0]);
    put(gangs[i]->second_name, NAMES[i][1]);
    put(gangs[i]->nick_name, NAMES[i][2]);
  }
}

void write_save(Install& in, const SaveFile& f, bool scene = false) {
  auto save = scene ? base_scene() : make_save(f.spec);
  if (!save) {
    in.error = std::string(f.rel) + ": " + save.error().display();
    return;
  }
  if (std::string_view(f.rel).starts_with("Tutorials/")) name_bosses(*save);
  auto bytes = formats::save::write::save_file(*save, f.records ? std::optional(addition_records()) : std::nullopt);
  if (!bytes) {
    in.error = std::string(f.rel) + ": " + bytes.error().display();
    return;
  }
  in.write(f.rel, *bytes);
}

}  // namespace

formats::Result<formats::save::Save> base_scene() {
  // Slot 0's gang is the prototype of a new city's gangs: it carries the
  // goal tree a gang is made with, which every computer gang plays from,
  // and the area grids of a standard city of 40 by 32 blocks, which a new
  // city's territory, set-ups and campaigns are marked in.
  auto save = make_save(BASE_SCENE, [](formats::save::Save& s) {
    auto& proto = s.objects.chunk6.gang.gang;
    new_gang_tree(proto);
    gang_grids(proto, formats::save::city::STANDARD_WIDTH, formats::save::city::STANDARD_HEIGHT);
  });
  if (save) shape_base_scene(*save);
  return save;
}

void write_base_scene(Install& in) {
  // The street-name pools of a new city: one line of blanks, lines ending
  // in a carriage return, and more names than the base scene's streets.
  std::string vertical = "North 1st\r\n  \t \n";
  for (int i = 2; i <= 12; ++i) vertical += "North " + std::to_string(i) + "th Street\r\n";
  std::string horizontal;
  for (int i = 1; i <= 10; ++i) horizontal += "West Road " + std::to_string(i) + "\n";
  in.write_text("Data/Street.ver", vertical);
  in.write_text("Data/Street.hor", horizontal);
  write_save(in, {"Scenarios/Scene1.dat", BASE_SCENE, false}, true);
}

void write_tutorials(Install& in) {
  for (const SaveFile& f : TUTORIALS) write_save(in, f);
}

void write_scenarios(Install& in) {
  for (const SaveFile& f : SCENARIOS) write_save(in, f);
}

std::expected<void, std::string> add_saved_games(const std::filesystem::path& root) {
  Install in;
  in.root = root;
  const SaveFile files[] = {
      {"Saved Games/Week 25.011", SaveSpec{}, false},
      {"Saved Games/Records.011", SaveSpec{4, 8, 6, true, 6}, true},
  };
  for (const SaveFile& f : files) {
    write_save(in, f);
    if (!in.ok()) return std::unexpected(in.error);
  }
  return {};
}

}  // namespace synth
