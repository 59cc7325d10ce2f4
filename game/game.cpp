// Keeps the library non-empty while the game is being written.
namespace game { int Version() { return 1; } }
