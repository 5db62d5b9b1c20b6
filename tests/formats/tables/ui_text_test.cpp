/*
 * Checks the lookup of interface texts: by address in the executable, by number in the tooltip
 * table, and as templates with a value filled in. A ScopedInstall chooses the installation the
 * lookups read, so it is set up before the first of them; a lookup that finds no text gives a
 * question mark. The replaced allocation functions add to one atomic counter, which the lookup
 * test compares before and after a loop of repeated lookups.
 */
#include "formats/tables/ui_text.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "formats/tables/exe.hpp"
#include "formats/tables/install_scope.hpp"
#include "support/synth_install.hpp"

// Counts allocations of this test program, to show that cached lookups
// allocate nothing.
namespace {
std::atomic<long> allocations{0};
}
// malloc may answer a request for zero bytes with null, which would be taken for a failure here,
// so at least one byte is asked for.
void* operator new(std::size_t n) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// The single form called here does the counting, so an array allocation counts once.
void* operator new[](std::size_t n) { return ::operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return ::operator new(n, t); }
// Every plain form is replaced, so each pairs with the delete below. g++ 12
// takes the free() of a replaced delete, once inlined after a new, for a
// mismatch (-Wmismatched-new-delete, a known false positive): off here only.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

namespace ui = formats::tables::ui_text;

// One placeholder is replaced per call. A %i goes before an earlier %s, so the first case keeps
// its %s; with two of a kind the first is taken, so %i%i becomes 7%i.
TEST(UiText, Filled) {
  EXPECT_EQ(ui::filled("Pay %s now: %i", "5"), "Pay %s now: 5");
  EXPECT_EQ(ui::filled("Hello %s and %s", "you"), "Hello you and %s");
  EXPECT_EQ(ui::filled("No placeholder", "x"), "No placeholder");
  EXPECT_EQ(ui::filled("%i%i", "7"), "7%i");
}

TEST(UiText, LookupsFromTheInstallation) {
  test_support::SynthInstall s;
  const formats::tables::exe::ScopedInstall scope(s.game);
  ASSERT_TRUE(ui::dir());
  EXPECT_EQ(ui::dir()->root, s.game.root);

  auto named = synth::exe_named_cases();
  EXPECT_EQ(ui::exe(named[1].va), named[1].expected);
  EXPECT_EQ(ui::exe(named[2].va), "?");  // refused bytes: no default here
  std::string_view unmapped = ui::exe(0x10);
  EXPECT_EQ(unmapped, "?");
  // Equal data pointers show that a repeated miss hands out the same characters and not a new
  // copy.
  EXPECT_EQ(ui::exe(0x10).data(), unmapped.data());

  EXPECT_EQ(ui::tip(0), "Open the organiser");
  EXPECT_EQ(ui::tip(1), "Pause\nor go on");
  EXPECT_EQ(ui::tip(19), "?");  // an empty entry
  EXPECT_EQ(ui::tip(15), "Building types: shops,\ncaf\u00E9s and bars");
  EXPECT_EQ(ui::tip(static_cast<std::uint16_t>(synth::tooltip_texts().size())), "?");

  auto tmpl = synth::exe_template_cases();
  EXPECT_EQ(ui::joined(0x10, tmpl[148].va, "Z"), "?" + ui::filled(tmpl[148].expected, "Z"));
  EXPECT_EQ(ui::fill(tmpl[148].va, "Z"), ui::filled(tmpl[148].expected, "Z"));

  const auto missing = static_cast<std::uint16_t>(synth::tooltip_texts().size() + 5);
  // This miss and the lookups above come before the counter is read, so the work of a first lookup
  // stays out of the loop's count.
  EXPECT_EQ(ui::tip(missing), "?");
  long before = allocations.load();
  for (int i = 0; i < 1000; ++i) {
    (void)ui::exe(named[1].va);
    (void)ui::exe(0x10);
    (void)ui::tip(1);
    (void)ui::tip(missing);
  }
  EXPECT_EQ(allocations.load(), before);
}

TEST(UiText, NoInstallationGivesQuestionMarks) {
  test_support::NoSources none;
  const formats::tables::exe::ScopedInstall scope(std::nullopt);
  EXPECT_FALSE(ui::dir());
  EXPECT_EQ(ui::exe(0x7BC94C), "?");
  EXPECT_EQ(ui::tip(0), "?");
}

}  // namespace
