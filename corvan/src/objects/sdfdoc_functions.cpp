// The flat interface of documents as tables of objects.
#include <cctype>
#include <map>
#include <mutex>

#include "corvan/objects.h"
#include "corvan/pdfdoc.h"
#include "engine/file_state.hpp"
#include "engine/object_import.hpp"
#include "filters/filter.hpp"
#include "objects/custom_query.hpp"
#include "objects/obj.hpp"
#include "open_document/save_options.hpp"
#include "runtime/files.hpp"
#include "runtime/flat_calls.hpp"
#include "runtime/strings.hpp"

using corvan::Answer;
using corvan::Document;
using corvan::Guard;
using corvan::ObjNode;
using corvan::Out;
using corvan::Resolve;
using corvan::engine::PdfFile;
using corvan::engine::Value;

namespace {

/// What earlier imports copied, for each pair of target and source document, so that shared objects are copied
/// once. A pair whose document has gone is forgotten.
class ImportMemory {
public:
    // One memory serves all documents of the process. A function-local static is built on first
    // use, and the language makes that safe across threads.
    static ImportMemory& Instance() {
        static ImportMemory memory;
        return memory;
    }

    /// Runs `body` with the numbers known for the pair.
    template <class Body>
    void With(const std::shared_ptr<Document>& target, const std::shared_ptr<Document>& source, Body&& body) {
        // The lock is held while `body` runs, so imports that reuse copies take turns, even for
        // unrelated documents. The mutex is not recursive: `body` must not call With again.
        std::lock_guard lock(m_mutex);
        // The sweep must come before the lookup. The keys are plain addresses, and a new document
        // may be allocated where a dead one stood; it would then inherit object numbers that mean
        // nothing in it.
        std::erase_if(m_pairs,
                      [](const auto& pair) { return pair.second.target.expired() || pair.second.source.expired(); });
        auto [it, added] = m_pairs.try_emplace({target.get(), source.get()});
        // A pair seen before keeps its numbers; a new one starts with an empty map and with weak
        // references for later sweeps to test.
        if (added) it->second = {target, source, {}};
        body(it->second.known);
    }

private:
    struct Pair {
        // Weak, so that remembering an import does not keep either document alive.
        std::weak_ptr<Document> target, source;
        std::map<int, int> known;
    };
    std::mutex m_mutex;
    std::map<std::pair<const Document*, const Document*>, Pair> m_pairs;
};

/// Imports `objects` of one source into `doc` and gives the handles of the copies.
std::vector<ZDL_Obj> ImportInto(ZDL_SDFDoc doc, const std::vector<std::shared_ptr<ObjNode>>& objects,
                                const std::vector<std::shared_ptr<ObjNode>>& excluded, bool reuse) {
    const auto target = Resolve(doc);
    // The document of an object set is detached, and so cannot be a target.
    if (target->IsDetached()) throw corvan::Error("Objects can be imported only into a document");
    // This return also protects the call of front() below, which needs at least one element.
    if (objects.empty()) return {};
    // The first object decides the source, and the others and the excluded ones are compared with
    // it, since one import reads from a single file.
    const auto source = objects.front()->Doc();
    corvan::engine::ImportRequest request;
    for (const auto& node : objects) {
        if (node->Doc() != source) throw corvan::Error("The objects to import come from different documents");
        request.roots.push_back(node->Address());
    }
    for (const auto& node : excluded) {
        if (node->Doc() != source) throw corvan::Error("An excluded object is not of the document imported from");
        // Exclusion works by object number, and 0 does not identify an indirect object.
        if (node->Number() == 0) throw corvan::Error("Only indirect objects can be excluded");
        request.excluded.insert(node->Number());
    }
    std::vector<int> numbers;
    // Used when nothing is to be reused: it starts empty and is dropped with the call, so this
    // import neither sees nor leaves remembered copies.
    std::map<int, int> fresh;
    // Both ways of importing share this step and differ only in the map they hand it. The numbers
    // come back through the captured variable because With returns nothing.
    auto run = [&](std::map<int, int>& known) {
        request.known = &known;
        numbers = corvan::engine::Import(target->File(), source->File(), request);
    };
    if (reuse) {
        ImportMemory::Instance().With(target, source, run);
    } else {
        run(fresh);
    }
    std::vector<ZDL_Obj> handles;
    handles.reserve(numbers.size());
    // A number of 0 becomes a null handle instead of being skipped, so the handles keep the
    // positions of the numbers.
    for (int number : numbers) handles.push_back(number ? ObjNode::HandleOf(*target, number) : nullptr);
    return handles;
}

// An empty list may have null items. The handles are all resolved here, so a bad one is reported
// before the import starts; `name` tells the caller which list was null.
std::vector<std::shared_ptr<ObjNode>> NodesOf(ZDL_ObjList list, const char* name) {
    if (list.items == nullptr && list.count != 0) throw corvan::Error(std::string("The list \"") + name + "\" is null");
    std::vector<std::shared_ptr<ObjNode>> nodes;
    nodes.reserve(list.count);
    for (size_t i = 0; i < list.count; ++i) nodes.push_back(Resolve(list.items[i]));
    return nodes;
}

/// The header to write: none for the document's own, else "%PDF-" and a version.
std::string HeaderOf(const char* header) {
    std::string text = header ? header : "";
    // The form is exactly eight characters: in "%PDF-1.7" the digits stand at 5 and 7 and the
    // point at 6, while "%PDF-1.10" has nine and is refused. The casts matter because isdigit is
    // undefined for negative char values.
    const bool version = text.size() == 8 && text.compare(0, 5, "%PDF-") == 0 && std::isdigit(uint8_t(text[5])) &&
                         text[6] == '.' && std::isdigit(uint8_t(text[7]));
    // A null header and an empty one have both become empty text by now, and pass.
    if (!text.empty() && !version) {
        throw corvan::Error("The header \"" + text + "\" is not \"%PDF-\" and a version such as 1.7");
    }
    return text;
}

// Both the flags and the header are settled here, before a caller starts to write, so a malformed
// header stops a save early.
corvan::engine::WriteOptions SaveOptionsOf(uint32_t flags, const char* header) {
    auto options = corvan::WriteOptionsOf(flags);
    options.header = HeaderOf(header);
    return options;
}

ZDL_Obj Indirect(ZDL_SDFDoc doc, const Value& value) {
    const auto document = Resolve(doc);
    return ObjNode::HandleOf(*document, document->File().CreateObject(value));
}

// `read` may be an engine function or a lambda, as long as it takes the file and its result
// converts to T. It serves the queries that need nothing of the document but its file.
template <class T, class Read>
ZDL_Exception Ask(ZDL_SDFDoc doc, T* result, Read&& read) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = read(Resolve(doc)->File());
    });
}

