/*
 * Tests how an event calls, adds and removes its listeners, above all while a raise is under way.
 * Payload listeners run before bare ones, each group from the last added to the first, and the
 * expected call lists are written in that order. A listener is found again either by its receiver
 * and method or by the id that AddListener returned. A subscription object removes its listener
 * when it is reset or destroyed.
 */
#include "foundation/events/GameEvent.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Records every call as "<name>:<payload>" (payload listeners) or "<name>" (bare ones).
struct Recorder {
  std::vector<std::string> calls;
};

// Keeps a reference to its recorder, which must therefore outlive it. Events are given the address
// of the listener, so it must also stay in place while it is registered.
struct Listener {
  Listener(Recorder& recorder, std::string name) : recorder(recorder), name(std::move(name)) {}
  void OnValue(const int& value) { recorder.calls.push_back(name + ":" + std::to_string(value)); }
  void OnBare() { recorder.calls.push_back(name); }
  Recorder& recorder;
  std::string name;
};

using Calls = std::vector<std::string>;

TEST(GameEvent, CallsPayloadListenersLastAddedFirstThenBareOnes) {
  Recorder rec;
  Listener a(rec, "A"), b(rec, "B"), c(rec, "C");
  GameEvent<int> event("test");
  // The two kinds are added in mixed order to show that the kind decides first: the bare A is
  // added before everything else and still called last.
  event.AddListener<&Listener::OnBare>(&a);
  event.AddListener<&Listener::OnValue>(&a);
  event.AddListener<&Listener::OnValue>(&b);
  event.AddListener<&Listener::OnBare>(&b);
  event.AddListener<&Listener::OnValue>(&c);

  event.Raise(7);

  EXPECT_EQ(rec.calls, (Calls{"C:7", "B:7", "A:7", "B", "A"}));
}

TEST(GameEvent, PlainEventCallsBareListenersLastAddedFirst) {
  Recorder rec;
  Listener a(rec, "A"), b(rec, "B");
  GameEvent<> event("plain");
  event.AddListener<&Listener::OnBare>(&a);
  event.AddListener<&Listener::OnBare>(&b);
  // A lambda takes its place in the same order as method listeners, so as the newest it runs
  // first.
  event.AddListener([&] { rec.calls.push_back("lambda"); });

  event.Raise();

  EXPECT_EQ(rec.calls, (Calls{"lambda", "B", "A"}));
}

