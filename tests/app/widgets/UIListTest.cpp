/*
 * Checks a generic list widget together with its rows, its recycling, its selection and the
 * effects attached to rows. A list makes rows from a template, keeps removed ones switched off on
 * a stack and hands them out again before making new ones. Selection travels through a shared
 * UIListEvent, which a row listens to only while it is in use. Effects come from an installed
 * pool, or from their templates when that pool is gone. The rows and the pool defined here merely
 * count and record what the list asks of them.
 */
#include <algorithm>
#include <memory>
#include <stdexcept>

#include "WidgetFixture.h"
#include "app/widgets/UIIconList.h"
#include "app/widgets/UIListT.h"
#include "platform/anim/Tweens.h"
#include "platform/engine/Template.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"

namespace {

// A row that shows a number and records what it hears.
class NumberItem : public UIListItem {
 public:
  int value = 0;
  int refreshes = 0;
  int clicks = 0;
  // Grows by one entry per selection heard, whichever row was chosen, so both the number and the
  // order of notices can be checked.
  std::vector<UIListItem*> heard;

  // Binding refreshes too, so a bound row starts with a count of one.
  void Bind(int v) {
    value = v;
    Refresh();
  }
  void Refresh() override { ++refreshes; }

 protected:
  void OnClick() override { ++clicks; }
  void OnSelected(UIListItem& selected) override { heard.push_back(&selected); }
};

class NumberList : public UIListT<NumberItem> {};

// Effects handed out and taken back.
class FakeFxPool : public UIFxPool {
 public:
  std::vector<std::string> spawned;
  int returned = 0;
  // The fixed position lets a test see whether attaching the effect keeps its local placement or
  // recomputes it for the new parent.
  eng::GameObject* Spawn(const TemplateRef& fx, eng::Vector3 scale) override {
    spawned.push_back(fx.Name());
    eng::GameObject& made = eng::GameObject::Create(fx.Name());
    made.GetTransform().SetLocalPosition({1.0f, 2.0f, 0.0f});
    made.GetTransform().SetLocalScale(scale);
    return &made;
  }
  // Nothing is kept for reuse; a returned effect is destroyed and only the count remains.
  void Return(eng::GameObject& instance) override {
    ++returned;
    eng::Object::Destroy(instance);
  }
};

class UIListTest : public WidgetFixture {
 protected:
  // The pool is installed together with a lifetime token. Once fxPoolLife ends, the widgets must
  // act as if no pool were there, even though the object still exists.
  UIListTest() { UIFxPool::Install(fxPool, fxPoolLife.Token()); }
  // The destructor body runs before the members are destroyed, so the pool is taken out while it
  // is still alive.
  ~UIListTest() override { UIFxPool::Uninstall(); }

  // Rows 100 high stacked downwards from the top of a 400x600 list.
  static std::shared_ptr<eng::Template> RowTemplate() {
    // The row type must sit on the template's root: CreateItem throws when it cannot find it.
    return std::make_shared<eng::Template>("Row", [](eng::GameObject& root) {
      root.AddComponent<eng::RectTransform>().SetSizeDelta({400.0f, 100.0f});
      root.AddComponent<eng::Image>();
      root.AddComponent<NumberItem>();
    });
  }

  // The fields are filled in inside the Build callback, so they are in place when the list wakes
  // and hides its empty state. A second call overwrites empty, which then refers to the newest
  // list's object.
  NumberList& MakeList(UIList::Selection selection = UIList::Selection::Single, bool withEvent = true) {
    NumberList* made = nullptr;
    Build("list", &canvas.GetTransform(), [&](eng::GameObject& o) {
      o.AddComponent<eng::RectTransform>().SetSizeDelta({400.0f, 600.0f});
      made = &o.AddComponent<NumberList>();
      made->selection = selection;
      made->itemTemplate = RowTemplate();
      if (withEvent) made->selectEvent = event;
      empty = &eng::UIBuilder::CreateRect("empty", o.GetTransform()).GetGameObject();
      made->emptyStateObj = empty;
    });
    return *made;
  }

