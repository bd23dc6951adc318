/*
 * Shows a card as an animated graphic, or as a still picture when it has no animated art. Load
 * only records the type; Update requests the graphic once the element is visible, cancels the
 * request if it goes out of view first, and later switches the graphic on and off with visibility.
 * The answer arrives in OnLoaded, which sets the graphic up or turns to ShowPicture. Unload undoes
 * all this and gives the graphic back to the loader's pool.
 */
#include "app/resources/UISkeletonCardImage.h"

#include "app/resources/RectTransformExtensions.h"
#include "app/resources/ResourceLoader.h"
#include "foundation/balance/BalanceDataManager.h"
#include "platform/anim/SkeletonGraphic.h"
#include "platform/anim/Tweens.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/gfx/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIBuilder.h"

UISkeletonCardImage& UISkeletonCardImage::Load(int type) {
  // Unload zeroes _type, so the new type is set after it. The old card's _onLoaded is dropped too,
  // so a callback for the new card has to be set after this call.
  Unload();
  _onLoaded = nullptr;
  _type = type;
  return *this;
}

void UISkeletonCardImage::SetColor(eng::Color color) {
  // The colour is remembered because the graphic or picture may arrive later and takes it then.
  _color = color;
  if (eng::SkeletonGraphic* graphic = _graphic.Get()) graphic->SetColor(color);
  if (eng::Image* picture = Picture()) picture->SetColor(color);
}

eng::Image* UISkeletonCardImage::Picture() const {
  eng::Image* picture = _picture.Get();
  // Unload hides the picture but keeps it for reuse, so an inactive one counts as none.
  return picture && picture->GetGameObject().ActiveSelf() ? picture : nullptr;
}

void UISkeletonCardImage::SetAnimationSpeed(float speed) {
  if (eng::SkeletonGraphic* graphic = _graphic.Get()) graphic->GetSkeleton()->SetTimeScale(speed);
}

void UISkeletonCardImage::SetAlpha(float alpha) {
  if (eng::SkeletonGraphic* graphic = _graphic.Get()) graphic->SetColor(graphic->GetColor().WithAlpha(alpha));
  if (eng::Image* picture = Picture()) picture->SetColor(picture->GetColor().WithAlpha(alpha));
}

eng::RectTransform& UISkeletonCardImage::Rect() {
  if (!_rect) _rect = GetComponent<eng::RectTransform>();
  if (!_rect) _rect = &GetGameObject().AddComponent<eng::RectTransform>();
  return *_rect;
}

void UISkeletonCardImage::PlayOneShot(std::string_view clipName) {
  eng::SkeletonGraphic* graphic = _graphic.Get();
  if (!graphic) return;
  eng::Skeleton& skeleton = *graphic->GetSkeleton();
  // With track 0 cleared the clip is first in line, and the looping "stay1" queued behind it takes
  // over when it ends.
  skeleton.ClearTrack(0);
  skeleton.AddAnimation(0, clipName, false);
  skeleton.AddAnimation(0, "stay1", true);
}

void UISkeletonCardImage::OnEnable() {
  if (eng::SkeletonGraphic* graphic = _graphic.Get()) {
    graphic->SetEnabled(true);
  } else if (_type != 0) {
    // Starting over clears _pictureOnly and any pending task, so Update asks again. The type is
    // passed by value and survives Unload zeroing the field.
    Load(_type);
  }
}

void UISkeletonCardImage::Update() {
  if (_type == 0 || _pictureOnly) return;
  // If parent is set, its rectangle decides visibility in place of the element's own. No camera is
  // passed, so the corners are taken as screen points.
  const bool visible = RectTransformExtensions::IsVisibleFrom(parent ? *parent : Rect(), nullptr);
  eng::SkeletonGraphic* graphic = _graphic.Get();
  if (!graphic) {
    if (visible && !_task) {
      SkeletonCardImageLoader* loader = SkeletonCardImageLoader::Instance();
      if (!loader) return;
      eng::Handle<UISkeletonCardImage> self(this);
      // May deliver at once from a pool, and then returns no task.
      _task = loader->Load(_type, [self](eng::SkeletonGraphic* arrived, float elapsed) {
        if (UISkeletonCardImage* image = self.Get(); image && !image->IsDestroyed()) {
          image->OnLoaded(arrived, elapsed);
        } else if (arrived) {
          // The element went while its card loaded: the graphic goes back to the pool.
          SkeletonCardImageLoader* owner = SkeletonCardImageLoader::Instance();
          if (!owner || !owner->Return(*arrived)) eng::Object::Destroy(arrived->GetGameObject());
        }
      });
    } else if (!visible && _task) {
      // Once back in view the element makes a new request, which then goes ahead of older ones.
      _task->Cancel();
      _task = nullptr;
    }
    return;
  }
  // Acts only when visibility changes, so the short fade runs once per return to view and not
  // every frame.
  if (visible != graphic->Enabled()) {
    graphic->SetEnabled(visible);
    if (visible) FadeIn(0.1f);
  }
}

