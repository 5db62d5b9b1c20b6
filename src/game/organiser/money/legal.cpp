/*
 * Builds the list of a gang's legal troubles, the text card for an entry and the map tiles to mark
 * for it. legal_open fills the list through legal_list and resets the scroll before it calls
 * legal_marks, which reads both. Entries come from the events under the police and FBI objects,
 * one per perpetrator, and then from the court cases; add folds some repeats into the area grid of
 * an earlier entry. The kind set in legal_list picks the wording in card_text: 0 wanted, 1
 * arrested, 2 dropped, 3 a court case.
 */
#include "game/organiser/base/money/legal.hpp"

#include <algorithm>

#include "base/text.hpp"
#include "formats/save/objects/heads.hpp"
#include "formats/tables/ui_text.hpp"
#include "game/org_art/exe.hpp"
#include "game/organiser/base/compose.hpp"
#include "game/organiser/money/footprints.hpp"
#include "game/organiser/base/orders/clipboard.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/session/session.hpp"
#include "game/organiser/base/orders/knowledge.hpp"
#include "game/shell/names.hpp"
#include "sim/ai/event_has_gang.hpp"
#include "sim/law/court_week/cases.hpp"
#include "sim/law/court_week/linked.hpp"
#include "sim/law/event_links.hpp"
#include "sim/map/territory.hpp"
#include "sim/news/ctx.hpp"
#include "sim/plans/areas.hpp"
#include "sim/world/world.hpp"
#include "sim/world/order_kind.hpp"
#include "formats/exe_addr.hpp"

