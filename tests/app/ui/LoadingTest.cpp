/*
 * Tests the two loading indicators: the full blocker, which weighs pending tasks, the connection
 * and a locked request, and the small spinner tied to one request type. A fake source stands in
 * for the connection, and the rest of the input comes as events on the bus. Changing the source
 * raises no event, so a test must then call Refresh, raise an event or step a frame before it
 * looks at the blocker. Pending tasks win over the connection, and the connection over a request.
 */
#include <gtest/gtest.h>

#include "app/ui/UILoading.h"
#include "app/ui/UIScopeLoading.h"
#include "app/ui/UiWorld.h"

namespace {

// Without a lock it reports no request and no elapsed time, whatever the fields hold, so a test
// can leave them set and switch locked alone.
class FakeSource final : public UILoading::Source {
 public:
  ConnectionStates ConnectionState() override { return state; }
  bool IsRequestLocked() override { return locked; }
  EventType ProcessingRequest() override { return locked ? request : EventType::None; }
  std::int64_t ElapsedTimeFromRequestLocked() override { return locked ? elapsed : 0; }

  ConnectionStates state = ConnectionStates::Logined;
  bool locked = false;
  EventType request = EventType::OpenLootBoxReq;
  std::int64_t elapsed = 0;
};

class LoadingTest : public UiWorld {
 protected:
  // The fake replaces the source once the scene's UILoading is found; the test and the component
  // share it, so later field changes are seen by both.
  LoadingTest() : loading(*eng::Object::FindObjectOfType<UILoading>()) {
    loading.source = source;
  }
  // The index of the one blocker shown, or -1; and its text.
  int Shown() const {
    // Index 0 is the main blocker and 1 the quick one. The loop goes on after a hit so that a
    // second visible blocker fails the test.
    int shown = -1;
    for (std::size_t j = 0; j < loading.blockers.size(); ++j) {
      if (!loading.blockers[j].root->ActiveSelf()) continue;
      EXPECT_EQ(shown, -1) << "one blocker at a time";
      shown = static_cast<int>(j);
    }
    return shown;
  }
  std::string ShownText() const {
    const int shown = Shown();
    return shown < 0 ? "" : loading.blockers[static_cast<std::size_t>(shown)].text->GetText();
  }

