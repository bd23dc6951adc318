#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/events/GameEvent.h"
#include "net/ConnectionStates.h"
#include "platform/engine/Handle.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "protocol/EventType.h"

// Full-screen blockers that swallow input while the app waits: for a sign-in task or an
// advertisement, for the connection, or for a blocking request. Recomputed every frame and on
// every connection and request event; only the pending tasks carry state.
class UILoading : public eng::Component {
 public:
  enum class Task : int { None = 0, Firebase = 1, Ad = 2 };

  struct Blocker {
    eng::Handle<eng::GameObject> root;
    eng::Handle<eng::Text> text;
    eng::Handle<eng::Image> bg;
  };

  // What the blockers follow: the game client's connection and request state.
  class Source {
   public:
    virtual ~Source() = default;
    virtual ConnectionStates ConnectionState() = 0;
    virtual bool IsRequestLocked() = 0;
    virtual EventType ProcessingRequest() = 0;
    virtual std::int64_t ElapsedTimeFromRequestLocked() = 0;
  };

  // A blocking request shows blocker 1 this long, then blocker 0.
  static constexpr std::int64_t QuickBlockMilliseconds = 1000;

  // Index 0: the main blocker; index 1: the one of a request's first second.
  std::vector<Blocker> blockers;
  // The scene's game client when not set.
  std::shared_ptr<Source> source;

  void Refresh();

  bool IsLoading() const { return _loading; }
  const std::vector<Task>& Tasks() const { return _tasks; }

  // Builds a UILoading with its two blockers under parent (the blockers' canvas).
  static UILoading& Create(eng::Transform& parent);

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override { Refresh(); }

 private:
  void AddTask(Task task);
  void RemoveTask(Task task);

  std::vector<Task> _tasks;
  bool _loading = false;
  EventSubscriptions _listeners;
};
