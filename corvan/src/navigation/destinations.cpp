/*
 * Builds explicit destination arrays, reads their parts, and looks up or registers the names that
 * stand for them. Explicit is the centre: it follows names through Named, and dictionaries through
 * /D, until it meets an array. FitOf and PageOf expect such an array, so a handle goes through
 * ArrayOf first. Lookups leave the document as it is; Register creates the name tree when there is
 * none.
 */
#include "navigation/destinations.hpp"

#include <iterator>

#include "engine/trees.hpp"
#include "objects/dict_handles.hpp"
#include "objects/trees.hpp"
#include "page/page.hpp"

namespace corvan::destinations {

using engine::ObjKind;
using engine::TreeKind;
using engine::Value;
namespace a = corvan::access;

namespace {

// In the order of ZDL_DestinationFitType: Make indexes with the enum and FitOf casts the index
// back. The table of counts below runs in parallel.
constexpr const char* kFitNames[] = {"XYZ", "Fit", "FitH", "FitV", "FitR", "FitB", "FitBH", "FitBV"};
// The numbers that each fit type carries after its name.
constexpr int kFitNumbers[] = {3, 0, 1, 1, 4, 0, 1, 1};

// Without `make`, a missing level gives null and nothing is written. With it, /Names and /Dests
// are created as indirect dictionaries, and an entry that is no dictionary is replaced.
ZDL_Obj NameTreeRoot(Document& document, bool make) {
    const ZDL_Obj catalog = a::Catalog(document);
    ZDL_Obj names = a::Get(catalog, "Names");
    if (!a::IsDict(names)) {
        if (!make) return nullptr;
        names = a::NewObject(document, Value::Dict());
        a::Put(catalog, "Names", Value::Reference(a::NumberOf(names)));
    }
    ZDL_Obj dests = a::Get(names, "Dests");
    if (!a::IsDict(dests)) {
        if (!make) return nullptr;
        dests = a::NewObject(document, Value::Dict());
        a::Put(names, "Dests", Value::Reference(a::NumberOf(dests)));
    }
    return dests;
}

}  // namespace

ZDL_Obj Make(ZDL_Page page, ZDL_DestinationFitType fit, const std::vector<double>& numbers) {
    const auto resolved = Resolve(page);
    const auto document = resolved->Doc();
    // Guards the index into both tables. This and the count test run before the array is made, so
    // a refused call leaves no stray object behind.
    if (fit < 0 || fit > ZDL_DestinationFitType_FitBV) throw Error("Unknown fit type " + std::to_string(int(fit)));
    if (int(numbers.size()) != kFitNumbers[fit]) throw Error("Wrong count of numbers for the fit type");
    const ZDL_Obj array = a::NewObject(*document, Value::Array());
    a::Append(array, Value::Reference(resolved->ObjectNumber()));
    a::Append(array, Value::Name(kFitNames[fit]));
    for (double number : numbers) a::Append(array, Value::Number(number));
    return array;
}

ZDL_Obj Named(Document& document, const std::string& key) {
    if (const ZDL_Obj root = NameTreeRoot(document, false)) {
        // The name tree is asked first, so a key that is also in the older /Dests dictionary gets
        // the tree's value.
        const auto found = engine::TreeFind(document.File(), Resolve(root)->Address(), TreeKind::Names, {key, 0});
        if (found) return HandleAt(document, *found);
    }
    return a::Get(a::Get(a::Catalog(document), "Dests"), key);
}

void Register(Document& document, const std::string& key, ZDL_Obj dest) {
    const ZDL_Obj root = NameTreeRoot(document, true);
    const auto value = Resolve(dest);
    if (value->Doc().get() != &document) throw Error("The destination belongs to another document");
    Follow(document, engine::TreePut(document.File(), Resolve(root)->Address(), TreeKind::Names, {key, 0},
                                     document.File(), value->Address()));
}

// For example, the string (intro) leads through Named to <</D [5 0 R /Fit]>>, and its /D to the
// array. Names that lead round in a circle end in null, as does a lookup that finds nothing.
ZDL_Obj Explicit(Document& document, ZDL_Obj dest) {
    a::Visited seen;
    // A name leads to a value that may be a dictionary, whose /D may again be a name: follow, each once.
    for (ZDL_Obj value = dest; value && seen.First(value);) {
        const ObjKind kind = a::Kind(value);
        if (kind == ObjKind::Array) return value;
        if (kind == ObjKind::Dict) {
            value = a::Get(value, "D");
        } else if (kind == ObjKind::Name) {
            value = Named(document, a::Name(value));
        } else if (kind == ObjKind::String) {
            value = Named(document, a::Bytes(value).value_or(""));
        } else {
            return nullptr;
        }
    }
    return nullptr;
}

ZDL_DestinationFitType FitOf(ZDL_Obj array) {
    const std::string name = a::Name(a::At(array, 1));
    for (size_t i = 0; i < std::size(kFitNames); ++i) {
        if (name == kFitNames[i]) return ZDL_DestinationFitType(i);
    }
    throw Error("The destination has no fit type" + (name.empty() ? std::string() : ": /" + name));
}

ZDL_Page PageOf(ZDL_Obj array) {
    const ZDL_Obj page = a::At(array, 0);
    const int number = a::NumberOf(page);
    if (number <= 0 || !a::IsDict(page)) return nullptr;
    const auto document = a::DocOf(page);
    // A page dictionary can still exist without being in the page tree; no page handle is given
    // for it.
    if (document->File().PageIndexOf(number) < 0) return nullptr;
    return Page::HandleOfObject(*document, number);
}

ZDL_Obj ArrayOf(ZDL_Destination dest) {
    const ZDL_Obj obj = ObjOf(dest);
    const ZDL_Obj array = Explicit(*access::DocOf(obj), obj);
    if (!array) throw Error("The destination has no explicit destination array");
    return array;
}

}  // namespace corvan::destinations