namespace game::organiser::money {

namespace {

namespace person = formats::save::objects::person;
using sim::world::World;
using sim::world::object::Class;

const formats::save::objects::person::CrimeEvent* crime(const World& w, std::uint32_t id) {
  if (id >= w.objects.size()) return nullptr;
  return w.obj(id).data.get<Class::CrimeEvent>();
}

// Goes by the class number alone: 20 to 25 count, both ends included. An id past the object table
// is no member, so callers may pass an unchecked one.
bool gang_member(const World& w, std::uint32_t p) {
  if (p >= w.objects.size()) return false;
  const auto k = static_cast<std::uint8_t>(w.obj(p).cls);
  return k >= 20 && k <= 25;
}

// The link and its target may each be absent, and both cases give nullopt. A returned id is always
// inside the object table, which is what lets event_tile index with it straight away.
std::optional<std::uint32_t> link_of(const World& w, std::uint32_t id, std::string_view field) {
  if (id >= w.objects.size()) return std::nullopt;
  const auto r = w.obj(id).link(field);
  if (!r) return std::nullopt;
  const auto to = r->to();
  if (!to || *to >= w.objects.size()) return std::nullopt;
  return *to;
}

// The gang knowledge view of slot g, when the slot holds a gang.
std::optional<orders::Ctx> view_of(const World& w, std::uint32_t g) {
  if (g >= w.gang_slots.size() || !orders::gang_number(w, w.gang_slots[g].gang)) return std::nullopt;
  return orders::Ctx::make(w, g);
}

// The gang's knowledge view, made on the first question (it copies the
// city's map).
struct ShopView {
  const World& w;
  std::uint32_t g;
  // Two levels of absence: the outer one means not asked yet, the inner one that slot g holds no
  // gang. Keeping them apart stops a failed view from being made again for every tile.
  std::optional<std::optional<orders::Ctx>> view;
  // A kind-2 tile that the gang does not know.
  bool hidden(const Tile& t) {
    const auto at = orders::tile_at(w, t.first, t.second);
    if (!at || at->t->kind != 2) return false;
    if (!view) view.emplace(view_of(w, g));
    // Without a view nothing counts as known, so a kind-2 tile is then hidden.
    return !*view || !(*view)->tile_known(t.first, t.second, g);
  }
};

bool hidden_shop(const World& w, std::uint32_t g, const Tile& t) { return ShopView{w, g, std::nullopt}.hidden(t); }

std::vector<Tile> building_tiles(const World& w, const Tile& t) {
  return money::building_tiles(w, t.first, t.second);
}

std::string exe_text(std::uint32_t va) { return std::string(formats::tables::ui_text::exe(va)); }
std::string exe_text64(std::uint32_t va) { return std::string(org_art::exe_text_at(va, 64).value_or("")); }

// The first character in upper case (Latin-1 letters, sharp s as "SS").
std::string upper_first(std::string s) {
  if (s.empty()) return s;
  const auto b = static_cast<std::uint8_t>(s[0]);
  if (b >= 'a' && b <= 'z') {
    s[0] = static_cast<char>(b - 32);
  } else if (b == 0xC3 && s.size() > 1) {
    // The text is UTF-8, where these letters take two bytes led by C3. The second byte drops by 20
    // hex: C3 A4 becomes C3 84. B7 is the division sign and has no capital, and the capital of BF
    // lies under another lead byte, as C5 B8.
    const auto c = static_cast<std::uint8_t>(s[1]);
    if (c == 0x9F)
      s.replace(0, 2, "SS");
    else if (c >= 0xA0 && c <= 0xBE && c != 0xB7)
      s[1] = static_cast<char>(c - 0x20);
    else if (c == 0xBF)
      s.replace(0, 2, "\xC5\xB8");
  }
  return s;
}

// Tries its sources in a fixed order: types 44 to 58 share one phrase, then comes an order-table
// row with crime words, then the fixed phrases by number. A row's words end with the victim's name
// or with a building phrase, never both, since the victim branch returns first. An event that is
// no crime gives empty text.
std::string crime_text(const World& w, std::uint32_t g, std::uint32_t event) {
  const auto* e = crime(w, event);
  if (!e) return {};
  auto phrase = [&](std::uint32_t form) {
    sim::news::Ctx ctx(w, shell::names::all());
    // The slot is stored in one byte, so a larger g is held at 255 instead of wrapping: 256 would
    // turn into 0, which is another slot.
    ctx.player_slot = static_cast<std::uint8_t>(std::min<std::uint32_t>(g, 255));
    return ctx.building_phrase(e->pos.x, e->pos.y, form);
  };
  const std::uint8_t c = e->crime_type;
  if (c >= 44 && c <= 58) return exe_text(formats::exe_addr::THE_RUNNING_OF_AN_ILLEGAL);
  if (const sim::world::OrderKindRow* r = sim::world::order_kind_row(c); r && !r->crime_words.text.empty()) {
    const sim::world::CrimeWords& words = r->crime_words;
    std::string out = sim::world::text_of(words.text, formats::tables::ui_text::exe);
    if (words.victim) {
      const auto victim = link_of(w, event, sim::world::link_names::VICTIM);
      return out + (victim ? person_name(w, *victim) : std::string());
    }
    return words.form != 0 ? out + phrase(words.form) : out;
  }
  switch (c) {
    case 37: return exe_text64(formats::exe_addr::CRIME_PHRASE_37);
    case 41: return exe_text64(formats::exe_addr::CRIME_PHRASE_41);
    default: return exe_text64(formats::exe_addr::CRIME_PHRASE_OTHER);
  }
}

}  // namespace

std::optional<Tile> event_tile(const World& w, std::uint32_t event) {
  const auto* e = crime(w, event);
  if (!e) return std::nullopt;
  // A coordinate of -1 marks an event without a place of its own. The victim's position stands in
  // for it, and without a victim or an actor record there is no tile.
  if (e->pos.x != -1 && e->pos.y != -1) return Tile{e->pos.x, e->pos.y};
  const auto victim = link_of(w, event, sim::world::link_names::VICTIM);
  if (!victim) return std::nullopt;
  const auto* a = w.obj(*victim).data.part<person::Actor>();
  if (!a) return std::nullopt;
  return Tile{static_cast<std::uint16_t>(a->base.pos.x), static_cast<std::uint16_t>(a->base.pos.y)};
}

// Appends n, or merges it into an earlier entry with the same kind, person and crime type. A
// merged event gets no entry of its own and lives on only as tiles in the earlier entry's area, so
// that entry keeps its own event and agency.
void add(const World& w, ShopView& shops, std::vector<LegalNode>& list, LegalNode n) {
  const auto* ev = crime(w, n.event);
  const std::uint8_t c = ev ? ev->crime_type : 0;
  // 0xC0080 has bits 7, 18 and 19 set, so only those crime types can merge: shifted right by 18 it
  // is 3, with the low bit set, and by 8 it is 0xC00, with the low bit clear. Testing c >= 20
  // first keeps the shift count below the width of the word.
  if (n.kind >= 2 || c >= 20 || !((0xC0080u >> c) & 1)) {
    list.push_back(std::move(n));
    return;
  }
  const auto m = std::find_if(list.begin(), list.end(), [&](const LegalNode& x) {
    const auto* xe = crime(w, x.event);
    return x.kind == n.kind && x.person == n.person && xe && xe->crime_type == c;
  });
  if (m == list.end()) {
    list.push_back(std::move(n));
    return;
  }
  const orders::Dims d = orders::dims_of(w);
  if (!m->area) m->area = sim::plans::galloc(d.w, d.h);
  const auto t = event_tile(w, n.event);
  // A shop the gang does not know must not show up through its marks, so such an event merges
  // without leaving any tile.
  if (!t || shops.hidden(*t)) return;
  for (const Tile& x : building_tiles(w, *t)) sim::map::territory::set_cell(*m->area, x.first, x.second);
}

std::vector<LegalNode> legal_list(const World& w, std::uint32_t g) {
  std::vector<LegalNode> out;
  ShopView shops{w, g, std::nullopt};
  // The police come first, so when one person has the same mergeable crime type with both
  // agencies, the police entry is the one that stays.
  const std::array<std::pair<std::optional<std::uint32_t>, bool>, 2> sources = {
      {{w.lists.police, false}, {w.lists.fbi, true}}};
  for (const auto& [src, fbi] : sources) {
    if (!src || *src >= w.objects.size()) continue;
    for (const std::uint32_t id : w.obj(*src).child_list(sim::world::link_names::EVENTS)) {
      if (id >= w.objects.size() || w.is_dead(id)) continue;
      const auto* e = crime(w, id);
      if (!e) continue;
      // The state is the low five bits: a stored 0x23 gives 3. States 5 to 7 make no entry, 3
      // makes a dropped case, and the others are wanted or arrested by the flag read below.
      const std::uint8_t state = e->bits_14a & 0x1F;
      if (state >= 5 && state <= 7) continue;
      if (!sim::ai::event_has_gang(w, id, g)) continue;
      const std::vector<std::uint32_t> people = sim::law::court_week::linked(w, id, sim::world::link_names::PERPETRATORS);
      for (const std::uint32_t p : people) {
        LegalNode n;
        n.person = p;
        n.event = id;
        if (state == 3) {
          n.kind = 2;
        } else {
          n.fbi = fbi;
          // Only a gang member's record is asked for the flag, so a perpetrator of any other class
          // is listed as wanted.
          const auto* h = gang_member(w, p) ? w.obj(p).data.part<person::HoodBase>() : nullptr;
          n.kind = h && (h->flags & 0x80) ? 1 : 0;
        }
        add(w, shops, out, std::move(n));
      }
    }
  }
  const auto cases = sim::law::court_week::cases_of(w);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const auto e = sim::law::court_week::case_event(w, i);
    if (!e || !sim::ai::event_has_gang(w, *e, g) || sim::law::court_week::linked(w, *e, sim::world::link_names::PERPETRATORS).empty()) continue;
    LegalNode n;
    // An index into the result of cases_of, which card_text fetches again and checks for size. The
    // entry therefore fits only as long as the cases keep their order.
    n.case_index = static_cast<std::uint32_t>(i);
    n.event = *e;
    n.kind = 3;
    add(w, shops, out, std::move(n));
  }
  return out;
}

