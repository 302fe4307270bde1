// Geometry and colour values of the engine. Design space: origin bottom-left, y up.
#pragma once
#include <cstdint>

namespace engine {

struct Vec2 {
  float x = 0, y = 0;
  Vec2() = default;
  Vec2(float x_, float y_) : x(x_), y(y_) {}
  Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  Vec2 operator*(float s) const { return {x * s, y * s}; }
  bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
};

struct Size {
  float width = 0, height = 0;
  Size() = default;
  Size(float w, float h) : width(w), height(h) {}
  bool operator==(const Size& o) const { return width == o.width && height == o.height; }
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  Rect() = default;
  Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
  float minX() const { return x; }
  float maxX() const { return x + width; }
  float minY() const { return y; }
  float maxY() const { return y + height; }
  bool contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

struct Color3 {
  uint8_t r = 255, g = 255, b = 255;
  Color3() = default;
  constexpr Color3(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}
  bool operator==(const Color3& o) const { return r == o.r && g == o.g && b == o.b; }
};

// A 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Affine then(const Affine& parent) const;  // this first, then parent
  Affine inverse() const;
  // The upright box around the rectangle (0, 0, size) once transformed, as its
  // lowest and highest corners (kept apart from a Rect so no sum rounds them).
  struct Extent {
    float minX, minY, maxX, maxY;
  };
  Extent extent(Size size) const;
};

inline constexpr int kInvalidTag = -1;

}  // namespace engine
