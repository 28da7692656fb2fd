// Makes image objects in a document from samples or JPEG files, stored as the hints ask.
#pragma once

#include <memory>

#include "engine/objects.hpp"
#include "images/encoder_hints.hpp"
#include "images/jpeg_codec.hpp"
#include "images/raster.hpp"
#include "open_document/document.hpp"

namespace corvan::images {

class ImageBuilder {
public:
    ImageBuilder(std::shared_ptr<Document> document, Encoding encoding)
        : m_document(std::move(document)), m_encoding(encoding) {}

    /// A new image object of `raster` (an image mask when it has no colour space), with a soft mask of its alpha;
    /// its number.
    int Add(const Raster& raster);
    /// A new image object of `layout` (its samples unused) whose data is `data` as it is, under `filter` (none:
    /// samples); the caller has checked that it decodes to the layout.
    int AddEncoded(const Raster& layout, ByteView data, const char* filter);
    /// A JPEG file: its own bytes under /DCTDecode, or its decoded samples when the hints ask for an encoding.
    int AddJpeg(ByteView bytes, const Jpeg& jpeg);

private:
    struct Entry {
        const char* key;
        engine::Value value;
    };
    int Write(std::vector<Entry> entries, ByteView data, const char* filter);

    std::shared_ptr<Document> m_document;
    Encoding m_encoding;
};

/// Refuses samples whose length is not what the dimensions need.
void RequireSampleLength(uint64_t length, int width, int height, int components, int bpc);

}  // namespace corvan::images
