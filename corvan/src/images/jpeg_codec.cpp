#include "images/jpeg_codec.hpp"

// jpeglib.h needs the definitions of stdio.h before it.
#include <csetjmp>
#include <cstdio>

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

}  // namespace corvan::images
