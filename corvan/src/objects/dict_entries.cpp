/*
 * Looks up, reads and writes single dictionary entries through handles, and can make a missing
 * sub-dictionary on the way. Reads go through VisitEntry, which does not run its callback when the
 * dictionary or the entry is absent.
 */
#include "objects/dict_entries.hpp"

namespace corvan {

using engine::ObjCursor;
using engine::ObjKind;
using engine::Value;

ZDL_Obj DictUnder(const std::shared_ptr<ObjNode>& holder, const std::string& key, MakeDict make) {
    const ZDL_Obj found = ObjNode::ChildOf(holder, {key});
    bool is_dict = false;
    // A stream does not count as a dictionary here, so with `make` set it is replaced like a value
    // of any other kind.
    if (found) Resolve(found)->Visit([&](ObjCursor& c) { is_dict = c.Kind() == ObjKind::Dict; });
    if (is_dict || make == MakeDict::No) return is_dict ? found : nullptr;
    if (make == MakeDict::Indirect) {
        // The object is created first because the reference needs its number.
        const int number = holder->Doc()->File().CreateObject(Value::Dict());
        holder->Visit([&](ObjCursor& c) { c.Put(key, Value::Reference(number)); });
    } else {
        holder->Visit([&](ObjCursor& c) { c.Put(key, Value::Dict()); });
    }
    // Looked up again, since `found` is null or was taken before the Put.
    return ObjNode::ChildOf(holder, {key});
}

void VisitEntry(ZDL_Obj dict, const std::string& key, const std::function<void(ObjCursor&)>& read) {
    if (!dict) return;
    if (const ZDL_Obj entry = ObjNode::ChildOf(Resolve(dict), {key})) Resolve(entry)->Visit(read);
}

std::string NameEntry(ZDL_Obj dict, const std::string& key) {
    std::string name;
    VisitEntry(dict, key, [&](ObjCursor& c) {
        // A value of another kind leaves the text empty.
        if (c.Kind() == ObjKind::Name) name = c.Name();
    });
    return name;
}

void PutEntry(ZDL_Obj dict, const std::string& key, const Value& value) {
    Resolve(dict)->Visit([&](ObjCursor& c) { c.Put(key, value); });
}

}  // namespace corvan
