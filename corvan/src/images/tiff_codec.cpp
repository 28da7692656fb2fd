/*
 * Reads TIFF bytes into a Raster, writes pixels as TIFF pages and codes bilevel images as CCITT
 * Group 4, with libtiff working on a MemoryFile instead of a file on disk. Reading tries
 * ReadPlain, which copies samples unchanged, and falls back on ReadAny for other layouts. The
 * first error message from libtiff is kept in the MemoryFile, and Refuse adds it to the exception.
 * A MemoryFile has to outlive the TiffHandle opened on it, and written bytes are complete only
 * once that handle is closed, hence the inner scopes in the writers.
 */
#include "images/tiff_codec.hpp"

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>

#include "runtime/errors.hpp"

namespace corvan::images {

namespace {

/// The bytes of a TIFF file in memory, read or written through libtiff's client procedures.
struct MemoryFile {
    std::string bytes;
    // May lie past the end after a seek: ReadProc then gives nothing and WriteProc fills the gap.
    uint64_t position = 0;
    std::string error;  // libtiff's first error
};

MemoryFile& FileOf(thandle_t handle) {
    return *static_cast<MemoryFile*>(handle);
}

// A short count, down to 0 at the end of the bytes, is how libtiff learns that data is missing:
// with 10 bytes, position 8 and size 4, it gets 2.
tmsize_t ReadProc(thandle_t handle, void* out, tmsize_t size) {
    MemoryFile& file = FileOf(handle);
    const uint64_t left = file.position < file.bytes.size() ? file.bytes.size() - file.position : 0;
    const auto count = std::min<uint64_t>(left, uint64_t(size));
    std::memcpy(out, file.bytes.data() + file.position, count);
    file.position += count;
    return tmsize_t(count);
}

tmsize_t WriteProc(thandle_t handle, void* in, tmsize_t size) {
    MemoryFile& file = FileOf(handle);
    // Grows only when the write passes the end: libtiff also goes back to overwrite offsets it has
    // already written, and those writes must not cut the file. A gap left by a seek is filled with
    // zero bytes.
    if (file.bytes.size() < file.position + size) file.bytes.resize(file.position + size);
    std::memcpy(file.bytes.data() + file.position, in, size);
    file.position += size;
    return size;
}

toff_t SeekProc(thandle_t handle, toff_t offset, int whence) {
    MemoryFile& file = FileOf(handle);
    const uint64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? file.position : file.bytes.size();
    // toff_t is unsigned, so a negative offset arrives as a huge number and the sum wraps round to
    // the right position: from 100, an offset of -4 gives 96.
    file.position = base + offset;
    return file.position;
}

int CloseProc(thandle_t) {
    return 0;
}

toff_t SizeProc(thandle_t handle) {
    return FileOf(handle).bytes.size();
}

// Zero says that the file cannot be mapped, so libtiff reads through ReadProc.
int MapProc(thandle_t, void**, toff_t*) {
    return 0;
}

void UnmapProc(thandle_t, void*, toff_t) {}

int KeepError(TIFF*, void* user, const char* module, const char* format, va_list arguments) {
    auto& file = *static_cast<MemoryFile*>(user);
    if (file.error.empty()) {
        char text[512];
        std::vsnprintf(text, sizeof text, format, arguments);
        file.error = std::string(module ? module : "TIFF") + ": " + text;
    }
    // A nonzero result tells libtiff that the message is dealt with, so that its global handler
    // does not print it.
    return 1;
}

int IgnoreWarning(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

struct TiffCloser {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
using TiffHandle = std::unique_ptr<TIFF, TiffCloser>;

/// Opens `file` in `mode` ("r" or "w") with its errors kept in it.
TiffHandle Open(MemoryFile& file, const char* mode) {
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, KeepError, &file);
    TIFFOpenOptionsSetWarningHandlerExtR(options, IgnoreWarning, &file);
    TIFF* tiff = TIFFClientOpenExt("memory", mode, &file, ReadProc, WriteProc, SeekProc, CloseProc, SizeProc, MapProc,
                                   UnmapProc, options);
    // The open TIFF has its own copy of the handlers, so the options can go whether or not opening
    // succeeded.
    TIFFOpenOptionsFree(options);
    return TiffHandle(tiff);
}

[[noreturn]] void Refuse(const MemoryFile& file, const char* what) {
    throw Error(std::string(what) + (file.error.empty() ? "" : ": " + file.error));
}

/// The samples of an 8-bit contiguous gray or RGB image, with at most one alpha sample, read as they are; false
/// for any other layout.
bool ReadPlain(TIFF* tiff, Raster& raster) {
    uint16_t bits = 0, planar = 0, photometric = 0, channels = 0, extra_count = 0;
    uint16_t* extra = nullptr;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &channels);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_EXTRASAMPLES, &extra_count, &extra);
    uint16_t orientation = ORIENTATION_TOPLEFT;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ORIENTATION, &orientation);
    if (!TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric)) return false;
    const int colours = photometric == PHOTOMETRIC_MINISBLACK ? 1 : photometric == PHOTOMETRIC_RGB ? 3 : 0;
    // Only unassociated alpha can be copied as it is; a premultiplied or unspecified extra sample
    // makes the test below fail, and the file is left to ReadAny.
    const bool alpha = extra_count == 1 && extra[0] == EXTRASAMPLE_UNASSALPHA;
    // For RGB with alpha, channels must be 3 + 1 = 4; for plain gray, 1 + 0 = 1. Tiled files are
    // ruled out because TIFFReadScanline works on strips.
    if (bits != 8 || planar != PLANARCONFIG_CONTIG || colours == 0 || orientation != ORIENTATION_TOPLEFT ||
        extra_count > (alpha ? 1 : 0) || channels != colours + extra_count || TIFFIsTiled(tiff)) {
        return false;
    }
    raster.color_space = colours == 1 ? "DeviceGray" : "DeviceRGB";
    const size_t count = size_t(raster.width) * raster.height;
    raster.samples.resize(count * colours);
    if (alpha) raster.alpha.resize(count);
    std::vector<uint8_t> row(size_t(TIFFScanlineSize(tiff)));
    for (int y = 0; y < raster.height; ++y) {
        // A failure leaves raster sized and partly filled; ReadTiff refuses the file if an error
        // was kept, and otherwise clears the alpha and starts again with ReadAny.
        if (TIFFReadScanline(tiff, row.data(), uint32_t(y), 0) < 0) return false;
        for (int x = 0; x < raster.width; ++x) {
            const size_t i = size_t(y) * raster.width + x;
            std::memcpy(&raster.samples[i * colours], &row[size_t(x) * channels], colours);
            if (alpha) raster.alpha[i] = row[size_t(x) * channels + colours];
        }
    }
    return true;
}

