#pragma once
// Reads a page's layout records one after another from the executable; the
// first miss makes the whole table fail.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "game/org_rec/fields.hpp"
#include "game/org_rec/records.hpp"
#include "game/organiser/money/accountant_records.hpp"

namespace game::organiser::money {

// Reads records one after another; the first miss makes the whole load fail.
struct Reader {
  using Kind = org_rec::Kind;
  Bytes exe;
  std::vector<org_rec::walk::Lister::Entry>* seen = nullptr;
  bool ok = true;

  void note(std::uint32_t va, Kind k) {
    if (seen) seen->push_back({va, k});
  }
  // Keeps a read value, or marks the load failed.
  template <class T, class V>
  void take(T& out, std::optional<V> v) {
    if (v)
      out = std::move(*v);
    else
      ok = false;
  }
  template <class R>
  void rec(Pair<R>& out, std::uint32_t va, org_rec::Parse<R> parse) {
    if (!ok) return;
    if constexpr (std::is_same_v<R, org_rec::SprRec>) note(va, Kind::Spr);
    if constexpr (std::is_same_v<R, org_rec::BtnRec>) note(va, Kind::Btn);
    if constexpr (std::is_same_v<R, org_rec::TextRec>) note(va, Kind::Text);
    if constexpr (std::is_same_v<R, org_rec::Xy>) note(va, Kind::Xy);
    take(out, org_rec::read<R>(exe, va, 0, parse));
  }
  void spr(SprPair& out, std::uint32_t va) { rec(out, va, org_rec::SprRec::parse); }
  void btn(BtnPair& out, std::uint32_t va) { rec(out, va, org_rec::BtnRec::parse); }
  void text(TextPair& out, std::uint32_t va) { rec(out, va, org_rec::TextRec::parse); }
  void point(XyPair& out, std::uint32_t va) { rec(out, va, org_rec::xy); }
  void caption(std::string& out, std::uint32_t va) {
    if (!ok) return;
    take(out, label(exe, va));
  }
  void labelled(Labelled& out, std::uint32_t va) {
    text(out.text, va);
    if (ok && seen) seen->back().kind = Kind::Caption;
    caption(out.caption, va);
  }
  void word(std::uint16_t& out, std::uint32_t va) {
    if (!ok) return;
    take(out, u16_at(exe, va));
  }
  void group(org_rec::Group& out, std::uint32_t va) {
    if (!ok) return;
    note(va, Kind::Group);
    take(out, org_rec::Group::load(exe, va, 0));
  }
  void rect(std::array<std::int32_t, 4>& out, std::uint32_t va) {
    if (!ok) return;
    take(out, rect_at(exe, va));
  }
};

}  // namespace game::organiser::money
