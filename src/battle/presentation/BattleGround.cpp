#include "battle/presentation/BattleGround.h"

#include "platform/engine/Object.h"

BattleGround* BattleGround::Instance() { return eng::Object::FindObjectOfType<BattleGround>(true); }

void BattleGround::Show(BattleType type) {
  GetGameObject().SetActive(true);
  const bool dual = type == BattleType::Dual;
  if (eng::GameObject* image = dualImage.Get()) image->SetActive(dual);
  if (eng::GameObject* image = otherImage.Get()) image->SetActive(!dual);
}

void BattleGround::Hide() { GetGameObject().SetActive(false); }
