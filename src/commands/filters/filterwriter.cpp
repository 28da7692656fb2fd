#include <optional>

#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/filters.h"
#include "viewer/pdfworker.h"

namespace zandrel {

namespace {

/// "FilterWriter.writeLine": its line may be null, which passes no text; missing is an error like any string.
void WriteLine(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId) {
    const auto writer = reinterpret_cast<ZDL_FilterWriter>(uintptr_t(RequireHandle(data, "writer")));
    const WorkerVar* value = data.find("line");
    const std::optional<std::string> line =
        value != nullptr && value->is_null() ? std::nullopt : std::optional(RequireCString(data, "line"));
    const char eol = NumberArgument<char>(data, "eol");
    Common::ThrowOnError(ZDL_FilterWriterWriteLine(writer, line ? line->c_str() : nullptr, eol));
    worker.PostReply(WorkerVar(), callbackId);
}

}  // namespace

void RegisterSharedCommandGroup_FilterWriter(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("filterWriterCreate", ZDL_FilterWriterCreate, {"filter"});
    group.Add("FilterWriter.destroy", ZDL_FilterWriterDestroy, {"auto_dealloc_obj"});
    group.Add("FilterWriter.attachFilter", ZDL_FilterWriterAttachFilter, {"writer", "filter"});
    group.Add("FilterWriter.getAttachedFilter", ZDL_FilterWriterGetAttachedFilter, {"writer"});
    group.Add("FilterWriter.seek", ZDL_FilterWriterSeek, {"writer", "offset", "origin"});
    group.Add("FilterWriter.tell", ZDL_FilterWriterTell, {"writer"});
    group.Add("FilterWriter.count", ZDL_FilterWriterCount, {"writer"});
    group.Add("FilterWriter.flush", ZDL_FilterWriterFlush, {"writer"});
    group.Add("FilterWriter.flushAll", ZDL_FilterWriterFlushAll, {"writer"});
    group.Add("FilterWriter.writeUChar", ZDL_FilterWriterWriteUChar, {"writer", "ch"});
    group.Add("FilterWriter.writeInt16", ZDL_FilterWriterWriteInt16, {"writer", "num"});
    group.Add("FilterWriter.writeUInt16", ZDL_FilterWriterWriteUInt16, {"writer", "num"});
    group.Add("FilterWriter.writeInt32", ZDL_FilterWriterWriteInt32, {"writer", "num"});
    group.Add("FilterWriter.writeUInt32", ZDL_FilterWriterWriteUInt32, {"writer", "num"});
    group.Add("FilterWriter.writeInt64", ZDL_FilterWriterWriteInt64, {"writer", "num"});
    group.Add("FilterWriter.writeUInt64", ZDL_FilterWriterWriteUInt64, {"writer", "num"});
    group.Add("FilterWriter.writeString", ZDL_FilterWriterWriteString, {"writer", "str"});
    /// Writes `line` (null for no text) and then the end-of-line character `eol` (0 for a line feed).
    /// Keys: `writer`: FilterWriter handle, `line`: string or null, `eol`: number. Reply: nothing.
    worker.RegisterLibraryCommand("FilterWriter.writeLine", WriteLine);
    group.Add("FilterWriter.writeFilter", ZDL_FilterWriterWriteFilter, {"writer", "reader"});
    group.Add("FilterWriter.writeBuffer", ZDL_FilterWriterWriteBuffer, {"writer", "buf"});
}

}  // namespace zandrel