/// The object whose number `number_of` finds in the file, or null where it finds none (0).
ZDL_Exception FoundObject(ZDL_SDFDoc doc, ZDL_Obj* result, const char* name, int (*number_of)(PdfFile&)) {
    return Guard([&] {
        auto& out = Out(result, name);
        const auto document = Resolve(doc);
        const int number = number_of(document->File());
        // Not finding the object is an ordinary answer, so it gives null and no exception.
        out = number ? ObjNode::HandleOf(*document, number) : nullptr;
    });
}

}  // namespace

ZDL_Exception ZDL_SDFDocCreateFromFileUString(ZDL_UString filepath, ZDL_SDFDoc* doc) {
    return Guard([&] {
        auto& out = Out(doc, "doc");
        // The file is opened from its path first and then wrapped in a document, whose handle is
        // the result; an error in either step leaves through the guard.
        out = Document::Open(PdfFile::FromPath(corvan::TextOf(filepath, "filepath")));
    });
}

ZDL_Exception ZDL_SDFDocCreateFromFileString(const char* filepath, ZDL_SDFDoc* doc) {
    return Guard([&] {
        auto& out = Out(doc, "doc");
        out = Document::Open(PdfFile::FromPath(corvan::CStringOf(filepath, "filepath")));
    });
}

ZDL_Exception ZDL_SDFDocCreateShallowCopy(ZDL_SDFDoc source, ZDL_SDFDoc* result) {
    // As in the other calls here that forward to a ZDL_PDFDoc function, the handle is passed on
    // unchanged, so results and errors are those of that function.
    return ZDL_PDFDocCreateShallowCopy(source, result);
}

