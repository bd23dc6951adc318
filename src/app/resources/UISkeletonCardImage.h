#pragma once

#include <functional>
#include <string_view>

#include "app/resources/SkeletonCardImageLoader.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/gfx/Color.h"
#include "platform/math/Vector3.h"

namespace eng {
class Image;
class RectTransform;
class SkeletonGraphic;
}  // namespace eng

// One card's animated art in a UI element. The graphic is asked for only while the element is on
// screen, hidden (not dropped) when it scrolls away, and handed back to the loader's pool when the
// element shows another card. A card with no animated art (a spell) shows its picture instead.
class UISkeletonCardImage : public eng::Component {
 public:
  // The rectangle whose visibility decides loading; unset: the element's own.
  eng::Handle<eng::RectTransform> parent;
  // Time scale of each graphic that arrives.
  float animationSpeed = 1.0f;
  // Placement of the graphic for hero cards, and for every other card.
  eng::Vector3 troopScale{1.0f, 1.0f, 1.0f};
  eng::Vector3 troopPosition{};
  eng::Vector3 spellScale{1.0f, 1.0f, 1.0f};
  eng::Vector3 spellPosition{};

  // Shows that card from now on (0: none), dropping the current graphic and the load callback.
  UISkeletonCardImage& Load(int type);
  // Runs after every graphic that arrives.
  void OnLoad(std::function<void()> callback) { _onLoaded = std::move(callback); }

  void SetColor(eng::Color color);
  // The loaded graphic's only: later graphics run at animationSpeed.
  void SetAnimationSpeed(float speed);
  void SetAlpha(float alpha);
  eng::RectTransform& Rect();
  // The clip once, then "stay1" looping; a clip the skeleton lacks is skipped.
  void PlayOneShot(std::string_view clipName);

  int Type() const { return _type; }
  eng::SkeletonGraphic* Graphic() const { return _graphic.Get(); }
  // The picture shown for a card without animated art; null while there is none.
  eng::Image* Picture() const;
  bool IsLoading() const { return _task != nullptr; }

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void Unload();
  void OnLoaded(eng::SkeletonGraphic* graphic, float elapsed);
  void FadeIn(float duration);
  void ShowPicture();

  int _type = 0;
  eng::Color _color = eng::Color::white;
  eng::RectTransform* _rect = nullptr;
  eng::Handle<eng::SkeletonGraphic> _graphic;
  eng::Handle<eng::Image> _picture;
  // The card has no animated art: nothing more is asked of the loader until another card.
  bool _pictureOnly = false;
  SkeletonCardImageLoader::TaskPtr _task;
  std::function<void()> _onLoaded;
};
