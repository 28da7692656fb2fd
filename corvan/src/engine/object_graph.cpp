/*
 * Reads the trailer and what it reaches into plain values that hold no engine pointers. Direct
 * children are read by recursion, while a reference is stored as a number and its object queued,
 * so a long chain of objects costs queue entries rather than stack. Lookups afterwards go through
 * Resolve and Get, which turn those numbers back into values.
 */
#include "engine/object_graph.hpp"

#include <deque>

#include "engine/pdf_file_impl.hpp"

namespace corvan::engine {

const GraphValue* GraphValue::Find(const std::string& key) const {
    for (const auto& [name, value] : entries) {
        if (name == key) return &value;
    }
    return nullptr;
}

// One step is enough, because the reader stores what an object holds and sets `reference` only on
// children, never on an entry of `objects`. The shared null is static so that the answer can be
// returned by reference.
const GraphValue& ObjectGraph::Resolve(const GraphValue& value) const {
    static const GraphValue kNull;
    // Callers hold the values they pass, so the reference answered outlives the call.
    // NOLINTNEXTLINE(bugprone-return-const-ref-from-parameter)
    if (!value.reference) return value;
    const auto found = objects.find(value.reference);
    return found == objects.end() ? kNull : found->second;
}

// A key whose value is null, directly or through a reference, counts as absent. `dict` itself is
// not resolved: an unresolved reference has no entries and gives null for every key, so pass it
// through Resolve first.
const GraphValue* ObjectGraph::Get(const GraphValue& dict, const std::string& key) const {
    const GraphValue* entry = dict.Find(key);
    if (!entry) return nullptr;
    const GraphValue& resolved = Resolve(*entry);
    return resolved.kind == ObjKind::Null ? nullptr : &resolved;
}

namespace {

class GraphReader {
public:
    GraphReader(PdfFile::Impl& file, size_t max_objects) : m_file(file), m_budget(max_objects) {}

    ObjectGraph Read() {
        ObjectGraph graph;
        graph.trailer = Value(ObjAddress{0, {}}, 0);
        while (!m_pending.empty()) {
            const int number = m_pending.front();
            m_pending.pop_front();
            try {
                // An error anywhere in an object's direct values discards the whole object, not
                // just the failing part. The trailer is read outside this try, so its errors reach
                // the caller.
                graph.objects[number] = Value(ObjAddress{number, {}}, 0);
            } catch (const Error&) {
                // An object that does not parse reads as null, as the renderer takes it.
                graph.objects[number] = GraphValue();
            }
        }
        return graph;
    }

private:
    static constexpr int kMaxDepth = 100;

    GraphValue Value(const ObjAddress& address, int depth) {
        if (m_budget-- == 0) throw Error("The document has too many objects to check");
        GraphValue value;
        ObjCursor cursor(Context(), m_file.pdf, m_file, address);
        value.kind = cursor.Kind();
        switch (value.kind) {
            case ObjKind::Bool:
                value.flag = cursor.Bool();
                break;
            case ObjKind::Number:
                value.number = cursor.Number();
                break;
            case ObjKind::String:
                value.text = cursor.Bytes();
                break;
            case ObjKind::Name:
                value.text = cursor.Name();
                break;
            case ObjKind::Array:
                for (size_t i = 0; i < cursor.Size(); ++i) {
                    value.items.push_back(Child(cursor, address, ObjStep{{}, int(i)}, depth));
                }
                break;
            case ObjKind::Dict:
            case ObjKind::Stream:
                for (const std::string& key : cursor.Keys()) {
                    value.entries.emplace_back(key, Child(cursor, address, ObjStep{key}, depth));
                }
                break;
            case ObjKind::Null:
                break;
        }
        return value;
    }

    // References are handled before the depth limit, so they are kept at any level; a direct value
    // below level 100 reads as null. For 5 0 R the result has `reference` 5 and kind Null, and
    // object 5 is queued if it is new.
    GraphValue Child(const ObjCursor& parent, const ObjAddress& address, const ObjStep& step, int depth) {
        const auto child = parent.ChildAt(step);
        if (!child) return {};
        if (child->indirect) {
            GraphValue reference;
            reference.reference = child->number;
            // Each object is read once, which also ends every cycle.
            if (m_seen.insert(child->number).second) m_pending.push_back(child->number);
            return reference;
        }
        if (depth >= kMaxDepth) return {};
        // The path is extended in a copy, since the caller reuses `address` for the next sibling.
        ObjAddress below = address;
        below.steps.push_back(step);
        return Value(below, depth + 1);
    }

    PdfFile::Impl& m_file;
    size_t m_budget;
    std::set<int> m_seen;
    std::deque<int> m_pending;
};

}  // namespace

ObjectGraph ReadObjectGraph(PdfFile& file, size_t max_objects) {
    // The lock covers the whole read, because every cursor works on the shared document; the
    // finished graph needs no lock.
    std::lock_guard lock(file.impl().mutex);
    return GraphReader(file.impl(), max_objects).Read();
}

}  // namespace corvan::engine
