#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

// A game event holds two listener lists, payload listeners and bare ones, and calls them
// synchronously on raise: payload listeners from the last added to the first, then bare ones the
// same way.
//
// A listener is identified by its receiving object and method (AddListener<&Hud::OnGold>(this)), so
// it can be removed later without keeping anything. A lambda has no such identity: adding one
// returns a ListenerId, and Subscribe returns an EventSubscription that removes the listener when
// it goes away, so a listener never outlives the object it captured.

using ListenerId = std::uint64_t;

class EventSubscription;

namespace detail {

template <class M>
struct MemberClass;
template <class R, class C>
struct MemberClass<R C::*> {
  using Type = C;
};

// What a subscription needs of an event; it outlives neither, thanks to the weak reference.
class ListenerOwner {
 public:
  virtual ~ListenerOwner() = default;
  virtual void RemoveById(ListenerId id) = 0;
};

template <class... Args>
class ListenerList {
 public:
  using Invoke = void (*)(void* target, Args... args);
  using Function = std::function<void(Args...)>;

  // Identity of a listener: the receiver and the method's trampoline (for a lambda, its own heap
  // copy and the call trampoline). Each method has its own trampoline address, as long as the
  // linker does not fold identical functions (no --icf=all).
  struct Key {
    void* target = nullptr;
    Invoke invoke = nullptr;
    bool operator==(const Key&) const = default;
  };

  bool Contains(Key key) const {
    for (const Entry& entry : _entries) {
      if (entry.alive && entry.key == key) return true;
    }
    return false;
  }

  ListenerId Add(Key key, ListenerId id, std::unique_ptr<Function> owned = nullptr) {
    _entries.push_back(Entry{key, id, std::move(owned), true});
    return id;
  }

  template <class F>
  ListenerId AddFunction(F&& function, ListenerId id) {
    auto owned = std::make_unique<Function>(std::forward<F>(function));
    Key key{owned.get(), &CallFunction};
    return Add(key, id, std::move(owned));
  }

  bool Remove(Key key) {
    return RemoveIf([&](const Entry& entry) { return entry.key == key; });
  }

  bool RemoveById(ListenerId id) {
    return RemoveIf([&](const Entry& entry) { return entry.id == id; });
  }

  void Clear() {
    if (_raising > 0) {
      for (Entry& entry : _entries) entry.alive = false;
      _dirty = true;
    } else {
      _entries.clear();
    }
  }

  std::size_t Count() const {
    std::size_t count = 0;
    for (const Entry& entry : _entries) count += entry.alive ? 1 : 0;
    return count;
  }

  // The list is walked by index over the entries present when the call started: entries added
  // meanwhile sit past that count, and entries removed meanwhile are only marked, so no listener
  // runs twice and none is read after it was taken away. Marked entries go once the outermost
  // call ends, even when a listener throws.
  void Call(Args... args) {
    const std::size_t count = _entries.size();
    if (count == 0) return;
    RaiseScope scope(*this);
    for (std::size_t i = count; i-- > 0;) {
      if (!_entries[i].alive) continue;
      // Copied out: a listener that adds another may move the entries.
      const Key key = _entries[i].key;
      key.invoke(key.target, args...);
    }
  }

 private:
  struct Entry {
    Key key;
    ListenerId id;
    std::unique_ptr<Function> owned;  // the lambda's own copy; its address is its identity
    bool alive;
  };

  class RaiseScope {
   public:
    explicit RaiseScope(ListenerList& list) : _list(list) { ++_list._raising; }
    ~RaiseScope() {
      if (--_list._raising == 0 && _list._dirty) _list.Compact();
    }
    RaiseScope(const RaiseScope&) = delete;
    RaiseScope& operator=(const RaiseScope&) = delete;

   private:
    ListenerList& _list;
  };

  static void CallFunction(void* target, Args... args) { (*static_cast<Function*>(target))(args...); }

