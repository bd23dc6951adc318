#pragma once

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

// Stateless geometry on the ground plane (x-z, y up), in single precision in the order written.
// Angles are in degrees.
class MathUtils {
 public:
  // Rotates point about the vertical axis through pivot; positive angles turn +z towards +x.
  static eng::Vector3 RotatePointAroundPivot(eng::Vector3 point, eng::Vector3 pivot, float angle);
  // One turn added below -360, then one taken off above 360, then clamped to [min, max].
  static float ClampAngle(float angle, float min, float max);
  // Into [-180, 180]; both ends stay as they are.
  static float WrapAngle(float angle);
  // v turned about the vertical axis; y of the result is always 0.
  static eng::Vector3 RotateVector(eng::Vector3 v, float angle);
  static eng::Vector3 Rotate(eng::Vector3 v, float angle) { return RotateVector(v, angle); }

  // Whether two ground circles overlap once `margin` is added to the centres' distance.
  static bool OverlapTwoCircles(eng::Vector3 p1, float r1, eng::Vector3 p2, float r2, float margin = 0.0f);
  // The axis-aligned ground box x from p0.x to p1.x, z from p0.z to p2.z (p3 unused), against a circle.
  static bool OverlapAABBAndCircle(eng::Vector3 p0, eng::Vector3 p1, eng::Vector3 p2, eng::Vector3 p3,
                                   eng::Vector3 cCenter, float cRadius);
  // Whether the segment p1-p2 crosses the circle's outline; a segment wholly inside does not.
  static bool IsIntersectedLineAndCircle(eng::Vector2 p1, eng::Vector2 p2, eng::Vector2 cCenter, float cRadius);
  // Corner a with its neighbouring corners b and c; m the point.
  static bool IsPointInRectangle(eng::Vector2 a, eng::Vector2 b, eng::Vector2 c, eng::Vector2 m);
  // The ground rectangle with corner p0 and neighbours p1, p2 against a ground circle.
  static bool OverlapCircleAndRectangle(eng::Vector3 cCenter, float cRadius, eng::Vector3 p0, eng::Vector3 p1,
                                        eng::Vector3 p2);
  // The point from pos towards target at most radius away; target itself when nearer.
  static eng::Vector3 CalcDesirePos(eng::Vector3 target, eng::Vector3 pos, float radius);
  // A body of `radius` at pos inside the sector of half-angle `angle` around forward from org.
  static bool IsInsideSector(eng::Vector3 org, eng::Vector3 forward, eng::Vector3 pos, float dist, float angle,
                             float radius);
  // The point pos inside the sector.
  static bool IsInsideSector(eng::Vector3 org, eng::Vector3 forward, eng::Vector3 pos, float maxDist, float angle);
  static float GetAngleDiff(eng::Vector3 org, eng::Vector3 forward, eng::Vector3 pos);
  // The angle from fwd to targetDir in one turning direction, in [0, 360).
  static float ContAngle(eng::Vector3 fwd, eng::Vector3 targetDir);
  // The sign of (fwd × targetDir) · up: 1, -1 or 0.
  static int AngleDir(eng::Vector3 fwd, eng::Vector3 targetDir, eng::Vector3 up);
  static float Distance2D(eng::Vector3 pos, eng::Vector3 target);
  static eng::Vector3 ClosestPointOnLine(eng::Vector3 a, eng::Vector3 b, eng::Vector3 p);
  // The height on an arc from start to end that rises `height` above the straight line at t = 0.5.
  // Only the straight part clamps t.
  static float Parabola(float start, float end, float height, float t);
};
