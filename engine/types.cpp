/*
 * Composes, inverts and bounds affine transforms, using the same coefficient layout as apply.
 */
#include "engine/types.h"

#include <algorithm>

namespace engine {

Affine Affine::then(const Affine& p) const {
  Affine r;
  r.a = p.a * a + p.c * b;
  r.b = p.b * a + p.d * b;
  r.c = p.a * c + p.c * d;
  r.d = p.b * c + p.d * d;
  // The parent also transforms this offset: tx 3 under a parent of scale 2 and tx 5 gives 11.
  r.tx = p.a * tx + p.c * ty + p.tx;
  r.ty = p.b * tx + p.d * ty + p.ty;
  return r;
}

Affine Affine::inverse() const {
  float det = a * d - b * c;
  Affine r;
  // A flattened transform, such as scale 0, yields the identity.
  if (det == 0) return r;
  float id = 1.0f / det;
  r.a = d * id;
  r.b = -b * id;
  r.c = -c * id;
  r.d = a * id;
  // Needs the inverted coefficients above: scale 2 with tx 6 gives -(0.5 * 6) = -3.
  r.tx = -(r.a * tx + r.c * ty);
  r.ty = -(r.b * tx + r.d * ty);
  return r;
}

Affine::Extent Affine::extent(Size size) const {
  Vec2 p[4] = {apply({0, 0}), apply({size.width, 0}), apply({0, size.height}), apply({size.width, size.height})};
  float minx = p[0].x, maxx = p[0].x, miny = p[0].y, maxy = p[0].y;
  for (auto& q : p) {
    minx = std::min(minx, q.x);
    maxx = std::max(maxx, q.x);
    miny = std::min(miny, q.y);
    maxy = std::max(maxy, q.y);
  }
  return {minx, miny, maxx, maxy};
}

}  // namespace engine