/// Any other layout, through libtiff's RGBA reader: it undoes every photometric and orientation, and gives
/// colours premultiplied by their alpha.
void ReadAny(TIFF* tiff, const MemoryFile& file, uint16_t photometric, Raster& raster) {
    std::vector<uint32_t> abgr(size_t(raster.width) * raster.height);
    if (!TIFFReadRGBAImageOriented(tiff, uint32_t(raster.width), uint32_t(raster.height), abgr.data(),
                                   ORIENTATION_TOPLEFT, 1)) {
        Refuse(file, "The TIFF file cannot be read");
    }
    const bool gray = photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE;
    raster.color_space = gray ? "DeviceGray" : "DeviceRGB";
    // For gray, red, green and blue are equal in libtiff's result, so the red value alone is kept.
    const int colours = gray ? 1 : 3;
    raster.samples.resize(abgr.size() * colours);
    raster.alpha.resize(abgr.size());
    for (size_t i = 0; i < abgr.size(); ++i) {
        const uint32_t a = TIFFGetA(abgr[i]);
        const auto straight = [a](uint32_t c) {
            // Undoes the premultiplication with rounding: c = 64 and a = 128 give (16320 + 64) /
            // 128 = 128. Colour above its alpha is capped, as c = 120 and a = 100 would give 306.
            // The case a = 0 avoids a division by zero and gives 0.
            return uint8_t(a == 0 ? 0 : std::min<uint32_t>(255, (c * 255 + a / 2) / a));
        };
        const uint32_t rgb[] = {TIFFGetR(abgr[i]), TIFFGetG(abgr[i]), TIFFGetB(abgr[i])};
        for (int k = 0; k < colours; ++k) raster.samples[i * colours + k] = straight(rgb[k]);
        raster.alpha[i] = uint8_t(a);
    }
}

}  // namespace

