// The engine pieces of the instancing, point-sprite and vertex displacement
// demos that need no context: instance batches, quaternions, the sphere and
// the subdivided plane, the particle table and float pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tevrin/mv_float_image.h"
#include "tevrin/mv_hair_texture.h"
#include "tevrin/mv_instancing.h"
#include "tevrin/mv_math.h"
#include "tevrin/mv_point_sprites.h"
#include "tevrin/mv_shapes.h"

using namespace Maravel_nsp;

namespace {

// ---- Instance batches ----

TEST(InstanceBatches, SizeIsTheUniformRoomCappedByTheArraysAndNeverZero) {
  struct Case {
    int components, vendor, size, draws, last;
  };
  const Case cases[] = {
      {4096, 1, 400, 25, 400},   // NVIDIA: the arrays' 400
      {4096, 5, 400, 25, 400},   // other vendors alike
      {4096, 2, 64, 157, 16},    // ATI/AMD: 64 a draw, the last with 16
      {1024, 1, 128, 79, 16},    // the uniform room decides (arrays hold 400)
      {512, 2, 64, 157, 16},     // 512 / 8 = 64 = the ATI arrays
      {8, 1, 1, 10000, 1},       // exactly one instance of room
      {7, 1, 1, 10000, 1},       // below 8 components: still one a draw
      {0, 2, 1, 10000, 1},       // nothing reported
      {-1, 1, 1, 10000, 1},      // a failed query
  };
  for (const Case& c : cases) {
    const int g = mvInstanceBatchSize(c.components, mvInstanceArrayLimit(c.vendor));
    EXPECT_EQ(g, c.size) << c.components << " components, vendor " << c.vendor;
    EXPECT_EQ(mvInstanceBatchCount(10000, g), c.draws) << c.components;
    EXPECT_EQ(mvInstancesInBatch(10000, g, c.draws - 1), c.last) << c.components;
    EXPECT_EQ(mvInstancesInBatch(10000, g, c.draws), 0) << c.components;
  }
}

TEST(InstanceBatches, BatchesCoverEveryInstanceOnce) {
  for (int g : {1, 3, 64, 400, 10000, 20000}) {
    int sum = 0;
    const int draws = mvInstanceBatchCount(10000, g);
    for (int b = 0; b < draws; ++b) {
      const int n = mvInstancesInBatch(10000, g, b);
      EXPECT_GE(n, 1) << g;
      EXPECT_LE(n, g);
      sum += n;
    }
    EXPECT_EQ(sum, 10000) << g;
  }
  EXPECT_EQ(mvInstanceBatchCount(0, 400), 0);
  EXPECT_EQ(mvInstanceBatchCount(5, 0), 5);  // a zero batch counts as one instance
  EXPECT_EQ(mvInstancesInBatch(5, 2, -1), 0);
}

// The shader's quaternion-to-matrix (column-major) of mvQuaternionFromEuler
// gives the engine's own Euler rotation.
TEST(InstanceRotation, QuaternionMatchesTheEngineRotation) {
  const float angles[][3] = {{0, 0, 0}, {90, 0, 0}, {0, 90, 0}, {0, 0, 90},
                             {-30, 12, 25}, {29.5f, -17, -3}, {170, 200, -45}};
  for (const auto& a : angles) {
    float q[4];
    mvQuaternionFromEuler(a, q);
    EXPECT_NEAR(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3], 1.0f, 1e-5f);
    const float x = q[0], y = q[1], z = q[2], w = q[3];
    const float m[16] = {1 - 2 * (y * y + z * z), 2 * (x * y + w * z), 2 * (x * z - w * y), 0,
                         2 * (x * y - w * z), 1 - 2 * (x * x + z * z), 2 * (y * z + w * x), 0,
                         2 * (x * z + w * y), 2 * (y * z - w * x), 1 - 2 * (x * x + y * y), 0,
                         0, 0, 0, 1};
    const mvMat4 r = mvRotationXYZ(a[0], a[1], a[2]);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(m[i], r.m[i], 1e-5f) << a[0] << "," << a[1] << "," << a[2] << " [" << i << "]";
  }
}

// ---- Shapes ----

struct V3 {
  float x, y, z;
};
V3 At(const std::vector<float>& a, std::uint32_t i) { return {a[3 * i], a[3 * i + 1], a[3 * i + 2]}; }
V3 Sub(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 Cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

int WrongWinding(const mvMeshData& m) {
  int wrong = 0;
  for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    const V3 a = At(m.positions, m.indices[t]), b = At(m.positions, m.indices[t + 1]),
             c = At(m.positions, m.indices[t + 2]);
    const V3 face = Cross(Sub(b, a), Sub(c, a));
    if (Dot(face, face) > 1e-12f && Dot(face, At(m.normals, m.indices[t])) <= 0) ++wrong;
  }
  return wrong;
}

