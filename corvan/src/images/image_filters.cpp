// Filters over the pixels of an image, packed RGB or RGBA.
#include "content/element.hpp"
#include "corvan/content.h"
#include "corvan/images.h"
#include "filters/memory_filter.hpp"
#include "images/image.hpp"
#include "objects/obj.hpp"

using corvan::Error;
using corvan::Guard;
using corvan::Out;
using corvan::Resolve;
using corvan::engine::ImagePixels;
using corvan::engine::PixelSpace;
using corvan::images::Image;

namespace {

/// Eight-bit RGB, with an alpha byte after each pixel when `alpha`; colours multiplied by it with `premultiply`.
std::vector<uint8_t> Packed(const ImagePixels& pixels, bool alpha, bool premultiply) {
    // Widened to size_t before the product, so a large image does not overflow int.
    const size_t count = size_t(pixels.width) * pixels.height;
    const int channels = alpha ? 4 : 3;
    std::vector<uint8_t> out(count * channels);
    for (size_t i = 0; i < count; ++i) {
        uint8_t* pixel = &out[i * channels];
        for (int k = 0; k < 3; ++k) {
            // A gray sample is repeated for red, green and blue; any other space is read as three
            // bytes a pixel.
            pixel[k] = pixels.space == PixelSpace::Gray ? pixels.samples[i] : pixels.samples[i * 3 + k];
        }
        if (!alpha) continue;
        // An image without alpha counts as opaque.
        const uint8_t a = pixels.alpha.empty() ? 255 : pixels.alpha[i];
        pixel[3] = a;
        if (premultiply) {
            // Adding 127 rounds to the nearest: 200 at alpha 128 gives 25727 / 255, which is 100.
            for (int k = 0; k < 3; ++k) pixel[k] = uint8_t((pixel[k] * a + 127) / 255);
        }
    }
    return out;
}

/// A new input filter over `pixels`.
ZDL_Filter FilterOver(const ImagePixels& pixels, bool alpha, bool premultiply) {
    return corvan::filters::PublishInputOver(Packed(pixels, alpha, premultiply));
}

/// The pixels of the image element `elem`.
ImagePixels PixelsOf(ZDL_Element elem) {
    const auto element = Resolve(elem);
    // The lock covers the whole decoding, so no other holder of the mutex can change the element
    // meanwhile.
    std::lock_guard lock(element->mutex);
    return corvan::content::ImagePixelsOf(*element);
}

/// The image that the object handle `obj` names.
Image ImageOf(ZDL_Obj obj) {
    const auto node = Resolve(obj);
    // Image keeps only a document and an object number, and a direct object has no number to find
    // it by.
    if (node->Number() == 0) throw Error("An image is an indirect object; this one is direct");
    return Image(node->Doc(), node->Number());
}

}  // namespace

ZDL_Exception ZDL_FilterCreateImage2RGB(ZDL_Image img, ZDL_Filter* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // Pixels(false) asks for no CMYK, as Packed knows only one or three samples a pixel.
        out = FilterOver(Resolve(img)->Pixels(false), false, false);
    });
}

ZDL_Exception ZDL_FilterCreateImage2RGBFromObj(ZDL_Obj obj, ZDL_Filter* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // No image handle is registered: the Image lives for this call.
        out = FilterOver(ImageOf(obj).Pixels(false), false, false);
    });
}

ZDL_Exception ZDL_FilterCreateImage2RGBA(ZDL_Image img, bool premultiply, ZDL_Filter* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // Without `premultiply` the colours stay as decoded, beside their alpha.
        out = FilterOver(Resolve(img)->Pixels(false), true, premultiply);
    });
}

ZDL_Exception ZDL_FilterCreateImage2RGBAFromObj(ZDL_Obj obj, bool premultiply, ZDL_Filter* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = FilterOver(ImageOf(obj).Pixels(false), true, premultiply);
    });
}

ZDL_Exception ZDL_FilterCreateImage2RGBFromElement(ZDL_Element elem, ZDL_Filter* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // An element's pixels come from the content code, with no object number needed here.
        out = FilterOver(PixelsOf(elem), false, false);
    });
}

ZDL_Exception ZDL_FilterCreateImage2RGBAFromElement(ZDL_Element elem, bool premultiply, ZDL_Filter* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // `premultiply` changes only the colour bytes; the alpha byte is the same either way.
        out = FilterOver(PixelsOf(elem), true, premultiply);
    });
}
