/*
 * Exercises pointer input from hit testing to its effects on buttons, toggles, selection and
 * scrolling. Tests build images under a canvas, send presses and moves through a driver and step
 * the harness so that handlers run before results are read. A recording component turns callbacks
 * into a list of words, so a whole sequence can be compared at once. The hit tests skip the driver
 * and ask the event system, or a single raycaster, what lies under a point. The scrolling tests
 * reuse the pointer fixture and follow how far the content has moved.
 */
#include <SDL.h>

#include "UIFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/PointerDriver.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Toggle.h"

namespace eng {
namespace {

// Records the pointer events it receives.
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler,
                 public IDropHandler {
 public:
  std::vector<std::string> log;
  // The event's dragging flag as it stood when the latest click arrived.
  bool draggingAtClick = false;
  void OnPointerDown(PointerEventData&) override { log.push_back("down"); }
  void OnPointerUp(PointerEventData&) override { log.push_back("up"); }
  void OnPointerClick(PointerEventData& d) override {
    draggingAtClick = d.dragging;
    log.push_back("click");
  }
  void OnBeginDrag(PointerEventData&) override { log.push_back("begin"); }
  void OnDrag(PointerEventData&) override {
    // Consecutive drags are logged once, so the expected lists don't depend on how many moves a
    // path is split into. A different event in between starts a new entry.
    if (log.empty() || log.back() != "drag") log.push_back("drag");
  }
  void OnEndDrag(PointerEventData&) override { log.push_back("end"); }
  void OnDrop(PointerEventData&) override { log.push_back("drop"); }
};

// Screen point of a canvas position (1920x1080, scale 1).
Vector2 At(float x, float y) { return {960 + x, 540 + y}; }

// The default 1920x1080 screen gives the canvas a scale of 1, which the conversion in At relies
// on.
class PointerEventTest : public UIFixture {
 protected:
  Canvas& canvas = UIBuilder::CreateCanvas("canvas");
  PointerDriver pointer;
};

TEST_F(PointerEventTest, HitsTheTopMostTargetHonouringMasksGroupsAndFlags) {
  Image& back = UIBuilder::CreateImage("back", canvas.GetTransform(), {0, 0}, {400, 400});
  Image& front = UIBuilder::CreateImage("front", canvas.GetTransform(), {0, 0}, {200, 200});
  RectTransform& masked = UIBuilder::CreateRect("masked", canvas.GetTransform(), {300, 0}, {100, 100});
  // The mask leaves only x 250 to 350 and y -50 to 50 of the child, although the child itself
  // spans 100 to 500 and -200 to 200.
  masked.GetGameObject().AddComponent<RectMask>();
  Image& overflow = UIBuilder::CreateImage("overflow", masked.GetTransform(), {0, 0}, {400, 400});
  // The raycasts below run without a harness step, so the canvas transform has to be brought up to
  // date by hand.
  canvas.UpdateRootTransform();

  // Gives the name of the first hit, which is the topmost, or an empty string when nothing is hit.
  const auto topAt = [](Vector2 p) -> std::string {
    const auto hits = EventSystem::RaycastAll(p);
    return hits.empty() ? "" : hits.front().gameObject->Name();
  };
  EXPECT_EQ(topAt(At(0, 0)), "front") << "later sibling draws on top";
  // Past the front image, which ends at 100, and within the back one, which ends at 200. The
  // masked child also reaches this point, but its mask starts at 250.
  EXPECT_EQ(topAt(At(150, 0)), "back");
  EXPECT_EQ(topAt(At(300, 0)), "overflow");
  EXPECT_EQ(topAt(At(150, 180)), "back") << "outside the mask the child is not hit";
  EXPECT_EQ(topAt(At(600, 0)), "");

  front.SetRaycastTarget(false);
  EXPECT_EQ(topAt(At(0, 0)), "back");
  // Restored before the group is added, so the next check depends on the group alone.
  front.SetRaycastTarget(true);
  auto& group = front.GetGameObject().AddComponent<CanvasGroup>();
  group.SetBlocksRaycasts(false);
  EXPECT_EQ(topAt(At(0, 0)), "back") << "a group that does not block lets pointers through";
  group.SetBlocksRaycasts(true);
  group.SetAlpha(0.0f);
  EXPECT_EQ(topAt(At(0, 0)), "front") << "alpha alone does not stop hits";
  front.GetGameObject().SetActive(false);
  EXPECT_EQ(topAt(At(0, 0)), "back");
  (void)overflow;
  (void)back;

  // Higher canvases come first.
  Canvas& popups = UIBuilder::CreateCanvas("popups", CanvasOrder::Popups);
  // Covers the same point as the images on the first canvas, so the order of the canvases decides
  // the hit.
  UIBuilder::CreateImage("popup", popups.GetTransform(), {0, 0}, {50, 50});
  EXPECT_EQ(topAt(At(0, 0)), "popup");
  std::vector<RaycastResult> only;
  PointerEventData data;
  data.position = At(0, 0);
  // Called directly, the raycaster leaves out the popup at the same point. The front image is
  // inactive by now, so the back one is the first hit.
  canvas.GetGameObject().AddComponent<GraphicRaycaster>().Raycast(data, only);
  ASSERT_FALSE(only.empty());
  EXPECT_EQ(only.front().gameObject->Name(), "back") << "a raycaster tests its own canvas only";
}

TEST_F(PointerEventTest, ClickAndDragSequences) {
  Image& target = UIBuilder::CreateImage("target", canvas.GetTransform(), {0, 0}, {300, 300});
  Image& other = UIBuilder::CreateImage("other", canvas.GetTransform(), {500, 0}, {200, 200});
  auto& rec = target.GetGameObject().AddComponent<Recorder>();
  auto& dropZone = other.GetGameObject().AddComponent<Recorder>();
  harness.Step();

  // One gesture, with what the pressed object and the second object should each record.
  struct Case {
    const char* name;
    std::vector<Vector2> path;  // press at the first point, move through the rest, release at the last
    std::vector<std::string> expected;
    std::vector<std::string> droppedOn;
  };
  // The 5-unit wobble stays under the drag threshold, while 50 units passes it. On release "up"
  // comes first, then "click" if the pointer is still over the pressed object, then "drop" on the
  // handler below it, and "end" last. The point (600, 300) is over neither image, so nothing
  // receives a drop there.
  const Case cases[] = {
      {"tap", {At(0, 0)}, {"down", "up", "click"}, {}},
      {"small wobble stays a click", {At(0, 0), At(5, 5), At(0, 0)}, {"down", "up", "click"}, {}},
      {"released elsewhere is no click", {At(0, 0), At(600, 300)}, {"down", "begin", "drag", "up", "end"}, {}},
      {"drag within the target clicks and drops on itself",
       {At(0, 0), At(50, 0)},
       {"down", "begin", "drag", "up", "click", "drop", "end"},
       {}},
      {"drop on another handler", {At(0, 0), At(500, 0)}, {"down", "begin", "drag", "up", "end"}, {"drop"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The same two recorders serve every case, so old entries must go first.
    rec.log.clear();
    dropZone.log.clear();
    pointer.Press(c.path.front());
    // Starts at 1 because the press already used the first point; a tap has no moves at all. Each
    // leg is split into three moves.
    for (std::size_t i = 1; i < c.path.size(); ++i) pointer.MoveTo(c.path[i], 3);
    pointer.Release();
    harness.Step();
    EXPECT_EQ(rec.log, c.expected);
    EXPECT_EQ(dropZone.log, c.droppedOn);
  }
  // The click that ends a drag reads as dragging.
  pointer.Press(At(0, 0));
  pointer.MoveTo(At(40, 0), 2);
  pointer.Release();
  harness.Step();
  EXPECT_TRUE(rec.draggingAtClick);
}

TEST_F(PointerEventTest, ButtonsAndTogglesRespectInteractable) {
  Image& image = UIBuilder::CreateImage("button", canvas.GetTransform(), {0, 0}, {200, 100});
  auto& button = image.GetGameObject().AddComponent<Button>();
  int clicks = 0;
  button.onClick.AddListener([&clicks] { ++clicks; });
  // The exception must be caught before it leaves the harness step, or the test would end at the
  // first tap.
  button.onClick.AddListener([] { throw std::runtime_error("listener fault"); });
  harness.Step();
  pointer.Tap(At(0, 0));
  harness.Step();
  EXPECT_EQ(clicks, 1) << "a throwing listener does not stop the others";
  button.SetInteractable(false);
  pointer.Tap(At(0, 0));
  harness.Step();
  EXPECT_EQ(clicks, 1);
  // Disabling shows in the image as well: its tint takes the alpha of the disabled colour.
  EXPECT_FLOAT_EQ(image.Tint().a, button.disabledColor.a);
  // The button's own flag is restored, so the next tap can be stopped only by the group.
  button.SetInteractable(true);
  auto& group = image.GetGameObject().AddComponent<CanvasGroup>();
  group.SetInteractable(false);
  pointer.Tap(At(0, 0));
  harness.Step();
  EXPECT_EQ(clicks, 1) << "a group that is not interactable disables its buttons";

  Image& box = UIBuilder::CreateImage("toggle", canvas.GetTransform(), {300, 0}, {50, 50});
  Image& check = UIBuilder::CreateImage("check", box.GetTransform(), {0, 0}, {40, 40});
  // The check mark covers the middle of the box; with raycasts off, the tap lands on the box that
  // holds the toggle.
  check.SetRaycastTarget(false);
  auto& toggle = box.GetGameObject().AddComponent<Toggle>();
  toggle.SetCheckGraphic(&check);
  std::vector<bool> changes;
  toggle.onValueChanged.AddListener([&changes](bool on) { changes.push_back(on); });
  // A silent change skips the listeners but still updates the check mark, with no step needed.
  toggle.SetIsOnWithoutNotify(true);
  EXPECT_TRUE(changes.empty());
  EXPECT_FLOAT_EQ(check.Tint().a, 1.0f);
  pointer.Tap(At(300, 0));
  harness.Step();
  // The toggle was on, so one tap reports a single false and hides the mark.
  EXPECT_EQ(changes, std::vector<bool>{false});
  EXPECT_FLOAT_EQ(check.Tint().a, 0.0f);
}

TEST_F(PointerEventTest, PressOnAnotherObjectMovesTheSelection) {
  // Counts selection callbacks, so that a repeated deselect would show up as well as a missing
  // one.
  class Focus : public Component, public ISelectHandler {
   public:
    int selected = 0;
    int deselected = 0;
    void OnSelect() override { ++selected; }
    void OnDeselect() override { ++deselected; }
  };
  Image& field = UIBuilder::CreateImage("field", canvas.GetTransform(), {0, 0}, {200, 50});
  auto& focus = field.GetGameObject().AddComponent<Focus>();
  // A plain image with no select handler: pressing it clears the selection instead of taking it
  // over.
  UIBuilder::CreateImage("elsewhere", canvas.GetTransform(), {0, 300}, {200, 50});
  harness.Step();
  pointer.Tap(At(0, 0));
  harness.Step();
  EXPECT_EQ(EventSystem::Current().CurrentSelectedGameObject(), &field.GetGameObject());
  pointer.Tap(At(0, 300));
  harness.Step();
  EXPECT_EQ(focus.deselected, 1);
  EXPECT_EQ(EventSystem::Current().CurrentSelectedGameObject(), nullptr);
}

// Inherits the canvas and pointer and adds a vertical list. The content is 600 units longer than
// the view, which is the whole scrolling range.
class ScrollRectTest : public PointerEventTest {
 protected:
  // A 400x400 view on a 400x1000 column, content top at the view's top.
  void SetUp() override {
    RectTransform& view = UIBuilder::CreateRect("view", canvas.GetTransform(), {0, 0}, {400, 400});
    // Gives the view a graphic for the pointer to hit, since the content is a bare rectangle
    // without one.
    view.GetGameObject().AddComponent<Image>();
    view.GetGameObject().AddComponent<RectMask>();
    scroll = &view.GetGameObject().AddComponent<ScrollRect>();
    content = &UIBuilder::CreateRect("content", view.GetTransform());
    // Anchored along the view's top edge with the pivot at its own top: the width follows the view
    // (400 + 0), the height is 1000, and a positive y moves the content up.
    content->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 1000});
    scroll->SetContent(content);
    scroll->SetHorizontal(false);
    harness.Step();
  }
  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
};

TEST_F(ScrollRectTest, DragsAndClampsAtTheEdges) {
  scroll->SetMovementType(ScrollRect::MovementType::Clamped);
  // Without inertia the content stops where the drag leaves it, so exact positions can be checked.
  scroll->SetInertia(false);
  // 1 is the top of the list and 0 the bottom.
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f, 1e-4);
  pointer.Press(At(0, 0));
  // Five moves of 60 units. The first only starts the drag, and the other four carry the content 4
  // * 60 = 240.
  pointer.MoveTo(At(0, 300), 5);
  pointer.Release();
  harness.Step(2);
  // The content follows from where the drag began: the first step past the threshold.
  EXPECT_NEAR(content->AnchoredPosition().y, 240, 0.5f);
  // 240 of the 600 units are scrolled, so 1 - 240 / 600 = 0.6.
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.6f, 1e-3);
  pointer.Press(At(0, 0));
  // Four moves of 180 would bring the content to 240 + 720 = 960, past the limit of 600. The
  // pointer leaves the screen on the way, and the drag must go on.
  pointer.MoveTo(At(0, 900), 5);
  pointer.Release();
  harness.Step(2);
  EXPECT_NEAR(content->AnchoredPosition().y, 600, 0.5f) << "clamped at the bottom";
  pointer.Press(At(0, 0));
  // Four moves of -300 from 600 would end at -600, so the content stops at 0.
  pointer.MoveTo(At(0, -1500), 5);
  pointer.Release();
  harness.Step(2);
  EXPECT_NEAR(content->AnchoredPosition().y, 0, 0.5f) << "clamped at the top";
}

