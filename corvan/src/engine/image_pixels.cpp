#include "engine/image_pixels.hpp"

#include <algorithm>
#include <cstring>

#include "engine/objects.hpp"
#include "engine/pdf_file_impl.hpp"
#include "images/jpx_header.hpp"

namespace corvan::engine {

namespace {

/// What the engine hands out while an image is decoded, dropped however the decoding ends.
struct Decoding {
    pdf_obj* ref = nullptr;
    fz_stream* data = nullptr;
    fz_image* image = nullptr;
    fz_pixmap* colour = nullptr;
    fz_pixmap* mask = nullptr;

    Decoding() = default;
    Decoding(const Decoding&) = delete;
    Decoding& operator=(const Decoding&) = delete;
    ~Decoding() {
        fz_context* ctx = Context();
        fz_drop_pixmap(ctx, mask);
        fz_drop_pixmap(ctx, colour);
        fz_drop_image(ctx, image);
        fz_drop_stream(ctx, data);
        pdf_drop_obj(ctx, ref);
    }
};

/// The indirect reference to image object `number`; anything but an image stream is an engine error.
pdf_obj* ImageRef(fz_context* ctx, pdf_document* pdf, int number) {
    if (number <= 0 || number >= pdf_xref_len(ctx, pdf)) fz_throw(ctx, FZ_ERROR_GENERIC, "The image object is gone");
    pdf_obj* ref = pdf_new_indirect(ctx, pdf, number, 0);
    if (!pdf_is_stream(ctx, ref) || !pdf_name_eq(ctx, pdf_dict_get(ctx, ref, PDF_NAME(Subtype)), PDF_NAME(Image))) {
        pdf_drop_obj(ctx, ref);
        fz_throw(ctx, FZ_ERROR_GENERIC, "The object is not an image: a stream of /Subtype /Image");
    }
    return ref;
}

/// Replaces `pix` by its colours in RGB unless they are gray, RGB or (with `keep_cmyk`) CMYK already.
void ToKnownSpace(fz_context* ctx, fz_pixmap*& pix, bool keep_cmyk) {
    fz_colorspace* cs = fz_pixmap_colorspace(ctx, pix);
    if (cs == nullptr) return;  // a stencil mask: coverage alone
    const enum fz_colorspace_type type = fz_colorspace_type(ctx, cs);
    if (type == FZ_COLORSPACE_GRAY || type == FZ_COLORSPACE_RGB || (type == FZ_COLORSPACE_CMYK && keep_cmyk)) return;
    fz_pixmap* converted =
        fz_convert_pixmap(ctx, pix, fz_device_rgb(ctx), nullptr, nullptr, fz_default_color_params, 1);
    fz_drop_pixmap(ctx, pix);
    pix = converted;
}

PixelSpace SpaceOf(fz_context* ctx, fz_pixmap* pix) {
    fz_colorspace* cs = fz_pixmap_colorspace(ctx, pix);
    if (cs == nullptr || fz_colorspace_type(ctx, cs) == FZ_COLORSPACE_GRAY) return PixelSpace::Gray;
    return fz_colorspace_type(ctx, cs) == FZ_COLORSPACE_CMYK ? PixelSpace::CMYK : PixelSpace::RGB;
}

/// One byte of `pix` for each pixel: its last component (the alpha of a pixmap that has one, else gray).
std::vector<uint8_t> LastComponent(fz_context* ctx, fz_pixmap* pix) {
    const int w = fz_pixmap_width(ctx, pix), h = fz_pixmap_height(ctx, pix), n = fz_pixmap_components(ctx, pix);
    const ptrdiff_t stride = fz_pixmap_stride(ctx, pix);
    const uint8_t* samples = fz_pixmap_samples(ctx, pix);
    std::vector<uint8_t> out(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) out[size_t(y) * w + x] = samples[y * stride + x * n + n - 1];
    }
    return out;
}

/// `values` of a w x h grid taken to the nearest of a width x height one.
std::vector<uint8_t> Resampled(const std::vector<uint8_t>& values, int w, int h, int width, int height) {
    if (w == width && h == height) return values;
    std::vector<uint8_t> out(size_t(width) * height);
    for (int y = 0; y < height; ++y) {
        const int sy = int(int64_t(y) * h / height);
        for (int x = 0; x < width; ++x) out[size_t(y) * width + x] = values[size_t(sy) * w + int64_t(x) * w / width];
    }
    return out;
}

/// Whether /Decode maps each component onto itself: [0 1] for each, [0 2^bpc-1] for an indexed image.
bool PlainDecode(fz_context* ctx, pdf_obj* decode, bool indexed, int bpc) {
    const float top = indexed ? float((1 << bpc) - 1) : 1.0f;
    for (int i = 0, n = pdf_array_len(ctx, decode); i + 1 < n; i += 2) {
        if (pdf_array_get_real(ctx, decode, i) != 0 || pdf_array_get_real(ctx, decode, i + 1) != top) return false;
    }
    return true;
}

/// The components of each sample of image `ref`: by its colour space, or as the engine reads a JPX without one.
int ComponentsOf(fz_context* ctx, pdf_document* pdf, pdf_obj* ref, bool* indexed) {
    pdf_obj* space = pdf_dict_get(ctx, ref, PDF_NAME(ColorSpace));
    int n = 0;
    if (space) {
        fz_colorspace* cs = pdf_load_colorspace(ctx, space);
        *indexed = fz_colorspace_is_indexed(ctx, cs);
        n = fz_colorspace_n(ctx, cs);
        fz_drop_colorspace(ctx, cs);
    } else {
        fz_image* image = pdf_load_image(ctx, pdf, ref);
        n = image->n;
        fz_drop_image(ctx, image);
    }
    return n;
}

/// The pixels that `d` holds, drawn from its image.
ImagePixels PixelsOf(const Decoding& d) {
    fz_context* ctx = Context();
    ImagePixels pixels;
    pixels.width = fz_pixmap_width(ctx, d.colour);
    pixels.height = fz_pixmap_height(ctx, d.colour);
    pixels.space = SpaceOf(ctx, d.colour);
    pixels.stencil = fz_pixmap_colorspace(ctx, d.colour) == nullptr;
    const int n = fz_pixmap_components(ctx, d.colour), colorants = fz_pixmap_colorants(ctx, d.colour);
    const ptrdiff_t stride = fz_pixmap_stride(ctx, d.colour);
    const uint8_t* samples = fz_pixmap_samples(ctx, d.colour);
    const size_t count = size_t(pixels.width) * pixels.height;
    pixels.samples.resize(count * pixels.Components());
    if (pixels.stencil) {
        pixels.alpha = LastComponent(ctx, d.colour);
        for (size_t i = 0; i < count; ++i) pixels.samples[i] = uint8_t(255 - pixels.alpha[i]);
        return pixels;
    }
    uint8_t* out = pixels.samples.data();
    for (int y = 0; y < pixels.height; ++y) {
        const uint8_t* row = samples + y * stride;
        for (int x = 0; x < pixels.width; ++x, row += n) out = std::copy(row, row + colorants, out);
    }
    // A colour key gives the colours an alpha of their own; a mask is an image of its own size.
    if (fz_pixmap_alpha(ctx, d.colour)) pixels.alpha = LastComponent(ctx, d.colour);
    if (d.mask) {
        const auto coverage = Resampled(LastComponent(ctx, d.mask), fz_pixmap_width(ctx, d.mask),
                                        fz_pixmap_height(ctx, d.mask), pixels.width, pixels.height);
        if (pixels.alpha.empty()) {
            pixels.alpha = coverage;
        } else {
            for (size_t i = 0; i < count; ++i) pixels.alpha[i] = uint8_t(pixels.alpha[i] * coverage[i] / 255);
        }
    }
    return pixels;
}

/// The most bytes of samples that an image may decode to. Decoding holds them whole, several times over, so a
/// small stream that claims a vast image must not be believed.
constexpr uint64_t kMaxDecodedBytes = uint64_t(1) << 30;

void RequireDecodable(fz_context* ctx, const fz_image* image) {
    const uint64_t bytes =
        uint64_t(std::max(image->w, 0)) * uint64_t(std::max(image->h, 0)) * uint64_t(std::max<int>(image->n, 1));
    if (bytes > kMaxDecodedBytes) {
        fz_throw(ctx, FZ_ERROR_GENERIC, "The image of %d x %d pixels is too large to decode whole", image->w, image->h);
    }
}

/// Draws the image of `d`, and its mask.
void Rasterize(fz_context* ctx, Decoding& d, bool keep_cmyk) {
    RequireDecodable(ctx, d.image);
    if (d.image->mask) RequireDecodable(ctx, d.image->mask);
    d.colour = fz_get_pixmap_from_image(ctx, d.image, nullptr, nullptr, nullptr, nullptr);
    ToKnownSpace(ctx, d.colour, keep_cmyk);
    if (d.image->mask) d.mask = fz_get_pixmap_from_image(ctx, d.image->mask, nullptr, nullptr, nullptr, nullptr);
}

constexpr int kMaxOperandDepth = 32;

/// A new engine object of a content operand.
pdf_obj* NewObject(fz_context* ctx, pdf_document* pdf, const Operand& operand, int depth) {
    if (depth > kMaxOperandDepth) fz_throw(ctx, FZ_ERROR_GENERIC, "The inline image's dictionary nests too deep");
    switch (operand.kind) {
        case Operand::Kind::Bool:
            return operand.flag ? PDF_TRUE : PDF_FALSE;
        case Operand::Kind::Number:
            return operand.integer ? pdf_new_int(ctx, int64_t(operand.number))
                                   : pdf_new_real(ctx, float(operand.number));
        case Operand::Kind::Name:
            return pdf_new_name(ctx, operand.text.c_str());
        case Operand::Kind::String:
            return pdf_new_string(ctx, operand.text.data(), operand.text.size());
        case Operand::Kind::Array: {
            pdf_obj* array = pdf_new_array(ctx, pdf, int(operand.items.size()));
            fz_try(ctx) {
                for (const Operand& item : operand.items)
                    pdf_array_push_drop(ctx, array, NewObject(ctx, pdf, item, depth + 1));
            }
            fz_catch(ctx) {
                pdf_drop_obj(ctx, array);
                fz_rethrow(ctx);
            }
            return array;
        }
        case Operand::Kind::Dict: {
            pdf_obj* dict = pdf_new_dict(ctx, pdf, int(operand.entries.size()));
            fz_try(ctx) {
                for (const auto& [key, value] : operand.entries)
                    pdf_dict_puts_drop(ctx, dict, key.c_str(), NewObject(ctx, pdf, value, depth + 1));
            }
            fz_catch(ctx) {
                pdf_drop_obj(ctx, dict);
                fz_rethrow(ctx);
            }
            return dict;
        }
        case Operand::Kind::Null:
            break;
    }
    return PDF_NULL;
}

/// The inline image's dictionary, with the colour space `space` in place of the resource name, when there is one.
pdf_obj* InlineDictionary(fz_context* ctx, pdf_document* pdf, const Operand& operand, pdf_obj* space) {
    if (operand.kind != Operand::Kind::Dict) fz_throw(ctx, FZ_ERROR_GENERIC, "The inline image has no dictionary");
    pdf_obj* dict = NewObject(ctx, pdf, operand, 0);
    if (space) {
        fz_try(ctx) {
            pdf_dict_dels(ctx, dict, "CS");
            pdf_dict_put(ctx, dict, PDF_NAME(ColorSpace), space);
        }
        fz_catch(ctx) {
            pdf_drop_obj(ctx, dict);
            fz_rethrow(ctx);
        }
    }
    return dict;
}

/// Runs `body` in the engine under the file's mutex, with the inline image's named colour space, if any.
template <class Body>
void UseInline(PdfFile& file, const InlineImage& image, Body&& body) {
    file.Visit(image.color_space.value_or(ObjAddress{}), [&](ObjCursor& cursor) {
        pdf_obj* space = image.color_space ? cursor.Object() : nullptr;
        Call([&](fz_context* ctx) { body(ctx, cursor.Document(), space); });
    });
}

fz_stream* OpenData(fz_context* ctx, const std::string& data) {
    return fz_open_memory(ctx, reinterpret_cast<const unsigned char*>(data.data()), data.size());
}

/// What the JPEG 2000 data of image `number` says of its samples: their depth, which the dictionary's does not
/// override, and their components and space where the dictionary names none (ISO 32000, table 89).
void AddJpxHeader(PdfFile& file, int number, ImageInfo& info) {
    std::string data;
    file.Visit({number, {}}, [&](ObjCursor& c) { data = c.StreamData(true, true); });
    const auto header = images::ReadJpxHeader(data);
    if (!header) return;
    info.bits_per_component = header->bits_per_component;
    if (info.color_space.empty()) {
        info.components = header->components;
        info.data_space = header->device_space;
    }
}

constexpr int kMaxFilters = 8;
constexpr int kMaxName = 128;

}  // namespace

