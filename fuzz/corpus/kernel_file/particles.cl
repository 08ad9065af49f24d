// Mouse-controlled particles: every work-item moves one particle. The
// particles are pulled towards the window centre and pushed away from the
// mouse when they come near it. Positions are window pixels, y upwards.

typedef struct {
  float2 pos;     // start position (kept)
  float2 accel;   // unused
  float2 vel;
  float mass;
  float radius;   // unused
} Particle;

__kernel void updateParticleWithoutCollision(__global Particle* particles,
                                             __global float2* positions,
                                             const unsigned int count, const float2 mouse,
                                             const float2 dimensions, const float time)
{
  const unsigned int id = get_global_id(0);
  if (id >= count) return;
  const float mass = particles[id].mass;
  float2 q = positions[id];
  float2 diff = mouse - q;
  const float d2 = diff.x * diff.x + diff.y * diff.y;
  float2 force = (dimensions * 0.5f - q) * 0.05f;
  if (d2 < 200.0f * 200.0f) {
    diff = diff * (300.0f / (d2 + 0.000001f));
    force = force - diff * mass * 0.7f;
  }
  float2 vel = particles[id].vel + force * mass * 0.7f;
  q = q + vel;
  particles[id].vel = vel * 0.85f;
  positions[id] = q;
}

__kernel void updateParticleWithoutCollisionSin(__global Particle* particles,
                                                __global float2* positions,
                                                const unsigned int count, const float2 mouse,
                                                const float2 dimensions, const float time)
{
  const unsigned int id = get_global_id(0);
  if (id >= count) return;
  const float mass = particles[id].mass;
  float2 q = positions[id];
  float2 diff = mouse - q;
  const float d2 = diff.x * diff.x + diff.y * diff.y;
  float2 force = (dimensions * 0.5f - q) * 0.01f;
  if (d2 < 100.0f * 100.0f) {
    diff = diff * (300.0f / (d2 + 0.000001f));
    force = force - diff * mass;
  }
  float2 vel = particles[id].vel + force * mass;
  q = q + sin(vel * cos(time * 0.5f));
  particles[id].vel = vel * 0.42f;
  positions[id] = q;
}

__kernel void updateParticleWithoutCollisionNativeSin(__global Particle* particles,
                                                      __global float2* positions,
                                                      const unsigned int count, const float2 mouse,
                                                      const float2 dimensions, const float time)
{
  const unsigned int id = get_global_id(0);
  if (id >= count) return;
  const float mass = particles[id].mass;
  float2 q = positions[id];
  float2 diff = mouse - q;
  const float d2 = diff.x * diff.x + diff.y * diff.y;
  float2 force = (dimensions * 0.5f - q) * 0.01f;
  if (d2 < 100.0f * 100.0f) {
    diff = diff * (300.0f / (d2 + 0.000001f));
    force = force - diff * mass;
  }
  float2 vel = particles[id].vel + force * mass;
  q = q + native_sin(vel * native_cos(time * 0.5f));
  particles[id].vel = vel * 0.42f;
  positions[id] = q;
}