TEST(Shapes, SphereHasTwoTrianglesAStepOnItsSurfaceFacingOut) {
  struct Case {
    float radius;
    int steps;
    std::size_t faces;
  };
  for (const Case& c : {Case{1.1f, 20, 800}, Case{50, 30, 1800}, Case{2, 1, 18}}) {
    const mvMeshData s = mvBuildSphere(c.radius, c.steps, c.steps);
    EXPECT_EQ(s.faceCount(), c.faces) << c.steps;
    EXPECT_EQ(s.normals.size(), s.positions.size());
    EXPECT_EQ(s.uvs.size() / 2, s.vertexCount());
    for (std::uint32_t i = 0; i < s.vertexCount(); ++i) {
      const V3 p = At(s.positions, i);
      ASSERT_NEAR(std::sqrt(Dot(p, p)), c.radius, c.radius * 1e-5f) << i;
    }
    for (std::uint32_t idx : s.indices) ASSERT_LT(idx, s.vertexCount());
    EXPECT_EQ(WrongWinding(s), 0) << c.steps;
  }
}

TEST(Shapes, PlaneOfManyCellsNeeds32BitIndices) {
  const mvMeshData p = mvBuildPlane(400, 400, 500, 500);
  EXPECT_EQ(p.vertexCount(), 501u * 501u);
  EXPECT_EQ(p.faceCount(), 500000u);
  std::uint32_t highest = 0;
  for (std::uint32_t i : p.indices) highest = i > highest ? i : highest;
  EXPECT_EQ(highest, 501u * 501u - 1);  // far past 65535
  // Corners at +-200, flat, facing up.
  const V3 first = At(p.positions, 0), last = At(p.positions, highest);
  EXPECT_FLOAT_EQ(first.x, -200);
  EXPECT_FLOAT_EQ(first.z, -200);
  EXPECT_FLOAT_EQ(last.x, 200);
  EXPECT_FLOAT_EQ(last.z, 200);
  for (std::size_t i = 1; i < p.positions.size(); i += 3) ASSERT_EQ(p.positions[i], 0.0f);
  EXPECT_EQ(WrongWinding(p), 0);
  EXPECT_FLOAT_EQ(p.uvs[2 * highest], 1.0f);
  EXPECT_FLOAT_EQ(p.uvs[2 * highest + 1], 1.0f);

  const mvMeshData small = mvBuildPlane(300, 300, 4, 4);
  EXPECT_EQ(small.faceCount(), 32u);
  EXPECT_EQ(mvBuildPlane(10, 10, 0, -3).faceCount(), 2u);  // at least one cell
}

// ---- Particle table ----

struct Ids {
  float next = 1;
};
void MV_CDECL NumberedStart(void* context, mvParticle& p) {
  auto* ids = static_cast<Ids*>(context);
  p.velocity[0] = p.velocity[1] = p.velocity[2] = 0;
  p.colour[0] = ids->next;  // the particle's identity rides in its colour
  p.colour[1] = p.colour[2] = p.colour[3] = 1;
  ids->next += 1;
}

TEST(ParticleTable, EmissionCarriesFractionsOver) {
  struct Case {
    float dt;
    int frames;
  };
  for (const Case& c : {Case{0.01f, 100}, Case{1.0f / 60, 60}, Case{1.0f / 7, 7}, Case{0.00003f, 1000}}) {
    mvParticleTable table(40100, 10000, 4.0f);
    long total = 0;
    for (int i = 0; i < c.frames; ++i) {
      const int n = table.emissions(c.dt);
      EXPECT_GE(n, static_cast<int>(10000 * c.dt)) << c.dt;
      EXPECT_LE(n, static_cast<int>(10000 * c.dt) + 1) << c.dt;
      total += n;
    }
    EXPECT_NEAR(static_cast<double>(total), 10000.0 * c.dt * c.frames, 1.0) << c.dt;
  }
  mvParticleTable table(100, 10000, 4);
  EXPECT_EQ(table.emissions(0.01f), 100);
}