ImageInfo DescribeImage(PdfFile& file, int number) {
    ImageInfo info;
    char intent[kMaxName] = "";
    char space[kMaxName] = "";
    char filters[kMaxFilters][kMaxName] = {};
    int filter_count = 0;
    file.impl().Use([&](fz_context* ctx, pdf_document* pdf) {
        pdf_obj* ref = ImageRef(ctx, pdf, number);
        fz_try(ctx) {
            info.width = pdf_dict_get_int(ctx, ref, PDF_NAME(Width));
            info.height = pdf_dict_get_int(ctx, ref, PDF_NAME(Height));
            info.image_mask = pdf_dict_get_bool(ctx, ref, PDF_NAME(ImageMask));
            info.bits_per_component = info.image_mask ? 1 : pdf_dict_get_int(ctx, ref, PDF_NAME(BitsPerComponent));
            info.interpolate = pdf_dict_get_bool(ctx, ref, PDF_NAME(Interpolate));
            info.masked = pdf_dict_get(ctx, ref, PDF_NAME(Mask)) || pdf_dict_get(ctx, ref, PDF_NAME(SMask));
            if (pdf_obj* name = pdf_dict_get(ctx, ref, PDF_NAME(Intent)); pdf_is_name(ctx, name))
                fz_strlcpy(intent, pdf_to_name(ctx, name), sizeof intent);
            pdf_obj* cs = pdf_dict_get(ctx, ref, PDF_NAME(ColorSpace));
            if (pdf_is_array(ctx, cs)) cs = pdf_array_get(ctx, cs, 0);
            if (pdf_is_name(ctx, cs)) fz_strlcpy(space, pdf_to_name(ctx, cs), sizeof space);
            pdf_obj* filter = pdf_dict_get(ctx, ref, PDF_NAME(Filter));
            if (pdf_is_name(ctx, filter)) {
                fz_strlcpy(filters[filter_count++], pdf_to_name(ctx, filter), kMaxName);
            } else {
                for (int i = 0, n = pdf_array_len(ctx, filter); i < n && filter_count < kMaxFilters; ++i)
                    fz_strlcpy(filters[filter_count++], pdf_to_name(ctx, pdf_array_get(ctx, filter, i)), kMaxName);
            }
            bool indexed = false;
            // A JPEG 2000 image may leave its space to its data, whose header tells it below.
            const bool jpx = filter_count > 0 && !std::strcmp(filters[filter_count - 1], "JPXDecode");
            const bool spaceless = !pdf_dict_get(ctx, ref, PDF_NAME(ColorSpace));
            info.components = info.image_mask ? 1 : jpx && spaceless ? 0 : ComponentsOf(ctx, pdf, ref, &indexed);
            info.plain_decode =
                PlainDecode(ctx, pdf_dict_get(ctx, ref, PDF_NAME(Decode)), indexed, info.bits_per_component);
        }
        fz_always(ctx) {
            pdf_drop_obj(ctx, ref);
        }
        fz_catch(ctx) {
            fz_rethrow(ctx);
        }
    });
    info.intent = intent;
    info.color_space = space;
    for (int i = 0; i < filter_count; ++i) info.filters.emplace_back(filters[i]);
    if (!info.filters.empty() && info.filters.back() == "JPXDecode" && !info.image_mask)
        AddJpxHeader(file, number, info);
    return info;
}

