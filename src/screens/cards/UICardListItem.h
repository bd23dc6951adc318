#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "foundation/events/EventClasses.h"
#include "foundation/presentation/AssetRef.h"
#include "screens/cards/UICardInfo.h"

namespace eng {
class Template;
}  // namespace eng

class UICardList;

// A card tile inside a UICardList: the selected marker, the empty-card state, an added-experience
// badge and effects attached to it. It hears its list's select and deselect events, which several
// lists may share, so its marker stays current whichever list raised them.
class UICardListItem : public UICardInfo {
 public:
  // The built-in tile, 200 x 260, with every optional part.
  static constexpr std::string_view TemplateName = "UI/UICardListItem";

  eng::Handle<eng::GameObject> notNullObj;
  eng::Handle<eng::GameObject> nullObj;
  eng::Handle<eng::GameObject> selectedStateObj;
  eng::Handle<eng::GameObject> addExpObj;
  eng::Handle<eng::Text> addExpText;
  // Where attached effects go; the item itself when unset.
  eng::Handle<eng::Transform> fxAttachTarget;

  void Bind(const Core::Card& card, UICardList& parent);
  UICardList* Parent() const;

  void ShowAddExp(int exp);
  // An effect from the pool at scale 1, kept until the item is rebound or destroyed. None for an
  // empty template.
  void AttachFx(const TemplateRef& fx);
  std::size_t FxCount() const { return _fxList.size(); }

  // The tap: a short bounce, then the list's tap selection. Ignored while the pointer drags.
  void OnPointerClick(eng::PointerEventData& data) override;

  static void RegisterTemplate();
  // The registered built-in tile (registering it first when needed).
  static std::shared_ptr<const eng::Template> DefaultTemplate();

 protected:
  void OnDestroy() override;

 private:
  void ListenTo(std::shared_ptr<UICardListEvent>& held, EventSubscription& subscription,
                const std::shared_ptr<UICardListEvent>& next);
  void RefreshSelectedState();
  void ReturnFx();

  eng::Handle<UICardList> _parent;
  std::vector<eng::Handle<eng::GameObject>> _fxList;
  std::shared_ptr<UICardListEvent> _selectEvent;
  std::shared_ptr<UICardListEvent> _deselectEvent;
  EventSubscription _selectSubscription;
  EventSubscription _deselectSubscription;
  int _tapTween = 0;
};
