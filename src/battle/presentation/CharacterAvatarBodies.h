#pragma once

#include "app/lobby/AvatarBodies.h"

class CharacterPool;

// The lobby's avatars as pooled characters: the pool installs this while it is enabled, so lobby
// and battle share one set of rigs.
class CharacterAvatarBodies final : public AvatarBodies {
 public:
  explicit CharacterAvatarBodies(CharacterPool& pool) : _pool(pool) {}

  eng::GameObject* Get(int type, bool useOriginalScale) override;
  void Return(eng::GameObject& body) override;
  void SetAlpha(eng::GameObject& body, float alpha) override;
  void SetMoving(eng::GameObject& body, bool moving) override;

 private:
  CharacterPool& _pool;
};