bool IsTiff(ByteView bytes) {
    static constexpr uint8_t kLittle[] = {'I', 'I', 42, 0}, kBig[] = {'M', 'M', 0, 42};
    return bytes.size() >= 4 && (std::memcmp(bytes.data(), kLittle, 4) == 0 || std::memcmp(bytes.data(), kBig, 4) == 0);
}

Raster ReadTiff(ByteView bytes) {
    MemoryFile file{std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size())};
    const TiffHandle tiff = Open(file, "r");
    if (!tiff) Refuse(file, "The TIFF file cannot be read");
    uint32_t width = 0, height = 0;
    uint16_t photometric = PHOTOMETRIC_RGB;
    TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_PHOTOMETRIC, &photometric);
    char message[1024] = "";
    // A missing size tag leaves 0, which is refused, and sizes above INT32_MAX would not fit
    // Raster's int fields. The size tests run first, so message is still empty when one of them
    // fails.
    if (width == 0 || height == 0 || width > INT32_MAX || height > INT32_MAX || !TIFFRGBAImageOK(tiff.get(), message)) {
        throw Error(std::string("The TIFF file cannot be read: ") + (message[0] ? message : "it has no image"));
    }
    Raster raster;
    raster.width = int(width);
    raster.height = int(height);
    if (!ReadPlain(tiff.get(), raster)) {
        if (!file.error.empty()) Refuse(file, "The TIFF file cannot be read");
        raster.alpha.clear();
        ReadAny(tiff.get(), file, photometric, raster);
    }
    DropOpaqueAlpha(raster);
    return raster;
}

std::string WriteTiff(const engine::ImagePixels& pixels) {
    return WriteTiffPages({&pixels, 1}, 0);
}