TEST_F(ScrollRectTest, ElasticOvershootSpringsBackAndNormalizedPositionsSet) {
  scroll->SetInertia(false);
  pointer.Press(At(0, 0));
  // The content is already at its top, so pulling down overshoots. The button stays pressed, so
  // the overshoot is read before the release lets it spring back.
  pointer.MoveTo(At(0, -200), 5);
  harness.Step();
  EXPECT_LT(content->AnchoredPosition().y, 0.0f);
  EXPECT_GT(content->AnchoredPosition().y, -200.0f) << "resisted";
  pointer.Release();
  // One second for the spring to settle, with a tolerance of one unit.
  harness.StepSeconds(1.0);
  EXPECT_NEAR(content->AnchoredPosition().y, 0, 1.0f);

  scroll->SetVerticalNormalizedPosition(0.0f);
  // The position is (1 - value) * 600: 0 gives 600 and 0.25 gives 450, both without a step.
  EXPECT_NEAR(content->AnchoredPosition().y, 600, 0.01f);
  scroll->SetVerticalNormalizedPosition(0.25f);
  EXPECT_NEAR(content->AnchoredPosition().y, 450, 0.01f);

  // A tap on the list is not a scroll.
  pointer.Tap(At(0, 0));
  harness.Step();
  EXPECT_NEAR(content->AnchoredPosition().y, 450, 0.01f);
}

}  // namespace
}  // namespace eng