// Ten simulated seconds at an uneven frame rate: every particle is drawn in
// every frame of its life, once per frame, and freed when its life is over;
// the table never holds more than its capacity, and an emission is dropped
// only when every record is in use (a record stays taken until the frame
// after its life ends, so slow frames can fill the table).
TEST(ParticleTable, TenSecondsLoseAndDoubleNothing) {
  mvParticleTable table(40100, 10000, 4.0f);
  ASSERT_TRUE(table.ok());
  Ids ids;
  std::vector<int> first(1, -1), drawn(1, 0);  // by id: first frame, frames drawn
  const float pattern[] = {0.01f, 0.0167f, 0.033f, 0.005f, 0.02f};
  double time = 0;
  std::size_t most = 0;
  int frame = 0;
  std::uint64_t droppedBefore = 0;
  while (time < 10.0) {
    const float dt = pattern[frame % 5];
    const std::size_t n = table.step(dt, NumberedStart, &ids);
    ASSERT_EQ(n, table.collected());
    ASSERT_LE(n, 40100u);
    ASSERT_LE(table.liveCount(), 40100u);
    if (table.dropped() != droppedBefore) {
      ASSERT_EQ(table.liveCount(), 40100u) << frame;
    }
    droppedBefore = table.dropped();
    most = std::max(most, n);
    first.resize(static_cast<std::size_t>(ids.next), -1);
    drawn.resize(static_cast<std::size_t>(ids.next), 0);
    for (std::size_t i = 0; i < n; ++i) {
      const auto id = static_cast<std::size_t>(table.colours()[4 * i]);
      const float age = table.velocityAges()[4 * i + 3];
      ASSERT_GE(age, 0.0f);
      ASSERT_LT(age, 4.0f);
      if (first[id] < 0) {
        ASSERT_EQ(age, 0.0f) << "a new particle starts at age 0";
        first[id] = frame;
        drawn[id] = 1;
      } else {
        // Once per frame, in every frame since its start.
        ASSERT_EQ(first[id] + drawn[id], frame) << "particle " << id << " skipped or doubled";
        ++drawn[id];
      }
    }
    time += dt;
    ++frame;
  }
  EXPECT_EQ(table.started(), static_cast<std::uint64_t>(ids.next - 1));
  EXPECT_NEAR(static_cast<double>(table.started() + table.dropped()), 10000.0 * time, 2.0);
  // Steady state about rate x life time.
  EXPECT_GT(most, 39000u);
  EXPECT_LE(most, 40100u);
  // Particles that lived their whole life were drawn for 4 s of frames
  // (4.0 to 4.033 s in all before they are freed).
  int whole = 0;
  for (std::size_t id = 1; id < first.size(); ++id) {
    ASSERT_GE(first[id], 0) << "particle " << id << " started but never drawn";
    if (first[id] + drawn[id] >= frame - 1) continue;
    ++whole;
    double lived = 0;
    for (int f = first[id]; f < first[id] + drawn[id]; ++f) lived += pattern[f % 5];
    ASSERT_GE(lived, 4.0 - 1e-3) << id;
    ASSERT_LT(lived, 4.0 + 0.033 + 1e-3) << id;
  }
  EXPECT_GT(whole, 50000);
}

// At a steady 100 frames a second the table has room for every emission.
TEST(ParticleTable, HundredFramesASecondDropNothing) {
  mvParticleTable table(40100, 10000, 4.0f);
  Ids ids;
  std::size_t most = 0;
  for (int frame = 0; frame < 1000; ++frame) most = std::max(most, table.step(0.01f, NumberedStart, &ids));
  EXPECT_EQ(table.dropped(), 0u);
  EXPECT_NEAR(static_cast<double>(table.started()), 100000.0, 1.0);
  EXPECT_NEAR(static_cast<double>(most), 40000.0, 100.0);
}

TEST(ParticleTable, FullTableDropsEmissionsAndNeverGrows) {
  mvParticleTable table(50, 100, 4.0f);
  Ids ids;
  for (int i = 0; i < 200; ++i) {
    table.step(0.05f, NumberedStart, &ids);
    ASSERT_LE(table.liveCount(), 50u);
    ASSERT_LE(table.collected(), 50u);
  }
  // 10 s at 100 a second: 1000 emissions, each either started or dropped.
  EXPECT_NEAR(static_cast<double>(table.started() + table.dropped()), 1000.0, 1.0);
  EXPECT_GT(table.dropped(), 0u);
  EXPECT_EQ(table.started(), static_cast<std::uint64_t>(ids.next - 1));
  // A stalled thread's huge frame starts no more than the table holds.
  mvParticleTable big(10, 10000, 4.0f);
  big.step(1000.0f, NumberedStart, &ids);
  EXPECT_EQ(big.liveCount(), 10u);
}

