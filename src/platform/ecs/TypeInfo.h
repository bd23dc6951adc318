#pragma once

#include <cstdint>
#include <string_view>

namespace ecs {

// Query keys for the two kinds of storage that are not plain components:
// With<ParameterComponent, Managed<Transform>, Buffer<Lane>>.
template <class T>
struct Buffer {};
template <class T>
struct Managed {};

// The included and excluded keys of a query.
template <class... Keys>
struct With {};
template <class... Keys>
struct Without {};

namespace detail {

std::uint32_t NextTypeId();

}  // namespace detail

// A small dense number per storage key, shared by every world of the process. It indexes a world's
// pools and never decides an order.
template <class Key>
std::uint32_t TypeIdOf() {
  static const std::uint32_t id = detail::NextTypeId();
  return id;
}

// The type's name as the compiler spells it ("ParameterComponent", "Core::BattleCommand").
template <class T>
constexpr std::string_view TypeName() {
  std::string_view pretty = __PRETTY_FUNCTION__;
  // gcc: "... [with T = Foo; std::string_view = ...]"; clang: "... [T = Foo]".
  std::size_t start = pretty.find("T = ") + 4;
  std::size_t end = pretty.find_first_of(";]", start);
  return pretty.substr(start, end - start);
}

// The same, worked out once at compile time.
template <class T>
inline constexpr std::string_view kTypeName = TypeName<T>();

}  // namespace ecs
