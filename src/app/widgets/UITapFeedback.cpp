/*
 * Adds each component only where it is missing, so a repeated call makes no duplicates.
 */
#include "app/widgets/UITapFeedback.h"

#include "app/widgets/UIButtonScale.h"

void UITapFeedback::Place(eng::GameObject& button, UIButtonSound::Type sound) {
  if (button.GetComponent<UIButtonScale>() == nullptr) button.AddComponent<UIButtonScale>();
  UIButtonSound* player = button.GetComponent<UIButtonSound>();
  if (player == nullptr) player = &button.AddComponent<UIButtonSound>();
  player->type = sound;
}
