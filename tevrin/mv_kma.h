// mvKma: the engine's identifier generator.
#pragma once

#include <cstdint>

namespace Maravel_nsp {

class mvKma {
 public:
  // A new number at each call (starting at 1), also across threads.
  static std::uint32_t genId();
};

}  // namespace Maravel_nsp
