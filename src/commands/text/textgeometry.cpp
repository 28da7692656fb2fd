// The hand-written text commands: each reads a record that must be there and shapes its own reply.
#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/text.h"
#include "node.js/packaging/headers/common/ustring.h"
#include "viewer/pdfworker.h"

namespace zandrel {

namespace {

using Common::ThrowOnError;

/// A record argument that has no null form.
template <class Record>
Record RequiredRecord(const WorkerDictionary& data, const char* key) {
    const auto record = RequireRecordOrNull(data, key);
    if (!record) ThrowArgumentError(key, kKindDictionary);
    return ReadRecord<Record>(*record);
}

void ReplyResult(PDFWorkerInstance& worker, const WorkerVar& callbackId, const WorkerVar& value) {
    WorkerDictionary reply;
    reply.set("result", value);
    worker.PostReply(reply, callbackId);
}

template <class Record, class Out, ZDL_Exception (*Get)(const Record*, Out*)>
void Geometry(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId, const char* key) {
    const Record record = RequiredRecord<Record>(data, key);
    Out out{};
    ThrowOnError(Get(&record, &out));
    ReplyResult(worker, callbackId, RecordReply(out));
}

void WordGlyphQuad(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId) {
    const auto record = RequireRecordOrNull(data, "tew");
    if (!record) ThrowArgumentError("tew", kKindDictionary);
    const int32_t index = RequireInt(data, "glyph_idx");
    const ZDL_TextExtractorWord word = ReadRecord<ZDL_TextExtractorWord>(*record);
    ZDL_QuadPoint quad{};
    ThrowOnError(ZDL_TextExtractorWordGetGlyphQuad(&word, index, &quad));
    ReplyResult(worker, callbackId, RecordReply(quad));
}

void WordString(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId) {
    const auto word = RequiredRecord<ZDL_TextExtractorWord>(data, "tew");
    Common::UString text;
    ThrowOnError(ZDL_TextExtractorWordGetString(&word, text.out()));
    worker.PostReply(WorkerVar(text.ConvertToUtf8()), callbackId);
}

void StyleColor(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId) {
    const auto style = RequiredRecord<ZDL_TextExtractorStyle>(data, "tes");
    ZDL_ColorPt colour = nullptr;
    ThrowOnError(ZDL_TextExtractorStyleGetColor(&style, &colour));
    worker.PostReply(WorkerVar(ToHexString(uint64_t(uintptr_t(colour)))), callbackId);
}

}  // namespace

void RegisterHandWrittenCommands_Text(PDFWorkerInstance& worker) {
    /// The line's bounding box.
    /// Keys: `line`: TextExtractorLine record. Reply: {`result`: {x1, y1, x2, y2}}.
    worker.RegisterLibraryCommand(
        "TextExtractorLine.getBBox", [](PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& id) {
            Geometry<ZDL_TextExtractorLine, ZDL_Rect, ZDL_TextExtractorLineGetBBox>(worker, data, id, "line");
        });
    /// The word's bounding box.
    /// Keys: `tew`: TextExtractorWord record. Reply: {`result`: {x1, y1, x2, y2}}.
    worker.RegisterLibraryCommand(
        "TextExtractorWord.getBBox", [](PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& id) {
            Geometry<ZDL_TextExtractorWord, ZDL_Rect, ZDL_TextExtractorWordGetBBox>(worker, data, id, "tew");
        });
    /// The word's quadrilateral.
    /// Keys: `tew`: TextExtractorWord record. Reply: {`result`: {p1x, p1y, p2x, p2y, p3x, p3y, p4x, p4y}}.
    worker.RegisterLibraryCommand(
        "TextExtractorWord.getQuad", [](PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& id) {
            Geometry<ZDL_TextExtractorWord, ZDL_QuadPoint, ZDL_TextExtractorWordGetQuad>(worker, data, id, "tew");
        });
    /// The line's quadrilateral.
    /// Keys: `line`: TextExtractorLine record. Reply: {`result`: {p1x, p1y, p2x, p2y, p3x, p3y, p4x, p4y}}.
    worker.RegisterLibraryCommand(
        "TextExtractorLine.getQuad", [](PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& id) {
            Geometry<ZDL_TextExtractorLine, ZDL_QuadPoint, ZDL_TextExtractorLineGetQuad>(worker, data, id, "line");
        });
    /// The quadrilateral of the word's glyph at `glyph_idx`.
    /// Keys: `tew`: TextExtractorWord record, `glyph_idx`: number. Reply: {`result`: {p1x, p1y, p2x, p2y, p3x, p3y,
    /// p4x, p4y}}.
    worker.RegisterLibraryCommand("TextExtractorWord.getGlyphQuad", WordGlyphQuad);
    /// The style's text colour.
    /// Keys: `tes`: TextExtractorStyle record. Reply: ColorPt handle.
    worker.RegisterLibraryCommand("TextExtractorStyle.getColor", StyleColor);
    /// The word's text.
    /// Keys: `tew`: TextExtractorWord record. Reply: string.
    worker.RegisterLibraryCommand("TextExtractorWord.getString", WordString);
}

}  // namespace zandrel
