/*
 * Compares two vectors component by component, so a failure shows which axis is off.
 */
#pragma once

#include <gtest/gtest.h>

#include "platform/math/Vector3.h"

inline void ExpectNear(eng::Vector3 expected, eng::Vector3 got, float tolerance = 1e-5f) {
  EXPECT_NEAR(expected.x, got.x, tolerance);
  EXPECT_NEAR(expected.y, got.y, tolerance);
  EXPECT_NEAR(expected.z, got.z, tolerance);
}
