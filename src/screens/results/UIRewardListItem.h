/*
 * Declares the item that displays a single reward, with one Context per category it can show and
 * the reward and picture request it currently holds.
 */
#pragma once

#include <vector>

#include "app/resources/ResourceLoader.h"
#include "app/widgets/UIListItem.h"
#include "foundation/core/GameResource.h"
#include "foundation/presentation/CardColorPalette.h"
#include "platform/engine/Handle.h"
#include "platform/gfx/Color.h"
#include "platform/ui/Gradient.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// One granted resource: the part of the layout for its category is shown and filled, the others
// are hidden.
class UIRewardListItem : public UIListItem {
 public:
  // The handles may be empty, and Refresh tests each before use.
  struct Context {
    GameResourceCategory type = GameResourceCategory::None;
    eng::Handle<eng::GameObject> root;
    eng::Handle<eng::Image> image;
    eng::Handle<eng::Text> amountText;
  };

  // May be null; cards then get default colours.
  std::shared_ptr<const CardColorPalette> cardColorPalette;
  std::vector<Context> contexts;
  eng::Handle<eng::Gradient> bgImage;

  // Refers to the item's own copy, which the next Bind overwrites.
  const Core::GameResource& Source() const { return _source; }
  void Bind(const Core::GameResource& resource);
  void SetBackgroundColor(eng::Color first, eng::Color second);
  void Refresh() override;

 private:
  Core::GameResource _source;
  ResourceLoader::RequestPtr _imageRequest;
};
