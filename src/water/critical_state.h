#pragma once

namespace tavirkon {

struct CriticalRegionState {};

}  // namespace tavirkon