// Listeners that change the lists while a raise walks them. The raise walks the listeners present
// when it started, skips those removed meanwhile, and never calls one twice.
TEST(GameEvent, ChangesDuringARaiseNeitherRepeatNorSkipTheWrongListener) {
  struct Case {
    const char* name;
    // Runs inside listener "B" (the middle one of A, B, C, called C, B, A).
    void (*during)(GameEvent<int>&, ListenerId a, ListenerId b, ListenerId c, Recorder&);
    Calls first;   // the calls of the raise in which the change happens
    Calls second;  // the calls of the next raise
  };
  // The change happens inside B, when C has already run and A is still waiting. Removing A
  // therefore shortens the current raise, while removing C shows only in the next one. An added D
  // is left out of the current raise and comes first in the next, being the newest.
  const Case cases[] = {
      {"self-removal", [](GameEvent<int>& e, ListenerId, ListenerId b, ListenerId, Recorder&) { e.RemoveListener(b); },
       {"C", "B", "A"}, {"C", "A"}},
      {"removing one still to be called",
       [](GameEvent<int>& e, ListenerId a, ListenerId, ListenerId, Recorder&) { e.RemoveListener(a); },
       {"C", "B"}, {"C", "B"}},
      {"removing one already called",
       [](GameEvent<int>& e, ListenerId, ListenerId, ListenerId c, Recorder&) { e.RemoveListener(c); },
       {"C", "B", "A"}, {"B", "A"}},
      {"removing itself and the rest",
       [](GameEvent<int>& e, ListenerId a, ListenerId b, ListenerId c, Recorder&) {
         e.RemoveListener(a);
         e.RemoveListener(b);
         e.RemoveListener(c);
       },
       {"C", "B"}, {}},
      {"remove all", [](GameEvent<int>& e, ListenerId, ListenerId, ListenerId, Recorder&) { e.RemoveAll(); },
       {"C", "B"}, {}},
      {"adding one",
       [](GameEvent<int>& e, ListenerId, ListenerId, ListenerId, Recorder& rec) {
         (void)e.AddListener([&rec](const int&) { rec.calls.push_back("D"); });
       },
       {"C", "B", "A"}, {"D", "C", "B", "A"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    Recorder rec;
    GameEvent<int> event("test");
    // The ids are declared up front and captured by reference, because B needs the id of C, which
    // is added after it.
    ListenerId a = 0, b = 0, c = 0;
    // Confines the change to the first raise, so the second one shows its lasting effect.
    bool changed = false;
    a = event.AddListener([&](const int&) { rec.calls.push_back("A"); });
    b = event.AddListener([&](const int&) {
      rec.calls.push_back("B");
      if (!changed) {
        changed = true;
        test.during(event, a, b, c, rec);
      }
    });
    c = event.AddListener([&](const int&) { rec.calls.push_back("C"); });

    event.Raise(1);
    EXPECT_EQ(rec.calls, test.first);
    rec.calls.clear();
    event.Raise(2);
    EXPECT_EQ(rec.calls, test.second);
  }
}

TEST(GameEvent, ListenerRemovingAnotherMethodListenerMidRaise) {
  Recorder rec;
  Listener a(rec, "A"), c(rec, "C");
  GameEvent<int> event("test");
  event.AddListener<&Listener::OnValue>(&a);
  // Removes A by receiver and method, without an id. C has run by then and A is still waiting, so
  // A is never called. The two listeners left are this lambda and C.
  event.AddListener([&](const int&) { event.RemoveListener<&Listener::OnValue>(&a); });
  event.AddListener<&Listener::OnValue>(&c);

  event.Raise(3);

  EXPECT_EQ(rec.calls, (Calls{"C:3"}));
  EXPECT_EQ(event.PayloadListenerCount(), 2u);
}

TEST(GameEvent, ANestedRaiseSeesTheListsAsTheyAreThen) {
  Recorder rec;
  GameEvent<int> event("test");
  (void)event.AddListener([&](const int& v) { rec.calls.push_back("A:" + std::to_string(v)); });
  // The lambda names b inside b's own initializer. That works because it captures by reference and
  // reads b only during a raise, when the id has been stored.
  const ListenerId b = event.AddListener([&](const int& v) {
    rec.calls.push_back("B:" + std::to_string(v));
    if (v == 1) {
      // The lambda goes on to use its captured event after removing itself, so a removal must not
      // destroy a callable that is still running.
      event.RemoveListener(b);
      event.Raise(2);
    }
  });

  event.Raise(1);

  // The outer raise calls B with 1, which removes itself and raises 2. The inner raise finds only
  // A and gives A:2, then the outer one continues with its own value and gives A:1.
  EXPECT_EQ(rec.calls, (Calls{"B:1", "A:2", "A:1"}));
  EXPECT_EQ(event.PayloadListenerCount(), 1u);
}

TEST(GameEvent, ListenerIdentityIsReceiverAndMethod) {
  struct Base {
    virtual ~Base() = default;
    void OnValue(const int&) { ++calls; }
    int calls = 0;
  };
  struct Other {
    virtual ~Other() = default;
    int pad = 0;
  };
  // Base is the second base class, so the Base part normally lies at an offset inside Derived, and
  // &derived and asBase hold different addresses. Comparing the addresses as they were passed
  // would take one receiver for two.
  struct Derived : Other, Base {};

  GameEvent<int> event("test");
  Derived derived;
  Base* asBase = &derived;

  event.AddListener<&Base::OnValue>(&derived);
  // The same receiver and method, named through another pointer type, is the same listener.
  EXPECT_THROW(event.AddListener<&Base::OnValue>(asBase), std::logic_error);
  // Removal has to match across pointer types as well: the listener was added through &derived.
  event.RemoveListener<&Base::OnValue>(asBase);
  EXPECT_EQ(event.PayloadListenerCount(), 0u);

  // Another receiver of the same method is another listener.
  Base other;
  event.AddListener<&Base::OnValue>(&derived);
  event.AddListener<&Base::OnValue>(&other);
  event.Raise(1);
  EXPECT_EQ(derived.calls, 1);
  EXPECT_EQ(other.calls, 1);
}

TEST(GameEvent, DuplicatesAndAbsentListeners) {
  Recorder rec;
  Listener a(rec, "A");
  GameEvent<int> event("goldChanged");

  event.AddListener<&Listener::OnBare>(&a);
  // A repeated bare listener is ignored without an error, whereas a repeated payload listener
  // throws, as the next step shows.
  event.AddListener<&Listener::OnBare>(&a);
  EXPECT_EQ(event.BareListenerCount(), 1u);

  event.AddListener<&Listener::OnValue>(&a);
  try {
    event.AddListener<&Listener::OnValue>(&a);
    FAIL() << "a payload listener added twice must fail";
  } catch (const std::logic_error& error) {
    EXPECT_NE(std::string(error.what()).find("goldChanged"), std::string::npos);
  }
  // The rejected addition leaves the first registration in place.
  EXPECT_EQ(event.PayloadListenerCount(), 1u);

  // Removing what is not there does nothing.
  Listener b(rec, "B");
  event.RemoveListener<&Listener::OnValue>(&b);
  event.RemoveListener(ListenerId{12345});
  EXPECT_EQ(event.ListenerCount(), 2u);

  // A listener removed and added again is a listener again.
  event.RemoveListener<&Listener::OnValue>(&a);
  event.AddListener<&Listener::OnValue>(&a);
  event.Raise(5);
  EXPECT_EQ(rec.calls, (Calls{"A:5", "A"}));
}

TEST(GameEvent, AThrowingListenerEndsTheRaiseAndLeavesTheListsSound) {
  Recorder rec;
  GameEvent<int> event("test");
  const ListenerId a = event.AddListener([&](const int&) { rec.calls.push_back("A"); });
  (void)event.AddListener([&](const int& v) {
    // Throws for the value 1 only, so the second raise can show that the event still works.
    if (v == 1) throw std::runtime_error("listener failed");
    rec.calls.push_back("B");
  });
  (void)event.AddListener([&](const int&) {
    rec.calls.push_back("C");
    // C was added last and runs first, so A is removed during a raise that B then ends with an
    // exception. The removal must survive that: the next raise calls C and B but not A. Removing A
    // a second time there does nothing.
    event.RemoveListener(a);
  });

  EXPECT_THROW(event.Raise(1), std::runtime_error);
  EXPECT_EQ(rec.calls, (Calls{"C"}));

  rec.calls.clear();
  event.Raise(2);
  EXPECT_EQ(rec.calls, (Calls{"C", "B"}));
}

TEST(GameEvent, SubscriptionsRemoveTheirListenerAndMayOutliveTheEvent) {
  Recorder rec;
  Listener a(rec, "A");
  // Declared outside the block of the event so that it is still alive when the event has been
  // destroyed.
  EventSubscription outliving;
  {
    GameEvent<int> event("test");
    {
      // The end of this block removes all the listeners: scope drops the two it was given and
      // first drops its own, which brings the count to 0.
      EventSubscriptions scope;
      scope.Add(event.Subscribe<&Listener::OnValue>(&a));
      scope.Add(event.Subscribe([&] { rec.calls.push_back("bare"); }));
      // An ignored duplicate bare listener holds nothing, so it cannot take the first one away.
      EventSubscription first = event.Subscribe<&Listener::OnBare>(&a);
      EventSubscription duplicate = event.Subscribe<&Listener::OnBare>(&a);
      EXPECT_TRUE(first.Active());
      EXPECT_FALSE(duplicate.Active());
      // Resetting the inactive subscription must leave both bare listeners, the lambda and the one
      // held by first.
      duplicate.Reset();
      EXPECT_EQ(event.BareListenerCount(), 2u);
      event.Raise(1);
    }
    EXPECT_EQ(event.ListenerCount(), 0u);
    outliving = event.Subscribe([&](const int&) {});
  }
  // Once its event is gone the subscription reports itself inactive, and the Reset that follows
  // has nothing left to remove.
  EXPECT_FALSE(outliving.Active());
  outliving.Reset();
  // The payload call comes first. Of the bare listeners, the method of A was added after the
  // lambda and therefore runs before it.
  EXPECT_EQ(rec.calls, (Calls{"A:1", "A", "bare"}));
}

TEST(GameEvent, ReferencePayloadsHandEveryListenerTheRaisersObject) {
  struct Widget {
    int touched = 0;
  };
  GameEvent<Widget&> event("test");
  Widget widget;
  std::vector<const Widget*> seen;
  (void)event.AddListener([&](Widget& w) {
    // Changes the raiser's own object, which a reference payload allows. Only this listener
    // increments the counter, so widget.touched ends at 1.
    ++w.touched;
    seen.push_back(&w);
  });
  (void)event.AddListener([&](Widget& w) { seen.push_back(&w); });

  event.Raise(widget);

  EXPECT_EQ(widget.touched, 1);
  // Both recorded addresses equal &widget, so neither listener was handed a copy.
  EXPECT_EQ(seen, (std::vector<const Widget*>{&widget, &widget}));
}

}  // namespace
