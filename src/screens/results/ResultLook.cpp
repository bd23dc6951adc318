/*
 * Builds the pieces that the result popups' templates share and plays their sound. Panel sets up
 * the root and returns the inner transform, which callers then pass as the parent for labels and
 * banners. The texts made here take no raycasts, so they do not catch touches meant for what lies
 * behind them.
 */
#include "screens/results/ResultLook.h"

#include <exception>

#include "app/sound/SoundPlayer.h"
#include "app/ui/UIPopupLook.h"
#include "foundation/localization/Localization.h"
#include "foundation/presentation/SoundTable.h"
#include "platform/core/Log.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UIBuilder.h"

eng::Transform& ResultLook::Panel(eng::GameObject& root, eng::Vector2 size) {
  UIPopupLook::FullScreen(root);
  root.AddComponent<eng::CanvasGroup>();
  return UIPopupLook::Panel(root.GetTransform(), "Panel", {}, size).GetTransform();
}

eng::Text& ResultLook::Label(eng::Transform& parent, const std::string& name, eng::Vector2 position, eng::Vector2 size,
                             float fontSize, std::string text) {
  eng::Text& label = UIPopupLook::Label(parent, name, position, size, fontSize);
  label.SetRaycastTarget(false);
  label.SetText(std::move(text));
  return label;
}

eng::GameObject& ResultLook::Banner(eng::Transform& parent, const std::string& name, eng::Vector2 position,
                                    std::string_view key, eng::Color color) {
  eng::GameObject& group = eng::UIBuilder::CreateRect(name, parent, position, {900.0f, 110.0f}).GetGameObject();
  eng::Text& title = UIPopupLook::Label(group.GetTransform(), "Title", {}, {900.0f, 110.0f}, 84.0f, color);
  title.SetRaycastTarget(false);
  title.SetOutlineWidth(4.0f);
  // The text is looked up once, while the banner is built; showing a win or a loss afterwards only
  // switches the group on or off.
  title.SetText(Localization::Current().Get(key));
  return group;
}

void ResultLook::PlayPopupSound(std::string_view key) {
  const SoundTable* table = SoundTable::Instance();
  if (table == nullptr) return;
  // A popup must open even without its sound, so a failed lookup or playback ends here as a
  // warning instead of reaching the caller.
  try {
    SoundPlayer::Instance().Play(Mixer::Popup, table->FindSound(key));
  } catch (const std::exception& e) {
    eng::Log::Platform(eng::LogLevel::Warning, std::string("popup sound not played: ") + e.what());
  }
}
