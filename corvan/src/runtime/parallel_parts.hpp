// A few threads that share work cut into independent parts, such as the passes over a large canvas.
#pragma once

#include <functional>

namespace corvan {

/// Runs `part(0)` to `part(count - 1)`, each once, on this thread and on whichever helpers are free, and returns
/// when all have ended. The parts must not depend on each other: this thread may run them all. The first
/// exception that a part throws is rethrown here, after the others have ended.
void RunParts(int count, const std::function<void(int part)>& part);

}  // namespace corvan
