/*
 * Gives typed access to the entries of one dictionary, and builds annotations on top of it. Reads
 * turn a key into an address under the node, check the kind found there and then visit the
 * document's file for the value, so a missing or mistyped entry yields nothing instead of an
 * error. Writes go through the node, after the checks that could refuse the values. Annot adds the
 * entries annotations share, and its type is worked out from /Subtype on each call instead of
 * being cached.
 */
#include "annotations/annot.hpp"

#include <array>
#include <cmath>

#include "content/object_reading.hpp"
#include "runtime/dates.hpp"

namespace corvan::annotations {

namespace {

using engine::ObjCursor;
using engine::ObjKind;
using engine::Value;

// Indexed by ZDL_AnnotType, so the order must follow the enumeration. The array's size comes from
// ZDL_AnnotType_Unknown: a type added there without a name here would leave a null pointer at the
// end, which TypeOfSubtype would then compare with.
constexpr std::array<const char*, ZDL_AnnotType_Unknown> kSubtypes = {
    "Text",        "Link",      "FreeText",       "Line",     "Square",    "Circle",     "Polygon",
    "PolyLine",    "Highlight", "Underline",      "Squiggly", "StrikeOut", "Stamp",      "Caret",
    "Ink",         "Popup",     "FileAttachment", "Sound",    "Movie",     "Widget",     "Screen",
    "PrinterMark", "TrapNet",   "Watermark",      "3D",       "Redact",    "Projection", "RichMedia"};

// In the same order as kSubtypes, with one more entry for ZDL_AnnotType_Unknown. The article is
// part of the text because the error messages put it straight into a sentence.
constexpr std::array<const char*, ZDL_AnnotType_Unknown + 1> kDescriptions = {
    "a text",         "a link",      "a free text",  "a line",           "a square",          "a circle",
    "a polygon",      "a polyline",  "a highlight",  "an underline",     "a squiggly",        "a strike-out",
    "a rubber stamp", "a caret",     "an ink",       "a pop-up",         "a file attachment", "a sound",
    "a movie",        "a widget",    "a screen",     "a printer's mark", "a trap network",    "a watermark",
    "a 3D",           "a redaction", "a projection", "a rich media",     "an unknown"};

engine::ObjAddress Under(const ObjNode& node, const std::string& key) {
    return content::Below(node, {{key}});
}

// The kind is checked before `read` runs, so a reader such as c.Number() is called just on an
// object of its own kind. The result is empty for another kind, which lets callers choose their
// default with value_or.
template <class T, class Read>
std::optional<T> ReadAs(const ObjNode& node, const std::string& key, ObjKind kind, Read&& read) {
    auto document = node.Doc();
    const auto address = Under(node, key);
    if (content::KindAt(*document, address) != kind) return std::nullopt;
    std::optional<T> value;
    document->File().Visit(address, [&](ObjCursor& c) { value = read(c); });
    return value;
}

}  // namespace

// Null for a direct dictionary, which has no object number to be found by.
ZDL_Obj Entries::Handle() const {
    return m_node->Number() > 0 ? ObjNode::HandleOf(*Doc(), m_node->Number()) : nullptr;
}

// Finds the kind in two steps: the visit notes how the child is stored, and the lookup follows
// once the visit is over. For /AP 12 0 R the child is indirect with number 12, so the kind is read
// at object 12 itself; a direct child is read at its path below this node. A node that is neither
// a dictionary nor a stream has no keys and gives nothing.
std::optional<ObjKind> Entries::Kind(const std::string& key) const {
    auto document = Doc();
    std::optional<engine::Child> child;
    m_node->Visit([&](ObjCursor& c) {
        const ObjKind own = c.Kind();
        if (own == ObjKind::Dict || own == ObjKind::Stream) child = c.ChildAt({key});
    });
    if (!child) return std::nullopt;
    // Only an indirect object can be a stream, and its kind is read where it is itself.
    if (child->indirect) return content::KindAt(*document, {child->number, {}});
    return content::KindAt(*document, Under(*m_node, key));
}

std::optional<double> Entries::Number(const std::string& key) const {
    return ReadAs<double>(*m_node, key, ObjKind::Number, [](ObjCursor& c) { return c.Number(); });
}

std::optional<std::string> Entries::Name(const std::string& key) const {
    return ReadAs<std::string>(*m_node, key, ObjKind::Name, [](ObjCursor& c) { return c.Name(); });
}

std::optional<bool> Entries::Bool(const std::string& key) const {
    return ReadAs<bool>(*m_node, key, ObjKind::Bool, [](ObjCursor& c) { return c.Bool(); });
}

std::optional<std::string> Entries::Bytes(const std::string& key) const {
    return ReadAs<std::string>(*m_node, key, ObjKind::String, [](ObjCursor& c) { return c.Bytes(); });
}

std::optional<std::string> Entries::Text(const std::string& key) const {
    return ReadAs<std::string>(*m_node, key, ObjKind::String, [](ObjCursor& c) { return c.Text(); });
}

std::vector<double> Entries::Numbers(const std::string& key) const {
    return content::NumbersAt(*Doc(), Under(*m_node, key));
}

// Returns the inner arrays in their order: [[0 0 5 5] [9 9]] gives a list of 4 numbers and one of
// 2. An entry that is no array gives no lists.
std::vector<std::vector<double>> Entries::NumberLists(const std::string& key) const {
    std::vector<std::vector<double>> lists;
    auto document = Doc();
    const auto address = Under(*m_node, key);
    if (content::KindAt(*document, address) != ObjKind::Array) return lists;
    size_t size = 0;
    document->File().Visit(address, [&](ObjCursor& c) { size = c.Size(); });
    for (size_t i = 0; i < size; ++i) {
        // The address of the outer array plus one step by index; the step's key stays empty
        // because an array element has none.
        auto item = address;
        item.steps.push_back({"", int(i)});
        lists.push_back(content::NumbersAt(*document, item));
    }
    return lists;
}

void Entries::Put(const std::string& key, const Value& value) const {
    m_node->Visit([&](ObjCursor& c) { c.Put(key, value); });
}

void Entries::PutNumbers(const std::string& key, const std::vector<double>& numbers) const {
    // Checked before the write, so a refused list leaves the old entry as it was. PDF has no way
    // to write an infinity or a NaN as a number.
    for (double n : numbers) {
        if (!std::isfinite(n)) throw Error("A coordinate to store is not finite");
    }
    Put(key, Value::Numbers(numbers));
}

void Entries::PutNumberLists(const std::string& key, const std::vector<std::vector<double>>& lists) const {
    // Every list is checked before the entry is touched; a bad number in the last list would
    // otherwise be found after the old array had been replaced.
    for (const auto& list : lists) {
        for (double n : list) {
            if (!std::isfinite(n)) throw Error("A coordinate to store is not finite");
        }
    }
    // An empty array replaces the old entry first, then the second visit fills it in place. With
    // no lists the key ends up holding an empty array and is not erased.
    m_node->Visit([&](ObjCursor& c) { c.Put(key, Value::Array()); });
    auto document = Doc();
    const auto address = Under(*m_node, key);
    document->File().Visit(address, [&](ObjCursor& array) {
        for (size_t i = 0; i < lists.size(); ++i) array.Insert(i, Value::Numbers(lists[i]));
    });
}

// Keeps the indirect object shared, while a direct one is copied, so a later edit of the original
// does not reach the copy. An object of another document is refused, because its number would mean
// a different object here.
void Entries::PutObject(const std::string& key, ZDL_Obj object) const {
    const auto source = Resolve(object);
    if (source->Doc() != Doc()) throw Error("The object belongs to another document");
    if (source->Number() > 0) return Put(key, Value::Reference(source->Number()));
    m_node->Visit(*source, [&](ObjCursor& c, ObjCursor& s) { c.PutCopy(key, s); });
}

void Entries::Erase(const std::string& key) const {
    if (!Has(key)) return;
    m_node->Visit([&](ObjCursor& c) { c.Erase(key); });
}

ZDL_Obj Entries::Child(const std::string& key) const {
    return ObjNode::ChildOf(m_node, {key});
}

// With `create`, an entry of another kind is replaced by the new dictionary and its old value is
// lost from this key. The result is reached through the child's own handle, after the Put, so it
// refers to what is now stored.
std::optional<Entries> Entries::Dict(const std::string& key, bool create) const {
    if (Kind(key) != ObjKind::Dict) {
        if (!create) return std::nullopt;
        Put(key, Value::Dict());
    }
    return Entries(Resolve(Child(key)));
}

// A detached object is refused first, then anything that is not a plain dictionary, streams
// included. The annotation is looked up by the value of the dictionary's handle, so asking again
// for the same handle gives the same annotation handle.
ZDL_Annot Annot::HandleOf(ZDL_Obj dict) {
    const auto node = Resolve(dict);
    auto document = node->Doc();
    if (node->Detached()) throw Error("An annotation must be an object of a document");
    std::optional<ObjKind> kind;
    node->Visit([&](ObjCursor& c) { kind = c.Kind(); });
    if (kind != ObjKind::Dict) throw Error("The object is not an annotation dictionary");
    return document->Inner<ZDL_Annot>(HandleValue(dict), [&] { return std::make_shared<Annot>(node, dict); });
}

// Makes the dictionary and its handle but does not place the annotation on a page: neither /P nor
// a page's /Annots is written here. A null `pos` stores the default Box as /Rect.
ZDL_Annot Annot::Create(Document& document, ZDL_AnnotType type, const ZDL_Rect* pos) {
    // Needed before kSubtypes is indexed below. Both this check and the rectangle's come before
    // CreateObject, so a refused call leaves no stray object in the file.
    if (type < 0 || type >= ZDL_AnnotType_Unknown) throw Error("Unknown annotation type " + std::to_string(type));
    Box rect;
    if (pos) {
        rect = Box{pos->x1, pos->y1, pos->x2, pos->y2}.Normalized();
        if (!rect.Finite()) throw Error("The rectangle's coordinates must be finite");
    }
    auto& file = document.File();
    const int number = file.CreateObject(Value::Dict());
    file.Visit({number, {}}, [&](ObjCursor& c) {
        c.Put("Type", Value::Name("Annot"));
        c.Put("Subtype", Value::Name(kSubtypes[type]));
        c.Put("Rect", Value::Numbers({rect.x1, rect.y1, rect.x2, rect.y2}));
        // Printed, as a reader expects of what a user adds; pop-ups only show their parent.
        if (type != ZDL_AnnotType_Popup) c.Put("F", Value::Number(1 << ZDL_AnnotFlag_Print));
        c.Put("M", Value::String(dates::Format(dates::Now())));
    });
    return HandleOf(ObjNode::HandleOf(document, number));
}

ZDL_AnnotType Annot::Type() const {
    return TypeOfSubtype(Subtype());
}

bool Annot::IsMarkup() const {
    return IsMarkupType(Type());
}

// The stored corners may come in either order: [100 50 20 10] reads as x1 20, y1 10, x2 100, y2
// 50. An array that does not have exactly four elements counts as missing.
Box Annot::Rect() const {
    const auto numbers = Numbers("Rect");
    if (numbers.size() != 4) return {};
    return Box{numbers[0], numbers[1], numbers[2], numbers[3]}.Normalized();
}

void Annot::SetRect(const Box& box) const {
    const Box normal = box.Normalized();
    PutNumbers("Rect", {normal.x1, normal.y1, normal.x2, normal.y2});
}

// Not normalised, unlike /Rect: the four numbers are distances from the sides, not corners, and
// sorting them would move an inset to the opposite side.
Box Annot::Insets() const {
    const auto numbers = Numbers("RD");
    if (numbers.size() != 4) return {};
    return {numbers[0], numbers[1], numbers[2], numbers[3]};
}

void Annot::Touch() const {
    Put("M", Value::String(dates::Format(dates::Now())));
}

namespace {

/// Every kind of `types`, as a refusal names them: "a polyline or a polygon".
std::string KindsOf(std::initializer_list<ZDL_AnnotType> types) {
    std::string out;
    size_t named = 0;
    for (ZDL_AnnotType type : types) {
        // The last name is joined with "or", the earlier ones with commas: for three types the
        // second gets ", " and the third, where named + 1 is 3, gets " or ". A single type gets no
        // separator.
        if (named > 0) out += named + 1 == types.size() ? " or " : ", ";
        out += TypeDescription(type);
        ++named;
    }
    return out;
}

}  // namespace

std::shared_ptr<Annot> AnnotOf(ZDL_Annot handle, std::initializer_list<ZDL_AnnotType> types) {
    auto annot = Resolve(handle);
    if (types.size() == 0) return annot;
    // Read from the dictionary now, so a change of /Subtype through the object functions counts
    // from the next call.
    const ZDL_AnnotType type = annot->Type();
    for (ZDL_AnnotType wanted : types) {
        if (wanted == type) return annot;
    }
    throw Error("The annotation is " + TypeDescription(type) + " annotation, not " + KindsOf(types) + " annotation");
}

// An exact, case-sensitive match; a subtype missing from the table gives ZDL_AnnotType_Unknown,
// not an error.
ZDL_AnnotType TypeOfSubtype(const std::string& subtype) {
    for (size_t i = 0; i < kSubtypes.size(); ++i) {
        if (subtype == kSubtypes[i]) return ZDL_AnnotType(i);
    }
    return ZDL_AnnotType_Unknown;
}

// Types not listed, ZDL_AnnotType_Unknown among them, count as no markup, so a new markup type has
// to be added here by hand.
bool IsMarkupType(ZDL_AnnotType type) {
    switch (type) {
        case ZDL_AnnotType_Text:
        case ZDL_AnnotType_FreeText:
        case ZDL_AnnotType_Line:
        case ZDL_AnnotType_Square:
        case ZDL_AnnotType_Circle:
        case ZDL_AnnotType_Polygon:
        case ZDL_AnnotType_PolyLine:
        case ZDL_AnnotType_Highlight:
        case ZDL_AnnotType_Underline:
        case ZDL_AnnotType_Squiggly:
        case ZDL_AnnotType_StrikeOut:
        case ZDL_AnnotType_Stamp:
        case ZDL_AnnotType_Caret:
        case ZDL_AnnotType_Ink:
        case ZDL_AnnotType_FileAttachment:
        case ZDL_AnnotType_Sound:
        case ZDL_AnnotType_Redact:
        case ZDL_AnnotType_Projection:
            return true;
        default:
            return false;
    }
}

std::string TypeDescription(ZDL_AnnotType type) {
    // Values outside the enumeration are mapped to the unknown entry, because this runs while an
    // error message is being built and must not index past the table.
    const int index = type < 0 || type > ZDL_AnnotType_Unknown ? int(ZDL_AnnotType_Unknown) : int(type);
    return kDescriptions[size_t(index)];
}

}  // namespace corvan::annotations
