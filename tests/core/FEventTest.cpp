/*
 * Checks how FEvent stores, calls and drops its handlers. The fixture's listeners write to one
 * shared journal, so comparing it after a broadcast reveals both call order and payload. Handlers
 * leave an event either by RemoveEventHandler or through the handle that Subscribe returns, and
 * both routes take out every equal handler. Further tests change, re-enter or break a broadcast
 * while it runs: it works on the list as it stood at its start, so changes count from the next
 * broadcast.
 */
#include <gtest/gtest.h>

#include <optional>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/events/FEvent.h"
#include "engine/log/Log.h"

using dravo::FEvent;
using dravo::IReleasePtr;
using engine::Action;

namespace {

// Records every call as "<name>:<value>" in a shared journal.
struct Listener {
    std::string name;
    // Shared by the fixture's listeners, so calls made to different listeners can be compared as
    // one sequence.
    std::vector<std::string>* journal;
    int calls = 0;
    void OnValue(int v) {
        ++calls;
        journal->push_back(name + ":" + std::to_string(v));
    }
    // Has the signature of OnValue, so a handler can be built that differs in its method alone.
    void OnOther(int) { ++calls; }
    Action<int> Handler() { return Action<int>::Bind<&Listener::OnValue>(this); }
};

class FEventTest : public ::testing::Test {
protected:
    std::vector<std::string> journal;
    Listener a{"a", &journal}, b{"b", &journal}, c{"c", &journal};
    FEvent<int> event;
};

}  // namespace

TEST_F(FEventTest, BroadcastWithoutSubscribersDoesNothing) {
    engine::LogCapture log;
    event.BroadCastEvent(3);
    FEvent<> bare;
    bare.BroadCastEvent();
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(event.HandlerCount(), 0u);
}

TEST_F(FEventTest, HandlersAreCalledInSubscriptionOrderWithThePayload) {
    event.AddEventHandler(b.Handler());
    IReleasePtr handle = event.Subscribe(a.Handler());
    event.AddEventHandler(c.Handler());
    event.BroadCastEvent(7);
    EXPECT_EQ(journal, (std::vector<std::string>{"b:7", "a:7", "c:7"}));
}

TEST_F(FEventTest, AddedTwiceHeardTwiceAndOneRemovalRemovesBoth) {
    // As a component enabled twice without a disable in between does it: a fresh value each time.
    event.AddEventHandler(a.Handler());
    event.AddEventHandler(b.Handler());
    event.AddEventHandler(a.Handler());
    event.BroadCastEvent(1);
    EXPECT_EQ(a.calls, 2);

    event.RemoveEventHandler(a.Handler());
    event.BroadCastEvent(2);
    EXPECT_EQ(a.calls, 2);
    EXPECT_EQ(b.calls, 2);
    EXPECT_EQ(event.HandlerCount(), 1u);

    // Same object, other method, and other object, same method, are different handlers.
    event.RemoveEventHandler(Action<int>::Bind<&Listener::OnOther>(&b));
    event.RemoveEventHandler(c.Handler());
    // Still 1: removing OnOther on b or OnValue on c finds no equal handler, so the list stays as
    // it was.
    EXPECT_EQ(event.CountOf(b.Handler()), 1u);
}

TEST_F(FEventTest, ReleaseRemovesEveryEqualHandlerOnceOnly) {
    event.AddEventHandler(a.Handler());
    IReleasePtr handle = event.Subscribe(a.Handler());
    event.AddEventHandler(b.Handler());
    event.BroadCastEvent(1);
    EXPECT_EQ(a.calls, 2);

    // The handle identifies a handler by equality, not a single entry: both registrations of a go,
    // though just one came from Subscribe.
    handle->Release();
    event.BroadCastEvent(2);
    EXPECT_EQ(a.calls, 2) << "the AddEventHandler one went too";

    // Added again by other means: a second release of the old handle must leave it alone.
    event.AddEventHandler(a.Handler());
    // This handle was spent by its first release, so a goes from 2 calls to 3; had it removed a
    // again, the count would stay at 2.
    handle->Release();
    event.BroadCastEvent(3);
    EXPECT_EQ(a.calls, 3);
    EXPECT_EQ(b.calls, 3);
}

TEST_F(FEventTest, ReleaseAfterRemovalByOtherMeansIsHarmless) {
    IReleasePtr handle = event.Subscribe(a.Handler());
    event.RemoveEventHandler(a.Handler());
    handle->Release();
    handle->Release();
    EXPECT_EQ(event.HandlerCount(), 0u);
}

TEST_F(FEventTest, AHandleOutlivingItsEventReleasesNothing) {
    // A new event built in the very storage of the old one must not lose its handler to the old
    // event's handle.
    std::optional<FEvent<int>> slot;
    slot.emplace();
    IReleasePtr handle = slot->Subscribe(a.Handler());
    slot.reset();
    slot.emplace();
    slot->AddEventHandler(a.Handler());
    // A handle that knew its event by address alone would hit the second event here and leave a
    // count of 0 instead of 1.
    handle->Release();
    handle->Release();
    EXPECT_EQ(slot->CountOf(a.Handler()), 1u);
}

