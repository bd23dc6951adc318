#pragma once

#include <memory>
#include <utility>

namespace sdk {

// The process's instance of one platform service: the installed one, else the service's default
// (T::MakeDefault), made on first use. Main thread only. A reference from Current stays valid until
// the next SetCurrent; hold Installed() across a replacement.
template <class T>
class ServiceLocator {
 public:
  static T& Current() {
    std::shared_ptr<T>& slot = Slot();
    if (!slot) slot = T::MakeDefault();
    return *slot;
  }
  static std::shared_ptr<T> Installed() { return Slot(); }
  // Null returns to the default, made again on the next use.
  static void SetCurrent(std::shared_ptr<T> service) { Slot() = std::move(service); }

 private:
  static std::shared_ptr<T>& Slot() {
    static std::shared_ptr<T> slot;
    return slot;
  }
};

// Installs a service for one scope (tests), restoring the previous one after.
template <class T>
class ScopedService {
 public:
  explicit ScopedService(std::shared_ptr<T> service) : _previous(T::Installed()) { T::SetCurrent(std::move(service)); }
  ~ScopedService() { T::SetCurrent(std::move(_previous)); }
  ScopedService(const ScopedService&) = delete;
  ScopedService& operator=(const ScopedService&) = delete;

 private:
  std::shared_ptr<T> _previous;
};

}  // namespace sdk
