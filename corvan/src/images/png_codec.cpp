/*
 * Turns PNG bytes into a Raster and image pixels into PNG bytes with libpng's simplified API.
 * Reading parses the header, fixes an output format, decodes into one interleaved buffer and then
 * splits colour from alpha, because a Raster keeps them in separate planes; writing interleaves
 * them again. Both directions hold the png_image in a PngImage, so that a thrown Error also
 * releases it.
 */
#include "images/png_codec.hpp"

#include <png.h>

#include <cstring>
#include <memory>

#include "runtime/errors.hpp"

namespace corvan::images {

namespace {

/// Frees what libpng holds for an image, however the reading ends.
struct PngImage {
    png_image image{};
    // libpng refuses a png_image whose version is not set; the other fields must start as zero.
    PngImage() { image.version = PNG_IMAGE_VERSION; }
    // A copy would share libpng's control pointer and free it twice.
    PngImage(const PngImage&) = delete;
    PngImage& operator=(const PngImage&) = delete;
    ~PngImage() { png_image_free(&image); }
};

}  // namespace

bool IsPng(ByteView bytes) {
    // The size test comes first, since png_sig_cmp reads eight bytes; shorter or empty input gives
    // false.
    return bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0;
}

Raster ReadPng(ByteView bytes) {
    PngImage png;
    if (!png_image_begin_read_from_memory(&png.image, bytes.data(), bytes.size())) {
        throw Error(std::string("The PNG file cannot be read: ") + png.image.message);
    }
    const bool colour = png.image.format & PNG_FORMAT_FLAG_COLOR;
    const bool alpha = png.image.format & PNG_FORMAT_FLAG_ALPHA;
    // Eight bits in the file's own encoding: libpng changes 16-bit samples, palettes and tRNS to that.
    png.image.format = (colour ? PNG_FORMAT_FLAG_COLOR : 0) | (alpha ? PNG_FORMAT_FLAG_ALPHA : 0);
    const int channels = PNG_IMAGE_SAMPLE_CHANNELS(png.image.format);
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(png.image));
    // A row stride of 0 means tightly packed rows, and no background is needed because alpha stays
    // in the output.
    if (!png_image_finish_read(&png.image, nullptr, pixels.data(), 0, nullptr)) {
        throw Error(std::string("The PNG file cannot be read: ") + png.image.message);
    }
    Raster raster;
    raster.width = int(png.image.width);
    raster.height = int(png.image.height);
    raster.color_space = colour ? "DeviceRGB" : "DeviceGray";
    if (!alpha) {
        raster.samples = std::move(pixels);
        return raster;
    }
    const size_t count = size_t(raster.width) * raster.height;
    const int colours = channels - 1;
    raster.samples.resize(count * colours);
    raster.alpha.resize(count);
    for (size_t i = 0; i < count; ++i) {
        // With RGBA, channels is 4 and colours 3: pixel 2 takes bytes 8 to 10 as colour, which go
        // to samples 6 to 8, and byte 11 as alpha.
        std::memcpy(&raster.samples[i * colours], &pixels[i * channels], colours);
        raster.alpha[i] = pixels[i * channels + colours];
    }
    DropOpaqueAlpha(raster);
    return raster;
}

std::string WritePng(const engine::ImagePixels& pixels) {
    if (pixels.space == engine::PixelSpace::CMYK) throw Error("PNG holds no CMYK");
    const bool alpha = !pixels.alpha.empty() && !pixels.stencil;
    const int colours = pixels.Components();
    const int channels = colours + (alpha ? 1 : 0);
    const size_t count = size_t(pixels.width) * pixels.height;
    std::vector<uint8_t> interleaved;
    const uint8_t* data = pixels.samples.data();
    if (alpha) {
        interleaved.resize(count * channels);
        for (size_t i = 0; i < count; ++i) {
            std::memcpy(&interleaved[i * channels], &pixels.samples[i * colours], colours);
            interleaved[i * channels + colours] = pixels.alpha[i];
        }
        data = interleaved.data();
    }
    PngImage png;
    png.image.width = png_uint_32(pixels.width);
    png.image.height = png_uint_32(pixels.height);
    png.image.format = (colours == 3 ? PNG_FORMAT_FLAG_COLOR : 0) | (alpha ? PNG_FORMAT_FLAG_ALPHA : 0);
    png_alloc_size_t size = 0;
    // Asks for the file's size without storing anything, so that the buffer below is large enough
    // for the real write.
    if (!png_image_write_get_memory_size(png.image, size, 0, data, 0, nullptr)) {
        throw Error(std::string("The PNG file cannot be written: ") + png.image.message);
    }
    std::string out(size, '\0');
    if (!png_image_write_to_memory(&png.image, out.data(), &size, 0, data, 0, nullptr)) {
        throw Error(std::string("The PNG file cannot be written: ") + png.image.message);
    }
    out.resize(size);
    return out;
}

}  // namespace corvan::images
