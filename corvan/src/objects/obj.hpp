// The handle of an object: indirect object n (0: the trailer), or the key or index under a parent handle. Asking
// twice for one place gives one handle; array edits move the indices of the handles below them.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/objects.hpp"
#include "open_document/document.hpp"

namespace corvan {

class ObjNode : public std::enable_shared_from_this<ObjNode> {
public:
    ObjNode(std::weak_ptr<Document> document, int number) : m_document(std::move(document)), m_number(number) {}
    ObjNode(std::shared_ptr<ObjNode> parent, engine::ObjStep step)
        : m_document(parent->m_document), m_parent(std::move(parent)), m_step(std::move(step)) {}

    /// The handle of indirect object `number` (0: the trailer) of `document`.
    static ZDL_Obj HandleOf(Document& document, int number);
    /// The handle of what lies under `step` of `parent`, or null when nothing does.
    static ZDL_Obj ChildOf(const std::shared_ptr<ObjNode>& parent, const engine::ObjStep& step);

    std::shared_ptr<Document> Doc() const;
    /// The object number of an indirect object, 0 for a direct one and for the trailer.
    int Number() const { return m_parent || Detached() ? 0 : m_number; }
    /// A free-standing object of an object set, which belongs to no document.
    bool Detached() const;
    engine::ObjAddress Address() const;

    /// Runs `body` on the object, under its file's mutex.
    void Visit(const std::function<void(engine::ObjCursor&)>& body) const { Doc()->File().Visit(Address(), body); }
    /// Runs `body` on this object and `other`, under the mutexes of both their files.
    void Visit(const ObjNode& other, const std::function<void(engine::ObjCursor&, engine::ObjCursor&)>& body) const;

    /// Keeps the handles below an array right after an element was inserted (`delta` 1) or erased (-1) at `index`.
    void Shift(int index, int delta);
    /// Keeps the handles of an entry, and of its key, with the entry after it moved from `from` to `to`.
    void Rename(const std::string& from, const std::string& to);

    /// A mark of the caller's own for its walks over objects; it is kept while the document is open, never saved.
    /// A mark counts only while the document's marks have not been cleared since it was set.
    bool Marked() const { return m_marked_in != 0 && m_marked_in == Doc()->MarkRound(); }
    void SetMark(bool mark) { m_marked_in = mark ? Doc()->MarkRound() : 0; }

private:
    std::weak_ptr<Document> m_document;
    int m_number = 0;
    std::shared_ptr<ObjNode> m_parent;
    engine::ObjStep m_step;
    bool m_erased = false;
    std::atomic<uint64_t> m_marked_in = 0;        // the document's mark round when it was marked, or 0
    std::map<std::string, uint64_t> m_keyed;      // handles of direct children by key
    std::map<std::string, uint64_t> m_key_names;  // handles of the keys themselves
    std::map<int, std::pair<uint64_t, std::weak_ptr<ObjNode>>> m_indexed;  // by index
};

template <>
struct HandleObject<ZDL_Obj> {
    using type = ObjNode;
};

}  // namespace corvan
