// Where an indirect object lies in the bytes of its file, so that a writer can copy one that nothing changed.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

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

/// Finds object `number` at `offset` of `file` by its header and its "endobj" (past the data of a stream, up to
/// its "endstream"), and adds the references that its tokens hold, whatever else they hold, to `references`;
/// nothing found when no such header or end is there. Other readers make their own sense of an object that the
/// engine cannot read, so a save keeps its bytes rather than dropping it.
ObjectSpan FindDamagedObject(fz_context* ctx, fz_stream* file, int64_t offset, int number, int generation,
                             std::vector<int>& references);

/// The references that the tokens of `text` hold, whatever else they hold, as FindDamagedObject finds them.
std::vector<int> ReferencesIn(std::string_view text);

/// Copies the bytes `span` of `file` to `out`.
void CopySpan(fz_context* ctx, fz_stream* file, const ObjectSpan& span, fz_output* out);

/// The text of objects' values as their file held them when it was opened, for a save that prints them anew and
/// keeps the file's spelling of their numbers, changed objects included: of an object at an offset, from after its
/// header up to its "endobj" or "stream"; of one in an object stream, its part of the stream's decoded data. Each
/// object stream is decoded once.
class SourceTexts {
public:
    explicit SourceTexts(pdf_document* pdf) : m_pdf(pdf) {}

    /// The text of object `number`, valid until the next call; empty when it cannot be found.
    std::string_view Of(fz_context* ctx, int number);

private:
    std::string_view InStream(fz_context* ctx, int stream, int number);

    /// An object stream's decoded data, and where each of its objects' text lies in it.
    struct Stream {
        std::string data;
        std::map<int64_t, std::pair<size_t, size_t>> objects;  // start and end, by object number
    };
    /// Stream `number` decoded and its header read.
    static Stream Decoded(fz_context* ctx, pdf_document* pdf, int number);

    pdf_document* m_pdf;
    std::map<int, Stream> m_streams;  // by number
    std::string m_text;
};

/// What a full save needs of an object that the engine has not read, taken straight from the file's bytes.
struct PlainObject {
    ObjectSpan span;            // of a stream, only once its data's length is known
    int64_t stream_offset = 0;  // where a stream's data starts; 0 for an object without one
    int64_t length = -1;        // a stream's /Length when it is a direct integer
    int length_object = 0;      // the object that holds a stream's /Length, when it is a reference
    bool structural = false;    // a stream of /Type /ObjStm or /XRef
    std::vector<int> references;
};

/// Reads object `number` at `offset` of `bytes` when it is plainly written: its header, then one value in which
/// every reference stands where the engine reads one, no dictionary repeats a key and no key or /Type holds an
/// escape, then "endobj", or a dictionary, "stream" and an end of line. False for anything else, which is then left
/// to the engine's own reading, so that such an object means what the engine makes of it.
bool ReadPlainObject(std::string_view bytes, int64_t offset, int number, int generation, PlainObject& out);

/// Where a stream that ReadPlainObject read, from `start`, ends with its data of `length` bytes: at the "endobj"
/// after "endstream", as FindObjectSpan finds it; nothing found when they are not there.
ObjectSpan PlainStreamSpan(std::string_view bytes, int64_t start, int64_t stream_offset, int64_t length);

}  // namespace corvan::engine
