/*
 * Reads and extends the three stream arrays under the catalog's DSS dictionary. Reading decodes
 * each stream into a byte string and treats a missing dictionary as an empty store. Adding makes
 * the dictionary when needed, compares the incoming items with the decoded streams and appends a
 * new stream object for each item not found among them.
 */
#include "signatures/dss.hpp"

#include <algorithm>

#include "objects/dict_entries.hpp"
#include "signatures/signature_field.hpp"

namespace corvan::signatures {

namespace {

using engine::ObjCursor;
using engine::ObjKind;
using engine::Value;

/// The decoded data of each stream of the array `key` of `dss`.
std::vector<std::string> StreamsOf(ZDL_Obj dss, const char* key) {
    std::vector<std::string> streams;
    const ZDL_Obj array = dss ? ObjNode::ChildOf(Resolve(dss), {key}) : nullptr;
    if (!array) return streams;
    size_t count = 0;
    Resolve(array)->Visit([&](ObjCursor& c) { count = c.Kind() == ObjKind::Array ? c.Size() : 0; });
    for (size_t i = 0; i < count; ++i) {
        const ZDL_Obj item = ObjNode::ChildOf(Resolve(array), {"", int(i)});
        if (!item) continue;
        // Elements of another kind are skipped, so the result can be shorter than the array and
        // its positions need not match.
        Resolve(item)->Visit([&](ObjCursor& c) {
            if (c.Kind() == ObjKind::Stream) streams.push_back(c.StreamData(true, true));
        });
    }
    return streams;
}

void Append(Document& document, ZDL_Obj dss, const char* key, const std::vector<std::string>& items) {
    // The decoded bytes are compared, so an item stored under some stream filter still counts as
    // present.
    const std::vector<std::string> present = StreamsOf(dss, key);
    const ZDL_Obj array = ArrayUnder(dss, key);
    for (const std::string& item : items) {
        if (std::find(present.begin(), present.end(), item) != present.end()) continue;
        // A PDF stream has to be an indirect object, so the data goes into a new numbered object
        // and the array receives only a reference to it.
        const int number = document.File().CreateObject(Value::Dict());
        document.File().Visit(engine::ObjAddress{number, {}}, [&](ObjCursor& c) {
            c.SetStreamData(reinterpret_cast<const uint8_t*>(item.data()), item.size());
        });
        Resolve(array)->Visit([&](ObjCursor& c) { c.Insert(c.Size(), Value::Reference(number)); });
    }
}

}  // namespace

Store ReadStore(Document& document) {
    Store store;
    const ZDL_Obj dss = DictUnder(Resolve(CatalogOf(document)), "DSS", MakeDict::No);
    store.certificates = StreamsOf(dss, "Certs");
    store.evidence.ocsps = StreamsOf(dss, "OCSPs");
    store.evidence.crls = StreamsOf(dss, "CRLs");
    return store;
}

void AddToStore(Document& document, const Store& added) {
    const ZDL_Obj dss = DictUnder(Resolve(CatalogOf(document)), "DSS", MakeDict::Indirect);
    Append(document, dss, "Certs", added.certificates);
    Append(document, dss, "OCSPs", added.evidence.ocsps);
    Append(document, dss, "CRLs", added.evidence.crls);
}

}  // namespace corvan::signatures
