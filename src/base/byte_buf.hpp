#pragma once
// A byte vector whose growth leaves the new bytes unset, for room that is
// written in full straight away (a file read into it, data unpacked into
// it): a vector of bytes would clear every byte first.
#include <algorithm>
#include <concepts>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <span>
#include <utility>
#include <vector>

namespace base {

// std::allocator, except that a value made without arguments is left
// default-initialised (for bytes: unset).
template <class T>
struct UnsetAllocator : std::allocator<T> {
  using value_type = T;
  template <class U>
  struct rebind {
    using other = UnsetAllocator<U>;
  };
  UnsetAllocator() = default;
  template <class U>
  constexpr UnsetAllocator(const UnsetAllocator<U>&) noexcept {}

  template <class U>
  void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... A>
  void construct(U* p, A&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<A>(args)...);
  }
};

using ByteBuf = std::vector<std::uint8_t, UnsetAllocator<std::uint8_t>>;

// The same bytes in the other kind of vector.
inline ByteBuf to_byte_buf(std::span<const std::uint8_t> b) { return ByteBuf(b.begin(), b.end()); }
inline std::vector<std::uint8_t> to_vector(std::span<const std::uint8_t> b) { return {b.begin(), b.end()}; }

// Byte vectors compare by their bytes whatever their allocators.
template <class A, class B>
  requires(!std::same_as<A, B>)
bool operator==(const std::vector<std::uint8_t, A>& a, const std::vector<std::uint8_t, B>& b) {
  return std::ranges::equal(a, b);
}

}  // namespace base
