#include "images/image.hpp"

namespace corvan::images {

ZDL_Image Image::Publish(const std::shared_ptr<Document>& document, int number) {
    auto image = std::make_shared<Image>(document, number);
    image->Info();
    return Register<ZDL_Image>(std::move(image), document->Handle());
}

std::shared_ptr<Document> Image::Doc() const {
    auto document = m_document.lock();
    if (!document) throw Error("The image's document is closed");
    return document;
}

void Image::Edit(const std::function<void(engine::ObjCursor&)>& body) const {
    Info();
    auto& file = Doc()->File();
    file.Visit({m_number, {}}, body);
    // The engine keeps images decoded by their object, and would draw the old one.
    engine::ForgetImage(file, m_number);
}

}  // namespace corvan::images
