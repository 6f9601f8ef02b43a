#pragma once
// Species result arrays and the reaction property record of the current state
// point (placeholder: filled in with the reaction properties).

namespace tavirkon {

struct ReactionWork {};

}  // namespace tavirkon