  // Places the rows one under another so taps find them.
  static void Stack(NumberList& list) {
    // The list is 600 high around y = 0, so its top is at 300 and the first row's centre at 250.
    // The next rows follow at 150 and 50.
    float y = 250.0f;
    for (NumberItem* item : list.Items()) {
      item->Rect()->SetAnchoredPosition({0.0f, y});
      y -= 100.0f;
    }
  }

  static std::vector<std::string> Names(const NumberList& list) {
    std::vector<std::string> names;
    for (NumberItem* item : list.Items()) names.push_back(item->GetGameObject().Name());
    return names;
  }
  static std::vector<int> Values(const NumberList& list) {
    std::vector<int> values;
    for (NumberItem* item : list.Items()) values.push_back(item->value);
    return values;
  }

  // Lists from MakeList share this event by default. A test that needs a separate list must give
  // it another event before creating its rows.
  std::shared_ptr<UIListEvent> event = std::make_shared<UIListEvent>("select");
  FakeFxPool fxPool;
  eng::LifetimeSource fxPoolLife;
  eng::GameObject* empty = nullptr;
};

TEST_F(UIListTest, RecycledItemsAreReusedLastRemovedFirstAndNamedByTheirPlaceAtCreation) {
  NumberList& list = MakeList();
  std::vector<NumberItem*> made;
  for (int i = 0; i < 4; ++i) {
    NumberItem& item = list.CreateItem();
    item.Bind(i);
    made.push_back(&item);
  }
  EXPECT_EQ(Names(list), (std::vector<std::string>{"1", "2", "3", "4"}));
  EXPECT_EQ(made[0]->Parent(), &list);
  EXPECT_EQ(&made[0]->GetTransform().Parent()->GetGameObject(), &list.GetGameObject()) << "no scroll view: the list holds them";

  list.Clear();
  EXPECT_EQ(list.Count(), 0u);
  EXPECT_EQ(list.RecycledCount(), 4u);
  for (NumberItem* item : made) EXPECT_FALSE(item->GetGameObject().ActiveSelf());

  // The stack gives back the last row put in, yet the old first row comes out first. Clear
  // therefore has to recycle from the end, which keeps rows in their former places when a list is
  // refilled.
  NumberItem& first = list.CreateItem();
  NumberItem& second = list.CreateItem();
  NumberItem& third = list.CreateItem();
  EXPECT_EQ(&first, made[0]);
  EXPECT_EQ(&second, made[1]);
  EXPECT_EQ(&third, made[2]);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_TRUE(third.GetGameObject().ActiveSelf());

  list.Remove(first);
  list.Remove(first);  // twice: must not be handed out twice
  EXPECT_EQ(list.RecycledCount(), 2u);
  // The stack holds the old fourth row with the first one on top, so they return in that order and
  // leave it empty.
  NumberItem& again = list.CreateItem();
  NumberItem& fresh = list.CreateItem();
  EXPECT_EQ(&again, made[0]);
  EXPECT_EQ(&fresh, made[3]);
  NumberItem& brandNew = list.CreateItem();
  EXPECT_EQ(std::count(made.begin(), made.end(), &brandNew), 0) << "an empty stack makes a new one";
  // A name is the row count at creation plus one. After the removal "2" and "3" remain, so the
  // next row is again "3", followed by "4" and "5". A name is thus no unique key.
  EXPECT_EQ(Names(list), (std::vector<std::string>{"2", "3", "3", "4", "5"}))
      << "names are never renumbered";
}

TEST_F(UIListTest, TheEmptyStateShowsOnlyAfterTheListIsEmptied) {
  NumberList& list = MakeList();
  EXPECT_FALSE(empty->ActiveSelf()) << "hidden when the list wakes";
  NumberItem& a = list.CreateItem();
  NumberItem& b = list.CreateItem();
  list.Remove(a);
  EXPECT_FALSE(empty->ActiveSelf());
  list.Remove(b);
  EXPECT_TRUE(empty->ActiveSelf());
  list.CreateItem();
  EXPECT_FALSE(empty->ActiveSelf());
  list.Clear();
  EXPECT_TRUE(empty->ActiveSelf());
}

TEST_F(UIListTest, RemovesFindsSortsAndRefreshesInDisplayOrder) {
  NumberList& list = MakeList();
  // The two ones are apart from each other, so removal has to go through the whole list and keep
  // the order of the other six.
  for (int v : {3, 1, 4, 1, 5, 9, 2, 6}) list.CreateItem().Bind(v);

  list.Remove([](const NumberItem& item) { return item.value == 1; });
  EXPECT_EQ(Values(list), (std::vector<int>{3, 4, 5, 9, 2, 6}));
  EXPECT_EQ(list.Find([](const NumberItem& item) { return item.value > 4; })->value, 5) << "first match in order";
  EXPECT_EQ(list.Find([](const NumberItem& item) { return item.value > 100; }), nullptr);

  list.Sort([](const NumberItem& a, const NumberItem& b) { return a.value > b.value; });
  EXPECT_EQ(Values(list), (std::vector<int>{9, 6, 5, 4, 3, 2}));
  const auto items = list.Items();
  for (std::size_t i = 0; i < items.size(); ++i) {
    // The empty-state object is a child of the same parent and was there first. Index 0 for the
    // first row means that sorting puts the rows ahead of it.
    EXPECT_EQ(items[i]->GetTransform().GetSiblingIndex(), i) << "the display follows the order";
  }

  // Binding has already counted one refresh per row, so the counters are cleared before the list's
  // own refresh is measured.
  for (NumberItem* item : items) item->refreshes = 0;
  list.Refresh();
  int sum = 0;
  list.Foreach([&sum](NumberItem& item) { sum += item.refreshes; });
  EXPECT_EQ(sum, 6);
}

TEST_F(UIListTest, ATapSelectsTheItemAndEveryItemOfTheListHearsIt) {
  NumberList& list = MakeList();
  NumberList& other = MakeList();
  // The event is replaced before the row is created, because a row takes up its list's event when
  // it is handed out.
  other.selectEvent = std::make_shared<UIListEvent>("other");
  NumberItem& outsider = other.CreateItem();
  for (int v : {0, 1, 2}) list.CreateItem().Bind(v);
  Stack(list);
  auto items = list.Items();
  // Both lists cover the same area of the canvas, so this one is switched off to leave the tap to
  // the first.
  other.GetGameObject().SetActive(false);
  int raised = 0;
  auto counting = event->Subscribe([&raised](UIListItem&) { ++raised; });

  Tap(0.0f, 150.0f);  // the second row
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(list.SelectedItem(), items[1]);
  EXPECT_EQ(items[1]->clicks, 1);
  // One raise reaches all three rows, the tapped one included, so each can update its own selected
  // look.
  for (NumberItem* item : items) EXPECT_EQ(item->heard, std::vector<UIListItem*>{items[1]});
  EXPECT_TRUE(outsider.heard.empty());
  EXPECT_EQ(sounds, std::vector<std::string>{"basic-click"});
  EXPECT_TRUE(eng::Tweens::IsTweening(items[1]->GetTransform())) << "the punch";
  harness.StepSeconds(0.3);
  EXPECT_EQ(items[1]->GetTransform().LocalScale(), eng::Vector3::one);
}

TEST_F(UIListTest, ItemsOfAListWithoutSelectionOrEventTakeNoTaps) {
  struct Case {
    UIList::Selection selection;
    bool withEvent;
  };
  // Either lack alone is enough to make rows deaf to taps: no selection mode despite an event, or
  // no event despite a selection mode.
  for (const Case c : {Case{UIList::Selection::None, true}, Case{UIList::Selection::Single, false}}) {
    NumberList& list = MakeList(c.selection, c.withEvent);
    NumberItem& item = list.CreateItem();
    Stack(list);
    int raised = 0;
    auto counting = event->Subscribe([&raised](UIListItem&) { ++raised; });

    Tap(0.0f, 250.0f);
    EXPECT_EQ(item.clicks, 0);
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(list.SelectedItem(), nullptr);
    EXPECT_TRUE(sounds.empty());
    EXPECT_FALSE(eng::Tweens::IsTweening(item.GetTransform()));
    // Selecting from code does not need the event: the list in Single mode still remembers the
    // row.
    list.Select(item);
    EXPECT_EQ(list.SelectedItem(), c.selection == UIList::Selection::None ? nullptr : &item)
        << "a list without selection keeps none, even from code";
    // The old list would overlap the next one and could catch its tap.
    eng::Object::Destroy(list.GetGameObject());
    harness.Step();
  }
}

TEST_F(UIListTest, RecyclingStopsListeningAndReturnsTheAttachedEffects) {
  NumberList& list = MakeList();
  NumberItem& item = list.CreateItem();
  NumberItem& keeper = list.CreateItem();
  eng::RectTransform& anchor = eng::UIBuilder::CreateRect("anchor", keeper.GetTransform());
  // With a target set, effects hang under it and not under the row itself.
  keeper.fxAttachTarget = &anchor.GetTransform();

  item.AttachFx(TemplateRef());
  item.AttachFx(TemplateRef("Fx/Sparkle"));
  keeper.AttachFx(TemplateRef("Fx/Frame"));
  EXPECT_EQ(fxPool.spawned, (std::vector<std::string>{"Fx/Sparkle", "Fx/Frame"})) << "no template, no effect";
  eng::Transform* sparkle = item.GetTransform().Find("Fx/Sparkle");
  ASSERT_NE(sparkle, nullptr);
  EXPECT_EQ(sparkle->LocalPosition(), eng::Vector3(1.0f, 2.0f, 0.0f)) << "its local placement is kept";
  EXPECT_NE(anchor.GetTransform().Find("Fx/Frame"), nullptr);

  // Only the removed row's effect goes back to the pool. The row also drops its event, or it would
  // react to selections while it waits on the stack.
  list.Remove(item);
  EXPECT_EQ(fxPool.returned, 1);
  EXPECT_EQ(item.FxCount(), 0u);
  EXPECT_EQ(item.SelectEvent(), nullptr);
  list.Select(keeper);
  EXPECT_TRUE(item.heard.empty()) << "a waiting item hears no selection";
  EXPECT_EQ(keeper.heard.size(), 1u);

  // The same object comes back and must listen anew. It hears only the second selection, so its
  // count is one while the keeper has heard two.
  NumberItem& reused = list.CreateItem();
  ASSERT_EQ(&reused, &item);
  list.Select(keeper);
  EXPECT_EQ(item.heard.size(), 1u) << "listening again once reused";
}

TEST_F(UIListTest, WithoutThePoolEffectsAreMadeFromTheirTemplateAndDestroyedOnReturn) {
  fxPoolLife.End();  // the installed pool is gone
  eng::Template::Register("Fx/ListSparkle", [](eng::GameObject& root) {
    root.GetTransform().SetLocalPosition({0.0f, 5.0f, 0.0f});
  });
  NumberList& list = MakeList();
  NumberItem& item = list.CreateItem();
  item.AttachFx(TemplateRef("Fx/ListSparkle"));
  item.AttachFx(TemplateRef("Fx/Unknown"));
  EXPECT_TRUE(fxPool.spawned.empty());
  ASSERT_EQ(item.FxCount(), 1u) << "an unknown template makes nothing";
  // The made object is named after the last part of the template's path. A handle is used because
  // it turns false when its target is destroyed, where a plain pointer would dangle.
  eng::Handle<eng::Transform> sparkle = item.GetTransform().Find("ListSparkle");
  ASSERT_TRUE(sparkle);
  EXPECT_EQ(sparkle->LocalPosition(), eng::Vector3(0.0f, 5.0f, 0.0f));

  list.Remove(item);
  harness.Step();
  EXPECT_FALSE(sparkle) << "destroyed in place of a return";
}

TEST_F(UIListTest, ItemsGoToTheScrollViewsContentAndResetScrollGoesToTheTop) {
  // The scroll view on the list itself, one among its children, or an explicit content.
  for (int variant = 0; variant < 3; ++variant) {
    SCOPED_TRACE(variant);
    NumberList& list = MakeList();
    eng::RectTransform& viewport = eng::UIBuilder::CreateRect("viewport", list.GetTransform(), {}, {400.0f, 600.0f});
    // The content is twice as high as the viewport. Without that surplus there would be no
    // distance to scroll and the position would prove nothing.
    eng::RectTransform& content = eng::UIBuilder::CreateRect("content", viewport.GetTransform(), {}, {400.0f, 1200.0f});
    eng::GameObject& scrollHost = variant == 0 ? list.GetGameObject() : viewport.GetGameObject();
    auto& scroll = scrollHost.AddComponent<eng::ScrollRect>();
    scroll.SetViewport(&viewport);
    scroll.SetContent(&content);
    scroll.SetHorizontal(false);
    // An explicit content is set before the first row is created, since that is when the row gets
    // its parent.
    if (variant == 2) list.content = &content.GetTransform();

    NumberItem& item = list.CreateItem();
    EXPECT_EQ(item.GetTransform().Parent(), &content.GetTransform());
    EXPECT_EQ(&list.Content(), &content.GetTransform());

    // 0 is the bottom and 1 the top. The list is moved down first so that the reset has something
    // to undo.
    scroll.SetVerticalNormalizedPosition(0.0f);
    ASSERT_NEAR(scroll.VerticalNormalizedPosition(), 0.0f, 1e-4f);
    list.ResetScroll();
    EXPECT_NEAR(scroll.VerticalNormalizedPosition(), 1.0f, 1e-4f);
    eng::Object::Destroy(list.GetGameObject());
    harness.Step();
  }
}

TEST_F(UIListTest, AListWithoutATemplateOrWithTheWrongOneFailsClearly) {
  NumberList& list = MakeList();
  list.itemTemplate = nullptr;
  EXPECT_THROW(list.CreateItem(), std::logic_error);
  // This template builds an object without a NumberItem, so the failure comes after the object
  // exists.
  list.itemTemplate = std::make_shared<eng::Template>("Plain", [](eng::GameObject& root) {
    root.AddComponent<eng::RectTransform>();
  });
  EXPECT_THROW(list.CreateItem(), std::logic_error);
  EXPECT_EQ(list.Count(), 0u);
  harness.Step();
  // The object made from the wrong template must not linger under the list after the throw.
  EXPECT_EQ(list.GetTransform().ChildCount(), 1u) << "only the empty state is left";
}

TEST_F(UIListTest, AnIconListShowsEveryIconThatIsThere) {
  UIIconList* list = nullptr;
  Build("icons", &canvas.GetTransform(), [&](eng::GameObject& o) {
    o.AddComponent<eng::RectTransform>();
    list = &o.AddComponent<UIIconList>();
    list->itemTemplate = std::make_shared<eng::Template>("Icon", [](eng::GameObject& root) {
      root.AddComponent<eng::RectTransform>();
      auto& item = root.AddComponent<UIIconListItem>();
      // The template links the icon to its image, so every row made from it has somewhere to put
      // its sprite.
      item.icon = &root.AddComponent<eng::Image>();
    });
  });
  auto texture = eng::Texture::Create(eng::Bitmap(4, 4));
  auto a = eng::Sprite::Create("a", texture, {});
  auto b = eng::Sprite::Create("b", texture, {});
  // The null sprite is skipped and leaves no blank row: three entries give two items, and the
  // second item shows b.
  list->Bind({a, nullptr, b});
  ASSERT_EQ(list->Count(), 2u);
  EXPECT_EQ(list->Items()[0]->icon->GetSprite(), a);
  EXPECT_EQ(list->Items()[1]->icon->GetSprite(), b);
  // Binding again replaces the rows; appending would give three.
  list->Bind({b});
  ASSERT_EQ(list->Count(), 1u);
  EXPECT_EQ(list->Items()[0]->icon->GetSprite(), b);
}

}  // namespace