ZDL_Exception ZDL_SDFDocReleaseFileHandles(ZDL_SDFDoc doc) {
    return Guard([&] { corvan::engine::ReleaseFileHandles(Resolve(doc)->File()); });
}

ZDL_Exception ZDL_SDFDocEnableDiskCaching(ZDL_SDFDoc doc, bool use_cache_flag) {
    return Guard([&] { corvan::engine::SetDiskCaching(Resolve(doc)->File(), use_cache_flag); });
}

ZDL_Exception ZDL_SDFDocIsModified(ZDL_SDFDoc doc, bool* result) {
    return ZDL_PDFDocIsModified(doc, result);
}

ZDL_Exception ZDL_SDFDocHasRepairedXRef(ZDL_SDFDoc doc, bool* result) {
    return ZDL_PDFDocHasRepairedXRef(doc, result);
}

ZDL_Exception ZDL_SDFDocIsFullSaveRequired(ZDL_SDFDoc doc, bool* result) {
    return Ask(doc, result, corvan::engine::IsFullSaveRequired);
}

ZDL_Exception ZDL_SDFDocGetTrailer(ZDL_SDFDoc doc, ZDL_Obj* trailer) {
    return ZDL_PDFDocGetTrailer(doc, trailer);
}

ZDL_Exception ZDL_SDFDocGetObj(ZDL_SDFDoc doc, uint32_t obj_num, ZDL_Obj* obj) {
    return Guard([&] {
        auto& out = Out(obj, "obj");
        const auto document = Resolve(doc);
        const int count = document->File().ObjectCount();
        // The count includes number 0, so a count of 10 admits 1 to 9. Number 0 is refused because
        // it stands for the trailer, which has a call of its own.
        if (obj_num == 0 || obj_num >= uint32_t(count)) {
            throw corvan::Error("There is no object " + std::to_string(obj_num) + ": the document's objects are 1 to " +
                                std::to_string(count - 1));
        }
        // The cast cannot overflow, as the number is below a count that is itself an int.
        out = ObjNode::HandleOf(*document, int(obj_num));
    });
}

ZDL_Exception ZDL_SDFDocXRefSize(ZDL_SDFDoc doc, uint32_t* size) {
    // Number 0 is counted too, so the size is one more than the highest number that
    // ZDL_SDFDocGetObj accepts.
    return Ask(doc, size, [](PdfFile& file) { return uint32_t(file.ObjectCount()); });
}

ZDL_Exception ZDL_SDFDocClearMarks(ZDL_SDFDoc doc) {
    return Guard([&] { Resolve(doc)->ClearMarks(); });
}

ZDL_Exception ZDL_SDFDocSwap(ZDL_SDFDoc doc, uint32_t obj_num1, uint32_t obj_num2) {
    return Guard([&] {
        // Tested before the casts below, since a value above INT32_MAX does not fit in an int and
        // would name a different object or a negative one.
        if (obj_num1 > INT32_MAX || obj_num2 > INT32_MAX) throw corvan::Error("No object has so high a number");
        corvan::engine::Swap(Resolve(doc)->File(), int(obj_num1), int(obj_num2));
    });
}

ZDL_Exception ZDL_SDFDocImportObj(ZDL_SDFDoc doc, ZDL_Obj obj, bool deep_copy, ZDL_Obj* result) {
    // The flag is inverted on the way: a deep copy must not reuse earlier copies, so it runs with
    // a fresh map, while a shallow one consults the import memory.
    return Answer(result, [&] { return ImportInto(doc, {Resolve(obj)}, {}, !deep_copy).front(); });
}

ZDL_Exception ZDL_SDFDocImportObjsWithExcludeList(ZDL_SDFDoc doc, ZDL_ObjList obj_list, ZDL_ObjList exclude_list,
                                                  ZDL_Obj* result) {
    return Answer(result, [&] {
        // The objects go through one import, with reuse, so what they share is copied once. Only
        // the handle of the first copy is returned; an empty list gives null.
        const auto copies = ImportInto(doc, NodesOf(obj_list, "obj_list"), NodesOf(exclude_list, "exclude_list"), true);
        return copies.empty() ? nullptr : copies.front();
    });
}

