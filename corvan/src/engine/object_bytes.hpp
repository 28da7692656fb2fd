// Where an indirect object lies in the bytes of its file, so that a writer can copy one that nothing changed.
#pragma once

#include <cstdint>

#include "engine/engine.hpp"

namespace corvan::engine {

/// The bytes of one object in a file: from its "number generation obj" to just after its "endobj".
struct ObjectSpan {
    int64_t start = -1, end = -1;
    bool Found() const { return start >= 0 && end > start; }
};

/// Where object `number` of `pdf`, whose entry points at `offset`, lies in the file, or nothing found when its
/// bytes are not plainly that object: another header, a stream whose /Length does not end at "endstream" (its
/// value is `stream_length`, or -1 for an object without a stream), or no "endobj" where it should be.
ObjectSpan FindObjectSpan(fz_context* ctx, fz_stream* file, int64_t offset, int number, int generation,
                          int64_t stream_offset, int64_t stream_length);

/// Copies the bytes `span` of `file` to `out`.
void CopySpan(fz_context* ctx, fz_stream* file, const ObjectSpan& span, fz_output* out);

}  // namespace corvan::engine
