/*
 * Checks how transforms turn local values into world values and back, and how the object tree is
 * ordered and searched. The tests share a parent that is moved, turned and scaled at once, so a
 * step left out or done in the wrong order gives a different number. World values are derived
 * through the parents, which is why reparenting has to recompute either the local or the world
 * side.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/testing/EngineHarness.h"

namespace {

using eng::GameObject;
using eng::Quaternion;
using eng::Transform;
using eng::Vector3;

// Compares within a tolerance, because a quaternion turn of 90° leaves small rounding errors in
// the components.
void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

class TransformTest : public testing::Test {
 protected:
  // Declared before the parent, whose initialiser creates a game object and so needs a running
  // engine.
  eng::EngineHarness harness;
  // parent at (10, 0, 0), turned 90° about z, scaled 2: its local x points along world y.
  Transform& parent = [] () -> Transform& {
    Transform& t = GameObject::Create("parent").GetTransform();
    t.SetLocalPosition({10.0f, 0.0f, 0.0f});
    t.SetLocalRotation(Quaternion::Euler(0.0f, 0.0f, 90.0f));
    t.SetLocalScale({2.0f, 2.0f, 2.0f});
    return t;
  }();
};

TEST_F(TransformTest, ComposesWorldValuesThroughTheParents) {
  Transform& child = GameObject::Create("child", &parent).GetTransform();
  child.SetLocalPosition({1.0f, 0.0f, 0.0f});
  // Scale, then turn, then move: (1, 0, 0) becomes (2, 0, 0), then (0, 2, 0), then (10, 2, 0).
  ExpectNear(child.Position(), {10.0f, 2.0f, 0.0f}, "position");
  ExpectNear(child.LossyScale(), {2.0f, 2.0f, 2.0f}, "scale");
  EXPECT_TRUE(child.Rotation() == Quaternion::Euler(0.0f, 0.0f, 90.0f));

  child.SetPosition({10.0f, -4.0f, 0.0f});
  // The inverse in reverse order: (10, -4, 0) less the parent's position is (0, -4, 0), turned
  // back it is (-4, 0, 0), and halved it is (-2, 0, 0).
  ExpectNear(child.LocalPosition(), {-2.0f, 0.0f, 0.0f}, "local position from world");
  ExpectNear(parent.InverseTransformPoint(parent.TransformPoint({3.0f, -1.0f, 5.0f})), {3.0f, -1.0f, 5.0f},
             "round trip");
  // A direction is turned but not scaled, so it keeps length 1 under a parent scaled by 2.
  ExpectNear(child.TransformDirection(Vector3::right), Vector3::up, "direction");
}

TEST_F(TransformTest, ReparentingKeepsWorldOrLocalValues) {
  Transform& kept = GameObject::Create("kept").GetTransform();
  kept.SetLocalPosition({12.0f, 0.0f, 0.0f});
  kept.SetParent(&parent);
  ExpectNear(kept.Position(), {12.0f, 0.0f, 0.0f}, "world position stays");
  // The offset from the parent is (2, 0, 0); turned back it is (0, -2, 0), and halved it is (0,
  // -1, 0).
  ExpectNear(kept.LocalPosition(), {0.0f, -1.0f, 0.0f}, "its new local position");
  ExpectNear(kept.LossyScale(), Vector3::one, "world scale stays");
  EXPECT_TRUE(kept.Rotation() == Quaternion::identity);

  Transform& moved = GameObject::Create("moved").GetTransform();
  moved.SetLocalPosition({1.0f, 0.0f, 0.0f});
  moved.SetParent(&parent, false);
  ExpectNear(moved.LocalPosition(), {1.0f, 0.0f, 0.0f}, "local position stays");
  ExpectNear(moved.Position(), {10.0f, 2.0f, 0.0f}, "so the world one moves");

  moved.SetParent(nullptr);
  ExpectNear(moved.Position(), {10.0f, 2.0f, 0.0f}, "back to a root, still in place");
  EXPECT_EQ(moved.Parent(), nullptr);
  // kept is a child of parent by now, so this would make parent its own ancestor.
  EXPECT_THROW(parent.SetParent(&kept), std::invalid_argument) << "no cycles";
  EXPECT_THROW(parent.SetParent(&parent), std::invalid_argument);
}

TEST_F(TransformTest, ZeroScaleMapsBackToZeroInsteadOfInfinity) {
  parent.SetLocalScale({0.0f, 2.0f, 2.0f});
  // The offset (0, 6, 0) turns back to (6, 0, 0), so x would be 6 / 0. The result for such an axis
  // is 0, which keeps infinities out of later sums.
  const Vector3 local = parent.InverseTransformPoint({10.0f, 6.0f, 0.0f});
  EXPECT_EQ(local.x, 0.0f) << "the axis scaled to 0";
  EXPECT_NEAR(local.y, 0.0f, 1e-5f);
}

TEST_F(TransformTest, KeepsSiblingOrderAndFindsChildren) {
  auto child = [](const char* name, Transform& under) -> Transform& {
    return GameObject::Create(name, &under).GetTransform();
  };
  Transform& a = child("a", parent);
  Transform& b = child("b", parent);
  Transform& c = child("c", parent);
  child("target", a);  // deeper, under an earlier child
  Transform& shallow = child("target", b);
  Transform& deep = child("deep", c);

  EXPECT_EQ(c.GetSiblingIndex(), 2u);
  c.SetAsFirstSibling();
  EXPECT_EQ(&parent.GetChild(0), &c);
  EXPECT_EQ(&parent.GetChild(1), &a);
  // The order was c, a, b after the move above; now it is c, b, a.
  a.SetSiblingIndex(99);
  EXPECT_EQ(&parent.GetChild(2), &a) << "clamped to the last place";
  EXPECT_THROW(parent.GetChild(3), std::out_of_range);

  EXPECT_EQ(parent.Find("deep"), nullptr) << "Find looks at direct children only";
  EXPECT_EQ(parent.FindRecursive("deep"), &deep);
  // With the order c, b, a, the subtree of b is searched before that of a, so the match follows
  // the current sibling order and not the order of creation.
  EXPECT_EQ(parent.FindRecursive("target"), &shallow) << "children first, then their subtrees in order";
  EXPECT_EQ(parent.FindRecursive("nobody"), nullptr);
  EXPECT_TRUE(deep.IsChildOf(parent));
  EXPECT_EQ(&deep.Root(), &parent);

  Transform& root2 = GameObject::Create("root2").GetTransform();
  EXPECT_EQ(root2.GetSiblingIndex(), 1u) << "roots are ordered in their scene";
  // Moving the second root to the front pushes the parent from 0 to 1.
  root2.SetAsFirstSibling();
  EXPECT_EQ(parent.GetSiblingIndex(), 1u);
}

}  // namespace
