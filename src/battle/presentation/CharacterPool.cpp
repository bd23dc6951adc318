/*
 * Builds a character by joining a new wrapper object with a rig from the pool of its art, and
 * takes the two apart again on return. A pool is found by key when a character is made, but by the
 * rig's skeleton data when it comes back, so a pool has to learn its data before its first return.
 * Pools hold only idle rigs; a rig in use belongs to its wrapper's hierarchy. View changes empty
 * the idle lists but keep the pools and their templates.
 */
#include "battle/presentation/CharacterPool.h"

#include <algorithm>

#include "battle/presentation/Character.h"
#include "battle/presentation/GameObjectEntity.h"
#include "battle/presentation/Rigidbody2D.h"
#include "foundation/balance/BalanceDataManager.h"
#include "foundation/events/EventBus.h"
#include "platform/anim/RigLibrary.h"
#include "platform/anim/Tweens.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "platform/gfx/SortingGroup.h"

Character* CharacterPool::Get(int type, bool useOriginalScale) {
  const BalanceDataManager* balance = BalanceDataManager::Instance();
  if (!balance) return nullptr;
  const std::optional<CardData> card = balance->FindCard(std::max(type, 1));
  if (!card) return nullptr;
  // A hero scale of 1.5 gives 0.12 * 1.5 = 0.18; with useOriginalScale the rig stays at 0.12.
  const float scale = useOriginalScale ? RigScale : RigScale * card->hero.scale;
  Character* character = GetByKey(card->key, "Character_" + std::to_string(type), scale);
  if (character) character->GetGameObject().SetTag(std::string(PooledCharacterTag));
  return character;
}

Character* CharacterPool::GetByKey(std::string_view key, std::string name, float rigScale) {
  Pool* pool = GetOrCreatePool(key);
  if (!pool) return nullptr;

  eng::GameObject& wrapper = eng::GameObject::Create(std::move(name));
  auto& group = wrapper.AddComponent<eng::SortingGroup>();
  group.SetSortingLayerName("Character");

  eng::GameObject* rig = nullptr;
  // An idle rig may have been destroyed while it waited, which leaves its handle empty. Such
  // handles are dropped until a living rig turns up or the list runs out.
  while (!rig && !pool->instances.empty()) {
    rig = pool->instances.back().Get();
    pool->instances.pop_back();
  }
  if (!rig) rig = &eng::Object::Instantiate(*pool->templ, &wrapper.GetTransform());
  // Return switches rigs off, so a reused one has to be switched on again.
  rig->SetActive(true);
  eng::Transform& body = rig->GetTransform();
  body.SetParent(&wrapper.GetTransform(), false);
  // A reused rig still has the position and scale of its last character, so both are set anew.
  body.SetLocalPosition(eng::Vector3::zero);
  body.SetLocalScale({rigScale, rigScale, rigScale});
  // Fallback for art whose data the resources did not serve under its key: the first rig made
  // tells it. Without data, Return could not match the rig to this pool.
  if (!pool->data) {
    if (const auto* skeleton = rig->GetComponentInChildren<eng::SkeletonAnimation>(true)) pool->data = skeleton->Data();
  }

  wrapper.AddComponent<Rigidbody2D>().gravityScale = 0.0f;
  auto& character = wrapper.AddComponent<Character>();
  character.Initialize();
  return &character;
}

bool CharacterPool::Return(eng::GameObject& wrapper) {
  auto* skeleton = wrapper.GetComponentInChildren<eng::SkeletonAnimation>(true);
  if (!skeleton) return false;
  const std::shared_ptr<const eng::RigData> data = skeleton->Data();
  // Both pointers must be set, because two null ones compare equal and a rig without data would
  // then land in a pool without data.
  const auto match = std::find_if(_pools.begin(), _pools.end(), [&data](const auto& entry) {
    return entry.second.data && data && entry.second.data == data;
  });
  // Up to here nothing has been changed, so on false the wrapper is still whole and the caller
  // decides what happens to it.
  if (match == _pools.end()) return false;

  // The rig is the wrapper's direct child that holds the skeleton.
  eng::Transform* rig = &skeleton->GetTransform();
  while (rig->Parent() && rig->Parent() != &wrapper.GetTransform()) rig = rig->Parent();
  // A shake still running would move the rig after its next character placed it.
  eng::Tweens::Kill(*rig);
  rig->GetGameObject().SetActive(false);
  // The rig has to leave the wrapper before the wrapper is destroyed, or it would be destroyed
  // along with it.
  rig->SetParent(&GetTransform(), true);
  match->second.instances.emplace_back(rig->GetGameObject());
  // Gives its shadow back while the wrapper still stands.
  if (auto* character = wrapper.GetComponent<Character>()) character->SetEnabled(false);
  // The wrapper goes at the end of the frame; its entity must not outlive the return.
  if (GameObjectEntity* link = GameObjectEntity::Find(wrapper)) link->Unlink();
  eng::Object::Destroy(wrapper);
  return true;
}

CharacterPool::Pool* CharacterPool::GetOrCreatePool(std::string_view key) {
  if (auto found = _pools.find(key); found != _pools.end()) return &found->second;
  std::shared_ptr<eng::Template> templ = LoadTemplate(key);
  if (!templ) return nullptr;
  Pool pool;
  pool.templ = std::move(templ);
  // The art's data as the resources serve it, so a pool knows its rigs before it made one.
  pool.data = eng::Resources::Load<eng::RigData>(key);
  // Map nodes do not move, so the returned pointer stays valid while further pools are added.
  return &_pools.emplace(std::string(key), std::move(pool)).first->second;
}

std::shared_ptr<eng::Template> CharacterPool::LoadTemplate(std::string_view key) {
  if (key.empty()) return nullptr;
  return eng::Resources::Load<eng::Template>(eng::RigLibrary::CharacterTemplateName(key));
}

void CharacterPool::Clear() {
  for (auto& [key, pool] : _pools) {
    for (eng::Handle<eng::GameObject>& idle : pool.instances) eng::Object::Destroy(idle.Get());
    pool.instances.clear();
  }
}

void CharacterPool::OnEnable() {
  _viewChanged = EventBus::Instance().viewChanged.Subscribe([this](const ViewChangeEventData&) { OnViewChanged(); });
  // Made on the first enable and kept, so a later enable installs the same object again.
  if (!_avatarBodies) _avatarBodies = std::make_unique<CharacterAvatarBodies>(*this);
  AvatarBodies::Install(*_avatarBodies, Lifetime());
}

void CharacterPool::OnDisable() {
  _viewChanged.Reset();
  AvatarBodies::Uninstall();
}

void CharacterPool::OnViewChanged() {
  // The preload needs an empty map: a single pool made earlier by a Get is enough to skip it, and
  // the other templates then load on first use. Without balance data the map stays empty and the
  // next view change tries again.
  if (_pools.empty()) {
    if (const BalanceDataManager* balance = BalanceDataManager::Instance(); balance && balance->BalanceData()) {
      for (const CardData& card : balance->BalanceData()->cards) {
        if (card.category == CardCategory::Hero) GetOrCreatePool(card.key);
      }
    }
  }
  Clear();
}
