// Point-sprite particles: a fixed-capacity particle table that the CPU
// emits, ages and collects into three client arrays (positions,
// velocity-and-age, colours; four floats per particle each), and the
// drawing of those arrays as textured point sprites (Win32 side). The GPU
// moves each particle from its start velocity and age.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Calling convention of the engine's callbacks (both sides say it).
#if defined(_WIN32)
#define MV_CDECL __cdecl
#else
#define MV_CDECL
#endif

namespace Maravel_nsp {

class mvLcg;
class mvTexture;

struct mvParticle {
  float position[4];
  float velocity[4];
  float colour[4];
  float age;  // seconds; below 0 the record is free
};

class mvParticleTable {
 public:
  // Fills a new particle's position, velocity and colour (age is set by the table).
  using Starter = void(MV_CDECL*)(void* context, mvParticle& particle);

  // `capacity` records (all free), `rate` particles a second, each living
  // `lifeTime` seconds. ok() is false when the arrays could not be allocated.
  mvParticleTable(std::size_t capacity, float rate, float lifeTime);
  bool ok() const { return ok_; }

  // One frame of dt seconds (below 0 counts as 0): the emission count
  // (rate x dt with the fractional parts carried over); then, in table
  // order, records whose age reached the life time are freed, free records
  // start new particles while emissions are left (the rest are dropped),
  // and every living particle is appended to the arrays and aged by dt.
  // Returns the number collected (the arrays' first entries).
  std::size_t step(float dt, Starter start, void* context);
  // The emission count of a frame of dt seconds (updates the carry).
  std::int32_t emissions(float dt);

  const float* positions() const { return positions_.data(); }
  const float* velocityAges() const { return velocityAges_.data(); }
  const float* colours() const { return colours_.data(); }
  std::size_t collected() const { return collected_; }
  std::size_t capacity() const { return records_.size(); }
  // Records in use (0 <= age).
  std::size_t liveCount() const;
  // Particles started and emissions dropped (no free record) since creation.
  std::uint64_t started() const { return started_; }
  std::uint64_t dropped() const { return dropped_; }
  const mvParticle& record(std::size_t i) const { return records_[i]; }

 private:
  std::vector<mvParticle> records_;
  std::vector<float> positions_, velocityAges_, colours_;
  float rate_;
  float lifeTime_;
  float carry_ = 0.0f;
  std::size_t collected_ = 0;
  std::uint64_t started_ = 0;
  std::uint64_t dropped_ = 0;
  bool ok_ = false;
};

// rnd(a, b) = a + r / 32767 x (b - a), r the generator's next value.
float mvRandomBetween(mvLcg& generator, float a, float b);
// The fountain's start: position (0, 0, 0, 1); direction drawn as
// x = rnd(-1, 1) x 0.4 - 0.2, z likewise, until 0.1 <= |(x, z)| <= 0.2,
// then y = rnd(0.6, 0.9) (not normalised); velocity = direction x
// rnd(300, 330) with w 1; colour (rnd(0.8, 1) three times, 1).
void mvFountainStart(mvLcg& generator, mvParticle& particle);

// Draws `count` particles from the three arrays as point sprites with the
// texture on unit 0 (positions as vertices, colours as vertex colours,
// velocity-and-age as texture coordinate 0), additively blended, without
// depth writes. The caller binds the shader that sizes and moves them.
void mvDrawPointSprites(const float* positions, const float* velocityAges, const float* colours,
                        std::size_t count, const mvTexture* texture);

}  // namespace Maravel_nsp
