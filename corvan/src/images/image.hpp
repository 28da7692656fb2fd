// An image of a document: the handle of one image object, which ends with the document.
#pragma once

#include <functional>
#include <memory>

#include "corvan/images.h"
#include "engine/image_pixels.hpp"
#include "engine/objects.hpp"
#include "open_document/document.hpp"

namespace corvan::images {

class Image {
public:
    Image(const std::shared_ptr<Document>& document, int number) : m_document(document), m_number(number) {}

    /// A new handle for image object `number` of `document`; anything but an image is an error.
    static ZDL_Image Publish(const std::shared_ptr<Document>& document, int number);

    std::shared_ptr<Document> Doc() const;
    int Number() const { return m_number; }
    /// What the object says of itself; an error once it is no image.
    engine::ImageInfo Info() const { return engine::DescribeImage(Doc()->File(), m_number); }
    engine::ImagePixels Pixels(bool keep_cmyk) const { return engine::DecodeImage(Doc()->File(), m_number, keep_cmyk); }
    /// Edits the image object, which must still be an image; drawings see the change.
    void Edit(const std::function<void(engine::ObjCursor&)>& body) const;

private:
    std::weak_ptr<Document> m_document;
    int m_number;
};

}  // namespace corvan::images

namespace corvan {
template <>
struct HandleObject<ZDL_Image> {
    using type = images::Image;
};
}  // namespace corvan
