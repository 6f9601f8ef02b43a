// Keeps a subsystem library well-formed while it has no sources of its own.
namespace tavirkon {}