void UISkeletonCardImage::Unload() {
  _type = 0;
  _pictureOnly = false;
  if (eng::Image* picture = _picture.Get()) picture->GetGameObject().SetActive(false);
  if (_task) {
    _task->Cancel();
    _task = nullptr;
  }
  if (eng::SkeletonGraphic* graphic = _graphic.Get()) {
    SkeletonCardImageLoader* loader = SkeletonCardImageLoader::Instance();
    // With no loader, or one that does not know the graphic, nobody else would take it, so it is
    // destroyed.
    if (!loader || !loader->Return(*graphic)) eng::Object::Destroy(graphic->GetGameObject());
  }
  // The handle is cleared because the pooled graphic may next be served to another image.
  _graphic = nullptr;
}

void UISkeletonCardImage::OnLoaded(eng::SkeletonGraphic* graphic, float elapsed) {
  _task = nullptr;
  if (!graphic) {
    ShowPicture();
    return;
  }
  _graphic = graphic;
  // A pooled graphic may still be disabled by its last owner's Update; Pop reactivates only the
  // object.
  graphic->SetEnabled(true);
  eng::Transform& transform = graphic->GetTransform();
  transform.SetParent(&GetTransform(), false);
  eng::Skeleton& skeleton = *graphic->GetSkeleton();
  skeleton.SetTimeScale(animationSpeed);
  graphic->SetRaycastTarget(false);
  graphic->SetColor(_color);
  skeleton.ClearTracks();
  skeleton.SetAnimation(0, "stay1", true);

  const BalanceDataManager* balance = BalanceDataManager::Instance();
  const std::optional<CardData> card = balance ? balance->FindCard(_type) : std::nullopt;
  const bool hero = card && card->category == CardCategory::Hero;
  // A type the balance data lacks is placed like a spell.
  transform.SetLocalScale(hero ? troopScale : spellScale);
  transform.SetLocalPosition(hero ? troopPosition : spellPosition);

  // A graphic served at once from a pool appears as it is.
  if (elapsed > 0.01f) FadeIn(0.5f);
  if (_onLoaded) _onLoaded();
}

void UISkeletonCardImage::FadeIn(float duration) {
  eng::SkeletonGraphic* graphic = _graphic.Get();
  if (!graphic) return;
  // An earlier fade is stopped first, or two tweens would drive the same alpha.
  eng::Tweens::Kill(*graphic);
  SetAlpha(0.0f);
  eng::Tweens::Fade(*graphic, 1.0f, duration);
}

void UISkeletonCardImage::ShowPicture() {
  // Set before the card lookup, so that Update stops asking for art even when the card is unknown.
  _pictureOnly = true;
  const BalanceDataManager* balance = BalanceDataManager::Instance();
  const std::optional<CardData> card = balance ? balance->FindCard(_type) : std::nullopt;
  if (!card) return;
  eng::Image* picture = _picture.Get();
  if (!picture) {
    eng::RectTransform& rect = eng::UIBuilder::CreateRect("Picture", GetTransform());
    rect.Stretch();
    picture = &rect.GetGameObject().AddComponent<eng::Image>();
    picture->SetRaycastTarget(false);
    picture->SetPreserveAspect(true);
    _picture = picture;
  }
  picture->SetSprite(eng::Resources::Load<eng::Sprite>(ResourceLoader::CardImagePath(card->key)));
  picture->GetGameObject().SetActive(true);
  picture->SetColor(_color);
  // Called here as in OnLoaded, so the caller hears of a still picture just as of a graphic.
  if (_onLoaded) _onLoaded();
}