ImagePixels DecodeImage(PdfFile& file, int number, bool keep_cmyk) {
    Decoding d;
    file.impl().Use([&](fz_context* ctx, pdf_document* pdf) {
        d.ref = ImageRef(ctx, pdf, number);
        // What the store keeps may predate an edit of the object.
        pdf_remove_item(ctx, fz_drop_image_imp, d.ref);
        d.image = pdf_load_image(ctx, pdf, d.ref);
        Rasterize(ctx, d, keep_cmyk);
    });
    return PixelsOf(d);
}

ImagePixels DecodeInlineImage(PdfFile& file, const InlineImage& inline_image, bool keep_cmyk) {
    Decoding d;
    UseInline(file, inline_image, [&](fz_context* ctx, pdf_document* pdf, pdf_obj* space) {
        d.ref = InlineDictionary(ctx, pdf, inline_image.dict, space);
        d.data = OpenData(ctx, inline_image.data);
        d.image = pdf_load_inline_image(ctx, pdf, nullptr, d.ref, d.data);
        Rasterize(ctx, d, keep_cmyk);
    });
    return PixelsOf(d);
}

std::string DecodeInlineData(PdfFile& file, const InlineImage& inline_image) {
    Decoding d;
    struct Buffer {
        fz_buffer* buffer = nullptr;
        ~Buffer() { fz_drop_buffer(Context(), buffer); }
    } read;
    UseInline(file, inline_image, [&](fz_context* ctx, pdf_document* pdf, pdf_obj* space) {
        d.ref = InlineDictionary(ctx, pdf, inline_image.dict, space);
        fz_stream* raw = OpenData(ctx, inline_image.data);
        fz_try(ctx) {
            d.data = pdf_open_inline_stream(ctx, pdf, d.ref, int(inline_image.data.size()), raw, nullptr);
        }
        fz_always(ctx) {
            fz_drop_stream(ctx, raw);
        }
        fz_catch(ctx) {
            fz_rethrow(ctx);
        }
        read.buffer = fz_read_all(ctx, d.data, 0);
    });
    unsigned char* data = nullptr;
    const size_t size = fz_buffer_storage(Context(), read.buffer, &data);
    return std::string(reinterpret_cast<const char*>(data), size);
}

void ForgetImage(PdfFile& file, int number) {
    file.impl().Use([&](fz_context* ctx, pdf_document* pdf) {
        pdf_obj* ref = pdf_new_indirect(ctx, pdf, number, 0);
        pdf_remove_item(ctx, fz_drop_image_imp, ref);
        pdf_drop_obj(ctx, ref);
    });
}

}  // namespace corvan::engine
