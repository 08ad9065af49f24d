// More shapes for the engine's meshes: a UV sphere and a subdivided flat
// plane (both with 32-bit indices, so a plane may exceed 65536 vertices).
#pragma once

#include "tevrin/mv_mesh_data.h"

namespace Maravel_nsp {

// A sphere of `radius` centred on the origin: `rings` steps from pole to
// pole and `segments` steps around the y axis (each at least 3). Every
// step pair is a quad of two triangles (the ones at the poles are
// degenerate), so the face count is 2 x rings x segments. Texture
// coordinates run 0..1 around (u) and from pole to pole (v); the seam's
// vertices are doubled.
mvMeshData mvBuildSphere(float radius, int rings, int segments);

// A flat plane in y = 0, width along x and depth along z, centred on the
// origin, divided into subdivisionsX x subdivisionsZ cells (each at least
// 1) of two triangles: (subdivisionsX + 1) x (subdivisionsZ + 1) vertices,
// normals +y, texture coordinates 0..1 across.
mvMeshData mvBuildPlane(float width, float depth, int subdivisionsX, int subdivisionsZ);

}  // namespace Maravel_nsp
