#include "objects/obj.hpp"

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
    if (step.index < 0) {
        auto found = parent->m_keyed.find(step.key);
        if (found != parent->m_keyed.end()) return reinterpret_cast<ZDL_Obj>(uintptr_t(found->second));
    } else if (auto found = parent->m_indexed.find(step.index); found != parent->m_indexed.end()) {
        return reinterpret_cast<ZDL_Obj>(uintptr_t(found->second.first));
    }
    auto node = std::make_shared<ObjNode>(parent, step);
    const uint64_t handle = HandleValue(Register<ZDL_Obj>(node, document->Handle()));
    if (step.index < 0) {
        parent->m_keyed[step.key] = handle;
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
    return address;
}

void ObjNode::Visit(const ObjNode& other,
                    const std::function<void(engine::ObjCursor&, engine::ObjCursor&)>& body) const {
    const auto document = Doc();
    if (other.Doc() != document) throw Error("The objects belong to different documents");
    document->File().Visit(Address(), other.Address(), body);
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

}  // namespace corvan