  std::shared_ptr<FakeSource> source = std::make_shared<FakeSource>();
  UILoading& loading;
};

TEST_F(LoadingTest, TheBlockerFollowsTasksTheConnectionAndBlockingRequests) {
  const std::string request = Text("LOADING_Default");
  const struct {
    const char* name;
    ConnectionStates state;
    bool locked;
    std::int64_t elapsed;
    // How many tasks of each kind are started before the refresh and ended after the checks.
    int firebase, ads;
    // The expected index from Shown, with -1 for none; IsLoading must agree with it.
    int blocker;
    std::string text;
  } cases[] = {
      {"idle", ConnectionStates::Logined, false, 0, 0, 0, -1, ""},
      {"disconnected with a request", ConnectionStates::Disconnected, true, 5000, 0, 0, -1, ""},
      {"connecting", ConnectionStates::Connecting, false, 0, 0, 0, 0, Text("LOADING_CONNECTING")},
      {"reconnecting", ConnectionStates::Reconnecting, true, 0, 0, 0, 0, Text("LOADING_CONNECTING")},
      {"a fresh request", ConnectionStates::Logined, true, 999, 0, 0, 1, request},
      {"a slow request", ConnectionStates::Logined, true, 1000, 0, 0, 0, request},
      {"logging in", ConnectionStates::Logining, true, 10, 0, 0, 1, request},
      {"an ad over a request", ConnectionStates::Logined, true, 10, 0, 1, 0, Text("BLOCK_Ad")},
      {"an ad while disconnected", ConnectionStates::Disconnected, false, 0, 0, 1, 0, Text("BLOCK_Ad")},
      {"a sign-in while connecting", ConnectionStates::Connecting, false, 0, 1, 0, 0, Text("BLOCK_Firebase")},
  };
  EventBus& bus = EventBus::Instance();
  for (const auto& c : cases) {
    source->state = c.state;
    source->locked = c.locked;
    source->elapsed = c.elapsed;
    for (int i = 0; i < c.firebase; ++i) bus.firebaseAsyncWorkStarted.Raise();
    for (int i = 0; i < c.ads; ++i) bus.googleAdmobStarted.Raise();
    loading.Refresh();
    EXPECT_EQ(Shown(), c.blocker) << c.name;
    EXPECT_EQ(ShownText(), c.text) << c.name;
    EXPECT_EQ(loading.IsLoading(), c.blocker >= 0) << c.name;
    // The bus and the component outlive the row, so a task left pending would decide the next
    // row's blocker.
    for (int i = 0; i < c.firebase; ++i) bus.firebaseAsyncWorkEnded.Raise();
    for (int i = 0; i < c.ads; ++i) bus.googleAdmobEnded.Raise();
  }
}

// No call to Refresh here: the queued event, the frame and the processed event must each bring the
// blocker up to date.
TEST_F(LoadingTest, ARequestShowsTheQuickBlockerForItsFirstSecondThenTheMainOne) {
  source->locked = true;
  EventBus::Instance().requestQueued.Raise(EventType::OpenLootBoxReq);
  EXPECT_EQ(Shown(), 1);
  source->elapsed = 1200;
  harness.Step();
  EXPECT_EQ(Shown(), 0) << "refreshed every frame";
  // Unlocked before the event, since the blocker is worked out from the source's state at that
  // moment.
  source->locked = false;
  EventBus::Instance().requestProcessed.Raise(EventType::OpenLootBoxReq);
  EXPECT_EQ(Shown(), -1);
}

TEST_F(LoadingTest, TasksNestCountAndNameTheOldestPending) {
  EventBus& bus = EventBus::Instance();
  bus.googleAdmobEnded.Raise();  // an end without a start changes nothing
  EXPECT_TRUE(loading.Tasks().empty());
  bus.firebaseAsyncWorkStarted.Raise();
  bus.googleAdmobStarted.Raise();
  // Pending is now sign-in, ad, sign-in. An end takes away the oldest task of its kind, which
  // leaves ad, sign-in, then sign-in, then nothing.
  bus.firebaseAsyncWorkStarted.Raise();
  EXPECT_EQ(ShownText(), Text("BLOCK_Firebase"));
  bus.firebaseAsyncWorkEnded.Raise();
  EXPECT_EQ(ShownText(), Text("BLOCK_Ad")) << "the ad is now the oldest";
  bus.googleAdmobEnded.Raise();
  EXPECT_EQ(ShownText(), Text("BLOCK_Firebase"));
  bus.firebaseAsyncWorkEnded.Raise();
  EXPECT_EQ(Shown(), -1);
}

TEST_F(LoadingTest, AKnownRequestTypeShowsItsOwnTextWhenTheTableHasOne) {
  // The built-in tables may name some requests; any type without a text takes the default.
  source->locked = true;
  for (const EventTypeInfo& info : EventTypeExtensions::All()) {
    // None means that no request is running, so it has no text to check.
    if (info.type == EventType::None) continue;
    source->request = info.type;
    loading.Refresh();
    const std::string key = "LOADING_" + std::string(info.name);
    // The expectation follows the loaded table, so adding or removing a text does not break the
    // test.
    const bool has = Localization::Current().Contains(key);
    EXPECT_EQ(ShownText(), has ? Text(key) : Text("LOADING_Default")) << info.name;
  }
}

class ScopeLoadingTest : public UiWorld {
 protected:
  // Builds the object inactive, so that the component becomes active only with its request type
  // and spinner in place. The spinner itself starts active.
  UIScopeLoading& Scope(const std::string& requestType) {
    eng::GameObject& object = eng::GameObject::Create("Scope");
    object.SetActive(false);
    auto& scope = object.AddComponent<UIScopeLoading>();
    scope.requestType = requestType;
    scope.spinner = eng::GameObject::Create("Spinner", &object.GetTransform());
    object.SetActive(true);
    return scope;
  }
};

TEST_F(ScopeLoadingTest, TheSpinnerFollowsItsOwnRequestTypeOnly) {
  UIScopeLoading& scope = Scope("GetRankListReq");
  EXPECT_EQ(scope.RequestType(), EventType::GetRankListReq);
  EventBus& bus = EventBus::Instance();
  // An end without a start must leave the spinner hidden, as must the start of another type below.
  bus.requestProcessed.Raise(EventType::GetRankListReq);
  EXPECT_FALSE(scope.spinner->ActiveSelf());
  bus.requestQueued.Raise(EventType::GetMailListReq);
  EXPECT_FALSE(scope.spinner->ActiveSelf());
  bus.requestQueued.Raise(EventType::GetRankListReq);
  EXPECT_TRUE(scope.spinner->ActiveSelf());
  bus.requestProcessed.Raise(EventType::GetRankListReq);
  EXPECT_FALSE(scope.spinner->ActiveSelf());
}

TEST_F(ScopeLoadingTest, AnEmptyOrUnknownTypeLeavesTheSpinnerAlone) {
  // The three names are empty, unknown, and a real type in the wrong case: the lookup is
  // case-sensitive.
  for (const char* name : {"", "NoSuchReq", "getranklistreq"}) {
    UIScopeLoading& scope = Scope(name);
    EXPECT_EQ(scope.RequestType(), EventType::None) << name;
    // None equals the unresolved type, so this shows that such a scope does not react even to a
    // matching event.
    EventBus::Instance().requestQueued.Raise(EventType::None);
    EventBus::Instance().requestQueued.Raise(EventType::GetRankListReq);
    EXPECT_TRUE(scope.spinner->ActiveSelf()) << name << ": as the scene left it";
  }
}

}  // namespace
