#pragma once
#include "engine/node.h"

namespace engine {

// Draws a node tree. The engine has no drawing code of its own; the window
// backend and the offscreen backend implement this.
class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual void draw(Node& root) = 0;
};

}  // namespace engine
