/*
 * Checks when two Action values count as equal, whichever way they were built. Bound methods
 * compare by receiver and method, closures with a token by receiver and token, plain lambdas only
 * with their own copies, and free functions by address. An empty action is false and equals
 * nullptr.
 */
#include <gtest/gtest.h>

#include "engine/core/Delegate.h"

using engine::Action;
using engine::MakeAction;

namespace {
struct Receiver {
    int hits = 0;
    void A() { ++hits; }
    void B() { hits += 10; }
    void WithArg(int v) { hits += v; }
};
int g_Free = 0;
void FreeFn() { ++g_Free; }
}  // namespace

TEST(DelegateTest, IdentityIsReceiverAndMethod) {
    Receiver r1, r2;
    auto a1 = Action<>::Bind<&Receiver::A>(&r1);
    auto a1again = MakeAction<&Receiver::A>(&r1);
    EXPECT_EQ(a1, a1again) << "built twice, same object and method";
    EXPECT_NE(a1, Action<>::Bind<&Receiver::B>(&r1));
    EXPECT_NE(a1, Action<>::Bind<&Receiver::A>(&r2));
    a1again();
    EXPECT_EQ(r1.hits, 1);
    auto withArg = MakeAction<&Receiver::WithArg>(&r2);
    withArg(5);
    EXPECT_EQ(r2.hits, 5);
}

TEST(DelegateTest, ClosuresCompareByTokenOrByCopy) {
    int token = 0, count = 0;
    Receiver r;
    auto c1 = Action<>::FromClosure(&r, &token, [&] { ++count; });
    // The bodies differ on purpose: equality follows the receiver and token, and the code inside
    // is not looked at.
    auto c2 = Action<>::FromClosure(&r, &token, [&] { count += 2; });
    EXPECT_EQ(c1, c2);
    auto l1 = Action<>::FromLambda([&] { ++count; });
    auto l1copy = l1;
    // The same text as l1, but built separately, so it has an identity of its own.
    auto l2 = Action<>::FromLambda([&] { ++count; });
    EXPECT_EQ(l1, l1copy);
    EXPECT_NE(l1, l2);
    g_Free = 0;
    auto f = Action<>::FromFunction(&FreeFn);
    EXPECT_EQ(f, Action<>::FromFunction(&FreeFn));
    f();
    EXPECT_EQ(g_Free, 1);
    Action<> empty;
    EXPECT_FALSE(empty);
    EXPECT_EQ(empty, nullptr);
    EXPECT_NE(empty, l1);
}
