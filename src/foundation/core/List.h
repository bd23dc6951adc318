#pragma once

#include <memory>
#include <vector>

namespace Core {

// A list inside a record. Copying the record shares the list; records compare lists by identity
// (the same list, or both absent). Null is the absent list.
template <class T>
using List = std::shared_ptr<std::vector<T>>;

template <class T, class... Args>
List<T> MakeList(Args&&... items) {
  auto list = std::make_shared<std::vector<T>>();
  list->reserve(sizeof...(items));
  (list->push_back(std::forward<Args>(items)), ...);
  return list;
}

}  // namespace Core