ZDL_Exception ZDL_SDFDocSave(ZDL_SDFDoc doc, ZDL_UString path, uint32_t flags, const char* header) {
    return Guard([&] {
        const std::string target = corvan::TextOf(path, "path");
        // The path and the header are checked before Save is entered, so a bad argument never
        // reaches the file.
        const auto options = SaveOptionsOf(flags, header);
        // The bytes are written from within Save, through the callback, so a failed write is
        // thrown while the save is still under way and not after it.
        Resolve(doc)->File().Save(options,
                                  [&](const std::string& bytes) { corvan::WriteFileAtomically(target, bytes); });
    });
}

ZDL_Exception ZDL_SDFDocSaveMemory(ZDL_SDFDoc doc, uint32_t flags, const char* header, ZDL_Bytes* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto options = SaveOptionsOf(flags, header);
        // Write returns the bytes directly, where the other two saves pass a callback to Save; the
        // bytes are then copied into the caller's list.
        const std::string written = Resolve(doc)->File().Write(options);
        corvan::FillList(out, std::vector<uint8_t>(written.begin(), written.end()));
    });
}

ZDL_Exception ZDL_SDFDocSaveStream(ZDL_SDFDoc doc, ZDL_Filter stream, uint32_t flags, const char* header) {
    return Guard([&] {
        const auto target = Resolve(stream);
        const auto options = SaveOptionsOf(flags, header);
        // Refused before the save, which would count the document saved.
        target->RequireOutput();
        Resolve(doc)->File().Save(options, [&](const std::string& bytes) {
            target->Write({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
        });
    });
}

ZDL_Exception ZDL_SDFDocGetFileName(ZDL_SDFDoc doc, ZDL_UString* name) {
    // A new string is made for each call, so two calls give two separate strings.
    return Ask(doc, name, [](PdfFile& file) { return corvan::NewUString(corvan::engine::PathOf(file)); });
}

ZDL_Exception ZDL_SDFDocIsEncrypted(ZDL_SDFDoc doc, bool* result) {
    return ZDL_PDFDocIsEncrypted(doc, result);
}

ZDL_Exception ZDL_SDFDocInitStdSecurityHandlerUString(ZDL_SDFDoc doc, ZDL_UString password, bool* result) {
    return ZDL_PDFDocInitStdSecurityHandlerUString(doc, password, result);
}

ZDL_Exception ZDL_SDFDocIsLinearized(ZDL_SDFDoc doc, bool* result) {
    return ZDL_PDFDocIsLinearized(doc, result);
}

ZDL_Exception ZDL_SDFDocGetLinearizationDict(ZDL_SDFDoc doc, ZDL_Obj* dict) {
    // For a file that is not linearized no number is found, and the result is null.
    return FoundObject(doc, dict, "dict", corvan::engine::LinearizationNumber);
}

ZDL_Exception ZDL_SDFDocGetHintStream(ZDL_SDFDoc doc, ZDL_Obj* stream) {
    return FoundObject(doc, stream, "stream", corvan::engine::HintStreamNumber);
}

// The lock calls forward to those of ZDL_PDFDoc, so both interfaces work on the same lock: what is
// locked through one can be unlocked through the other.
ZDL_Exception ZDL_SDFDocLock(ZDL_SDFDoc doc) {
    return ZDL_PDFDocLock(doc);
}
ZDL_Exception ZDL_SDFDocUnlock(ZDL_SDFDoc doc) {
    return ZDL_PDFDocUnlock(doc);
}
ZDL_Exception ZDL_SDFDocLockRead(ZDL_SDFDoc doc) {
    return ZDL_PDFDocLockRead(doc);
}
ZDL_Exception ZDL_SDFDocUnlockRead(ZDL_SDFDoc doc) {
    return ZDL_PDFDocUnlockRead(doc);
}
ZDL_Exception ZDL_SDFDocTryLock(ZDL_SDFDoc doc, bool* result) {
    return ZDL_PDFDocTryLock(doc, result);
}
ZDL_Exception ZDL_SDFDocTryLockRead(ZDL_SDFDoc doc, bool* result) {
    return ZDL_PDFDocTryLockRead(doc, result);
}

// The calls that create indirect objects forward as well, except the one for strings given as
// bytes, which builds its value here.
ZDL_Exception ZDL_SDFDocCreateIndirectName(ZDL_SDFDoc doc, const char* name, ZDL_Obj* obj) {
    return ZDL_PDFDocCreateIndirectName(doc, name, obj);
}
ZDL_Exception ZDL_SDFDocCreateIndirectArray(ZDL_SDFDoc doc, ZDL_Obj* obj) {
    return ZDL_PDFDocCreateIndirectArray(doc, obj);
}
ZDL_Exception ZDL_SDFDocCreateIndirectBool(ZDL_SDFDoc doc, bool value, ZDL_Obj* obj) {
    return ZDL_PDFDocCreateIndirectBool(doc, value, obj);
}
ZDL_Exception ZDL_SDFDocCreateIndirectDict(ZDL_SDFDoc doc, ZDL_Obj* obj) {
    return ZDL_PDFDocCreateIndirectDict(doc, obj);
}
ZDL_Exception ZDL_SDFDocCreateIndirectNull(ZDL_SDFDoc doc, ZDL_Obj* obj) {
    return ZDL_PDFDocCreateIndirectNull(doc, obj);
}
ZDL_Exception ZDL_SDFDocCreateIndirectNumber(ZDL_SDFDoc doc, double value, ZDL_Obj* obj) {
    return ZDL_PDFDocCreateIndirectNumber(doc, value, obj);
}

ZDL_Exception ZDL_SDFDocCreateIndirectString(ZDL_SDFDoc doc, ZDL_Bytes buf_value, ZDL_Obj* obj) {
    return Answer(obj, [&] {
        if (buf_value.items == nullptr && buf_value.count != 0) throw corvan::Error("The bytes are null");
        const auto* data = reinterpret_cast<const char*>(buf_value.items);
        // The bytes become a plain string and not a text string, so no text conversion is asked
        // for. The explicit count keeps zero bytes inside the data, and null with count 0 gives an
        // empty string.
        return Indirect(doc, Value::String(std::string(data ? data : "", buf_value.count)));
    });
}

ZDL_Exception ZDL_SDFDocCreateIndirectStringFromUString(ZDL_SDFDoc doc, ZDL_UString str, ZDL_Obj* obj) {
    return ZDL_PDFDocCreateIndirectStringFromUString(doc, str, obj);
}

ZDL_Exception ZDL_SDFDocCreateIndirectStream(ZDL_SDFDoc doc, ZDL_Bytes data_buf, ZDL_Filter no_own_filter_chain,
                                             ZDL_Obj* obj) {
    return ZDL_PDFDocCreateIndirectStream(doc, data_buf, no_own_filter_chain, obj);
}

ZDL_Exception ZDL_SDFDocCreateIndirectStreamFromFilter(ZDL_SDFDoc doc, ZDL_Filter data, ZDL_Filter no_own_filter_chain,
                                                       ZDL_Obj* obj) {
    return ZDL_PDFDocCreateIndirectStreamFromFilter(doc, data, no_own_filter_chain, obj);
}

ZDL_Exception ZDL_SDFDocCustomQuery(ZDL_SDFDoc doc, const char* query, uint64_t query_size, const char** answer,
                                    uint64_t* answer_size) {
    return Guard([&] {
        auto& text = Out(answer, "answer");
        auto& size = Out(answer_size, "answer_size");
        if (query == nullptr && query_size != 0) throw corvan::Error("The query is null");
        // The length travels with the query, so it may contain zero bytes and needs no terminator.
        std::string reply = corvan::AnswerQuery(Resolve(doc), std::string_view(query ? query : "", query_size));
        // The size must be read before the next line moves the reply away, after which its length
        // is no longer dependable.
        size = reply.size();
        text = corvan::LendText(std::move(reply));
    });
}

ZDL_Exception ZDL_SDFDocGetHeader(ZDL_SDFDoc doc, const char** header) {
    return Guard([&] { Out(header, "header") = corvan::LendText(Resolve(doc)->File().Header()); });
}
