/*
 * Tests how a widget slides in and out, when its hooks run, and how a manager initializes, hides,
 * finds and cleans up the widgets below it. Widgets are built inactive with a rest position of
 * (10, 20), then shown and hidden while the harness steps simulated time, and the tests read back
 * position, active state and hook counts. In the manager tests the widgets have to hang under the
 * manager before its Initialize, which is where it gathers them. After a Destroy the tests run a
 * step before they read a count.
 */
#include <typeinfo>

#include "WidgetFixture.h"
#include "app/widgets/UIWidgetManager.h"

namespace {

// Counts its hooks.
class CountingWidget : public UIWidget {
 public:
  int shown = 0, hidden = 0, initialized = 0, cleaned = 0;
  int* cleanups = nullptr;  // read after the widget is gone

 protected:
  void OnShow() override { ++shown; }
  void OnHide() override { ++hidden; }
  void OnInitialize() override { ++initialized; }
  void OnCleanup() override {
    ++cleaned;
    // The member count dies with the widget, so a test that destroys the widget hands in an int of
    // its own, which has to outlive the widget.
    if (cleanups != nullptr) ++*cleanups;
  }
};
// This class and the next differ in type alone, which lets a lookup by exact class be told from
// one that would also accept a derived class.
class TopBar : public CountingWidget {};
class SpecialTopBar : public TopBar {};
class MainMenu : public CountingWidget {};

class UIWidgetTest : public WidgetFixture {
 protected:
  template <class W>
  W& MakeWidget(const std::string& name, eng::Transform& parent, UIWidget::Slide slide = UIWidget::Slide::None) {
    // Slide and rest position are set while Build still holds the object inactive, so both are in
    // place before the widget wakes. The game object owns the widget, and the returned reference
    // is good until that object is destroyed.
    W* made = nullptr;
    Build(name, &parent, [&](eng::GameObject& o) {
      made = &o.AddComponent<W>();
      made->slide = slide;
      o.GetTransform().SetLocalPosition({10.0f, 20.0f, 0.0f});
    });
    return *made;
  }
};

struct SlideCase {
  UIWidget::Slide slide;
  float startX;  // rest is x = 10
};

TEST_F(UIWidgetTest, EverySlideIsHorizontalAndEndsAtRest) {
  // The hidden position lies 1000 units from rest: 10 - 1000 = -990 on the left, 10 + 1000 = 1010
  // on the right. FromTop shares the left side and FromBottom the right one, while y stays 20.
  const SlideCase cases[] = {
      {UIWidget::Slide::None, 10.0f},
      {UIWidget::Slide::FromLeft, -990.0f},
      {UIWidget::Slide::FromTop, -990.0f},
      {UIWidget::Slide::FromRight, 1010.0f},
      {UIWidget::Slide::FromBottom, 1010.0f},
  };
  for (const SlideCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.slide));
    auto& widget = MakeWidget<MainMenu>("widget", canvas.GetTransform(), c.slide);
    widget.Initialize();
    widget.Show();
    EXPECT_TRUE(widget.GetGameObject().ActiveSelf());
    EXPECT_EQ(widget.GetTransform().LocalPosition(), eng::Vector3(c.startX, 20.0f, 0.0f));
    // 0.25 s falls inside the slide, and the further 0.3 s below, 0.55 s in all, reaches past its
    // end.
    harness.StepSeconds(0.25);
    if (c.slide != UIWidget::Slide::None) {
      const float x = widget.GetTransform().LocalPosition().x;
      EXPECT_TRUE(x != c.startX && x != 10.0f) << "half way through the slide, x = " << x;
    }
    harness.StepSeconds(0.3);
    EXPECT_EQ(widget.GetTransform().LocalPosition(), eng::Vector3(10.0f, 20.0f, 0.0f));

    widget.Hide();
    // One hide is counted, so the widget's own Initialize does not run OnHide; in the manager test
    // it is the manager that hides.
    EXPECT_EQ(widget.hidden, 1);
    EXPECT_EQ(widget.GetGameObject().ActiveSelf(), c.slide != UIWidget::Slide::None)
        << "only a sliding widget stays up while it slides out";
    harness.StepSeconds(0.55);
    EXPECT_FALSE(widget.GetGameObject().ActiveSelf());
    EXPECT_EQ(widget.GetTransform().LocalPosition(), eng::Vector3(c.startX, 20.0f, 0.0f));
    eng::Object::Destroy(widget.GetGameObject());
    harness.Step();
  }
}

