#include <stdexcept>

#include "commands/families.h"
#include "core/arguments.h"
#include "core/librarycommand.h"
#include "corvan/iterator.h"

namespace zandrel {

namespace {

/// The item kind that "Iterator.current" names by text; any other text names a handle.
ZDL_IteratorItem ItemKindOf(const std::string& type) {
    if (type == "Int") return ZDL_IteratorItem_Int;
    if (type == "Field") return ZDL_IteratorItem_Field;
    if (type == "FDFField") return ZDL_IteratorItem_FDFField;
    if (type == "DigitalSignatureField") return ZDL_IteratorItem_DigitalSignatureField;
    if (type == "CharData") return ZDL_IteratorItem_CharData;
    return ZDL_IteratorItem_Handle;
}

/// "Iterator.current": the library refuses a kind other than the iterator's, so the item is read as what it is.
void IteratorCurrent(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId) {
    const auto itr = reinterpret_cast<ZDL_Iterator>(uintptr_t(RequireHandle(data, "itr")));
    const ZDL_IteratorItem kind = ItemKindOf(RequireString(data, "type"));
    const void* item = nullptr;
    Common::ThrowOnError(ZDL_IteratorCurrent(itr, kind, &item));
    switch (kind) {
        case ZDL_IteratorItem_Int:
            return worker.PostReply(WorkerVar(*static_cast<const int32_t*>(item)), callbackId);
        case ZDL_IteratorItem_Handle:
            return worker.PostReply(
                WorkerVar(ToHexString(uint64_t(reinterpret_cast<uintptr_t>(*static_cast<void* const*>(item))))),
                callbackId);
        default:
            // No iterator of the library yields records yet, so the library has refused these kinds above.
            throw std::logic_error("The iterator's records cannot be read");
    }
}

}  // namespace

void RegisterSharedCommandGroup_Iterator(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("Iterator.hasNext", ZDL_IteratorHasNext, {"itr"});
    group.Add("Iterator.next", ZDL_IteratorNext, {"itr"});
    group.Add("Iterator.destroy", ZDL_IteratorDestroy, {"auto_dealloc_obj"});
}

void RegisterHandWrittenCommandGroup_Iterator(PDFWorkerInstance& worker) {
    worker.RegisterLibraryCommand("Iterator.current", IteratorCurrent);
}

}  // namespace zandrel
