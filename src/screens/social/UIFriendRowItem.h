#pragma once

#include <cstdint>
#include <string>

#include "app/resources/ResourceLoader.h"
#include "app/ui/UIPopupLook.h"
#include "app/widgets/UIListItem.h"
#include "foundation/localization/LocalizationUtils.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// What a friend row and an invitation row share: the other player's avatar, name, last login and
// league points, drawn from a record with those fields.
template <class Record>
class UIFriendRowItem : public UIListItem {
 public:
  eng::Handle<eng::Image> avatarImage;
  eng::Handle<eng::Text> nameText;
  eng::Handle<eng::Text> lastLoginTimeText;
  eng::Handle<eng::Text> lpText;

  void Bind(const Record& record) {
    _source = record;
    Refresh();
  }
  const Record& Source() const { return _source; }
  const std::string& UserId() const { return _source.userid(); }

  void Refresh() override {
    if (eng::Text* label = nameText.Get()) label->SetText(_source.name());
    if (eng::Text* label = lastLoginTimeText.Get()) {
      label->SetText(LocalizationUtils::MakeAgoTime(_source.lastlogintime()));
    }
    if (eng::Text* label = lpText.Get()) label->SetText(std::to_string(_source.lp()));
    // A late picture of an earlier record must not land over this one's.
    if (_avatarRequest) _avatarRequest->Cancel();
    _avatarRequest = nullptr;
    eng::Image* image = avatarImage.Get();
    if (image == nullptr) return;
    // A recycled row shows no earlier player's picture while its own loads, or when it has none.
    image->SetSprite(nullptr);
    // Drawn only once a picture has come: an empty image is a white box.
    image->SetColor(image->GetColor().WithAlpha(0.0f));
    if (ResourceLoader::Instance() != nullptr) {
      const eng::Handle<eng::Image> shown(*image);
      _avatarRequest = ResourceLoader::LoadCardImage(_source.avatar(), *image, true, [shown] {
        if (eng::Image* loaded = shown.Get()) UIPopupLook::FitInParent(*loaded);
      });
    }
  }

  const ResourceLoader::RequestPtr& AvatarRequest() const { return _avatarRequest; }

 protected:
  Record _source;
  ResourceLoader::RequestPtr _avatarRequest;
};