TEST_F(UIWidgetTest, ShowingWhileSlidingOutKeepsTheWidgetUp) {
  auto& widget = MakeWidget<MainMenu>("widget", canvas.GetTransform(), UIWidget::Slide::FromRight);
  widget.Initialize();
  // Show comes 0.2 s into the slide out, before the widget is switched off. The full second after
  // it would expose a deactivation left over from the abandoned slide.
  widget.Hide();
  harness.StepSeconds(0.2);
  widget.Show();
  harness.StepSeconds(1.0);
  EXPECT_TRUE(widget.GetGameObject().ActiveSelf());
  EXPECT_EQ(widget.GetTransform().LocalPosition(), eng::Vector3(10.0f, 20.0f, 0.0f));

  widget.Show();
  harness.StepSeconds(0.1);
  widget.Hide();
  harness.StepSeconds(0.6);
  EXPECT_FALSE(widget.GetGameObject().ActiveSelf());
  EXPECT_EQ(widget.GetTransform().LocalPosition(), eng::Vector3(1010.0f, 20.0f, 0.0f));
}

TEST_F(UIWidgetTest, TheManagerInitializesAndHidesEveryWidgetOnceAndFindsThemByExactClass) {
  UIWidgetManager* manager = nullptr;
  Build("widgets", &canvas.GetTransform(), [&](eng::GameObject& o) { manager = &o.AddComponent<UIWidgetManager>(); });
  auto& menu = MakeWidget<MainMenu>("menu", manager->GetTransform());
  auto& special = MakeWidget<SpecialTopBar>("special", manager->GetTransform());
  // The nested widget sits one level down in a branch that is switched off, so the manager has to
  // search through inactive objects to reach it.
  auto& group = eng::UIBuilder::CreateRect("group", manager->GetTransform());
  auto& top = MakeWidget<TopBar>("top", group.GetTransform());
  group.GetGameObject().SetActive(false);
  auto& outside = MakeWidget<MainMenu>("outside", canvas.GetTransform());

  EXPECT_EQ(UIWidgetManager::Instance(), manager);
  manager->Initialize();
  // The repeated call has to change nothing: the counts below stay at 1.
  manager->Initialize();
  for (CountingWidget* w : std::initializer_list<CountingWidget*>{&menu, &special, &top}) {
    EXPECT_EQ(w->initialized, 1) << w->Name();
    EXPECT_EQ(w->hidden, 1) << w->Name();
    EXPECT_TRUE(w->Initialized());
    EXPECT_FALSE(w->GetGameObject().ActiveSelf());
  }
  EXPECT_EQ(outside.initialized, 0) << "only widgets under the manager";
  ASSERT_EQ(manager->Widgets().size(), 3u);
  EXPECT_EQ(manager->Widgets()[2], &top) << "scene order, inactive branches included";

  EXPECT_EQ(manager->Find<TopBar>(), &top) << "a derived class is not a match";
  EXPECT_EQ(manager->Find<SpecialTopBar>(), &special);
  EXPECT_EQ(manager->Find<MainMenu>(), &menu);
  // The three widgets all derive from this class, but none is exactly of it.
  EXPECT_EQ(manager->Find<CountingWidget>(), nullptr);

  menu.CleanUp();
  eng::Object::Destroy(manager->GetGameObject());
  harness.Step();
  EXPECT_EQ(outside.cleaned, 0);
}

TEST_F(UIWidgetTest, CleanupRunsOnDestructionAndWhenTheManagerGoes) {
  UIWidgetManager* manager = nullptr;
  Build("widgets", &canvas.GetTransform(), [&](eng::GameObject& o) { manager = &o.AddComponent<UIWidgetManager>(); });
  int keptCleanups = 0, innerCleanups = 0;
  auto& kept = MakeWidget<MainMenu>("kept", manager->GetTransform());
  auto& inner = MakeWidget<MainMenu>("inner", manager->GetTransform());
  kept.cleanups = &keptCleanups;
  inner.cleanups = &innerCleanups;
  manager->Initialize();

  // A widget moved out before the manager goes is still cleaned up by it, and again at its own end.
  kept.GetTransform().SetParent(&canvas.GetTransform());
  // The inner widget is still a child and dies with the manager, so both of its cleanups fall into
  // this step, while the kept one has its own end still to come.
  eng::Object::Destroy(manager->GetGameObject());
  harness.Step();
  EXPECT_EQ(keptCleanups, 1);
  EXPECT_EQ(innerCleanups, 2) << "once by the manager, once by its own destruction";
  eng::Object::Destroy(kept.GetGameObject());
  harness.Step();
  EXPECT_EQ(keptCleanups, 2);
}

}  // namespace
