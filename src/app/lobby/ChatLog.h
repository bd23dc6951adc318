#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "foundation/singletons/SingletonDataAsset.h"
#include "protocol.pb.h"

// The chat history of the lobby: every chat push in order of arrival, oldest first, kept until the
// main view clears it; the chat screen reads it and listens for new lines. Not the wire record
// Protocol::ChatLog. Main thread only.
class ChatLog : public SingletonDataAsset<ChatLog> {
 public:
  using Listener = std::function<void(const Protocol::ChatNotify&)>;

  // Makes the app's one log a data asset of the running engine (once).
  static void RegisterDataAsset();

  std::size_t Count() const { return _logs.size(); }
  // std::out_of_range outside the list.
  const Protocol::ChatNotify& GetLog(std::size_t idx) const { return _logs.at(idx); }
  // Appends, then tells every listener, in the order they were added.
  void AddLog(const Protocol::ChatNotify& log);
  // A listener is known by its owner: a second one of the same owner is ignored.
  void AddListener(const void* owner, Listener callback);
  void RemoveListener(const void* owner);
  std::size_t ListenerCount() const { return _listeners.size(); }
  void Clear() { _logs.clear(); }

 private:
  struct Entry {
    const void* owner;
    Listener callback;
  };

  std::vector<Protocol::ChatNotify> _logs;
  std::vector<Entry> _listeners;
};
