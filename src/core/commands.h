// Command modes and the three kinds of command callable.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "workervar/workervar.h"

namespace zandrel {

// The worker and its open documents, which the viewer defines: the core needs only their names.
class PDFWorkerInstance;
class PDFDoc;

enum class CommandMode : uint32_t {
    Immediate = 0,       // at once, on the JavaScript thread
    DocumentRead = 1,    // a document worker, under the document's read lock
    DocumentWrite = 2,   // a document worker, under the document's write lock
    Library = 3,         // the library worker, one at a time
    DocumentDelete = 4,  // a document worker, no lock; cancels the document's running messages on arrival
};

/// A command of mode 1, 2 or 4. `doc` is the document named by the data's "docId", or null when the data has none;
/// `workerIndex` is 0 or 1. It answers by posting; an exception it throws is answered "InvalidPDF".
using DocumentCommand =
    std::function<void(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId,
                       const std::shared_ptr<PDFDoc>& doc, uint32_t workerIndex)>;
/// A command of mode 0, run on the JavaScript thread.
using ImmediateCommand =
    std::function<void(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId)>;
/// A command of mode 3, run on the library worker.
using LibraryCommand =
    std::function<void(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId)>;

/// A table keyed by command name that can be searched with the bytes of a message's action, without a copy.
struct CommandNameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const noexcept { return std::hash<std::string_view>()(name); }
};
template <class Value>
using CommandTable = std::unordered_map<std::string, Value, CommandNameHash, std::equal_to<>>;

}  // namespace zandrel
