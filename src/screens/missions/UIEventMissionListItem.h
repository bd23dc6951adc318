#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "app/widgets/UIListItem.h"
#include "foundation/balance/MissionBalanceData.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Template.h"
#include "platform/ui/Text.h"

// One event of the event list: its name, a badge while one of its missions can be claimed, and
// whether it is the chosen one.
class UIEventMissionListItem : public UIListItem {
 public:
  static constexpr std::string_view TemplateName = "UI/UIEventMissionListItem";

  std::vector<eng::Handle<eng::Text>> eventNameText;
  eng::Handle<eng::GameObject> badge;
  eng::Handle<eng::GameObject> selected;
  eng::Handle<eng::GameObject> deselected;

  void Bind(const EventMissionData& event);
  const EventMissionData& Source() const { return _source; }

  void Refresh() override;

  static std::shared_ptr<const eng::Template> Template();

 protected:
  void OnSelected(UIListItem& chosen) override;

 private:
  EventMissionData _source;
};
