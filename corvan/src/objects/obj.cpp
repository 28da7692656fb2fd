#include "objects/obj.hpp"

#include "engine/object_import.hpp"

namespace corvan {

ZDL_Obj ObjNode::HandleOf(Document& document, int number) {
    return document.Inner<ZDL_Obj>(uint64_t(number),
                                   [&] { return std::make_shared<ObjNode>(document.weak_from_this(), number); });
}

ZDL_Obj ObjNode::ChildOf(const std::shared_ptr<ObjNode>& parent, const engine::ObjStep& step) {
    std::optional<engine::Child> child;
    parent->Visit([&](engine::ObjCursor& cursor) { child = cursor.ChildAt(step); });
    if (!child) return nullptr;
    const auto document = parent->Doc();
    if (child->indirect) return HandleOf(*document, child->number);
    std::lock_guard lock(document->NodeMutex());
    auto& keyed = step.key_name ? parent->m_key_names : parent->m_keyed;
    if (step.index < 0) {
        auto found = keyed.find(step.key);
        if (found != keyed.end()) return reinterpret_cast<ZDL_Obj>(uintptr_t(found->second));
    } else if (auto found = parent->m_indexed.find(step.index); found != parent->m_indexed.end()) {
        return reinterpret_cast<ZDL_Obj>(uintptr_t(found->second.first));
    }
    auto node = std::make_shared<ObjNode>(parent, step);
    const uint64_t handle = HandleValue(Register<ZDL_Obj>(node, document->Handle()));
    if (step.index < 0) {
        keyed[step.key] = handle;
    } else {
        parent->m_indexed[step.index] = {handle, node};
    }
    return reinterpret_cast<ZDL_Obj>(uintptr_t(handle));
}

std::shared_ptr<Document> ObjNode::Doc() const {
    auto document = m_document.lock();
    if (!document) throw Error("The object's document has been destroyed");
    return document;
}

engine::ObjAddress ObjNode::Address() const {
    engine::ObjAddress address;
    std::vector<engine::ObjStep> reversed;
    const ObjNode* node = this;
    {
        std::lock_guard lock(Doc()->NodeMutex());
        for (; node->m_parent; node = node->m_parent.get()) {
            if (node->m_erased) throw Error("The object was erased from its array");
            reversed.push_back(node->m_step);
        }
    }
    address.number = node->m_number;
    address.steps.assign(reversed.rbegin(), reversed.rend());
    address.detached = Doc()->IsDetached();
    return address;
}

void ObjNode::Visit(const ObjNode& other,
                    const std::function<void(engine::ObjCursor&, engine::ObjCursor&)>& body) const {
    engine::VisitTwo(Doc()->File(), Address(), other.Doc()->File(), other.Address(), body);
}

bool ObjNode::Detached() const {
    const auto document = m_document.lock();
    return document && document->IsDetached();
}

void ObjNode::Shift(int index, int delta) {
    std::lock_guard lock(Doc()->NodeMutex());
    std::map<int, std::pair<uint64_t, std::weak_ptr<ObjNode>>> moved;
    for (auto& [at, entry] : m_indexed) {
        auto node = entry.second.lock();
        if (at < index) {
            moved.emplace(at, entry);
        } else if (delta < 0 && at == index) {
            if (node) node->m_erased = true;  // its handle now names nothing
        } else {
            if (node) node->m_step.index = at + delta;
            moved.emplace(at + delta, entry);
        }
    }
    m_indexed = std::move(moved);
}

void ObjNode::Rename(const std::string& from, const std::string& to) {
    std::lock_guard lock(Doc()->NodeMutex());
    for (auto* keyed : {&m_keyed, &m_key_names}) {
        auto found = keyed->find(from);
        if (found == keyed->end()) continue;
        const uint64_t handle = found->second;
        keyed->erase(found);
        // A handle left under `to` by an entry erased earlier names the moved entry too.
        (*keyed)[to] = handle;
        try {
            auto object = HandleTable::Instance().Find(handle, ClassOf<ZDL_Obj>());
            std::static_pointer_cast<ObjNode>(object)->m_step.key = to;
        } catch (const Error&) {
            keyed->erase(to);  // the document's handles are ending
        }
    }
}

}  // namespace corvan
