#pragma once
#include "engine/node.h"

namespace engine {

// The root of what is shown. Its content size is the window size.
class Scene : public Node {
 public:
  using Ptr = std::shared_ptr<Scene>;
  static Ptr create() { return std::make_shared<Scene>(); }
  const char* kind() const override { return "Scene"; }
};

}  // namespace engine
