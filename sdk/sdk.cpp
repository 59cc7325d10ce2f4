// Keeps the library non-empty while the stand-ins are being written.
namespace sdk { int Version() { return 1; } }
