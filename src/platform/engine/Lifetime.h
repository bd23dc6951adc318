#pragma once

#include <memory>

namespace eng {

// Lets a callback that may outlive its owner find out that the owner is gone. Tokens are cheap to
// copy; they are read on the main thread only.
class LifetimeToken {
 public:
  LifetimeToken() = default;

  // False for a default token and once the owner has ended.
  bool IsAlive() const { return _state && _state->alive; }
  explicit operator bool() const { return IsAlive(); }

 private:
  friend class LifetimeSource;
  struct State {
    bool alive = true;
  };
  explicit LifetimeToken(std::shared_ptr<const State> state) : _state(std::move(state)) {}

  std::shared_ptr<const State> _state;
};

// The owning side: hands out tokens and ends them all when it is destroyed or told to end.
// Allocates nothing until the first token is asked for.
class LifetimeSource {
 public:
  LifetimeSource() = default;
  LifetimeSource(const LifetimeSource&) = delete;
  LifetimeSource& operator=(const LifetimeSource&) = delete;
  ~LifetimeSource() { End(); }

  LifetimeToken Token() const {
    if (!_state) {
      _state = std::make_shared<LifetimeToken::State>();
      _state->alive = !_ended;
    }
    return LifetimeToken(_state);
  }

  // Ends every token handed out so far; tokens asked for later are already ended.
  void End() {
    _ended = true;
    if (_state) _state->alive = false;
  }
  bool Ended() const { return _ended; }

 private:
  mutable std::shared_ptr<LifetimeToken::State> _state;
  bool _ended = false;
};

}  // namespace eng
