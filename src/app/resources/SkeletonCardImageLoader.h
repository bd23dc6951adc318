#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/singletons/Singleton.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"

namespace eng {
class RigData;
class SkeletonGraphic;
class Template;
}  // namespace eng

// Loads animated card art one card at a time, the newest request first, and keeps idle graphics
// in a pool per skeleton, so that scrolling a long card list costs one load per frame at most and
// serves first what the player looks at. The scene holds one.
class SkeletonCardImageLoader : public Singleton<SkeletonCardImageLoader> {
 public:
  // The graphic, and the seconds of game time since the request; no graphic for a card that has no
  // animated art.
  using Callback = std::function<void(eng::SkeletonGraphic* graphic, float elapsed)>;

  class Task {
   public:
    Task(int type, Callback callback, float start) : type(type), callback(std::move(callback)), start(start) {}
    void Cancel() { canceled = true; }

    int type = 0;
    Callback callback;
    bool canceled = false;
    float start = 0.0f;
  };
  using TaskPtr = std::shared_ptr<Task>;

  // An idle graphic of a card already loaded comes back at once (elapsed 0, no task returned);
  // anything else waits for its turn as a task.
  TaskPtr Load(int type, Callback callback);
  // Puts a graphic this loader made back in its pool, inactive; false for any other graphic.
  bool Return(eng::SkeletonGraphic& graphic);

  // "Card/SkeletonGraphic (key)": the UI graphic component's name, then the card key.
  static std::string TemplateName(const std::string& key);

  // Tasks waiting for their turn; idle graphics in all pools.
  std::size_t PendingCount() const { return _tasks.size(); }
  std::size_t PooledCount() const;

 protected:
  // The queue is served while the loader is enabled.
  void OnEnable() override;

 private:
  struct CardTemplate {
    std::shared_ptr<eng::Template> original;
    // Known once the first copy is made: the pool its copies go back to.
    std::shared_ptr<const eng::RigData> data;
  };
  using Pool = std::vector<eng::Handle<eng::SkeletonGraphic>>;

  eng::Routine Process();
  eng::Routine LoadCard(TaskPtr task);
  // The next live idle graphic of the pool, active at scale 1; null when none waits.
  eng::SkeletonGraphic* Pop(Pool& pool);
  Pool* FindPool(const CardTemplate& card);

  std::map<int, CardTemplate> _templates;
  std::map<std::shared_ptr<const eng::RigData>, Pool> _pools;
  std::vector<TaskPtr> _tasks;
};