TEST_F(FEventTest, HandlerReleasingItselfIsStillCalledThatTime) {
    IReleasePtr own;
    int calls = 0;
    int token = 0;
    // Captures own by reference, because the handle exists only once Subscribe has returned, after
    // this closure is built.
    auto self = Action<int>::FromClosure(&calls, &token, [&](int) {
        ++calls;
        own->Release();
    });
    event.AddEventHandler(a.Handler());
    own = event.Subscribe(self);
    event.AddEventHandler(b.Handler());

    event.BroadCastEvent(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:1", "b:1"}));
    event.BroadCastEvent(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(b.calls, 2);
}

TEST_F(FEventTest, ChangesDuringABroadcastApplyFromTheNextOne) {
    int token = 0;
    // The first handler adds c and removes b; this broadcast still calls b and not c.
    auto meddler = Action<int>::FromClosure(&token, &token, [&](int) {
        event.AddEventHandler(c.Handler());
        event.RemoveEventHandler(b.Handler());
    });
    event.AddEventHandler(meddler);
    event.AddEventHandler(a.Handler());
    event.AddEventHandler(b.Handler());

    event.BroadCastEvent(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:1", "b:1"}));

    // Without this the meddler would add c a second time on the next broadcast. What remains is a,
    // then c.
    event.RemoveEventHandler(meddler);
    journal.clear();
    event.BroadCastEvent(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:2", "c:2"}));
}

TEST_F(FEventTest, NestedBroadcastsEachCallTheirOwnSnapshot) {
    int token = 0;
    int depth = 0;
    auto reraise = Action<int>::FromClosure(&token, &token, [&](int v) {
        // Only the first call re-raises; without the counter the nested broadcast would recurse
        // without end.
        if (depth++ == 0) {
            event.AddEventHandler(c.Handler());
            event.BroadCastEvent(v + 10);  // sees c, added just now
        }
    });
    event.AddEventHandler(reraise);
    event.AddEventHandler(a.Handler());
    event.BroadCastEvent(1);
    // The inner broadcast runs over reraise, a and c with 1 + 10 = 11 and finishes before the
    // outer one goes on to a. The outer list was taken before c was added, so there is no c:1.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:11", "c:11", "a:1"}));
}

TEST_F(FEventTest, AThrowingHandlerEndsTheBroadcastAndReachesTheRaiser) {
    int token = 0;
    // Captured by reference, so the same registered handler can be switched off below.
    bool fail = true;
    auto thrower = Action<int>::FromClosure(&token, &token, [&](int) {
        if (fail) throw std::runtime_error("handler failed");
    });
    event.AddEventHandler(a.Handler());
    event.AddEventHandler(thrower);
    event.AddEventHandler(b.Handler());

    EXPECT_THROW(event.BroadCastEvent(1), std::runtime_error);
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(b.calls, 0) << "later handlers are not called";

    // The event is intact afterwards.
    fail = false;
    event.RemoveEventHandler(a.Handler());
    event.BroadCastEvent(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:1", "b:2"}));
}

TEST_F(FEventTest, EmptyHandlersAreIgnored) {
    event.AddEventHandler(Action<int>{});
    // An empty handler still yields a handle that can be released, so callers need no null check.
    IReleasePtr handle = event.Subscribe(nullptr);
    EXPECT_EQ(event.HandlerCount(), 0u);
    event.BroadCastEvent(1);
    handle->Release();
}

TEST(FEventArityTest, EveryArityDeliversItsPayloadsInOrder) {
    std::vector<std::string> got;
    FEvent<> e0;
    FEvent<int, float, bool, std::string> e4;
    FEvent<std::string, int> e2;
    e0.AddEventHandler(Action<>::FromLambda([&] { got.push_back("none"); }));
    e4.AddEventHandler(Action<int, float, bool, std::string>::FromLambda(
        [&](int i, float f, bool b, std::string s) { got.push_back(std::to_string(i) + "," + std::to_string(f) + "," + (b ? "t" : "f") + "," + s); }));
    e2.AddEventHandler(Action<std::string, int>::FromLambda([&](std::string s, int i) { got.push_back(s + std::to_string(i)); }));
    e0.BroadCastEvent();
    e4.BroadCastEvent(4, 0.5f, true, "four");
    e2.BroadCastEvent("x", 2);
    // std::to_string prints a float with six decimals, hence 0.500000 for 0.5.
    EXPECT_EQ(got, (std::vector<std::string>{"none", "4,0.500000,t,four", "x2"}));
}

TEST(FEventArityTest, APayloadByValueOutlivesItsSource) {
    // The first handler clears the string the raiser passed from; the second still gets the text.
    FEvent<std::string> e;
    std::string source = "1234";
    std::string second;
    e.AddEventHandler(Action<std::string>::FromLambda([&](std::string) { source.clear(); }));
    e.AddEventHandler(Action<std::string>::FromLambda([&](std::string s) { second = s; }));
    // The text must be copied before the first handler runs; a reference to source would give the
    // second handler the cleared string.
    e.BroadCastEvent(source);
    EXPECT_EQ(second, "1234");
}
