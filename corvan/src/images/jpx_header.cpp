/*
 * Reads the properties of a JPEG 2000 image held in memory through OpenJPEG, stopping at the
 * header so that no samples are decoded. The first bytes decide between the JP2 container and a
 * bare codestream, and the library then pulls its data through three callbacks that share one
 * cursor. Input that is not recognised, or that the library rejects, gives nullopt.
 */
#include "images/jpx_header.hpp"

#include <openjpeg.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace corvan::images {

namespace {

// Does not own the bytes. `at` must stay within 0 to data.size(), or the unsigned subtractions in
// Read and Skip would wrap.
struct Reader {
    std::string_view data;
    size_t at = 0;
};

OPJ_SIZE_T Read(void* buffer, OPJ_SIZE_T size, void* user) {
    auto& r = *static_cast<Reader*>(user);
    // OpenJPEG takes -1, not 0, as the end of the stream.
    if (r.at >= r.data.size()) return OPJ_SIZE_T(-1);
    const size_t n = std::min(size_t(size), r.data.size() - r.at);
    std::memcpy(buffer, r.data.data() + r.at, n);
    r.at += n;
    return n;
}

OPJ_OFF_T Skip(OPJ_OFF_T count, void* user) {
    auto& r = *static_cast<Reader*>(user);
    // A skip past the end is refused whole: with 10 bytes and `at` at 8, a count of 3 returns -1
    // and leaves `at` at 8.
    if (count < 0 || size_t(count) > r.data.size() - r.at) return -1;
    r.at += size_t(count);
    return count;
}

OPJ_BOOL Seek(OPJ_OFF_T to, void* user) {
    auto& r = *static_cast<Reader*>(user);
    if (to < 0 || size_t(to) > r.data.size()) return OPJ_FALSE;
    r.at = size_t(to);
    return OPJ_TRUE;
}

void Silent(const char*, void*) {}

struct CodecDeleter {
    void operator()(opj_codec_t* codec) const { opj_destroy_codec(codec); }
};
struct StreamDeleter {
    void operator()(opj_stream_t* stream) const { opj_stream_destroy(stream); }
};
struct ImageDeleter {
    void operator()(opj_image_t* image) const { opj_image_destroy(image); }
};

bool IsJp2File(std::string_view data) {
    // The signature holds zero bytes, so it is compared by length with memcmp; the literal's own
    // terminator is a 13th byte, left out.
    static constexpr char kSignature[] = "\0\0\0\x0CjP  \r\n\x87\n";
    return data.size() >= 12 && std::memcmp(data.data(), kSignature, 12) == 0;
}

}  // namespace

std::optional<JpxHeader> ReadJpxHeader(std::string_view data) {
    const bool jp2 = IsJp2File(data);
    // A bare codestream starts with FF 4F. The casts matter where char is signed, since 0xFF would
    // compare as -1.
    if (!jp2 && !(data.size() >= 2 && uint8_t(data[0]) == 0xFF && uint8_t(data[1]) == 0x4F)) return std::nullopt;
    // Declared before the stream, which keeps a pointer to it, so that it is destroyed after it.
    Reader reader{data};
    std::unique_ptr<opj_stream_t, StreamDeleter> stream(opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_TRUE));
    std::unique_ptr<opj_codec_t, CodecDeleter> codec(opj_create_decompress(jp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K));
    if (!stream || !codec) return std::nullopt;
    opj_stream_set_user_data(stream.get(), &reader, nullptr);
    opj_stream_set_user_data_length(stream.get(), data.size());
    opj_stream_set_read_function(stream.get(), Read);
    opj_stream_set_skip_function(stream.get(), Skip);
    opj_stream_set_seek_function(stream.get(), Seek);
    opj_set_error_handler(codec.get(), Silent, nullptr);
    opj_set_warning_handler(codec.get(), Silent, nullptr);
    opj_set_info_handler(codec.get(), Silent, nullptr);
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    if (!opj_setup_decoder(codec.get(), &parameters)) return std::nullopt;
    opj_image_t* read = nullptr;
    if (!opj_read_header(stream.get(), codec.get(), &read)) return std::nullopt;
    const std::unique_ptr<opj_image_t, ImageDeleter> image(read);
    if (!image || image->numcomps == 0 || !image->comps) return std::nullopt;
    JpxHeader header;
    // Components flagged as alpha are left out: four with one flagged add 3.
    for (OPJ_UINT32 i = 0; i < image->numcomps; ++i) header.components += image->comps[i].alpha ? 0 : 1;
    header.bits_per_component = int(image->comps[0].prec);
    switch (image->color_space) {
        case OPJ_CLRSPC_GRAY:
            header.device_space = "DeviceGray";
            break;
        case OPJ_CLRSPC_SRGB:
        case OPJ_CLRSPC_SYCC:
        case OPJ_CLRSPC_EYCC:
            header.device_space = "DeviceRGB";
            break;
        case OPJ_CLRSPC_CMYK:
            header.device_space = "DeviceCMYK";
            break;
        default:
            // Without a known colour space the count decides; two components, for example, give an
            // empty name, and the header is still returned.
            header.device_space = header.components == 1   ? "DeviceGray"
                                  : header.components == 3 ? "DeviceRGB"
                                  : header.components == 4 ? "DeviceCMYK"
                                                           : "";
    }
    return header;
}

}  // namespace corvan::images
