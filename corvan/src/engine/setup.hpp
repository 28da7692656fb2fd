// What the library's settings change in the engine, without the engine's own headers: its start and its cache.
#pragma once

#include <cstdint>

namespace corvan::engine {

/// Starts the engine now, on this thread, so that a failure to start is told by the library's initialisation.
void Start();
/// Gives the engine's cache of decoded resources (its store) a new size; each thread moves to the new store at its
/// next call into the engine. 0 keeps nothing. What the old store held and nobody uses is freed at once.
void SetStoreSize(uint64_t bytes);
/// Frees the cached resources and glyphs that no one uses; what a drawing in progress holds stays until it ends.
void EmptyCaches();

}  // namespace corvan::engine
