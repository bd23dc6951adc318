#include "foundation/utils/TweenUtils.h"

namespace {
int idSeed = 0;  // main thread only
}  // namespace

int TweenUtils::GenerateId() { return ++idSeed; }
