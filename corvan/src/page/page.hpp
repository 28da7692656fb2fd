// A page of a document, named by the object number of its dictionary so that it survives page edits.
#pragma once

#include <memory>

#include "open_document/document.hpp"
#include "runtime/geometry.hpp"

namespace corvan {

class Page {
public:
    Page(std::weak_ptr<Document> document, int number) : m_document(std::move(document)), m_number(number) {}

    /// The handle of page `page_number` (from 1) of `document`; asking twice gives the same handle.
    static ZDL_Page HandleOf(Document& document, uint32_t page_number);
    /// The handle of the page whose dictionary is object `number`, in the sequence or not.
    static ZDL_Page HandleOfObject(Document& document, int number);

    std::shared_ptr<Document> Doc() const;
    int ObjectNumber() const { return m_number; }
    /// Whether the page is in its document's page tree.
    bool InTree() const;
    /// Its place in the sequence, from 0, or -1.
    int Index() const { return Doc()->File().PageIndexOf(m_number); }
    engine::PageGeometry Geometry() const { return Doc()->File().Geometry(m_number); }

private:
    std::weak_ptr<Document> m_document;
    int m_number;
};

template <>
struct HandleObject<ZDL_Page> {
    using type = Page;
};

/// Maps `box`, turned by `quarter_turns` clockwise, onto [0, W] x [0, H] with its top-left corner on the origin
/// and y downwards; with `flip_y` false, y grows upwards from the bottom-left corner instead.
Matrix ViewMatrix(const Box& box, int quarter_turns, bool flip_y);

}  // namespace corvan
