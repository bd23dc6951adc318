#pragma once

#include <memory>
#include <string_view>

#include "app/resources/ResourceLoader.h"
#include "app/widgets/UIListItem.h"
#include "foundation/core/Emote.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Template.h"
#include "platform/ui/Image.h"

// One emote of the picker: its picture, loaded when bound.
class UIEmoteListItem : public UIListItem {
 public:
  static constexpr std::string_view TemplateName = "UI/UIEmoteListItem";

  eng::Handle<eng::Image> emoteImage;

  void Bind(const Core::Emote& emote);
  const Core::Emote& Source() const { return _source; }
  int Type() const { return _source.type; }

  void Refresh() override {}

  static std::shared_ptr<const eng::Template> Template();

 private:
  Core::Emote _source;
  // A recycled item bound again must not take the picture of its earlier emote.
  ResourceLoader::RequestPtr _imageRequest;
};
