/*
 * Serves requests for animated card art from per-skeleton pools or, failing that, from a stack of
 * tasks. Load tries the pool at once and otherwise pushes a task; Process, started by OnEnable,
 * takes one task at a time and awaits LoadCard, which fetches the template, then reuses or copies
 * a graphic and calls back. Return closes the circle: what it puts into a pool, a later Load or
 * LoadCard pops again.
 */
#include "app/resources/SkeletonCardImageLoader.h"

#include <algorithm>
#include <exception>

#include "foundation/balance/BalanceDataManager.h"
#include "platform/anim/RigLibrary.h"
#include "platform/anim/SkeletonGraphic.h"
#include "platform/core/Log.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"

namespace {

float Now() { return static_cast<float>(eng::Time::GameTime()); }

}  // namespace

std::string SkeletonCardImageLoader::TemplateName(const std::string& key) {
  return eng::RigLibrary::CardArtTemplateName(key);
}

SkeletonCardImageLoader::TaskPtr SkeletonCardImageLoader::Load(int type, Callback callback) {
  if (auto card = _templates.find(type); card != _templates.end()) {
    if (Pool* pool = FindPool(card->second)) {
      if (eng::SkeletonGraphic* graphic = Pop(*pool)) {
        if (callback) callback(graphic, 0.0f);
        return nullptr;
      }
    }
  }
  // The start time is kept so that LoadCard can report how long the request waited, queueing
  // included.
  auto task = std::make_shared<Task>(type, std::move(callback), Now());
  _tasks.push_back(task);
  return task;
}

bool SkeletonCardImageLoader::Return(eng::SkeletonGraphic& graphic) {
  // Pools are keyed by skeleton data and created when LoadCard makes a first copy, so data without
  // a pool marks a graphic from elsewhere.
  const auto pool = _pools.find(graphic.Data());
  if (pool == _pools.end()) return false;
  // A graphic handed back twice must not be served to two images.
  const bool pooled = std::any_of(pool->second.begin(), pool->second.end(),
                                  [&graphic](const auto& idle) { return idle.Get() == &graphic; });
  if (pooled) return true;
  graphic.GetTransform().SetParent(&GetTransform(), false);
  graphic.GetGameObject().SetActive(false);
  pool->second.emplace_back(graphic);
  return true;
}

std::size_t SkeletonCardImageLoader::PooledCount() const {
  std::size_t count = 0;
  for (const auto& [data, pool] : _pools) {
    count +=
        static_cast<std::size_t>(std::count_if(pool.begin(), pool.end(), [](const auto& idle) { return bool(idle); }));
  }
  return count;
}

void SkeletonCardImageLoader::OnEnable() { StartCoroutine(Process()); }

SkeletonCardImageLoader::Pool* SkeletonCardImageLoader::FindPool(const CardTemplate& card) {
  // A template whose first copy is still to be made has no data yet, and so no pool.
  if (!card.data) return nullptr;
  const auto pool = _pools.find(card.data);
  return pool == _pools.end() ? nullptr : &pool->second;
}

eng::SkeletonGraphic* SkeletonCardImageLoader::Pop(Pool& pool) {
  while (!pool.empty()) {
    eng::Handle<eng::SkeletonGraphic> idle = pool.back();
    pool.pop_back();
    // An idle graphic someone destroyed is skipped.
    if (eng::SkeletonGraphic* graphic = idle.Get()) {
      // The last user may have scaled the graphic, as UISkeletonCardImage does, and Return made it
      // inactive; both are undone here.
      graphic->GetTransform().SetLocalScale(eng::Vector3(1.0f, 1.0f, 1.0f));
      graphic->GetGameObject().SetActive(true);
      return graphic;
    }
  }
  return nullptr;
}

eng::Routine SkeletonCardImageLoader::Process() {
  for (;;) {
    if (_tasks.empty()) {
      co_await eng::NextFrame();
      continue;
    }
    // Taking from the back serves the newest first: of requests 1, 2 and 3 made in one frame, 3 is
    // loaded first.
    TaskPtr task = std::move(_tasks.back());
    _tasks.pop_back();
    try {
      co_await LoadCard(task);
    } catch (const std::exception& error) {
      // One card's fault must not stop the queue.
      eng::Log::Error(std::string("card art ") + std::to_string(task->type) + ": " + error.what());
    }
    co_await eng::NextFrame();
  }
}

eng::Routine SkeletonCardImageLoader::LoadCard(TaskPtr task) {
  // A canceled task stays in the list until its turn and ends here, without a callback.
  if (task->canceled) co_return;
  const BalanceDataManager* balance = BalanceDataManager::Instance();
  const std::optional<CardData> card = balance ? balance->FindCard(task->type) : std::nullopt;
  if (!card) co_return;

  float pause = 0.0f;
  if (!_templates.contains(task->type)) {
    const auto load = eng::Resources::LoadAsync<eng::Template>(TemplateName(card->key));
    while (!load->IsDone()) co_await eng::NextFrame();
    std::shared_ptr<eng::Template> original = load->Asset();
    if (!original) {
      // A card without animated art (a spell): the caller falls back to its picture.
      if (task->callback && !task->canceled) task->callback(nullptr, 0.0f);
      co_return;
    }
    // Stored before the cancel check below, so a load whose request was canceled meanwhile still
    // spares the next request the wait.
    _templates[task->type] = CardTemplate{std::move(original), nullptr};
    pause = 0.1f;
  }
  const auto found = _templates.find(task->type);
  if (task->canceled || found == _templates.end()) co_return;
  CardTemplate& art = found->second;

  eng::SkeletonGraphic* graphic = nullptr;
  if (Pool* pool = FindPool(art)) graphic = Pop(*pool);
  if (!graphic) {
    eng::GameObject& copy = eng::Object::Instantiate(*art.original, &GetTransform());
    graphic = copy.GetComponent<eng::SkeletonGraphic>();
    if (!graphic) {
      eng::Object::Destroy(copy);
      throw std::runtime_error(art.original->Name() + " holds no skeleton graphic");
    }
    // This writes through the reference into _templates, so later requests for this type can find
    // the pool.
    art.data = graphic->Data();
    // An existing pool is left as it is, so card types whose copies share the same data share one
    // pool.
    _pools.try_emplace(art.data);
  }
  if (task->callback) task->callback(graphic, Now() - task->start);
  // The graphic is already delivered; the pause after a fresh template load only delays the next
  // task.
  if (pause > 0.0f) co_await eng::WaitForSecondsRealtime(pause);
}
