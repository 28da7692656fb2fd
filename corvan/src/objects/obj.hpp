// An object of a document, named by its object number.
#pragma once

#include <memory>

#include "document/document.hpp"

namespace corvan {

class ObjNode {
public:
    ObjNode(std::weak_ptr<Document> document, int number) : m_document(std::move(document)), m_number(number) {}

    /// The one handle of indirect object `number` of `document`.
    static ZDL_Obj HandleOf(Document& document, int number) {
        return document.Inner<ZDL_Obj>(uint64_t(number),
                                       [&] { return std::make_shared<ObjNode>(document.weak_from_this(), number); });
    }

    std::shared_ptr<Document> Doc() const {
        auto document = m_document.lock();
        if (!document) throw Error("The object's document has been destroyed");
        return document;
    }
    int Number() const { return m_number; }

private:
    std::weak_ptr<Document> m_document;
    int m_number;
};

template <>
struct HandleObject<ZDL_Obj> {
    using type = ObjNode;
};

}  // namespace corvan
