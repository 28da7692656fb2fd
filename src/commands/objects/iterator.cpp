#include "commands/objects/iterator.h"

#include <cstring>
#include <string_view>

#include "commands/content/chardata.h"
#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/objects.h"
#include "viewer/pdfworker.h"

namespace zandrel {

namespace {

/// The item kinds that "Iterator.current" reads by name; any other name reads a handle.
struct NamedItem {
    std::string_view type;
    ZDL_IteratorItem kind;
    WorkerVar (*reply)(const void* item);
};

WorkerVar IntReply(const void* item) {
    return WorkerVar(int(*static_cast<const int32_t*>(item)));
}

WorkerVar HandleReply(const void* item) {
    uintptr_t handle = 0;  // a handle of whichever class the iterator yields
    std::memcpy(&handle, item, sizeof handle);
    return WorkerVar(ToHexString(uint64_t(handle)));
}

WorkerVar CharDataReply(const void* item) {
    return CharDataRecord(*static_cast<const ZDL_CharData*>(item));
}

WorkerVar FieldReply(const void* item) {
    return RecordReply(*static_cast<const ZDL_Field*>(item));
}

WorkerVar FDFFieldReply(const void* item) {
    return RecordReply(*static_cast<const ZDL_FDFField*>(item));
}

WorkerVar SignatureFieldReply(const void* item) {
    return RecordReply(*static_cast<const ZDL_DigitalSignatureField*>(item));
}

constexpr NamedItem kNamedItems[] = {
    {"Int", ZDL_IteratorItem_Int, IntReply},
    {"CharData", ZDL_IteratorItem_CharData, CharDataReply},
    {"Field", ZDL_IteratorItem_Field, FieldReply},
    {"FDFField", ZDL_IteratorItem_FDFField, FDFFieldReply},
    {"DigitalSignatureField", ZDL_IteratorItem_DigitalSignatureField, SignatureFieldReply}};

}  // namespace

void IteratorCurrent(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId) {
    const auto itr = reinterpret_cast<ZDL_Iterator>(uintptr_t(RequireHandle(data, "itr")));
    const std::string type = RequireString(data, "type");
    NamedItem item{type, ZDL_IteratorItem_Handle, HandleReply};
    for (const NamedItem& named : kNamedItems) {
        if (named.type == type) item = named;
    }
    const void* current = nullptr;
    Common::ThrowOnError(ZDL_IteratorCurrent(itr, item.kind, &current));
    worker.PostReply(item.reply(current), callbackId);
}

void RegisterSharedCommandGroup_Iterator(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("Iterator.hasNext", ZDL_IteratorHasNext, {"itr"});
    group.Add("Iterator.next", ZDL_IteratorNext, {"itr"});
    group.Add("Iterator.destroy", ZDL_IteratorDestroy, {"auto_dealloc_obj"});
}

void RegisterHandWrittenCommand_IteratorCurrent(PDFWorkerInstance& worker) {
    /// The item the iterator stands on, read as `type` says: "Int", "CharData", "Field", "FDFField",
    /// "DigitalSignatureField" give a number or a record; any other name reads a handle.
    /// Keys: `itr`: Iterator handle, `type`: string. Reply: number, record or handle, by `type`.
    worker.RegisterLibraryCommand("Iterator.current", IteratorCurrent);
}

}  // namespace zandrel
