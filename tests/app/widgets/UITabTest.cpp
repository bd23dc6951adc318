/*
 * Checks a row of tab buttons and the panels it switches. The chosen tab lives in a shared
 * TabVariable: Select and button taps change it, and buttons and panels follow it. The row
 * initializes its panels when it is enabled with a variable, or later when one is supplied and a
 * tab is selected. The variable belongs to the test as well, so it outlives the row and can show
 * who still listens.
 */
#include <memory>

#include "WidgetFixture.h"
#include "app/widgets/UITab.h"
#include "app/widgets/UITabItem.h"
#include "platform/ui/Image.h"

namespace {

class CountingPanel : public UITabContext {
 public:
  int initialized = 0;
  int refreshed = 0;

 protected:
  void OnInitialize() override { ++initialized; }
  void OnRefresh() override { ++refreshed; }
};

// A row of three tab buttons 200 wide at y = 400 (types 0, 1, 2) and one panel per tab.
class UITabTest : public WidgetFixture {
 protected:
  // A null variable is allowed and leaves the row uninitialized.
  UITab& MakeRow(std::shared_ptr<TabVariable> variable) {
    UITab* row = nullptr;
    Build("tabs", &canvas.GetTransform(), [&](eng::GameObject& o) {
      o.AddComponent<eng::RectTransform>().SetSizeDelta({600.0f, 100.0f});
      row = &o.AddComponent<UITab>();
      row->tab = std::move(variable);
      for (int type = 0; type < 3; ++type) {
        // The centres are at x = -200, 0 and 200. The row itself is moved to y = 400 below, so a
        // tap at (200, 400) hits the button of type 2.
        eng::Image& button = eng::UIBuilder::CreateImage("button", o.GetTransform(), {-200.0f + 200.0f * type, 0.0f},
                                                         {200.0f, 100.0f});
        auto& item = button.GetGameObject().AddComponent<UITabItem>();
        item.type = type;
        item.onObj = &eng::UIBuilder::CreateRect("on", button.GetTransform()).GetGameObject();
        item.offObj = &eng::UIBuilder::CreateRect("off", button.GetTransform()).GetGameObject();
        buttons[type] = &item;
        // Panels hang under the canvas and not under the row, so they survive its destruction and
        // their counters can still be read.
        Build("panel", &canvas.GetTransform(), [&](eng::GameObject& p) {
          panels[type] = &p.AddComponent<CountingPanel>();
          panels[type]->tab = type;
        });
        row->contexts.emplace_back(panels[type]);
      }
      o.GetTransform().SetLocalPosition({0.0f, 400.0f, 0.0f});
    });
    return *row;
  }

  // Passes only if exactly the given tab's panel and lit object show; the other two must be off.
  void ExpectSelected(int type) {
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(panels[i]->GetGameObject().ActiveSelf(), i == type);
      EXPECT_EQ(buttons[i]->onObj->ActiveSelf(), i == type);
      EXPECT_EQ(buttons[i]->offObj->ActiveSelf(), i != type);
    }
  }

  std::shared_ptr<TabVariable> variable = std::make_shared<TabVariable>(0);
  UITabItem* buttons[3] = {};
  CountingPanel* panels[3] = {};
};

TEST_F(UITabTest, SelectingATabShowsItsPanelAndLightsItsButton) {
  UITab& row = MakeRow(variable);
  EXPECT_TRUE(row.IsInitialized()) << "initialized when enabled";
  EXPECT_EQ(buttons[2]->GetGameObject().Name(), "UITabItem: 2");
  for (CountingPanel* panel : panels) EXPECT_EQ(panel->initialized, 1);

  row.Select(1);
  ExpectSelected(1);
  EXPECT_EQ(row.Value(), 1);
  EXPECT_EQ(panels[1]->refreshed, 1);
  EXPECT_EQ(panels[0]->refreshed, 0);

  Tap(200.0f, 400.0f);
  ExpectSelected(2);
  EXPECT_EQ(variable->Value(), 2);

  // The tap already refreshed this panel once. Selecting the same tab again must not be swallowed
  // as "no change", so the count goes to two.
  row.Select(2);
  EXPECT_EQ(panels[2]->refreshed, 2) << "choosing the current tab redraws it";
  row.Refresh();
  EXPECT_EQ(panels[2]->refreshed, 3);
  ExpectSelected(2);

  // A tab number without a panel is neither rejected nor clamped; it simply matches none.
  row.Select(7);
  for (CountingPanel* panel : panels) EXPECT_FALSE(panel->GetGameObject().ActiveSelf()) << "no panel of tab 7";
}

TEST_F(UITabTest, AVariableChosenBeforeTheScreenOpensIsShownAndOutlivesTheRow) {
  variable->SetValue(2);
  UITab& row = MakeRow(variable);
  EXPECT_TRUE(buttons[2]->onObj->ActiveSelf()) << "buttons show the tab as soon as they are bound";
  EXPECT_EQ(panels[2]->refreshed, 0) << "panels wait until a tab is chosen or the row refreshes";
  row.Refresh();
  ExpectSelected(2);

  eng::Object::Destroy(row.GetGameObject());
  harness.Step();
  const int before = panels[2]->refreshed;
  // The value is already 2, so the notification is forced to reach whoever is still subscribed.
  variable->SetValueAndForceNotify(2);
  EXPECT_EQ(panels[2]->refreshed, before) << "panels stop listening when the row goes";
  EXPECT_EQ(variable->SubscriberCount(), 0u) << "and so do the buttons";
}

TEST_F(UITabTest, ARowWithoutAVariableDoesNothingUntilItGetsOne) {
  UITab& row = MakeRow(nullptr);
  EXPECT_FALSE(row.IsInitialized());
  row.Select(1);
  // The middle button is tapped to show that buttons, too, do nothing without a variable.
  Tap(0.0f, 400.0f);
  EXPECT_EQ(row.Value(), 0);
  for (CountingPanel* panel : panels) EXPECT_EQ(panel->initialized, 0);

  row.tab = variable;
  // Selecting is enough to take up the late variable; the row need not be switched off and on.
  row.Select(1);
  ExpectSelected(1);
}

}  // namespace