std::vector<Tile> node_marks(const World& w, std::uint32_t g, const LegalNode& n) {
  std::vector<Tile> out;
  if (n.area) {
    const auto& a = *n.area;
    for (std::uint32_t y = 0; y < a.h; ++y)
      for (std::uint32_t x = 0; x < a.w; ++x)
        if (sim::map::territory::cell(a, x, y)) out.emplace_back(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
  }
  // The grid holds merged events only, so the entry's own event is added here. If its place is
  // hidden, the merged tiles are still returned.
  const auto t = event_tile(w, n.event);
  if (!t) return out;
  if (orders::tile_at(w, t->first, t->second) && hidden_shop(w, g, *t)) return out;
  const std::vector<Tile> b = building_tiles(w, *t);
  // The event's tile goes in by itself because it must be marked even if the footprint is empty;
  // the loop skips it so that the footprint does not add it again.
  out.push_back(*t);
  for (const Tile& x : b)
    if (x != *t) out.push_back(x);
  return out;
}

std::string person_name(const World& w, std::uint32_t p) {
  if (p >= w.objects.size()) return {};
  if (gang_member(w, p))
    if (const auto n = shell::names::parts(w, p))
      return base::cat(n->first, " `", n->nickname, "' ", n->last);
  return shell::names::person(w, p).value_or("");
}

CardText card_text(const World& w, std::uint32_t g, const LegalNode& n) {
  const std::string agency = n.fbi ? std::string("the FBI") : exe_text(formats::exe_addr::THE_POLICE);
  const std::string name = n.person ? person_name(w, *n.person) : std::string();
  const std::string what = crime_text(w, g, n.event);
  CardText out;
  switch (n.kind) {
    case 0: out.body = base::cat(name, " wanted by ", agency, " for ", what); return out;
    case 1: out.body = base::cat(name, " arrested by ", agency, " for ", what); return out;
    case 2: out.body = upper_first(base::cat(agency, " have dropped the case against ", name, " for ", what)); return out;
    default: break;
  }
  out.body = base::cat("For ", what, ".");
  const bool known = n.event < w.objects.size();
  const auto judge = known ? sim::law::event_links::judge_of(w, n.event) : std::nullopt;
  const auto attorney = known ? sim::law::event_links::attorney_of(w, n.event) : std::nullopt;
  std::string state;
  const auto cases = sim::law::court_week::cases_of(w);
  if (n.case_index && *n.case_index < cases.size()) {
    const auto& c = cases[*n.case_index];
    static constexpr std::array<std::uint32_t, 3> STAGES = {formats::exe_addr::UNDER_INQUIRY, formats::exe_addr::CHARGED, formats::exe_addr::ON_TRIAL};
    static constexpr std::array<std::uint32_t, 4> VERDICTS = {formats::exe_addr::ACQUITTED, formats::exe_addr::FOUND_GUILTY, formats::exe_addr::JAILED, formats::exe_addr::CASE_DROPPED};
    // States 0 to 2 index the stages and state 3 defers to the verdict: state 1 gives CHARGED,
    // state 3 with verdict 2 gives JAILED. Other values leave the text empty, as does an entry
    // without a valid case index.
    if (c.state < 3)
      state = exe_text(STAGES[c.state]);
    else if (c.state == 3 && c.verdict < 4)
      state = exe_text(VERDICTS[c.verdict]);
  }
  out.case_part = std::array<std::string, 3>{"Judge: " + (judge ? person_name(w, *judge) : std::string()),
                                             "Attorney: " + (attorney ? person_name(w, *attorney) : std::string()),
                                             state};
  return out;
}

}  // namespace game::organiser::money

namespace game::organiser::money {

void legal_open(State& m, session::Session& s) {
  m.legal = legal_list(s.world, compose::player_slot(s.world));
  m.law_scroll = 0;
  m.legal_who = 0;
  m.legal_view = true;
  legal_marks(m, s);
}

void legal_marks(State& m, session::Session& s) {
  m.law_marks.clear();
  // Covers the empty list too. The old marks are already cleared at this point, so those of the
  // entry shown before do not linger.
  if (m.law_scroll < 0 || static_cast<std::size_t>(m.law_scroll) >= m.legal.size()) return;
  m.law_marks = node_marks(s.world, compose::player_slot(s.world), m.legal[static_cast<std::size_t>(m.law_scroll)]);
}

}  // namespace game::organiser::money
