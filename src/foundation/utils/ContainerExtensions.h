#pragma once

#include <concepts>
#include <functional>
#include <iterator>
#include <ranges>
#include <type_traits>
#include <utility>
#include <vector>

// Collection helpers over any range (a list, an array, an entity buffer, a query's result), in
// container order. An absent container (a null pointer, an empty shared pointer) counts as empty.
// Transform and Filter return new lists; nothing changes its source. A callback's error passes
// through.
class ContainerExtensions {
  template <class C>
  struct IsPointerTo : std::false_type {};
  template <class C>
    requires requires(const C& c) {
      { static_cast<bool>(c) };
      requires std::ranges::range<decltype(*c)>;
    }
  struct IsPointerTo<C> : std::true_type {};

  // Calls `visit` with the container itself, or with nothing for an absent one.
  template <class C, class Visit>
  static void With(const C& container, Visit&& visit) {
    if constexpr (IsPointerTo<C>::value) {
      if (container) visit(*container);
    } else {
      visit(container);
    }
  }

  template <class C, bool Pointer = IsPointerTo<C>::value>
  struct ElementTrait {
    using Type = std::ranges::range_value_t<const C>;
  };
  template <class C>
  struct ElementTrait<C, true> {
    using Type = std::ranges::range_value_t<std::remove_cvref_t<decltype(*std::declval<const C&>())>>;
  };
  template <class C>
  using ElementOf = typename ElementTrait<C>::Type;

 public:
  // Calls `fn` for every element. When `fn` answers a bool it is a predicate: the walk stops after
  // the first false.
  template <class C, class F>
  static void ForEach(const C& container, F&& fn) {
    With(container, [&](const auto& range) {
      for (const auto& item : range) {
        if constexpr (std::is_void_v<std::invoke_result_t<F&, decltype(item)>>) {
          std::invoke(fn, item);
        } else if (!std::invoke(fn, item)) {
          return;
        }
      }
    });
  }

  // Index of the first element that matches, -1 when none does.
  template <class C, class Pred>
  static int Find(const C& container, Pred&& pred) {
    int found = -1;
    With(container, [&](const auto& range) {
      int index = 0;
      for (const auto& item : range) {
        if (std::invoke(pred, item)) {
          found = index;
          return;
        }
        ++index;
      }
    });
    return found;
  }

  // A copy of the first element that matches; a default element when none does.
  template <class C, class Pred>
  static ElementOf<C> FindValue(const C& container, Pred&& pred) {
    ElementOf<C> found{};
    With(container, [&](const auto& range) {
      for (const auto& item : range) {
        if (std::invoke(pred, item)) {
          found = item;
          return;
        }
      }
    });
    return found;
  }

  template <class C, class Pred>
  static int Count(const C& container, Pred&& pred) {
    int count = 0;
    ForEach(container, [&](const auto& item) { count += std::invoke(pred, item) ? 1 : 0; });
    return count;
  }

  template <class C, class Pred>
  static bool Exists(const C& container, Pred&& pred) {
    return Find(container, std::forward<Pred>(pred)) >= 0;
  }

  template <class C, class F>
  static auto Transform(const C& container, F&& fn) {
    std::vector<std::remove_cvref_t<std::invoke_result_t<F&, const ElementOf<C>&>>> result;
    ForEach(container, [&](const auto& item) { result.push_back(std::invoke(fn, item)); });
    return result;
  }

  template <class C, class Pred>
  static std::vector<ElementOf<C>> Filter(const C& container, Pred&& pred) {
    std::vector<ElementOf<C>> result;
    ForEach(container, [&](const auto& item) {
      if (std::invoke(pred, item)) result.push_back(item);
    });
    return result;
  }

  // The elements of a followed by those of b.
  template <class T>
  static std::vector<T> Merge(const std::vector<T>& a, const std::vector<T>& b) {
    std::vector<T> result;
    result.reserve(a.size() + b.size());
    result.insert(result.end(), a.begin(), a.end());
    result.insert(result.end(), b.begin(), b.end());
    return result;
  }
};
