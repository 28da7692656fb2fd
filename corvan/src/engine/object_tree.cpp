/*
 * Copies an object and what it refers to into nested ObjTree values. ReadTree locks the file once
 * for the whole walk; Read then copies one object through a cursor, and Child goes on below it,
 * either a step further in the same indirect object or afresh at another number. One budget for
 * the whole walk and the set of numbers on the current path stop it when it grows too large or
 * turns back on itself.
 */
#include "engine/object_tree.hpp"

#include <set>

#include "engine/pdf_file_impl.hpp"

namespace corvan::engine {

// Searches this level only. The pointer is good as long as `entries` is not changed.
const ObjTree* ObjTree::Find(const std::string& key) const {
    for (const auto& [name, value] : entries) {
        if (name == key) return &value;
    }
    return nullptr;
}

namespace {

class TreeReader {
public:
    TreeReader(PdfFile::Impl& file, const ObjAddress& root, size_t max_nodes) : m_file(file), m_budget(max_nodes) {
        // Entered here because Child records only what it follows; a reference back to the root is
        // then caught at once.
        if (root.steps.empty() && root.number > 0) m_path.insert(root.number);
    }

    ObjTree Read(const ObjAddress& address, int base, std::vector<ObjStep> steps, int depth) {
        // With a limit of 2 the third object throws.
        if (m_budget-- == 0) throw Error("The object refers to too many others");
        ObjTree tree;
        tree.base = base;
        tree.steps = std::move(steps);
        ObjCursor cursor(Context(), m_file.pdf, m_file, address);
        tree.kind = cursor.Kind();
        switch (tree.kind) {
            case ObjKind::Bool:
                tree.flag = cursor.Bool();
                break;
            case ObjKind::Number:
                tree.number = cursor.Number();
                break;
            case ObjKind::String:
                tree.text = cursor.Bytes();
                break;
            case ObjKind::Name:
                tree.text = cursor.Name();
                break;
            case ObjKind::Array:
                // At depth 0 a container keeps its kind but gets no children.
                for (size_t i = 0; i < cursor.Size() && depth > 0; ++i) {
                    tree.items.push_back(Child(cursor, address, tree, ObjStep{{}, int(i)}, depth));
                }
                break;
            case ObjKind::Dict:
            case ObjKind::Stream:
                if (tree.kind == ObjKind::Stream) tree.data = cursor.StreamData(true, true);
                for (const std::string& key : cursor.Keys()) {
                    if (depth > 0) tree.entries.emplace_back(key, Child(cursor, address, tree, ObjStep{key}, depth));
                }
                break;
            case ObjKind::Null:
                break;
        }
        return tree;
    }

private:
    ObjTree Child(const ObjCursor& parent, const ObjAddress& address, const ObjTree& tree, const ObjStep& step,
                  int depth) {
        const auto child = parent.ChildAt(step);
        if (!child) return {};
        if (!child->indirect) {
            ObjAddress below = address;
            below.steps.push_back(step);
            auto steps = tree.steps;
            steps.push_back(step);
            return Read(below, tree.base, std::move(steps), depth - 1);
        }
        if (!m_path.insert(child->number).second) throw Error("The object refers to itself");
        ObjTree read = Read(ObjAddress{child->number, {}}, child->number, {}, depth - 1);
        // Taken out again, so an object shared by two siblings is read twice and only a real cycle
        // is an error.
        m_path.erase(child->number);
        return read;
    }

    PdfFile::Impl& m_file;
    size_t m_budget;
    std::set<int> m_path;  // the indirect objects that the walk is inside of
};

}  // namespace

ObjTree ReadTree(PdfFile& file, const ObjAddress& address, int depth, size_t max_nodes) {
    std::lock_guard lock(file.impl().mutex);
    return TreeReader(file.impl(), address, max_nodes).Read(address, 0, {}, depth);
}

}  // namespace corvan::engine
