/*
 * Hands out pooled characters as plain game objects and finds the character of a body again
 * through its component, so callers need not know the Character type.
 */
#include "battle/presentation/CharacterAvatarBodies.h"

#include "battle/presentation/Character.h"
#include "battle/presentation/CharacterPool.h"
#include "platform/engine/GameObject.h"

eng::GameObject* CharacterAvatarBodies::Get(int type, bool useOriginalScale) {
  Character* character = _pool.Get(type, useOriginalScale);
  return character ? &character->GetGameObject() : nullptr;
}

void CharacterAvatarBodies::Return(eng::GameObject& body) {
  // A body the pool does not know (no rig) still goes, as a stand-in's would.
  if (!_pool.Return(body)) eng::Object::Destroy(body);
}

void CharacterAvatarBodies::SetAlpha(eng::GameObject& body, float alpha) {
  if (Character* character = body.GetComponent<Character>()) character->SetAlpha(alpha);
}

void CharacterAvatarBodies::SetMoving(eng::GameObject& body, bool moving) {
  if (Character* character = body.GetComponent<Character>()) character->SetMoving(moving);
}
