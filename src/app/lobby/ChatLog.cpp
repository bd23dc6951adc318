#include "app/lobby/ChatLog.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/engine/DataAssets.h"

void ChatLog::RegisterDataAsset() {
  if (eng::DataAssets::Count<ChatLog>() > 0) return;
  eng::DataAssets::Register<ChatLog>([] { return std::make_shared<ChatLog>(); });
}

void ChatLog::AddLog(const Protocol::ChatNotify& log) {
  _logs.push_back(log);
  // Copied: a listener may add or remove listeners, and the stored line may move meanwhile.
  const Protocol::ChatNotify added = _logs.back();
  const std::vector<Entry> listeners = _listeners;
  for (const Entry& entry : listeners) {
    // One taken away by an earlier listener is not called any more.
    const bool listed = std::any_of(_listeners.begin(), _listeners.end(), [&entry](const Entry& e) { return e.owner == entry.owner; });
    if (listed && entry.callback) entry.callback(added);
  }
}

void ChatLog::AddListener(const void* owner, Listener callback) {
  const bool listed = std::any_of(_listeners.begin(), _listeners.end(), [owner](const Entry& e) { return e.owner == owner; });
  if (!listed) _listeners.push_back({owner, std::move(callback)});
}

void ChatLog::RemoveListener(const void* owner) {
  std::erase_if(_listeners, [owner](const Entry& e) { return e.owner == owner; });
}
