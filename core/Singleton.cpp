/*
 * Keeps the singletons' reset functions in a list created on first use, so registration works even
 * during static initialization.
 */
#include "core/Singleton.h"

namespace dravo {
namespace {
std::vector<SingletonRegistry::ResetFn>& Resets() {
    static std::vector<SingletonRegistry::ResetFn> resets;
    return resets;
}
}  // namespace

void SingletonRegistry::Register(ResetFn fn) { Resets().push_back(fn); }

void SingletonRegistry::ResetAll() {
    for (ResetFn fn : Resets()) fn();
}

}  // namespace dravo
