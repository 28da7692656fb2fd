/*
 * Keeps an FDF document as an object file in m_document and finds, makes and names the fields in
 * it. Data is reached from the trailer through Root to the FDF dictionary, looked up afresh on
 * each call. Create and Read leave a document that has this dictionary, and PublishFDF then gives
 * it a handle that owns the inner one. Walks over whole field trees use a stack and a record of
 * visited nodes, so a loop in Kids cannot trap them.
 */
#include "forms/fdf_document.hpp"

#include "engine/pdf_file.hpp"

namespace corvan::forms {

using engine::Value;
namespace a = corvan::access;

std::shared_ptr<FDFDocument> FDFDocument::Create() {
    auto fdf = std::make_shared<FDFDocument>();
    const ZDL_PDFDoc handle = Document::Open(engine::PdfFile::Empty());
    fdf->m_document = Resolve(handle);
    const ZDL_Obj trailer = ObjNode::HandleOf(*fdf->m_document, 0);
    const ZDL_Obj root = a::NewObject(*fdf->m_document, Value::Dict());
    a::Put(root, "FDF", Value::Dict());
    // The trailer names the catalog by reference, so `root` must be an object with a number of its
    // own; hence NewObject above.
    a::Put(trailer, "Root", Value::Reference(a::NumberOf(root)));
    return fdf;
}

std::shared_ptr<FDFDocument> FDFDocument::Read(const std::string& bytes) {
    if (bytes.empty()) throw Error("The FDF data is empty");
    auto fdf = std::make_shared<FDFDocument>();
    ZDL_PDFDoc handle = nullptr;
    try {
        handle =
            Document::Open(engine::PdfFile::FromBuffer(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    } catch (const std::exception& error) {
        throw Error(std::string("The FDF data cannot be read: ") + error.what());
    }
    fdf->m_document = Resolve(handle);
    if (!a::IsDict(a::Get(fdf->Root(), "FDF"))) {
        // Open has already registered this handle and no FDF handle owns it yet, so it is released
        // here before the throw.
        Unregister(handle);
        throw Error("The file has no FDF dictionary");
    }
    return fdf;
}

// Needs a handle that is already registered; from then on the inner document's handle ends with
// it.
void FDFDocument::Adopt(ZDL_FDFDoc handle) {
    SetOwner(m_document->Handle(), handle);
}

ZDL_Obj FDFDocument::Root() const {
    const ZDL_Obj root = a::Get(ObjNode::HandleOf(*m_document, 0), "Root");
    if (!a::IsDict(root)) throw Error("The FDF document has no catalog");
    return root;
}

ZDL_Obj FDFDocument::FDF() const {
    const ZDL_Obj root = Root();
    // Although const, this can change the file: a missing dictionary is added even when the caller
    // only reads, as in Fields(false).
    if (!a::IsDict(a::Get(root, "FDF"))) a::Put(root, "FDF", Value::Dict());
    return a::Get(root, "FDF");
}

// An entry that is not an array counts as missing: with `make` it is replaced by an empty array,
// without it the result is null.
ZDL_Obj FDFDocument::Fields(bool make) const {
    const ZDL_Obj fdf = FDF();
    if (!a::IsArray(a::Get(fdf, "Fields")) && make) a::Put(fdf, "Fields", Value::Array());
    const ZDL_Obj fields = a::Get(fdf, "Fields");
    return a::IsArray(fields) ? fields : nullptr;
}

ZDL_Obj FDFDocument::Annots(bool make) const {
    const ZDL_Obj fdf = FDF();
    if (!a::IsArray(a::Get(fdf, "Annots")) && make) a::Put(fdf, "Annots", Value::Array());
    const ZDL_Obj annots = a::Get(fdf, "Annots");
    return a::IsArray(annots) ? annots : nullptr;
}

std::vector<std::pair<std::string, ZDL_Obj>> FDFDocument::TerminalFields() const {
    std::vector<std::pair<std::string, ZDL_Obj>> found;
    a::Visited seen;
    struct Step {
        ZDL_Obj node;
        std::string prefix;
    };
    std::vector<Step> stack;
    const ZDL_Obj fields = Fields(false);
    // Pushed from last to first, so that the stack gives the fields back in file order.
    for (int i = a::Size(fields) - 1; i >= 0; --i) stack.push_back({a::At(fields, i), ""});
    while (!stack.empty()) {
        const Step step = stack.back();
        stack.pop_back();
        // Each node passes once, so a field listed twice is reported only at its first place.
        if (!a::IsDict(step.node) || !seen.First(step.node)) continue;
        const std::string part = a::TextAt(step.node, "T").value_or("");
        // A kid "zip" below "address" becomes "address.zip".
        const std::string name = step.prefix.empty() ? part : step.prefix + "." + part;
        const ZDL_Obj kids = a::Get(step.node, "Kids");
        if (a::Size(kids) == 0) {
            found.emplace_back(name, step.node);
        } else {
            for (int i = a::Size(kids) - 1; i >= 0; --i) stack.push_back({a::At(kids, i), name});
        }
    }
    return found;
}

// Goes down one level for each dotted part: for "a.b" it seeks "a" in Fields, then "b" in the Kids
// of "a". The first match on a level wins. Without `make` the first gap returns null; with it the
// gap is filled.
ZDL_Obj FDFDocument::Field(const std::string& name, bool make) const {
    if (name.empty()) throw Error("A field needs a name");
    ZDL_Obj level = Fields(make);
    ZDL_Obj node = nullptr;
    size_t begin = 0;
    for (;;) {
        const size_t dot = name.find('.', begin);
        const std::string part = name.substr(begin, dot == std::string::npos ? std::string::npos : dot - begin);
        if (part.empty()) throw Error("The field name \"" + name + "\" has an empty part");
        ZDL_Obj next = nullptr;
        for (int i = 0, n = a::Size(level); i < n && !next; ++i) {
            const ZDL_Obj kid = a::At(level, i);
            if (a::TextAt(kid, "T").value_or("") == part) next = kid;
        }
        if (!next) {
            if (!make) return nullptr;
            next = a::NewObject(*m_document, Value::Dict());
            a::Put(next, "T", Value::TextString(part));
            if (node) a::Put(next, "Parent", Value::Reference(a::NumberOf(node)));
            a::Append(level, Value::Reference(a::NumberOf(next)));
        }
        node = next;
        if (dot == std::string::npos) return node;
        // Reached only when more parts follow. With `make`, asking for "a.b" where "a" has no Kids
        // turns "a" from a terminal field into a parent.
        if (!a::IsArray(a::Get(node, "Kids"))) {
            if (!make) return nullptr;
            a::Put(node, "Kids", Value::Array());
        }
        level = a::Get(node, "Kids");
        begin = dot + 1;
    }
}

std::string FDFDocument::Write(const engine::PdfFile::Delivery& deliver) const {
    engine::WriteOptions options;
    options.remove_unused = true;
    // Takes the place of the PDF header line, so that readers recognise the file as FDF.
    options.header = "%FDF-1.2";
    return m_document->File().Save(options, deliver);
}

namespace {

/// The names of `field` and the fields above it, from the top, found by a walk down from `fields`; empty when
/// the walk does not reach it.
std::vector<std::string> PathFromTop(ZDL_Obj field, ZDL_Obj fields) {
    struct Step {
        ZDL_Obj node;
        size_t depth;
    };
    std::vector<Step> stack;
    for (int i = a::Size(fields) - 1; i >= 0; --i) stack.push_back({a::At(fields, i), 0});
    std::vector<std::string> path;
    a::Visited seen;
    while (!stack.empty()) {
        const Step step = stack.back();
        stack.pop_back();
        if (!a::IsDict(step.node) || !seen.First(step.node)) continue;
        // Cuts off the names of a branch already finished. With kids b and c under a, the path is
        // [a, b] at b; at c, of depth 1, it shrinks to [a] and becomes [a, c].
        path.resize(step.depth);
        path.push_back(a::TextAt(step.node, "T").value_or(""));
        if (a::Same(step.node, field)) return path;
        const ZDL_Obj kids = a::Get(step.node, "Kids");
        for (int i = a::Size(kids) - 1; i >= 0; --i) stack.push_back({a::At(kids, i), step.depth + 1});
    }
    return {};
}

}  // namespace

std::string FDFFieldName(ZDL_Obj field, ZDL_Obj fields) {
    std::vector<std::string> parts = PathFromTop(field, fields);
    if (parts.empty()) {
        a::Visited seen;
        // Climbs from the field, so each name goes in front of those below it; `seen` ends the
        // climb if Parent entries form a loop.
        for (ZDL_Obj node = field; a::IsDict(node) && seen.First(node); node = a::Get(node, "Parent")) {
            parts.insert(parts.begin(), a::TextAt(node, "T").value_or(""));
        }
    }
    std::string name;
    // A field without /T adds no part of its own (ISO 32000-1 12.7.3.2).
    for (const auto& part : parts) {
        // The parts "a", "" and "b" give "a.b", since a dot is added only between parts that have
        // text.
        if (!part.empty()) name += (name.empty() ? "" : ".") + part;
    }
    return name;
}

ZDL_FDFDoc PublishFDF(const std::shared_ptr<FDFDocument>& fdf) {
    const ZDL_FDFDoc handle = Register<ZDL_FDFDoc>(fdf);
    // Comes after Register, because Adopt needs the new handle as owner.
    fdf->Adopt(handle);
    return handle;
}

}  // namespace corvan::forms
