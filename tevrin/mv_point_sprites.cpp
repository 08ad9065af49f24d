/*
 * Runs the CPU side of a particle fountain: it works out how many particles a frame starts,
 * recycles expired records in place and packs the living ones to the front of three flat arrays
 * for drawing. step() drives a frame and calls emissions() itself, so a separate call to
 * emissions() moves the fractional carry on and changes what the next step() starts. The starter
 * callback fills each new record before its age is set, and the packed arrays hold their contents
 * until the next step() overwrites them.
 */
#include "tevrin/mv_point_sprites.h"

#include <cmath>
#include <new>

#include "tevrin/mv_hair_texture.h"

namespace Maravel_nsp {

mvParticleTable::mvParticleTable(std::size_t capacity, float rate, float lifeTime)
    : rate_(rate > 0 ? rate : 0), lifeTime_(lifeTime > 0 ? lifeTime : 0) {
  try {
    mvParticle free{};
    free.age = -1.0f;
    records_.assign(capacity, free);
    positions_.assign(capacity * 4, 0.0f);
    velocityAges_.assign(capacity * 4, 0.0f);
    colours_.assign(capacity * 4, 0.0f);
    ok_ = true;
  } catch (const std::bad_alloc&) {
    records_.clear();
    positions_.clear();
    velocityAges_.clear();
    colours_.clear();
  }
}

std::int32_t mvParticleTable::emissions(float dt) {
  if (!(dt > 0)) return 0;  // negative, zero or NaN: nothing starts
  const float e = rate_ * dt;
  // A frame of many seconds (a stalled thread) cannot start more than the table holds.
  const float cap = static_cast<float>(records_.size()) + 1.0f;
  // Tested before the cast, since converting a float beyond the int32 range is undefined. This
  // path leaves carry_ as it was.
  if (e >= cap) return static_cast<std::int32_t>(cap);
  std::int32_t n = static_cast<std::int32_t>(e);
  // At 6 particles a second and dt 0.25, e is 1.5: one starts now and 0.5 is carried, so the next
  // such frame gives two and the carry returns to 0.
  carry_ += e - static_cast<float>(n);
  if (carry_ >= 1.0f) {
    const auto whole = static_cast<std::int32_t>(carry_);
    n += whole;
    carry_ -= static_cast<float>(whole);
  }
  return n;
}

std::size_t mvParticleTable::step(float dt, Starter start, void* context) {
  if (!(dt > 0)) dt = 0;
  std::int32_t n = emissions(dt);
  collected_ = 0;
  for (mvParticle& p : records_) {
    // Freed before the start test below, so an expired record can start a new particle in the same
    // frame.
    if (p.age >= lifeTime_) p.age = -1.0f;
    if (n > 0 && p.age < 0) {
      p.position[0] = p.position[1] = p.position[2] = 0.0f;
      p.position[3] = 1.0f;
      if (start) start(context, p);
      p.age = 0.0f;
      --n;
      ++started_;
    }
    // Copied before ageing, so a new particle is first drawn at age 0.
    if (p.age >= 0 && p.age < lifeTime_) {
      float* pos = &positions_[collected_ * 4];
      float* va = &velocityAges_[collected_ * 4];
      float* col = &colours_[collected_ * 4];
      for (int k = 0; k < 4; ++k) {
        pos[k] = p.position[k];
        col[k] = p.colour[k];
      }
      va[0] = p.velocity[0];
      va[1] = p.velocity[1];
      va[2] = p.velocity[2];
      va[3] = p.age;
      ++collected_;
      p.age += dt;
    }
  }
  if (n > 0) dropped_ += static_cast<std::uint64_t>(n);
  return collected_;
}

std::size_t mvParticleTable::liveCount() const {
  std::size_t n = 0;
  // A particle that the last step aged past its life time still counts here until the next step
  // frees it.
  for (const mvParticle& p : records_) n += p.age >= 0 ? 1 : 0;
  return n;
}

float mvRandomBetween(mvLcg& generator, float a, float b) {
  return a + static_cast<float>(generator.next()) / 32767.0f * (b - a);
}

void mvFountainStart(mvLcg& generator, mvParticle& particle) {
  float x = 0, z = 0, length = 0;
  // Draws again until the direction falls in the ring, so the number of generator values used
  // differs from particle to particle.
  do {
    x = mvRandomBetween(generator, -1, 1) * 0.4f - 0.2f;
    z = mvRandomBetween(generator, -1, 1) * 0.4f - 0.2f;
    length = std::sqrt(x * x + z * z);
  } while (length < 0.1f || length > 0.2f);
  const float y = mvRandomBetween(generator, 0.6f, 0.9f);
  const float speed = mvRandomBetween(generator, 300, 330);
  particle.position[0] = particle.position[1] = particle.position[2] = 0.0f;
  particle.position[3] = 1.0f;
  particle.velocity[0] = x * speed;
  particle.velocity[1] = y * speed;
  particle.velocity[2] = z * speed;
  particle.velocity[3] = 1.0f;
  particle.colour[0] = mvRandomBetween(generator, 0.8f, 1);
  particle.colour[1] = mvRandomBetween(generator, 0.8f, 1);
  particle.colour[2] = mvRandomBetween(generator, 0.8f, 1);
  particle.colour[3] = 1.0f;
}

}  // namespace Maravel_nsp
