// Work that may recurse as deep as its input on a thread of its own, with a stack as large as that input can need.
#pragma once

#include <cstddef>
#include <functional>

namespace corvan {

/// Runs `work` on a new thread whose stack holds `bytes` (at least the usual 8 MiB), and waits for it; an exception
/// of `work` is thrown here. The stack is reserved, not committed: only what the work reaches takes memory.
void RunOnLargeStack(size_t bytes, const std::function<void()>& work);

}  // namespace corvan
