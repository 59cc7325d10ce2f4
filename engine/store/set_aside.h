#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace engine::store {

// Keeps a damaged store file for examination, exactly as it was found: the file and the
// journals that belong to it ("-wal", "-journal") are moved, unchanged, to
// "<name>.corrupt-<UTC stamp>" (plus "-2", "-3"... when that name is taken) and the same name
// with the journal's suffix. The shared-memory index ("-shm") is only derived data and is
// removed. Call it before anything opens the file for repair: an SQLite connection that
// closes normally merges and deletes the write-ahead log, and the damaged bytes are gone.
// Returns where the file went, or nothing (with the reason) when it could not be moved.
std::optional<std::filesystem::path> SetAsideDamaged(const std::filesystem::path& file, std::string* error = nullptr);

}  // namespace engine::store
