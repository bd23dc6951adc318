#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "app/widgets/UIListItem.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Template.h"
#include "platform/ui/Text.h"

// One reason of the report popup: its localized text, and a mark while it is the chosen one. The
// reason's key is what the server gets.
class UIUserReportReaonListItem : public UIListItem {
 public:
  static constexpr std::string_view TemplateName = "UI/UIUserReportReaonListItem";

  eng::Handle<eng::Text> reasonText;
  eng::Handle<eng::GameObject> selectedStateObj;

  void Bind(const std::string& reasonKey);
  const std::string& Source() const { return _source; }

  void Refresh() override;

  static std::shared_ptr<const eng::Template> Template();

 protected:
  void OnSelected(UIListItem& selected) override;

 private:
  std::string _source;
};