TEST(ParticleTable, NegativeOrZeroFrameTimesAgeNothingAndFreeNothing) {
  mvParticleTable table(100, 1000, 4.0f);
  Ids ids;
  table.step(0.01f, NumberedStart, &ids);
  ASSERT_EQ(table.liveCount(), 10u);
  for (float dt : {-0.5f, 0.0f, -1e9f, std::nanf("")}) {
    EXPECT_EQ(table.step(dt, NumberedStart, &ids), 10u) << dt;
    EXPECT_EQ(table.liveCount(), 10u) << dt;
    for (std::size_t i = 0; i < 10; ++i) EXPECT_GE(table.velocityAges()[4 * i + 3], 0.0f);
  }
  EXPECT_EQ(table.started(), 10u);
}

TEST(ParticleTable, LastFrameOfLifeIsDrawnThenTheRecordIsReused) {
  mvParticleTable table(1, 1000, 4.0f);
  Ids ids;
  table.step(0.001f, NumberedStart, &ids);   // starts particle 1 (age 0 -> 0.001)
  table.step(3.998f, NumberedStart, &ids);   // drawn at 0.001, now 3.999
  ASSERT_EQ(table.step(0.01f, NumberedStart, &ids), 1u);
  EXPECT_NEAR(table.velocityAges()[3], 3.999f, 1e-4f);  // alpha 1 - 3.999 / 4 in the shader
  EXPECT_EQ(table.colours()[0], 1.0f);
  ASSERT_EQ(table.step(0.01f, NumberedStart, &ids), 1u);
  EXPECT_EQ(table.colours()[0], 2.0f);  // freed and started again in the same frame
  EXPECT_EQ(table.velocityAges()[3], 0.0f);
  EXPECT_EQ(table.started(), 2u);
}

TEST(ParticleTable, FountainStartsWithinItsCone) {
  mvLcg generator(1);
  for (int i = 0; i < 2000; ++i) {
    mvParticle p{};
    mvFountainStart(generator, p);
    const float x = p.velocity[0], y = p.velocity[1], z = p.velocity[2];
    // velocity = direction x s with s in 300..330: |(x, z)| / s in 0.1..0.2, y / s in 0.6..0.9.
    const float horizontal = std::sqrt(x * x + z * z);
    ASSERT_GE(horizontal, 0.1f * 300 - 1e-2f);
    ASSERT_LE(horizontal, 0.2f * 330 + 1e-2f);
    ASSERT_GE(y, 0.6f * 300 - 1e-2f);
    ASSERT_LE(y, 0.9f * 330 + 1e-2f);
    ASSERT_GE(horizontal / y, 0.1f / 0.9f - 1e-4f);
    ASSERT_LE(horizontal / y, 0.2f / 0.6f + 1e-4f);
    for (int k = 0; k < 3; ++k) {
      ASSERT_GE(p.colour[k], 0.8f);
      ASSERT_LE(p.colour[k], 1.0f);
    }
    EXPECT_EQ(p.colour[3], 1.0f);
    EXPECT_EQ(p.velocity[3], 1.0f);
    EXPECT_EQ(p.position[3], 1.0f);
  }
  mvLcg g(7);
  EXPECT_FLOAT_EQ(mvRandomBetween(g, 2, 2), 2.0f);
}

// ---- Float pictures ----

TEST(FloatPicture, ChannelsBecomeRgbaFloats) {
  std::uint8_t bgr[] = {0, 128, 255, 10, 20, 30};
  DecodedImage three;
  three.width = 2;
  three.height = 1;
  three.channels = 3;
  three.pixels = bgr;
  std::vector<float> out;
  ASSERT_TRUE(mvDecodedImageToFloatRgba(three, out));
  const float expected[] = {1, 128 / 255.0f, 0, 1, 30 / 255.0f, 20 / 255.0f, 10 / 255.0f, 1};
  ASSERT_EQ(out.size(), 8u);
  for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(out[i], expected[i]) << i;

  std::uint8_t bgra[] = {255, 0, 0, 51};
  DecodedImage four = three;
  four.width = 1;
  four.channels = 4;
  four.pixels = bgra;
  ASSERT_TRUE(mvDecodedImageToFloatRgba(four, out));
  EXPECT_FLOAT_EQ(out[2], 1.0f);
  EXPECT_FLOAT_EQ(out[3], 0.2f);

  DecodedImage empty;
  EXPECT_FALSE(mvDecodedImageToFloatRgba(empty, out));
  EXPECT_TRUE(out.empty());
  DecodedImage odd = three;
  odd.channels = 2;
  EXPECT_FALSE(mvDecodedImageToFloatRgba(odd, out));
}

}  // namespace
