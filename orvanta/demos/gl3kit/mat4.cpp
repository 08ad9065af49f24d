/*
 * Builds and combines the column-major matrices that the demos hand to OpenGL. The builders start
 * from a zeroed or identity matrix and fill in only the elements that differ. Vectors are columns,
 * so in Multiply(a, b) the transform b acts first. Degenerate input gets a fixed fallback instead
 * of a division by zero.
 */
#include "orvanta/demos/gl3kit/mat4.h"

#include <cmath>

namespace {

constexpr float kDegToRad = 0.017453292f;
constexpr double kPi = 3.14159265358979323846;

void Normalise(float v[3]) {
  const float len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  // LookAt gets here with a zero vector when eye equals target or when up is parallel to the view
  // direction; zeros are kept instead of NaN.
  if (len == 0.0f) {
    v[0] = v[1] = v[2] = 0.0f;
    return;
  }
  v[0] /= len;
  v[1] /= len;
  v[2] /= len;
}

void Cross(const float a[3], const float b[3], float out[3]) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

Mat4 Zero() {
  Mat4 r{};
  return r;
}

}  // namespace

float AspectRatio(int width, int height) {
  // A non-positive width also gives 1, not only a non-positive height.
  if (height <= 0 || width <= 0) return 1.0f;
  return static_cast<float>(width) / static_cast<float>(height);
}

Mat4 Mat4::Identity() {
  Mat4 r = Zero();
  r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
  return r;
}

Mat4 Mat4::Perspective(float fovDegrees, float aspect, float nearZ, float farZ, float epsilon) {
  // The negated test also catches NaN, which fails every comparison; isfinite catches infinity.
  if (!(aspect > 0.0f) || !std::isfinite(aspect)) aspect = 1.0f;
  // Degrees times pi / 360 is half the angle in radians: 90 degrees gives tan(45 degrees) = 1, so
  // f = 1.
  const float f = static_cast<float>(1.0 / std::tan(fovDegrees * kPi / 360.0));
  Mat4 r = Zero();
  r.m[0] = f / aspect;
  r.m[5] = f;
  r.m[11] = -1.0f;
  if (farZ != -1.0f) {
    const float depth = farZ - nearZ;
    if (depth != 0.0f) {
      r.m[10] = -(farZ + nearZ) / depth;
      r.m[14] = -2.0f * farZ * nearZ / depth;
    }
  } else {
    // Infinite far plane: depth is still -1 at nearZ and tends to 1 - epsilon with distance, so
    // far points stay just inside the range.
    r.m[10] = epsilon - 1.0f;
    r.m[14] = nearZ * (epsilon - 2.0f);
  }
  return r;
}

Mat4 Mat4::LookAt(const float eye[3], const float target[3], const float up[3]) {
  float forward[3] = {target[0] - eye[0], target[1] - eye[1], target[2] - eye[2]};
  Normalise(forward);
  float side[3];
  Cross(forward, up, side);
  Normalise(side);
  float upNew[3];
  Cross(side, forward, upNew);
  Mat4 r = Identity();
  // Rows side, up, -forward.
  for (int c = 0; c < 3; ++c) {
    r.m[4 * c + 0] = side[c];
    r.m[4 * c + 1] = upNew[c];
    r.m[4 * c + 2] = -forward[c];
  }
  // Moves the eye to the origin. With eye (0, 0, 5), target at the origin and up (0, 1, 0), m[14]
  // is -5, so the target lies 5 units down the negative z axis.
  r.m[12] = -(side[0] * eye[0] + side[1] * eye[1] + side[2] * eye[2]);
  r.m[13] = -(upNew[0] * eye[0] + upNew[1] * eye[1] + upNew[2] * eye[2]);
  r.m[14] = forward[0] * eye[0] + forward[1] * eye[1] + forward[2] * eye[2];
  return r;
}

Mat4 Mat4::EulerRotation(float a, float b, float c) {
  // The product is Rz(c) * Rx(a) * Ry(-b): a column vector turns about y first, by -b, then about
  // x, then about z.
  const float sa = std::sin(a * kDegToRad), ca = std::cos(a * kDegToRad);
  const float sb = std::sin(b * kDegToRad), cb = std::cos(b * kDegToRad);
  const float sc = std::sin(c * kDegToRad), cc = std::cos(c * kDegToRad);
  Mat4 r = Zero();
  r.m[0] = cb * cc + sa * sb * sc;
  r.m[1] = cb * sc - sa * sb * cc;
  r.m[2] = ca * sb;
  r.m[4] = -ca * sc;
  r.m[5] = ca * cc;
  r.m[6] = sa;
  r.m[8] = sa * cb * sc - sb * cc;
  r.m[9] = -sb * sc - sa * cb * cc;
  r.m[10] = ca * cb;
  r.m[15] = 1.0f;
  return r;
}

Mat4 Mat4::Ortho(float left, float right, float bottom, float top, float nearZ, float farZ) {
  Mat4 r = Zero();
  const float w = right - left, h = top - bottom, d = farZ - nearZ;
  if (w != 0.0f) {
    r.m[0] = 2.0f / w;
    r.m[12] = -(right + left) / w;
  }
  if (h != 0.0f) {
    r.m[5] = 2.0f / h;
    r.m[13] = -(top + bottom) / h;
  }
  if (d != 0.0f) {
    r.m[10] = -2.0f / d;
    r.m[14] = -(farZ + nearZ) / d;
  }
  r.m[15] = 1.0f;
  return r;
}

Mat4 Mat4::Multiply(const Mat4& a, const Mat4& b) {
  Mat4 r;
  for (int col = 0; col < 4; ++col) {
    for (int row = 0; row < 4; ++row) {
      float sum = 0.0f;
      // Row of a times column of b; k walks along the row in steps of 4 and down the column in
      // steps of 1.
      for (int k = 0; k < 4; ++k) sum += a.m[4 * k + row] * b.m[4 * col + k];
      r.m[4 * col + row] = sum;
    }
  }
  return r;
}

bool Mat4::Inverse(const Mat4& a, Mat4& out) {
  // Gauss-Jordan elimination with partial pivoting, in double precision.
  double w[4][8];
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      w[row][col] = a.m[4 * col + row];
      w[row][col + 4] = row == col ? 1.0 : 0.0;
    }
  }
  for (int col = 0; col < 4; ++col) {
    int pivot = col;
    for (int row = col + 1; row < 4; ++row) {
      if (std::fabs(w[row][col]) > std::fabs(w[pivot][col])) pivot = row;
    }
    // The largest remaining entry is close to zero, so the matrix counts as singular. The limit is
    // absolute and does not scale with the matrix.
    if (std::fabs(w[pivot][col]) < 1e-12) {
      out = Identity();
      return false;
    }
    if (pivot != col) {
      for (int k = 0; k < 8; ++k) {
        const double t = w[col][k];
        w[col][k] = w[pivot][k];
        w[pivot][k] = t;
      }
    }
    const double p = w[col][col];
    for (int k = 0; k < 8; ++k) w[col][k] /= p;
    for (int row = 0; row < 4; ++row) {
      if (row == col) continue;
      // Saved first, because the loop sets w[row][col] itself to 0 when k reaches col; p above is
      // saved for the same reason.
      const double f = w[row][col];
      for (int k = 0; k < 8; ++k) w[row][k] -= f * w[col][k];
    }
  }
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) out.m[4 * col + row] = static_cast<float>(w[row][col + 4]);
  }
  return true;
}