  template <class Match>
  bool RemoveIf(Match match) {
    for (std::size_t i = 0; i < _entries.size(); ++i) {
      Entry& entry = _entries[i];
      if (!entry.alive || !match(entry)) continue;
      if (_raising > 0) {
        entry.alive = false;
        _dirty = true;
      } else {
        _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(i));
      }
      return true;
    }
    return false;
  }

  void Compact() {
    std::erase_if(_entries, [](const Entry& entry) { return !entry.alive; });
    _dirty = false;
  }

  std::vector<Entry> _entries;
  int _raising = 0;
  bool _dirty = false;
};

}  // namespace detail

// Removes its listener when destroyed or reset. Safe to outlive the event.
class [[nodiscard]] EventSubscription {
 public:
  EventSubscription() = default;
  EventSubscription(std::weak_ptr<detail::ListenerOwner> owner, ListenerId id)
      : _owner(std::move(owner)), _id(id) {}
  ~EventSubscription() { Reset(); }

  EventSubscription(EventSubscription&& other) noexcept
      : _owner(std::move(other._owner)), _id(std::exchange(other._id, 0)) {}
  EventSubscription& operator=(EventSubscription&& other) noexcept {
    if (this != &other) {
      Reset();
      _owner = std::move(other._owner);
      _id = std::exchange(other._id, 0);
    }
    return *this;
  }
  EventSubscription(const EventSubscription&) = delete;
  EventSubscription& operator=(const EventSubscription&) = delete;

  // False for a subscription that holds nothing (an ignored duplicate bare listener, a moved-from one).
  bool Active() const { return _id != 0 && !_owner.expired(); }

  void Reset() {
    if (_id == 0) return;
    if (auto owner = _owner.lock()) owner->RemoveById(_id);
    _owner.reset();
    _id = 0;
  }

 private:
  std::weak_ptr<detail::ListenerOwner> _owner;
  ListenerId _id = 0;
};

// A set of subscriptions that ends together: a component keeps one as a field, fills it when it is
// enabled and clears it when disabled; being a field, it also ends with the component.
class EventSubscriptions {
 public:
  void Add(EventSubscription subscription) {
    if (subscription.Active()) _subscriptions.push_back(std::move(subscription));
  }
  void Clear() { _subscriptions.clear(); }
  std::size_t Count() const { return _subscriptions.size(); }

 private:
  std::vector<EventSubscription> _subscriptions;
};

// What every event offers without its payload type: the bus empties them all at start-up.
class GameEventBase {
 public:
  explicit GameEventBase(std::string name) : _name(std::move(name)) {}
  virtual ~GameEventBase() = default;
  GameEventBase(const GameEventBase&) = delete;
  GameEventBase& operator=(const GameEventBase&) = delete;

  const std::string& Name() const { return _name; }
  virtual void RemoveAll() = 0;
  virtual std::size_t ListenerCount() const = 0;

 private:
  std::string _name;
};

namespace detail {
// Stands in for the payload of a plain event; nothing is ever called with it.
struct NoPayload {
  explicit NoPayload() = default;
};
template <class T>
struct PayloadParam {
  using Type = const T&;
};
template <>
struct PayloadParam<void> {
  using Type = NoPayload;
};
}  // namespace detail

// An event. T is the payload (void for a plain event): a value record reaches listeners as a const
// reference for the raise; T = X& hands every listener the raiser's own object (a component, say).
template <class T = void>
class GameEvent final : public GameEventBase {
  static constexpr bool HasPayload = !std::is_void_v<T>;

 public:
  using Param = typename detail::PayloadParam<T>::Type;

  explicit GameEvent(std::string name = {}) : GameEventBase(std::move(name)) {}

  void Raise(Param payload)
    requires HasPayload
  {
    _state->payload.Call(payload);
    _state->bare.Call();
  }

  void Raise()
    requires(!HasPayload)
  {
    _state->bare.Call();
  }

  // A method of `owner` taking the payload (a payload listener) or nothing (a bare listener).
  // Adding the same payload listener twice fails; adding the same bare listener twice is ignored.
  template <auto Method, class Owner>
  void AddListener(Owner* owner) {
    AddMethod<Method>(owner);
  }

