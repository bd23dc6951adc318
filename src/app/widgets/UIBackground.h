#pragma once

#include "foundation/ViewType.h"
#include "foundation/events/EventData.h"
#include "foundation/events/GameEvent.h"
#include "platform/anim/Tween.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/math/Vector2.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"

// A scrolling tiled background. One bound to a view hides when a change of view begins and fades
// in once the slide into its view is nearly done; one of no view always shows.
class UIBackground : public eng::Component {
 public:
  // How often the texture repeats across the image.
  eng::Vector2 repeatCount{1.0f, 1.0f};
  ViewType view = ViewType::None;
  // Texture offset per second; the offset grows without wrapping, the texture repeats.
  eng::Vector2 scroll;
  eng::Vector2 offset;

  // Scene references; when unset: its own rectangle, the first rectangle from its object upwards,
  // and its own raw image.
  void SetRect(eng::RectTransform* rect) { _rect = rect; }
  void SetParentRect(eng::RectTransform* rect) { _parentRect = rect; }
  void SetImage(eng::RawImage* image) { _image = image; }
  eng::RawImage* Image() const { return _image.Get(); }

  // Ratio of a view slide from which the background of the view slid into shows.
  static constexpr float ShowRatio = 0.9f;
  static constexpr float FadeInSeconds = 0.2f;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void ApplyUv();
  void OnViewChanged(const ViewChangeEventData& change);
  void OnViewChanging(const ViewChangeEventData& change);

  eng::Handle<eng::RectTransform> _rect;
  eng::Handle<eng::RectTransform> _parentRect;
  eng::Handle<eng::RawImage> _image;
  eng::Tween _fade;
  EventSubscriptions _listening;
};
