/*
 * Builds the projection, view and rotation matrices for column vectors in OpenGL's column-major
 * layout. They are combined with operator*, where the right-hand factor acts first, and
 * transform() applies the result to a point. Angles come in as degrees and are converted to
 * radians here.
 */
#include "tevrin/mv_math.h"

#include <cmath>

namespace Maravel_nsp {

namespace {
constexpr float kDegToRad = 0.017453292f;
}

mvMat4 mvMat4::identity() {
  mvMat4 r{};
  r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
  return r;
}

mvMat4 mvMat4::operator*(const mvMat4& o) const {
  mvMat4 r{};
  for (int c = 0; c < 4; ++c) {
    for (int row = 0; row < 4; ++row) {
      float s = 0;
      // Row of the left matrix times column of the right one; swapping the operands would reverse
      // the order of the transforms.
      for (int k = 0; k < 4; ++k) s += m[k * 4 + row] * o.m[c * 4 + k];
      r.m[c * 4 + row] = s;
    }
  }
  return r;
}

// Leaves out w undivided, so after a perspective matrix the caller must divide by out[3] to get
// normalised coordinates.
void mvMat4::transform(const float p[3], float out[4]) const {
  for (int row = 0; row < 4; ++row) {
    out[row] = m[row] * p[0] + m[4 + row] * p[1] + m[8 + row] * p[2] + m[12 + row];
  }
}

// Maps the near plane to depth -1 and the far plane to 1 after division by w. With near 1 and far
// 3, m[10] is -2 and m[14] is -3: z = -3 gives 6 - 3 = 3 over w = 3, which is 1. aspect must not
// be 0 and the planes must differ.
mvMat4 mvPerspective(float fovDegrees, float aspect, float nearZ, float farZ) {
  mvMat4 r{};
  const float f = 1.0f / std::tan(fovDegrees * kDegToRad / 2.0f);
  r.m[0] = f / aspect;
  r.m[5] = f;
  r.m[10] = (farZ + nearZ) / (nearZ - farZ);
  r.m[11] = -1.0f;
  r.m[14] = 2.0f * farZ * nearZ / (nearZ - farZ);
  return r;
}

mvMat4 mvLookAt(const float eye[3], const float target[3], const float up[3]) {
  float f[3] = {target[0] - eye[0], target[1] - eye[1], target[2] - eye[2]};
  const auto normalize = [](float v[3]) {
    const float l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // A zero vector stays zero instead of being divided by 0; this arises when eye equals target
    // or up is parallel to the view direction.
    if (l > 0) {
      v[0] /= l;
      v[1] /= l;
      v[2] /= l;
    }
  };
  normalize(f);
  float s[3] = {f[1] * up[2] - f[2] * up[1], f[2] * up[0] - f[0] * up[2],
                f[0] * up[1] - f[1] * up[0]};
  normalize(s);
  // Recomputed from s and f, so the up vector passed in need not be perpendicular to the view
  // direction.
  const float u[3] = {s[1] * f[2] - s[2] * f[1], s[2] * f[0] - s[0] * f[2],
                      s[0] * f[1] - s[1] * f[0]};
  mvMat4 r = mvMat4::identity();
  for (int i = 0; i < 3; ++i) {
    r.m[i * 4 + 0] = s[i];
    r.m[i * 4 + 1] = u[i];
    r.m[i * 4 + 2] = -f[i];
  }
  // The translation is the eye position projected on the three axes and negated, which moves the
  // eye to the origin; the third sign flips because the camera looks along -z.
  r.m[12] = -(s[0] * eye[0] + s[1] * eye[1] + s[2] * eye[2]);
  r.m[13] = -(u[0] * eye[0] + u[1] * eye[1] + u[2] * eye[2]);
  r.m[14] = f[0] * eye[0] + f[1] * eye[1] + f[2] * eye[2];
  return r;
}

mvMat4 mvRotationXYZ(float xDeg, float yDeg, float zDeg) {
  const float a = xDeg * kDegToRad, b = yDeg * kDegToRad, c = zDeg * kDegToRad;
  mvMat4 rx = mvMat4::identity(), ry = mvMat4::identity(), rz = mvMat4::identity();
  rx.m[5] = std::cos(a);
  rx.m[6] = std::sin(a);
  rx.m[9] = -std::sin(a);
  rx.m[10] = std::cos(a);
  ry.m[0] = std::cos(b);
  ry.m[2] = -std::sin(b);
  ry.m[8] = std::sin(b);
  ry.m[10] = std::cos(b);
  rz.m[0] = std::cos(c);
  rz.m[1] = std::sin(c);
  rz.m[4] = -std::sin(c);
  rz.m[5] = std::cos(c);
  return rz * ry * rx;
}

float mvAspect(int width, int height) {
  if (height < 1) return static_cast<float>(width);
  return static_cast<float>(width) / static_cast<float>(height);
}

}  // namespace Maravel_nsp
