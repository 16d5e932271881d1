/*
 * Checks that a multicast action calls subscribers in the order they were added, drops one equal
 * subscriber per removal and finishes a running call on the list it began with. Recorders append
 * their tag and the argument to one shared string, which thus shows who was called and when.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/MulticastAction.h"

using engine::Action;
using engine::MulticastAction;

namespace {

struct Recorder {
    std::string* out;
    char tag;
    void Hit(int v) { *out += tag + std::to_string(v); }
    Action<int> Cb() { return Action<int>::Bind<&Recorder::Hit>(this); }
};

TEST(MulticastActionTest, CallsInOrderAndRemovesTheLastEqualSubscriber) {
    std::string log;
    Recorder a{&log, 'a'}, b{&log, 'b'};
    MulticastAction<int> m;
    EXPECT_FALSE(m);
    m += a.Cb();
    m += b.Cb();
    m += a.Cb();
    m += Action<int>{};  // empty: ignored
    EXPECT_EQ(m.Count(), 3u);
    m(1);
    EXPECT_EQ(log, "a1b1a1");

    log.clear();
    // A freshly bound callback equals the stored one when object and method match. "b2a2" would
    // mean the first a had gone.
    m -= a.Cb();  // the later a goes
    m(2);
    EXPECT_EQ(log, "a2b2");

    m -= Recorder{&log, 'c'}.Cb();  // not subscribed: harmless
    m -= a.Cb();
    m -= b.Cb();
    EXPECT_FALSE(m);
}

TEST(MulticastActionTest, SubscribersChangedDuringACallTakeEffectNextCall) {
    int hits = 0;
    MulticastAction<> m;
    Action<> counter = Action<>::FromLambda([&] { ++hits; });
    Action<> remover = Action<>::FromLambda([&] { m -= counter; });
    m += remover;
    m += counter;
    m.Invoke();
    EXPECT_EQ(hits, 1) << "the call in progress still reaches the removed subscriber";
    m.Invoke();
    EXPECT_EQ(hits, 1);
}

}  // namespace