  template <auto Method, class Owner>
  void RemoveListener(Owner* owner) {
    using Class = typename detail::MemberClass<decltype(Method)>::Type;
    void* target = TargetOf<Class>(owner);
    if constexpr (TakesPayload<decltype(Method), Class*>()) {
      _state->payload.Remove({target, &CallPayloadMethod<Method, Class>});
    } else {
      _state->bare.Remove({target, &CallBareMethod<Method, Class>});
    }
  }

  // A callable taking the payload or nothing. Each call adds a new listener.
  template <class F>
  ListenerId AddListener(F&& function) {
    const ListenerId id = _state->nextId++;
    if constexpr (TakesPayload<F&>()) {
      return _state->payload.AddFunction(std::forward<F>(function), id);
    } else {
      return _state->bare.AddFunction(std::forward<F>(function), id);
    }
  }

  void RemoveListener(ListenerId id) { _state->RemoveById(id); }

  template <auto Method, class Owner>
  EventSubscription Subscribe(Owner* owner) {
    return {_state, AddMethod<Method>(owner)};
  }

  template <class F>
  EventSubscription Subscribe(F&& function) {
    return {_state, AddListener(std::forward<F>(function))};
  }

  void RemoveAll() override {
    _state->payload.Clear();
    _state->bare.Clear();
  }

  std::size_t PayloadListenerCount() const { return _state->payload.Count(); }
  std::size_t BareListenerCount() const { return _state->bare.Count(); }
  std::size_t ListenerCount() const override { return PayloadListenerCount() + BareListenerCount(); }

 private:
  struct State final : detail::ListenerOwner {
    detail::ListenerList<Param> payload;  // stays empty on a plain event
    detail::ListenerList<> bare;
    ListenerId nextId = 1;
    void RemoveById(ListenerId id) override {
      if (!payload.RemoveById(id)) bare.RemoveById(id);
    }
  };

  // Whether a listener of this callable type goes on the payload list; fails to compile for one
  // that fits neither list.
  template <class F, class... Receiver>
  static constexpr bool TakesPayload() {
    if constexpr (HasPayload && std::is_invocable_v<F, Receiver..., Param>) {
      return true;
    } else {
      static_assert(std::is_invocable_v<F, Receiver...>,
                    "a listener takes the event's payload or, as a bare listener, nothing");
      return false;
    }
  }

  // The receiver as the method's own class, so Derived* and Base* name the same listener.
  template <class Class, class Owner>
  static void* TargetOf(Owner* owner) {
    Class* receiver = owner;
    return const_cast<void*>(static_cast<const void*>(receiver));
  }

  template <auto Method, class Class>
  static void CallPayloadMethod(void* target, Param payload) {
    std::invoke(Method, static_cast<Class*>(target), payload);
  }
  template <auto Method, class Class>
  static void CallBareMethod(void* target) {
    std::invoke(Method, static_cast<Class*>(target));
  }

  // Returns the new listener's id, or 0 for an ignored duplicate bare listener.
  template <auto Method, class Owner>
  ListenerId AddMethod(Owner* owner) {
    using Class = typename detail::MemberClass<decltype(Method)>::Type;
    if (owner == nullptr) throw std::invalid_argument(Name() + ": listener without a receiver");
    void* target = TargetOf<Class>(owner);
    if constexpr (TakesPayload<decltype(Method), Class*>()) {
      const typename detail::ListenerList<Param>::Key key{target, &CallPayloadMethod<Method, Class>};
      if (_state->payload.Contains(key)) throw std::logic_error(Name() + ": listener added twice");
      return _state->payload.Add(key, _state->nextId++);
    } else {
      const detail::ListenerList<>::Key key{target, &CallBareMethod<Method, Class>};
      if (_state->bare.Contains(key)) return 0;
      return _state->bare.Add(key, _state->nextId++);
    }
  }

  std::shared_ptr<State> _state = std::make_shared<State>();
};
