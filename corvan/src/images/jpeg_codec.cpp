#include "images/jpeg_codec.hpp"

// jpeglib.h needs the definitions of stdio.h before it.
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

#include "runtime/errors.hpp"

namespace corvan::images {

namespace {

/// libjpeg's error handler, which jumps back to the reader with the message; warnings of corrupt data count too.
struct ErrorTrap {
    jpeg_error_mgr manager;
    std::jmp_buf back;
    char message[JMSG_LENGTH_MAX];
    bool warned;
};

void Fail(j_common_ptr info) {
    auto* trap = reinterpret_cast<ErrorTrap*>(info->err);
    info->err->format_message(info, trap->message);
    std::longjmp(trap->back, 1);
}

void Notice(j_common_ptr info, int level) {
    auto* trap = reinterpret_cast<ErrorTrap*>(info->err);
    // Level -1 is a warning, which libjpeg gives for data that is cut short or damaged.
    if (level < 0 && !trap->warned) {
        trap->warned = true;
        info->err->format_message(info, trap->message);
    }
}

/// Decodes into `jpeg` and `samples`; false with the message in the trap on failure. Holds nothing with a
/// destructor between the jump and its target.
bool Decode(ByteView bytes, ErrorTrap& trap, Jpeg& jpeg, std::vector<uint8_t>& samples) {
    jpeg_decompress_struct info{};
    info.err = jpeg_std_error(&trap.manager);
    trap.manager.error_exit = Fail;
    trap.manager.emit_message = Notice;
    trap.warned = false;
    if (setjmp(trap.back)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    jpeg_start_decompress(&info);
    const int n = info.output_components;
    jpeg.raster.width = int(info.output_width);
    jpeg.raster.height = int(info.output_height);
    jpeg.raster.color_space = n == 1 ? "DeviceGray" : n == 3 ? "DeviceRGB" : n == 4 ? "DeviceCMYK" : "";
    jpeg.inverted = n == 4 && info.saw_Adobe_marker;
    samples.resize(size_t(info.output_width) * info.output_height * n);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = samples.data() + size_t(info.output_scanline) * info.output_width * n;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return !trap.warned;
}

}  // namespace

bool IsJpeg(ByteView bytes) {
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

Jpeg ReadJpeg(ByteView bytes) {
    ErrorTrap trap{};
    Jpeg jpeg;
    std::vector<uint8_t> samples;
    if (!Decode(bytes, trap, jpeg, samples)) throw Error(std::string("The JPEG file cannot be read: ") + trap.message);
    if (jpeg.raster.color_space.empty()) {
        throw Error("The JPEG file has a colour space that PDF does not hold");
    }
    if (jpeg.inverted) {
        for (uint8_t& sample : samples) sample = uint8_t(255 - sample);
    }
    jpeg.raster.samples = std::move(samples);
    return jpeg;
}

namespace {

/// Compresses into `out`; false with the message in the trap on failure. Holds nothing with a destructor between
/// the jump and its target.
bool Encode(const engine::ImagePixels& pixels, int quality, ErrorTrap& trap, unsigned char** out, unsigned long* size) {
    jpeg_compress_struct info{};
    info.err = jpeg_std_error(&trap.manager);
    trap.manager.error_exit = Fail;
    if (setjmp(trap.back)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, out, size);
    info.image_width = JDIMENSION(pixels.width);
    info.image_height = JDIMENSION(pixels.height);
    info.input_components = pixels.Components();
    info.in_color_space = pixels.space == engine::PixelSpace::Gray ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    const size_t row = size_t(pixels.width) * size_t(pixels.Components());
    while (info.next_scanline < info.image_height) {
        auto* line = const_cast<JSAMPLE*>(pixels.samples.data() + row * info.next_scanline);
        jpeg_write_scanlines(&info, &line, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}  // namespace

std::string WriteJpeg(const engine::ImagePixels& pixels, int quality) {
    if (pixels.space == engine::PixelSpace::CMYK) throw Error("JPEG files are written in gray or RGB");
    if (quality < 1 || quality > 100) throw Error("The JPEG quality must be from 1 to 100");
    ErrorTrap trap{};
    unsigned char* out = nullptr;
    unsigned long size = 0;
    const bool done = Encode(pixels, quality, trap, &out, &size);
    std::string bytes = done ? std::string(reinterpret_cast<const char*>(out), size) : std::string();
    free(out);
    if (!done) throw Error(std::string("The JPEG file could not be written: ") + trap.message);
    return bytes;
}

}  // namespace corvan::images
