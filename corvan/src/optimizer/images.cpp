/*
 * Recodes one image of a document at a time, downsampled if the rules ask for it. RulesOf turns
 * the caller's settings into ImageRules and throws on bad ones. OptimizeImage then sorts the image
 * into a kind, picks the rules for it, works out the new size, asks Coding whether anything is to
 * be done, and only then decodes, averages and codes the pixels. The image object is written last,
 * so an image turned down on the way stays as it was.
 */
#include "optimizer/images.hpp"

#include <algorithm>
#include <cmath>

#include "engine/image_pixels.hpp"
#include "engine/objects.hpp"
#include "filters/codec.hpp"
#include "images/jpeg_codec.hpp"
#include "images/tiff_codec.hpp"

namespace corvan::optimizer {

namespace {

using engine::ImageInfo;
using engine::ImagePixels;
using engine::ObjCursor;
using engine::ObjKind;
using engine::Value;

enum class Kind { Colour, Gray, Mono, Other };

bool Has(const std::vector<std::string>& filters, const char* name) {
    return std::find(filters.begin(), filters.end(), name) != filters.end();
}

// Mono is tested first because it is the one kind with 1 bit per component. Anything not
// recognised, such as an Indexed image or one with 16 bits, becomes Other, and OptimizeImage
// leaves it alone.
Kind KindOf(const ImageInfo& info) {
    if (!info.plain_decode) return Kind::Other;
    const std::string& space = info.color_space;
    if (info.bits_per_component == 1 &&
        (info.image_mask || (info.components == 1 && (space == "DeviceGray" || space == "CalGray"))))
        return Kind::Mono;
    if (info.bits_per_component != 8) return Kind::Other;
    if (info.components == 1 && (space == "DeviceGray" || space == "CalGray" || space == "ICCBased")) return Kind::Gray;
    if ((info.components == 3 || info.components == 4) &&
        (space == "DeviceRGB" || space == "DeviceCMYK" || space == "CalRGB" || space == "ICCBased"))
        return Kind::Colour;
    return Kind::Other;
}

void RequireMode(ZDL_OptimizerCompression compression, ZDL_OptimizerDownsample downsample, bool mono) {
    const bool known = compression == ZDL_OptimizerCompression_Retain ||
                       compression == ZDL_OptimizerCompression_Flate ||
                       compression == (mono ? ZDL_OptimizerCompression_CCITTG4 : ZDL_OptimizerCompression_JPEG);
    if (!known)
        throw Error("Unknown compression mode " + std::to_string(int(compression)) + " for " +
                    (mono ? "monochrome images: 0 retain, 1 Flate, 3 CCITT Group 4"
                          : "colour and gray images: 0 retain, 1 Flate, 2 JPEG"));
    if (downsample != ZDL_OptimizerDownsample_Off && downsample != ZDL_OptimizerDownsample_Average)
        throw Error("Unknown downsampling mode " + std::to_string(int(downsample)) + ": 0 off, 1 average");
}

void RequireResolutions(double max_dpi, double resample_dpi) {
    if (!(std::isfinite(max_dpi) && max_dpi >= 0 && std::isfinite(resample_dpi) && resample_dpi >= 0))
        throw Error("The resolutions are numbers of 0 or more dots per inch");
}

/// Each new pixel the average of the pixels it covers.
ImagePixels Averaged(const ImagePixels& in, int width, int height) {
    ImagePixels out;
    out.width = width, out.height = height, out.space = in.space, out.stencil = in.stencil;
    const int n = in.Components();
    out.samples.resize(size_t(width) * height * n);
    for (int y = 0; y < height; ++y) {
        // The source rows from y0 up to but not including y1, multiplied in 64 bits so that large
        // images do not overflow. Going from 5 rows to 2 gives rows 0 to 1 and rows 2 to 4, with
        // no gap and no overlap. The max keeps at least one row, so the average below never
        // divides by zero.
        const int y0 = int(int64_t(y) * in.height / height),
                  y1 = std::max(y0 + 1, int(int64_t(y + 1) * in.height / height));
        for (int x = 0; x < width; ++x) {
            const int x0 = int(int64_t(x) * in.width / width),
                      x1 = std::max(x0 + 1, int(int64_t(x + 1) * in.width / width));
            for (int c = 0; c < n; ++c) {
                uint64_t sum = 0;
                for (int sy = y0; sy < y1; ++sy)
                    for (int sx = x0; sx < x1; ++sx) sum += in.samples[(size_t(sy) * in.width + sx) * n + c];
                out.samples[(size_t(y) * width + x) * n + c] = uint8_t(sum / uint64_t((y1 - y0) * (x1 - x0)));
            }
        }
    }
    return out;
}

// For FlateDecode, data still holds the raw samples, and OptimizeImage deflates them. For the
// other two filters it is already coded.
struct Coded {
    std::string data;
    const char* filter = nullptr;
    int bits = 8;
    bool group4 = false;
};

/// Black where a monochrome pixel is black; a resampled one is black when more than (10 - threshold) / 10 of what
/// it covers was.
std::vector<bool> Bilevel(const ImagePixels& pixels, double threshold) {
    // With threshold 5 the share is 0.5. A pixel averaged from three black and one white comes as
    // 63, which is 0.75 black, and turns black; with threshold 2 the share is 0.8 and it stays
    // white. A higher threshold gives a darker image.
    const double share = (10 - threshold) / 10;
    std::vector<bool> black(size_t(pixels.width) * pixels.height);
    // Averaged gray: 0 all black, 255 all white.
    for (size_t i = 0; i < black.size(); ++i) black[i] = 1 - pixels.samples[i] / 255.0 > share;
    return black;
}

Coded Code(const ImagePixels& pixels, Kind kind, ZDL_OptimizerCompression coding, const ImageRules& rules) {
    Coded coded;
    if (kind == Kind::Mono) {
        const std::vector<bool> black = Bilevel(pixels, rules.threshold);
        coded.bits = 1;
        if (coding == ZDL_OptimizerCompression_CCITTG4) {
            coded.data = images::EncodeGroup4(black, pixels.width, pixels.height);
            coded.filter = "CCITTFaxDecode";
            coded.group4 = true;
            return coded;
        }
        // Zero bits are black, for a gray image and for an image mask alike.
        const size_t stride = (size_t(pixels.width) + 7) / 8;
        // Rows start out all white, padding bits included, and black pixels clear their bit, the
        // highest bit being leftmost. Pixel 10 lies in byte 1 under mask 0x20.
        std::string rows(stride * pixels.height, '\xff');
        for (int y = 0; y < pixels.height; ++y)
            for (int x = 0; x < pixels.width; ++x)
                if (black[size_t(y) * pixels.width + x]) rows[y * stride + x / 8] &= char(~(0x80 >> (x % 8)));
        coded.data = std::move(rows);
        coded.filter = "FlateDecode";
        return coded;
    }
    // CMYK is not handed to WriteJpeg. It falls through to Flate, even when JPEG was asked for.
    if (coding == ZDL_OptimizerCompression_JPEG && pixels.space != engine::PixelSpace::CMYK) {
        coded.data = images::WriteJpeg(pixels, rules.quality);
        coded.filter = "DCTDecode";
        return coded;
    }
    coded.data.assign(pixels.samples.begin(), pixels.samples.end());
    coded.filter = "FlateDecode";
    return coded;
}

/// The coding that `rules` ask of an image now stored under `filters`; nothing when it is to stay as it is.
std::optional<ZDL_OptimizerCompression> Coding(const ImageRules& rules, const std::vector<std::string>& filters,
                                               Kind kind, bool resampled) {
    ZDL_OptimizerCompression now = ZDL_OptimizerCompression_Retain;
    if (Has(filters, "DCTDecode")) now = ZDL_OptimizerCompression_JPEG;
    if (Has(filters, "CCITTFaxDecode") || Has(filters, "JBIG2Decode")) now = ZDL_OptimizerCompression_CCITTG4;
    // Flate counts only as the sole filter. In a chain such as ASCII85Decode and FlateDecode, now
    // stays Retain, so asking for Flate recodes the image.
    if (filters.size() == 1 && filters[0] == "FlateDecode") now = ZDL_OptimizerCompression_Flate;
    // Here the coding is kept but the pixels may have changed, so the image is coded again in its
    // own way where a coder fits and otherwise with Flate.
    if (rules.compression == ZDL_OptimizerCompression_Retain) {
        if (!resampled && !rules.force_recompression) return std::nullopt;
        if (now == ZDL_OptimizerCompression_JPEG && kind != Kind::Mono) return now;
        // Bilevel codings are coded as Group 4: no JBIG2 coder is built in.
        if (now == ZDL_OptimizerCompression_CCITTG4 && kind == Kind::Mono) return now;
        return ZDL_OptimizerCompression_Flate;
    }
    // A JBIG2 image counts as Group 4 already, so asking for Group 4 leaves it as stored unless it
    // is resampled or recompression is forced.
    if (!resampled && !rules.force_recompression && now == rules.compression) return std::nullopt;
    return rules.compression;
}

}  // namespace

ImageRules RulesOf(const ZDL_OptimizerImageSettings& s) {
    RequireMode(s.m_compression_mode, s.m_downsample_mode, false);
    RequireResolutions(s.m_max_dpi, s.m_resample_dpi);
    if (s.m_quality > 100)
        throw Error("The JPEG quality lies from 1 to 100, or 0 for 85, not " + std::to_string(s.m_quality));
    ImageRules rules;
    rules.max_pixels = s.m_max_pixels;
    rules.compression = s.m_compression_mode;
    rules.downsample = s.m_downsample_mode;
    rules.quality = s.m_quality ? int(s.m_quality) : 85;
    rules.max_dpi = s.m_max_dpi;
    rules.resample_dpi = s.m_resample_dpi;
    rules.force_recompression = s.m_force_recompression != 0;
    rules.force_changes = s.m_force_changes != 0;
    return rules;
}

ImageRules RulesOf(const ZDL_OptimizerMonoImageSettings& s) {
    RequireMode(s.m_compression_mode, s.m_downsample_mode, true);
    RequireResolutions(s.m_max_dpi, s.m_resample_dpi);
    if (!(s.m_jbig2_threshold >= 0 && s.m_jbig2_threshold < 10))
        throw Error("The monochrome threshold lies from 0 to below 10");
    ImageRules rules;
    rules.max_pixels = s.m_max_pixels;
    rules.compression = s.m_compression_mode;
    rules.downsample = s.m_downsample_mode;
    rules.max_dpi = s.m_max_dpi;
    rules.resample_dpi = s.m_resample_dpi;
    // Zero stands for 5. Taken literally it would make the share in Bilevel 1, which not even a
    // fully black pixel exceeds.
    rules.threshold = s.m_jbig2_threshold > 0 ? s.m_jbig2_threshold : 5;
    rules.force_recompression = s.m_force_recompression != 0;
    rules.force_changes = s.m_force_changes != 0;
    return rules;
}

bool OptimizeImage(Document& document, int number, std::optional<double> placed, const ImageRules& colour,
                   const ImageRules& gray, const ImageRules& mono) {
    auto& file = document.File();
    const ImageInfo info = engine::DescribeImage(file, number);
    const Kind kind = KindOf(info);
    if (kind == Kind::Other || info.width <= 0 || info.height <= 0) return false;
    bool colour_key = false;
    size_t stored = 0;
    file.Visit({number, {}}, [&](ObjCursor& c) {
        // In PDF a mask stream is always an indirect object, so a Mask written directly is taken
        // for a colour key.
        if (const auto mask = c.ChildAt({"Mask"}); mask && !mask->indirect) colour_key = true;
        stored = c.RawStreamLength();
    });
    // A colour key names exact sample values, which a lossy or resampled coding would not keep.
    if (colour_key) return false;
    const ImageRules& rules = kind == Kind::Mono ? mono : kind == Kind::Gray ? gray : colour;

    double scale = 1;
    if (rules.downsample != ZDL_OptimizerDownsample_Off) {
        // A missing placed skips this limit, while the pixel limit below still applies. At 300 dpi
        // with max_dpi 150 and resample_dpi 0 the scale is 0.5; a resample_dpi above max_dpi is
        // cut down to it.
        if (rules.max_dpi > 0 && placed && *placed > rules.max_dpi) {
            const double target = rules.resample_dpi > 0 ? std::min(rules.resample_dpi, rules.max_dpi) : rules.max_dpi;
            scale = std::min(scale, target / *placed);
        }
        const double pixels = double(info.width) * info.height;
        // The root spreads the cut over both sides. 3000 by 2000 pixels with max_pixels 1000000
        // give a scale of about 0.408, so 1224 by 816 pixels. The smaller of both scales wins.
        if (rules.max_pixels > 0 && pixels > double(rules.max_pixels))
            scale = std::min(scale, std::sqrt(double(rules.max_pixels) / pixels));
    }
    const int width = std::max(1, int(std::floor(info.width * scale)));
    const int height = std::max(1, int(std::floor(info.height * scale)));
    const bool resampled = width < info.width || height < info.height;
    const auto coding = Coding(rules, info.filters, kind, resampled);
    if (!coding) return false;

    ImagePixels pixels = engine::DecodeImage(file, number, true);
    if (kind == Kind::Mono) {
        // Stencils come as black where they paint; either way gray levels follow.
        pixels.space = engine::PixelSpace::Gray;
    }
    if (resampled) pixels = Averaged(pixels, width, height);
    const Coded coded = Code(pixels, kind, *coding, rules);
    std::string data = coded.data;
    if (std::string(coded.filter) == "FlateDecode") {
        const filters::Bytes deflated = filters::Deflated(coded.data);
        data.assign(deflated.begin(), deflated.end());
    }
    // A result that saves no bytes is dropped, its downsampling included, unless force_changes is
    // set.
    if (data.size() >= stored && !rules.force_changes) return false;
    file.Visit({number, {}}, [&](ObjCursor& c) {
        c.Put("Width", Value::Number(pixels.width));
        c.Put("Height", Value::Number(pixels.height));
        c.Put("BitsPerComponent", Value::Number(coded.bits));
        // The new samples follow the default Decode, and KindOf let only plain ones through.
        // ColorSpace is not rewritten, so the samples must keep the number of components it
        // expects.
        c.Erase("Decode");
        c.SetStreamData(reinterpret_cast<const uint8_t*>(data.data()), data.size(), {coded.filter});
        if (coded.group4) c.Put("DecodeParms", Value::Dict());
    });
    if (coded.group4) {
        // K of -1 marks Group 4. Columns has to be given because the standard's default is 1728,
        // not the image's width.
        file.Visit({number, {{"DecodeParms"}}}, [&](ObjCursor& c) {
            c.Put("K", Value::Number(-1));
            c.Put("Columns", Value::Number(pixels.width));
            c.Put("Rows", Value::Number(pixels.height));
        });
    }
    engine::ForgetImage(file, number);
    return true;
}

}  // namespace corvan::optimizer
