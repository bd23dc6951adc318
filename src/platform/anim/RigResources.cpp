/*
 * Offers the library's rigs to the engine's resource lookup, as plain rig data and as two kinds of
 * template that build a playing character. All three go through Get, so instances of a key share
 * its cached rig, and a key Get doesn't know yields null.
 */
#include <string>

#include "platform/anim/Animator.h"
#include "platform/anim/RigLibrary.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/SkeletonGraphic.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Template.h"

namespace eng {

namespace {

// "Character/Rig (Swordsman)" → "Swordsman"; empty for any other form.
std::string_view KeyOf(std::string_view name, std::string_view prefix) {
  // The last test demands at least one character between prefix and bracket, so "Character/Rig ()"
  // gives an empty key.
  if (!name.starts_with(prefix) || !name.ends_with(")") || name.size() <= prefix.size() + 1) return {};
  return name.substr(prefix.size(), name.size() - prefix.size() - 1);
}

}  // namespace

void RigLibrary::RegisterResources() {
  Resources::RegisterPrefix<RigData>("", [this](std::string_view key) -> std::shared_ptr<RigData> {
    // Shared by every instance: nobody writes to it after it is built.
    return std::const_pointer_cast<RigData>(Get(key));
  });
  Resources::RegisterPrefix<Template>("Character/Rig (", [this](std::string_view name) -> std::shared_ptr<Template> {
    const std::shared_ptr<const RigData> rig = Get(KeyOf(name, "Character/Rig ("));
    if (!rig) return nullptr;
    // The template holds its own reference to the rig, so it goes on using that rig after Clear or
    // a change of source.
    return std::make_shared<Template>(std::string(name), [rig](GameObject& root) {
      auto& skeleton = root.AddComponent<SkeletonAnimation>();
      skeleton.Initialize(rig);
      skeleton.SetSortingLayerName("Character");
      root.AddComponent<Animator>().Play("stay");
    });
  });
  Resources::RegisterPrefix<Template>("Card/SkeletonGraphic (", [this](std::string_view name) -> std::shared_ptr<Template> {
    const std::shared_ptr<const RigData> rig = Get(KeyOf(name, "Card/SkeletonGraphic ("));
    if (!rig) return nullptr;
    return std::make_shared<Template>(std::string(name), [rig](GameObject& root) {
      auto& graphic = root.AddComponent<SkeletonGraphic>();
      graphic.Initialize(rig);
      graphic.GetSkeleton()->SetAnimation(0, "stay1", true);
    });
  });
}

}  // namespace eng
