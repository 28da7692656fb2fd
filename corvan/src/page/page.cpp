/*
 * Turns page numbers and object numbers into page handles and builds the matrix that shows a page
 * box. Handles asked for by page number go through the lookup by object number, so both ways meet
 * in the document's own table. A page holds its document weakly: Doc throws once it is gone, while
 * InTree then answers false.
 */
#include "page/page.hpp"

namespace corvan {

ZDL_Page Page::HandleOf(Document& document, uint32_t page_number) {
    return HandleOfObject(document, document.File().PageObjectNumber(int(page_number) - 1));
}

ZDL_Page Page::HandleOfObject(Document& document, int number) {
    return document.Inner<ZDL_Page>(uint64_t(number),
                                    [&] { return std::make_shared<Page>(document.weak_from_this(), number); });
}

std::shared_ptr<Document> Page::Doc() const {
    auto document = m_document.lock();
    if (!document) throw Error("The page's document has been destroyed");
    return document;
}

bool Page::InTree() const {
    auto document = m_document.lock();
    return document && document->File().PageIndexOf(m_number) >= 0;
}

Matrix ViewMatrix(const Box& box, int quarter_turns, bool flip_y) {
    const auto [x1, y1, x2, y2] = box;
    Matrix m;
    // Brings negative and large turns into 0 to 3: -1 becomes 3 and 5 becomes 1.
    switch (((quarter_turns % 4) + 4) % 4) {
        case 0:
            m = {1, 0, 0, -1, -x1, y2};
            break;
        case 1:
            m = {0, 1, 1, 0, -y1, -x1};
            break;
        case 2:
            m = {-1, 0, 0, 1, x2, -y1};
            break;
        default:
            m = {0, -1, -1, 0, y2, x2};
            break;
    }
    if (flip_y) return m;
    // The height after turning: a 200 by 300 box turned once is 200 high, and the flip maps y to
    // 200 - y.
    const double height = quarter_turns % 2 ? box.Width() : box.Height();
    return m.Then({1, 0, 0, -1, 0, height});
}

}  // namespace corvan
