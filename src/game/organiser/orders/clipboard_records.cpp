#include "game/organiser/orders/clipboard_records.hpp"

#include <algorithm>

#include "base/kept.hpp"
#include "game/org_art/exe.hpp"
#include "sim/world/lazy.hpp"

namespace game::organiser::orders {

namespace {

using org_rec::BtnRec;
using org_rec::SprRec;
using org_rec::TextRec;

constexpr std::array<std::uint32_t, 4> TAB_STRIPS = {0x01C, 0x0AC, 0x1AC, 0x12C};
constexpr std::array<std::uint32_t, 4> SUB_STRIPS = {0x02C, 0x0BC, 0, 0x13C};
constexpr std::array<std::size_t, 4> SUB_COUNTS = {8, 7, 0, 7};

// Reads records in order; the first that fails makes the reader fail.
struct Reader {
  Bytes exe;
  std::uint32_t base;
  bool ok = true;

  template <class R>
  void pair(Pair<R>& out, std::uint32_t off) {
    if (!ok) return;
    auto v = org_rec::read<R>(exe, base, off, R::parse);
    if (v)
      out = *v;
    else
      ok = false;
  }
  void group(Group& out, std::uint32_t off) {
    if (!ok) return;
    auto v = Group::load(exe, base, off);
    if (v)
      out = std::move(*v);
    else
      ok = false;
  }
};

// The offset of every record of the clipboard table, in loading order.
template <class F>
void each_rec(F&& f) {
  f(0x000u);
  f(0x006u);
  f(0x00Cu);
  for (const std::uint32_t o : TAB_STRIPS) f(o);
  for (std::size_t m = 0; m < 4; ++m)
    for (std::size_t t = 0; t < SUB_COUNTS[m]; ++t) f(SUB_STRIPS[m] + static_cast<std::uint32_t>(16 * t));
  f(0x1CCu);
  f(0x1DAu);
  f(0x1E8u);
  for (std::uint32_t i = 0; i < 11; ++i) f(0x202 + 20 * i);
  for (std::uint32_t i = 0; i < 11; ++i) f(0x2DE + 6 * i);
  for (std::uint32_t i = 0; i < 11; ++i) f(0x320 + 6 * i);
  f(0x1F6u);
}

template <class T, class Load>
const T* held(sim::world::Lazy<std::optional<T>>& h, Load load) {
  const std::optional<T>& v = h.get([&]() -> std::optional<T> {
    const std::optional<Bytes> exe = org_art::exe::bytes();
    if (!exe) return std::nullopt;
    return load(*exe);
  });
  return v ? &*v : nullptr;
}

}  // namespace

std::optional<Recs> Recs::load(Bytes exe) {
  Recs r;
  Reader rd{exe, RECS_BASE};
  rd.pair(r.board, 0x000);
  rd.pair(r.board_over, 0x006);
  rd.group(r.mode_strip, 0x00C);
  for (std::size_t m = 0; m < 4; ++m) rd.group(r.tab_strips[m], TAB_STRIPS[m]);
  for (std::size_t m = 0; m < 4; ++m) {
    r.sub_strips[m].resize(SUB_COUNTS[m]);
    for (std::size_t t = 0; t < SUB_COUNTS[m]; ++t)
      rd.group(r.sub_strips[m][t], SUB_STRIPS[m] + static_cast<std::uint32_t>(16 * t));
  }
  rd.pair(r.close_btn, 0x1CC);
  rd.pair(r.up_btn, 0x1DA);
  rd.pair(r.down_btn, 0x1E8);
  for (std::uint32_t i = 0; i < 11; ++i) rd.pair(r.row_boxes[i], 0x202 + 20 * i);
  for (std::uint32_t i = 0; i < 11; ++i) rd.pair(r.row_marks_3[i], 0x2DE + 6 * i);
  for (std::uint32_t i = 0; i < 11; ++i) rd.pair(r.row_marks[i], 0x320 + 6 * i);
  rd.pair(r.search_box, 0x1F6);
  if (!rd.ok) return std::nullopt;
  return r;
}

std::vector<std::uint32_t> Recs::addresses() {
  std::vector<std::uint32_t> out;
  each_rec([&](std::uint32_t off) { out.push_back(RECS_BASE + off); });
  return out;
}

std::size_t Recs::typed_limit() const { return static_cast<std::size_t>(std::max(search_box.r800.w, 1)); }

std::optional<AccRecs> AccRecs::load(Bytes exe) {
  AccRecs r;
  Reader rd{exe, ACC_RECS_BASE};
  rd.pair(r.reports_btn, 0x1C2);
  rd.pair(r.orders_btn, 0x1D0);
  rd.group(r.tabs, 0x1DE);
  rd.group(r.audit_btn, 0x1EE);
  if (!rd.ok) return std::nullopt;
  return r;
}

std::optional<Pair<BtnRec>> load_btn_81a(Bytes exe) { return org_rec::read<BtnRec>(exe, BTN_81A, 0, BtnRec::parse); }

namespace {
// Never destroyed: a detached warm-up may still load them at exit.
constinit base::Kept<sim::world::Lazy<std::optional<Recs>>> RECS;
constinit base::Kept<sim::world::Lazy<std::optional<AccRecs>>> ACC;
constinit base::Kept<sim::world::Lazy<std::optional<Pair<BtnRec>>>> BTN;
}  // namespace

const Recs* recs() { return held(RECS.value, Recs::load); }
const AccRecs* acc_recs() { return held(ACC.value, AccRecs::load); }
const Pair<BtnRec>* btn_81a() { return held(BTN.value, load_btn_81a); }

std::size_t typed_limit() {
  const Recs* r = recs();
  return r ? r->typed_limit() : TYPED_LIMIT;
}

void warm_up_recs() {
  recs();
  acc_recs();
  btn_81a();
}

}  // namespace game::organiser::orders
