/*
 * Decides which source supplies the lobby's character bodies, and provides the fallback. Calls go
 * to the installed source while its lifetime token is alive, otherwise to a file-level RigBodies,
 * which builds a new body from the card's rig template in Get and destroys it in Return. The
 * installed pointer and its token are set and reset together.
 */
#include "app/lobby/AvatarBodies.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "foundation/balance/BalanceDataManager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/RigLibrary.h"
#include "platform/anim/Skeleton.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Template.h"
#include "platform/gfx/SortingGroup.h"

namespace {

// The rig's size in the world, as the character pool draws it.
constexpr float RigScale = 0.12f;

class RigBodies final : public AvatarBodies {
 public:
  eng::GameObject* Get(int type, bool useOriginalScale) override {
    const BalanceDataManager* balance = BalanceDataManager::Instance();
    if (!balance) return nullptr;
    // Types below 1 use card 1, so 0 finds card 1; the wrapper's name still carries the number
    // asked for.
    const std::optional<CardData> card = balance->FindCard(std::max(type, 1));
    if (!card) return nullptr;
    auto rigTemplate = eng::Resources::Load<eng::Template>(eng::RigLibrary::CharacterTemplateName(card->key));
    if (!rigTemplate) return nullptr;

    eng::GameObject& wrapper = eng::GameObject::Create("Character_" + std::to_string(type));
    wrapper.AddComponent<eng::SortingGroup>().SetSortingLayerName("Character");
    eng::GameObject& rig = eng::Object::Instantiate(*rigTemplate, &wrapper.GetTransform());
    // A hero scale of 1.5 gives 0.18, or 0.12 with useOriginalScale. It goes on the rig, so the
    // wrapper's own scale is left alone.
    const float scale = useOriginalScale ? RigScale : RigScale * card->hero.scale;
    rig.GetTransform().SetLocalScale({scale, scale, scale});
    return &wrapper;
  }

  void Return(eng::GameObject& body) override { eng::Object::Destroy(body); }

  void SetAlpha(eng::GameObject& body, float alpha) override {
    auto* rig = body.GetComponentInChildren<eng::SkeletonAnimation>(true);
    if (!rig || !rig->GetSkeleton()) return;
    eng::Skeleton& skeleton = *rig->GetSkeleton();
    skeleton.SetColor(skeleton.GetColor().WithAlpha(alpha));
  }

  void SetMoving(eng::GameObject& body, bool moving) override {
    if (auto* animator = body.GetComponentInChildren<eng::Animator>(true)) animator->SetBool("isMoving", moving);
  }
};

RigBodies g_standIn;
AvatarBodies* g_installed = nullptr;
eng::LifetimeToken g_installedAlive;

}  // namespace

AvatarBodies& AvatarBodies::Current() {
  // The token is checked before the pointer is used, so a source that went without Uninstall isn't
  // called.
  return g_installed != nullptr && g_installedAlive.IsAlive() ? *g_installed : g_standIn;
}

void AvatarBodies::Install(AvatarBodies& bodies, eng::LifetimeToken alive) {
  g_installed = &bodies;
  g_installedAlive = std::move(alive);
}

void AvatarBodies::Uninstall() {
  g_installed = nullptr;
  g_installedAlive = {};
}