std::string WriteTiffPages(std::span<const engine::ImagePixels> pages, double dpi) {
    if (pages.empty()) throw Error("A TIFF file needs a page");
    MemoryFile file;
    {
        const TiffHandle tiff = Open(file, "w");
        if (!tiff) Refuse(file, "The TIFF file cannot be written");
        // TIFFWriteDirectory ends a page and starts an empty directory, so the tags are set again
        // for each page.
        for (const engine::ImagePixels& pixels : pages) {
            const bool alpha = !pixels.alpha.empty() && !pixels.stencil;
            const int colours = pixels.Components();
            const int channels = colours + (alpha ? 1 : 0);
            const uint16_t photometric = pixels.space == engine::PixelSpace::Gray  ? PHOTOMETRIC_MINISBLACK
                                         : pixels.space == engine::PixelSpace::RGB ? PHOTOMETRIC_RGB
                                                                                   : PHOTOMETRIC_SEPARATED;
            TIFFSetField(tiff.get(), TIFFTAG_IMAGEWIDTH, uint32_t(pixels.width));
            TIFFSetField(tiff.get(), TIFFTAG_IMAGELENGTH, uint32_t(pixels.height));
            TIFFSetField(tiff.get(), TIFFTAG_SAMPLESPERPIXEL, uint16_t(channels));
            TIFFSetField(tiff.get(), TIFFTAG_BITSPERSAMPLE, uint16_t(8));
            TIFFSetField(tiff.get(), TIFFTAG_PHOTOMETRIC, photometric);
            TIFFSetField(tiff.get(), TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
            TIFFSetField(tiff.get(), TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
            TIFFSetField(tiff.get(), TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
            // Comes after the width, samples and depth, from which libtiff works out the default
            // strip height.
            TIFFSetField(tiff.get(), TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff.get(), 0));
            if (dpi > 0) {
                TIFFSetField(tiff.get(), TIFFTAG_XRESOLUTION, float(dpi));
                TIFFSetField(tiff.get(), TIFFTAG_YRESOLUTION, float(dpi));
                TIFFSetField(tiff.get(), TIFFTAG_RESOLUTIONUNIT, uint16_t(RESUNIT_INCH));
            }
            if (pages.size() > 1) {
                TIFFSetField(tiff.get(), TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
                TIFFSetField(tiff.get(), TIFFTAG_PAGENUMBER, uint16_t(&pixels - pages.data()), uint16_t(pages.size()));
            }
            if (alpha) {
                const uint16_t kind[] = {EXTRASAMPLE_UNASSALPHA};
                // libtiff takes the extra samples as part of SAMPLESPERPIXEL, which must therefore
                // be set already and count the alpha.
                TIFFSetField(tiff.get(), TIFFTAG_EXTRASAMPLES, uint16_t(1), kind);
            }
            std::vector<uint8_t> row(size_t(pixels.width) * channels);
            for (int y = 0; y < pixels.height; ++y) {
                for (int x = 0; x < pixels.width; ++x) {
                    const size_t i = size_t(y) * pixels.width + x;
                    std::memcpy(&row[size_t(x) * channels], &pixels.samples[i * colours], colours);
                    if (alpha) row[size_t(x) * channels + colours] = pixels.alpha[i];
                }
                if (TIFFWriteScanline(tiff.get(), row.data(), uint32_t(y), 0) < 0) {
                    Refuse(file, "The TIFF file cannot be written");
                }
            }
            if (!TIFFWriteDirectory(tiff.get())) Refuse(file, "The TIFF file cannot be written");
        }
    }
    // The handle is closed by now. A member is not moved by a plain return, so std::move spares a
    // copy of the file.
    return std::move(file.bytes);
}

std::string EncodeGroup4(const std::vector<bool>& black, int width, int height) {
    if (width <= 0 || height <= 0 || black.size() != size_t(width) * size_t(height))
        throw Error("The bilevel image has no pixels, or not as many as its size needs");
    MemoryFile file;
    {
        const TiffHandle tiff = Open(file, "w");
        if (!tiff) Refuse(file, "libtiff cannot write in memory");
        TIFFSetField(tiff.get(), TIFFTAG_IMAGEWIDTH, uint32_t(width));
        TIFFSetField(tiff.get(), TIFFTAG_IMAGELENGTH, uint32_t(height));
        TIFFSetField(tiff.get(), TIFFTAG_BITSPERSAMPLE, uint16_t(1));
        TIFFSetField(tiff.get(), TIFFTAG_SAMPLESPERPIXEL, uint16_t(1));
        // One strip for the whole image, so that strip 0 read back below is the complete Group 4
        // data.
        TIFFSetField(tiff.get(), TIFFTAG_ROWSPERSTRIP, uint32_t(height));
        TIFFSetField(tiff.get(), TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
        // Ones are black, as the coder counts runs: the decoder then gives black as zero bits.
        TIFFSetField(tiff.get(), TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
        TIFFSetField(tiff.get(), TIFFTAG_FILLORDER, FILLORDER_MSB2LSB);
        TIFFSetField(tiff.get(), TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        // Rows start on a byte boundary and the first pixel is the highest bit: width 10 gives a
        // stride of 2, pixel x = 9 is bit 0x40 of the second byte, and the six bits left over stay
        // 0.
        const size_t stride = (size_t(width) + 7) / 8;
        std::vector<uint8_t> rows(stride * size_t(height), 0);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (black[size_t(y) * width + x]) rows[size_t(y) * stride + x / 8] |= uint8_t(0x80 >> (x % 8));
            }
        }
        if (TIFFWriteEncodedStrip(tiff.get(), 0, rows.data(), tmsize_t(rows.size())) < 0)
            Refuse(file, "libtiff cannot code the image as Group 4");
        if (!TIFFWriteDirectory(tiff.get())) Refuse(file, "libtiff cannot finish the image");
    }
    file.position = 0;
    // The closed file is opened again so that libtiff finds the strip by its directory; only the
    // coded data is wanted, without TIFF header or tags.
    const TiffHandle tiff = Open(file, "r");
    if (!tiff) Refuse(file, "libtiff cannot read back the Group 4 image");
    const tmsize_t size = TIFFRawStripSize(tiff.get(), 0);
    // A failed size can be negative, and max keeps it from becoming a huge allocation before the
    // test below refuses it.
    std::string coded(size_t(std::max<tmsize_t>(size, 0)), '\0');
    if (size <= 0 || TIFFReadRawStrip(tiff.get(), 0, coded.data(), size) != size)
        Refuse(file, "libtiff cannot read back the Group 4 data");
    return coded;
}

}  // namespace corvan::images
