/*
 * Writes image objects into a document's file from samples, encoded data or JPEG bytes. The three
 * public ways in gather the dictionary entries and end in Write, which makes the object and sets
 * its data. The Encoding given to the builder decides whether Add deflates and whether AddJpeg
 * keeps the file's bytes; AddEncoded does not look at it. RequireSampleLength stands apart: Add
 * does not call it, so callers with raw samples do so first.
 */
#include "images/image_builder.hpp"

#include <string>

#include "engine/objects.hpp"
#include "filters/codec.hpp"

namespace corvan::images {

namespace {

using engine::Value;

filters::Bytes Deflated(ByteView data) {
    filters::Bytes out;
    auto encoder = filters::NewFlateEncoder(-1);
    encoder->Feed(data, out);
    encoder->Finish(out);
    return out;
}

}  // namespace

void RequireSampleLength(uint64_t length, int width, int height, int components, int bpc) {
    // The size must be positive before it is multiplied as unsigned. 4 x 2 samples of 3 x 8 bits
    // need exactly 24 bytes; more is refused as well as less.
    if (width <= 0 || height <= 0) {
        throw Error("An image needs a width and a height above 0, not " + std::to_string(width) + " x " +
                    std::to_string(height));
    }
    const uint64_t needed = Raster::RowBytes(width, components, bpc) * uint64_t(height);
    if (length != needed) {
        throw Error("The samples hold " + std::to_string(length) + " bytes, and " + std::to_string(width) + " x " +
                    std::to_string(height) + " samples of " + std::to_string(components) + " x " + std::to_string(bpc) +
                    " bits need " + std::to_string(needed));
    }
}

int ImageBuilder::Add(const Raster& raster) {
    int soft_mask = 0;
    if (!raster.alpha.empty()) {
        Raster mask;
        mask.width = raster.width;
        mask.height = raster.height;
        mask.color_space = "DeviceGray";
        mask.samples = raster.alpha;
        // The mask has no alpha of its own, so this call goes one level deep. It comes first
        // because the image's /SMask needs its number.
        soft_mask = Add(mask);
    }
    std::vector<Entry> entries = {{"Width", Value::Number(raster.width)}, {"Height", Value::Number(raster.height)}};
    if (raster.color_space.empty()) {
        // An image mask has one bit a sample by definition, so it gets neither a space nor a
        // depth.
        entries.push_back({"ImageMask", Value::Bool(true)});
    } else {
        entries.push_back({"ColorSpace", Value::Name(raster.color_space)});
        entries.push_back({"BitsPerComponent", Value::Number(raster.bits_per_component)});
    }
    if (soft_mask) entries.push_back({"SMask", Value::Reference(soft_mask)});
    if (m_encoding == Encoding::Raw) return Write(std::move(entries), raster.samples, nullptr);
    const filters::Bytes deflated = Deflated(raster.samples);
    return Write(std::move(entries), deflated, "FlateDecode");
}

int ImageBuilder::AddEncoded(const Raster& layout, ByteView data, const char* filter) {
    return Write({{"Width", Value::Number(layout.width)},
                  {"Height", Value::Number(layout.height)},
                  {"ColorSpace", Value::Name(layout.color_space)},
                  {"BitsPerComponent", Value::Number(layout.bits_per_component)}},
                 data, filter);
}

int ImageBuilder::AddJpeg(ByteView bytes, const Jpeg& jpeg) {
    if (m_encoding != Encoding::Default) return Add(jpeg.raster);
    std::vector<Entry> entries = {{"Width", Value::Number(jpeg.raster.width)},
                                  {"Height", Value::Number(jpeg.raster.height)},
                                  {"ColorSpace", Value::Name(jpeg.raster.color_space)},
                                  {"BitsPerComponent", Value::Number(8)}};
    // Four pairs for four components, each turned round: a stored 255 reads as 0.
    if (jpeg.inverted) entries.push_back({"Decode", Value::Numbers({1, 0, 1, 0, 1, 0, 1, 0})});
    return Write(std::move(entries), bytes, "DCTDecode");
}

int ImageBuilder::Write(std::vector<Entry> entries, ByteView data, const char* filter) {
    auto& file = m_document->File();
    // The object starts as a plain dictionary and becomes a stream when its data is set.
    const int number = file.CreateObject(Value::Dict());
    file.Visit({number, {}}, [&](engine::ObjCursor& c) {
        c.Put("Type", Value::Name("XObject"));
        c.Put("Subtype", Value::Name("Image"));
        for (const Entry& entry : entries) c.Put(entry.key, entry.value);
        if (filter) {
            c.SetStreamData(data.data(), data.size(), {filter});
        } else {
            c.SetStreamData(data.data(), data.size());
        }
    });
    return number;
}

}  // namespace corvan::images
