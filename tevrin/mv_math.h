// Column-major 4 x 4 matrices as OpenGL takes them, and the camera's
// transforms.
#pragma once

namespace Maravel_nsp {

struct mvMat4 {
  float m[16];  // column-major: m[col * 4 + row]
  static mvMat4 identity();
  mvMat4 operator*(const mvMat4& o) const;
  // The point p (w = 1) transformed; out gets x, y, z, w.
  void transform(const float p[3], float out[4]) const;
};

// Perspective projection: vertical field of view in degrees, aspect, near, far.
mvMat4 mvPerspective(float fovDegrees, float aspect, float nearZ, float farZ);
// View matrix looking from eye at target with the up vector.
mvMat4 mvLookAt(const float eye[3], const float target[3], const float up[3]);
// Rotation about the x, y and z axes, in degrees, applied x first, then y, then z.
mvMat4 mvRotationXYZ(float xDeg, float yDeg, float zDeg);
// Aspect of a client area: width / height, the width itself when the height is below 1.
float mvAspect(int width, int height);

}  // namespace Maravel_nsp
