/*
 * Reads values out of a document's objects by address, and writes new objects and stream data back
 * through the same file interface. The typed reads all ask KindAt first and come back empty on a
 * mismatch, so callers can probe damaged or incomplete objects without catching errors for a
 * missing entry. The larger functions build on them: page content is gathered by stream number,
 * resources are sought up the page tree, and a Type 3 glyph is found by turning a code into a name
 * and the name into a procedure. Nothing is cached here, so each call reads the document as it
 * stands at that moment.
 */
#include "content/object_reading.hpp"

#include <set>

#include "filters/codec.hpp"

namespace corvan::content {

// Appends to a copy of the node's own address, so the node is unchanged and a chain such as
// Encoding, then Differences, is walked in the order given.
engine::ObjAddress Below(const ObjNode& node, std::initializer_list<engine::ObjStep> steps) {
    engine::ObjAddress address = node.Address();
    address.steps.insert(address.steps.end(), steps.begin(), steps.end());
    return address;
}

// Two routes lead to an empty result: the visit never runs the lambda because nothing is present,
// or walking the address throws an Error. The typed reads below rely on both looking the same.
std::optional<engine::ObjKind> KindAt(Document& document, const engine::ObjAddress& address) {
    std::optional<engine::ObjKind> kind;
    try {
        document.File().VisitIfPresent(address, [&](engine::ObjCursor& c) { kind = c.Kind(); });
    } catch (const Error&) {
        return std::nullopt;  // nothing is there
    }
    return kind;
}

std::optional<double> NumberAt(Document& document, const engine::ObjAddress& address) {
    std::optional<double> value;
    // An empty optional never equals a kind, so this one test turns away both a missing object and
    // one of another kind. The typed accessor on the cursor is reached only once the kind is known
    // to match.
    if (KindAt(document, address) != engine::ObjKind::Number) return value;
    document.File().Visit(address, [&](engine::ObjCursor& c) { value = c.Number(); });
    return value;
}

std::optional<std::string> NameAt(Document& document, const engine::ObjAddress& address) {
    std::optional<std::string> value;
    if (KindAt(document, address) != engine::ObjKind::Name) return value;
    document.File().Visit(address, [&](engine::ObjCursor& c) { value = c.Name(); });
    return value;
}

std::optional<bool> BoolAt(Document& document, const engine::ObjAddress& address) {
    std::optional<bool> value;
    if (KindAt(document, address) != engine::ObjKind::Bool) return value;
    document.File().Visit(address, [&](engine::ObjCursor& c) { value = c.Bool(); });
    return value;
}

// All or nothing: [1 2 /X] gives an empty vector, not {1, 2}, so a caller never mistakes a
// shortened list for a whole one. An empty array gives the same result as a missing one.
std::vector<double> NumbersAt(Document& document, const engine::ObjAddress& address) {
    std::vector<double> numbers;
    size_t size = 0;
    if (KindAt(document, address) != engine::ObjKind::Array) return numbers;
    document.File().Visit(address, [&](engine::ObjCursor& c) { size = c.Size(); });
    for (size_t i = 0; i < size; ++i) {
        engine::ObjAddress item = address;
        // An empty key with an index is how a step into an array is written; a dictionary step
        // carries just the key.
        item.steps.push_back({"", int(i)});
        const auto number = NumberAt(document, item);
        if (!number) return {};
        numbers.push_back(*number);
    }
    return numbers;
}

// Any count other than six, including the empty list NumbersAt gives for a missing or mixed array,
// falls back to the default Matrix.
Matrix MatrixAt(Document& document, const engine::ObjAddress& address) {
    const auto n = NumbersAt(document, address);
    if (n.size() != 6) return {};
    return {n[0], n[1], n[2], n[3], n[4], n[5]};
}

/// Filters that only images may use: a content stream with one is damage, and the renderer leaves it out too.
namespace {

// /Filter may be a single name or an array of names, so both forms are collected before the
// comparison. A stream with no filter leaves the list empty and yields false.
bool HasImageFilter(Document& document, const engine::ObjAddress& stream) {
    engine::ObjAddress filter = stream;
    filter.steps.push_back({"Filter"});
    std::vector<std::string> names;
    if (auto name = NameAt(document, filter)) {
        names.push_back(*name);
    } else if (KindAt(document, filter) == engine::ObjKind::Array) {
        // Reads at most eight entries without asking for the array's size: an index past the end
        // simply yields no name.
        for (int i = 0; i < 8; ++i) {
            engine::ObjAddress item = filter;
            item.steps.push_back({"", i});
            if (auto n = NameAt(document, item)) names.push_back(*n);
        }
    }
    for (const auto& n : names) {
        // DCT and CCF are the abbreviated spellings PDF defines for inline images; they are
        // matched alongside the full names.
        if (n == "JBIG2Decode" || n == "DCTDecode" || n == "JPXDecode" || n == "CCITTFaxDecode" || n == "DCT" ||
            n == "CCF")
            return true;
    }
    return false;
}

}  // namespace

std::string ContentBytes(Document& document, const engine::ObjAddress& stream) {
    std::string bytes;
    // The kind is tested first so that the filter lookup runs only on a real stream.
    if (KindAt(document, stream) != engine::ObjKind::Stream || HasImageFilter(document, stream)) return bytes;
    try {
        document.File().Visit(stream, [&](engine::ObjCursor& c) { bytes = c.StreamData(true, true); });
    } catch (const Error&) {
        bytes.clear();  // a stream that cannot be decoded draws nothing, here as in the renderer
    }
    return bytes;
}

namespace {

// Containers come out empty here, since their contents are added afterwards by Fill; kinds without
// a case of their own become null.
engine::Value ScalarOf(const engine::Operand& operand) {
    using Kind = engine::Operand::Kind;
    switch (operand.kind) {
        case Kind::Bool:
            return engine::Value::Bool(operand.flag);
        case Kind::Number:
            return engine::Value::Number(operand.number);
        case Kind::Name:
            return engine::Value::Name(operand.text);
        case Kind::String:
            return engine::Value::String(operand.text);
        case Kind::Array:
            return engine::Value::Array();
        case Kind::Dict:
            return engine::Value::Dict();
        default:
            return engine::Value::Null();
    }
}

/// Fills the container at `address` with the items or entries of `operand`.
void Fill(engine::PdfFile& file, const engine::ObjAddress& address, const engine::Operand& operand) {
    const bool array = operand.kind == engine::Operand::Kind::Array;
    const size_t count = array ? operand.items.size() : operand.entries.size();
    for (size_t i = 0; i < count; ++i) {
        const engine::Operand& value = array ? operand.items[i] : operand.entries[i].value;
        // Each item is stored first, nested containers as empty ones, and the recursion then
        // addresses that stored container. For [1 [2 3]], 1 goes in at index 0 and an empty array
        // at 1, then the recursive call inserts 2 and 3 below index 1. Items must be added in
        // ascending order, because each index is also the array's current length.
        file.Visit(address, [&](engine::ObjCursor& c) {
            if (array) {
                c.Insert(i, ScalarOf(value));
            } else {
                c.Put(operand.entries[i].key, ScalarOf(value));
            }
        });
        if (value.kind == engine::Operand::Kind::Array || value.kind == engine::Operand::Kind::Dict) {
            engine::ObjAddress below = address;
            below.steps.push_back(array ? engine::ObjStep{"", int(i)} : engine::ObjStep{operand.entries[i].key});
            Fill(file, below, value);
        }
    }
}

}  // namespace

// Handles /Contents as one stream or as an array of them. Direct entries are passed over, since
// ContentBytes is addressed by object number. A stream that yields no bytes still adds its
// newline, and a page without contents gives an empty string.
std::string PageContent(Document& document, const ObjNode& page) {
    // Streams are indirect objects; their data is read by their numbers.
    std::vector<int> streams;
    document.File().Visit(page.Address(), [&](engine::ObjCursor& page_dict) {
        const auto contents = page_dict.ChildAt({"Contents"});
        if (contents && contents->indirect) streams.push_back(contents->number);
    });
    const engine::ObjAddress contents = Below(page, {{"Contents"}});
    if (KindAt(document, contents) == engine::ObjKind::Array) {
        // When /Contents is a reference to an array, the number collected above is the array's
        // own, not a stream's, so it is dropped before the items are listed.
        streams.clear();
        document.File().Visit(contents, [&](engine::ObjCursor& array) {
            for (size_t i = 0; i < array.Size(); ++i) {
                const auto item = array.ChildAt({"", int(i)});
                if (item && item->indirect) streams.push_back(item->number);
            }
        });
    }
    std::string content;
    for (int number : streams) {
        content += ContentBytes(document, {number, {}});
        // Without the separator, a stream ending in "ET" followed by one starting with "Q" would
        // read as the single token "ETQ".
        content += '\n';  // streams are split only between tokens
    }
    return content;
}

// Starts at the page and climbs /Parent until a node has a /Resources dictionary, so the nearest
// one wins. An entry of another kind counts as absent and the climb goes on.
std::shared_ptr<ObjNode> PageResources(Document& document, int page_number) {
    std::set<int> seen;
    auto node = Resolve(ObjNode::HandleOf(document, page_number));
    for (int depth = 0; node && depth < 64; ++depth) {
        if (KindAt(document, Below(*node, {{"Resources"}})) == engine::ObjKind::Dict)
            return Resolve(ChildHandle(node, "Resources"));
        const ZDL_Obj parent = ChildHandle(node, "Parent");
        if (!parent) break;
        auto next = Resolve(parent);
        // A parent chain that loops ends here: if node 3 names itself as parent, 3 is recorded the
        // first time and refused the second. The depth limit separately bounds a very long chain.
        if (!seen.insert(next->Number()).second) break;
        node = next;
    }
    return nullptr;
}

void StoreCompressed(Document& document, int number, const std::string& data) {
    filters::Bytes encoded;
    auto encoder = filters::NewFlateEncoder(-1);
    encoder->Feed({reinterpret_cast<const uint8_t*>(data.data()), data.size()}, encoded);
    // Finish must come before the data is stored, as the encoder may still hold output that Feed
    // has not written.
    encoder->Finish(encoded);
    document.File().Visit(
        {number, {}}, [&](engine::ObjCursor& c) { c.SetStreamData(encoded.data(), encoded.size(), {"FlateDecode"}); });
}

// The object has to exist before Fill runs, because Fill reaches it by its number.
ZDL_Obj Materialize(Document& document, const engine::Operand& operand) {
    const int number = document.File().CreateObject(ScalarOf(operand));
    Fill(document.File(), {number, {}}, operand);
    return ObjNode::HandleOf(document, number);
}

ZDL_Obj ChildHandle(const std::shared_ptr<ObjNode>& node, const std::string& key) {
    return ObjNode::ChildOf(node, {key});
}

namespace {

/// The glyph name of `code` in a Type 3 font's /Encoding /Differences, or "".
std::string GlyphName(Document& document, const ObjNode& font, uint32_t code) {
    const engine::ObjAddress differences = Below(font, {{"Encoding"}, {"Differences"}});
    size_t size = 0;
    if (KindAt(document, differences) != engine::ObjKind::Array) return "";
    document.File().Visit(differences, [&](engine::ObjCursor& c) { size = c.Size(); });
    int64_t next = 0;
    for (size_t i = 0; i < size; ++i) {
        engine::ObjAddress item = differences;
        item.steps.push_back({"", int(i)});
        if (auto number = NumberAt(document, item)) {
            next = int64_t(*number);
        } else if (auto name = NameAt(document, item)) {
            if (next++ == int64_t(code)) return *name;
        }
    }
    return "";
}

}  // namespace

// An empty glyph name stops the search before /CharProcs is touched, and a font without /CharProcs
// also gives null.
ZDL_Obj Type3GlyphProcedure(Document& document, const std::shared_ptr<ObjNode>& font, uint32_t code) {
    const std::string name = GlyphName(document, *font, code);
    const ZDL_Obj procedures = name.empty() ? nullptr : ChildHandle(font, "CharProcs");
    return procedures ? ChildHandle(Resolve(procedures), name) : nullptr;
}

}  // namespace corvan::content
