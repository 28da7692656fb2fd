// Images through the flat interface: files made and read back by the image libraries themselves, documents
// saved and drawn by poppler, and listed by pdfimages.
#include <gtest/gtest.h>
#include <png.h>
#include <tiffio.h>

// jpeglib.h needs the definitions of stdio.h before it.
#include <jpeglib.h>
#include <cstdio>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "calls.hpp"
#include "corvan/filters.h"
#include "corvan/images.h"
#include "corvan/objects.h"
#include "corvan/page.h"
#include "corvan/pdfdoc.h"
#include "corvan/rendering.h"
#include "fixtures.hpp"
#include "library_calls.hpp"

namespace {

using Bytes = std::vector<uint8_t>;

// Channels are plain ints although the files hold bytes, so blending and tolerance arithmetic
// cannot wrap and failures print as numbers rather than characters.
struct Rgb {
    int r, g, b;
    // EXPECT_EQ needs this comparison for whole colours; where a renderer may round differently,
    // ExpectNear is used instead.
    bool operator==(const Rgb&) const = default;
};

// GoogleTest finds this through argument-dependent lookup and prints a failed colour as (255, 0,
// 0) rather than as raw bytes.
std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

/// Eight colours of a 4 x 2 image, row by row from the top.
const std::array<Rgb, 8> kColours = {
    {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {0, 255, 255}, {255, 0, 255}, {128, 64, 32}, {10, 20, 30}}};
// The bare page colour, expected wherever a mask keeps the image from painting.
constexpr Rgb kWhite{255, 255, 255};
/// The opacity of each of them in the images that have alpha.
const std::array<uint8_t, 8> kAlpha = {255, 128, 0, 64, 255, 200, 100, 30};

// Packs the colours without row padding, 24 bytes as RGB or 32 as RGBA. The same bytes go into the
// encoders and are expected back from the exports and filters, so order and packing must stay as
// they are.
Bytes Samples(bool alpha) {
    Bytes out;
    for (size_t i = 0; i < kColours.size(); ++i) {
        out.insert(out.end(), {uint8_t(kColours[i].r), uint8_t(kColours[i].g), uint8_t(kColours[i].b)});
        if (alpha) out.push_back(kAlpha[i]);
    }
    return out;
}

/// A colour over white, as a page shows it through its alpha.
Rgb OverWhite(Rgb c, int a) {
    // Integer blend with white as the backdrop; adding 127 before dividing by 255 rounds to the
    // nearest value. For (0, 255, 0) at opacity 128, red is (0 + 255 * 127 + 127) / 255 = 127 and
    // green stays 255, giving (127, 255, 127).
    const auto blend = [a](int v) { return (v * a + 255 * (255 - a) + 127) / 255; };
    return {blend(c.r), blend(c.g), blend(c.b)};
}

// ---- Image files made by the image libraries.

Bytes PngOf(int width, int height, uint32_t format, const Bytes& samples) {
    // libpng's simplified API requires the structure to be zeroed and its version set before any
    // call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = format;
    // The file is encoded in two passes: the first call stores nothing and only works out how many
    // bytes are needed, the second fills a buffer of that size. A row stride of 0 means tightly
    // packed rows, which is how Samples lays them out.
    png_alloc_size_t size = 0;
    EXPECT_TRUE(png_image_write_get_memory_size(image, size, 0, samples.data(), 0, nullptr));
    Bytes out(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, samples.data(), 0, nullptr));
    // The second call sets size to the number of bytes it really wrote, so the buffer is trimmed
    // to that.
    out.resize(size);
    return out;
}

// A PNG as libpng reads it back, with 8-bit samples packed without row padding. After a failed
// read the fields keep their zeros.
struct DecodedPng {
    int width = 0, height = 0, channels = 0;
    bool colour = false, alpha = false;
    Bytes samples;
};

// Decodes to 8-bit gray or RGB, with or without alpha, whichever the file has. Tests can therefore
// check that an export did not gain colour or alpha, besides comparing the samples.
DecodedPng ReadPng(const Bytes& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    DecodedPng out;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) {
        ADD_FAILURE() << image.message;
        return out;
    }
    out.colour = image.format & PNG_FORMAT_FLAG_COLOR;
    out.alpha = image.format & PNG_FORMAT_FLAG_ALPHA;
    // Keeping just these two flags asks libpng for direct 8-bit samples, so a palette is expanded
    // and 16-bit data reduced. It must happen before the channel count and buffer size are
    // computed, since both macros work from the format.
    image.format &= PNG_FORMAT_FLAG_COLOR | PNG_FORMAT_FLAG_ALPHA;
    out.width = int(image.width);
    out.height = int(image.height);
    out.channels = int(PNG_IMAGE_SAMPLE_CHANNELS(image.format));
    out.samples.resize(PNG_IMAGE_SIZE(image));
    EXPECT_TRUE(png_image_finish_read(&image, nullptr, out.samples.data(), 0, nullptr)) << image.message;
    return out;
}

// Compresses into memory at quality 95. Samples are packed rows of one component (gray) or three
// (RGB).
Bytes JpegOf(int width, int height, int components, const Bytes& samples) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The error manager has to be in place before the compressor is created, because creation
    // itself can report errors through it.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    // With a null pointer and size 0, jpeg_mem_dest makes libjpeg allocate the output buffer and
    // enlarge it as needed. The caller then owns that buffer.
    unsigned char* memory = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &memory, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = components;
    // jpeg_set_defaults picks the file's colour space from this field, so it must be set first.
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    // The library advances next_scanline itself after every row written. Row y starts at y * width
    // * components, as the rows have no padding. The const_cast is there because the interface
    // takes a non-const row pointer.
    while (info.next_scanline < info.image_height) {
        auto* row = const_cast<JSAMPROW>(&samples[size_t(info.next_scanline) * width * components]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    // The pointer and size are final only after jpeg_finish_compress. Destroying the compressor
    // does not release the buffer, so it is copied here and freed separately.
    Bytes out(memory, memory + size);
    jpeg_destroy_compress(&info);
    std::free(memory);
    return out;
}

/// A flat colour of 16 x 16 pixels as a JPEG file.
Bytes FlatJpeg(Rgb colour) {
    // A flat colour loses very little to JPEG's quantisation and chroma subsampling, which lets
    // tests compare the drawn colour within a tolerance of 4.
    Bytes samples;
    for (int i = 0; i < 16 * 16; ++i)
        samples.insert(samples.end(), {uint8_t(colour.r), uint8_t(colour.g), uint8_t(colour.b)});
    return JpegOf(16, 16, 3, samples);
}

// A directory of its own for one test or helper, deleted with its contents when the object goes
// out of scope. Paths taken from it are useless after that.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "images-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, so it needs a writable string and not a literal.
        m_path = mkdtemp(pattern.data());
    }
    ~TempDir() { std::filesystem::remove_all(m_path); }
    // Returns a string rather than a path so that it can be joined directly into shell commands.
    // Because / binds tighter than +, an expression such as "'" + dir / "page" + "'" needs no
    // parentheses.
    std::string operator/(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

// A file that cannot be opened gives an empty vector and no error here; the reader that gets the
// bytes has to notice it.
Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

/// A TIFF file of 8-bit samples with `channels` samples a pixel, the last one alpha when `alpha`.
Bytes TiffOf(int width, int height, int channels, bool alpha, const Bytes& samples) {
    // The directory lives until the return value has been built, so the file is read before it is
    // deleted.
    TempDir dir;
    const std::string path = dir / "made.tif";
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(height));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, uint16_t(channels));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
    // The photometric tag describes the colour samples without the alpha: 4 channels with alpha
    // leave 3, hence RGB, while 1 channel without alpha is gray with 0 as black.
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, channels - (alpha ? 1 : 0) == 1 ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    if (alpha) {
        // Unassociated alpha means that the colours are stored as they are, not multiplied by
        // their opacity. That matches Samples(true), whose colours are the same with and without
        // alpha.
        const uint16_t kind[] = {EXTRASAMPLE_UNASSALPHA};
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, uint16_t(1), kind);
    }
    for (int y = 0; y < height; ++y) {
        TIFFWriteScanline(tiff, const_cast<uint8_t*>(&samples[size_t(y) * width * channels]), uint32_t(y), 0);
    }
    // Closing writes the TIFF directory, so the file is complete only after this line and must not
    // be read earlier.
    TIFFClose(tiff);
    return ReadFile(path);
}

// TIFFGetField is variadic and writes through the pointers it gets, so the widths of these fields
// must match the tags: 32 bits for the dimensions, 16 for the others. The field extra is the
// number of samples beyond the colour ones, 1 for an image with alpha.
struct DecodedTiff {
    uint32_t width = 0, height = 0;
    uint16_t channels = 0, photometric = 0, bits = 0, extra = 0;
    Bytes samples;
};

// Reads the rows in the file's own layout without any colour conversion, so a CMYK file gives its
// four inks and a test can see what was really stored.
DecodedTiff ReadTiff(const std::string& path) {
    DecodedTiff out;
    TIFF* tiff = TIFFOpen(path.c_str(), "r");
    if (!tiff) {
        ADD_FAILURE() << "libtiff cannot open " << path;
        return out;
    }
    uint16_t* kinds = nullptr;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &out.width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &out.height);
    TIFFGetField(tiff, TIFFTAG_SAMPLESPERPIXEL, &out.channels);
    TIFFGetField(tiff, TIFFTAG_BITSPERSAMPLE, &out.bits);
    TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &out.photometric);
    // The defaulted getter reports 0 extra samples when the tag is absent. The kinds array belongs
    // to libtiff and is not freed here.
    TIFFGetFieldDefaulted(tiff, TIFFTAG_EXTRASAMPLES, &out.extra, &kinds);
    // The scanline size comes from the tags, so it covers all channels of a row at whatever depth
    // the file has.
    const tmsize_t row = TIFFScanlineSize(tiff);
    out.samples.resize(size_t(row) * out.height);
    for (uint32_t y = 0; y < out.height; ++y) TIFFReadScanline(tiff, &out.samples[size_t(y) * row], y, 0);
    TIFFClose(tiff);
    return out;
}

/// A P6 file of pdftoppm.
struct Ppm {
    int width = 0, height = 0;
    Bytes samples;
    // The coordinates must lie inside the image; (0, 0) is the top left pixel.
    Rgb At(int x, int y) const {
        const uint8_t* p = &samples[(size_t(y) * width + x) * 3];
        return {p[0], p[1], p[2]};
    }
};

Ppm ReadPpm(const Bytes& file) {
    Ppm ppm;
    // %n stores how many characters were consumed and does not count towards sscanf's result, so
    // success is 3 and not 4.
    int max = 0, used = 0;
    if (std::sscanf(reinterpret_cast<const char*>(file.data()), "P6 %d %d %d%n", &ppm.width, &ppm.height, &max,
                    &used) != 3) {
        ADD_FAILURE() << "not a P6 file";
        return ppm;
    }
    // Exactly one whitespace byte separates the maximum value from the samples. For a header of
    // "P6", "40 20" and "255" on three lines, used is 12 and the samples start at byte 13.
    ppm.samples.assign(file.begin() + used + 1, file.end());
    return ppm;
}

// Drains a filter through a reader of its own. The reader is destroyed here but the filter is not:
// the caller still has to destroy it.
Bytes BytesOfFilter(ZDL_Filter filter) {
    ZDL_FilterReader reader = nullptr;
    Ok(ZDL_FilterReaderCreate(filter, &reader));
    Bytes out;
    uint8_t chunk[4096];
    uint64_t got = 0;
    // A read that fills part of the chunk does not end the loop; a read of 0 bytes does. Streams
    // of any length are thus collected in pieces of up to 4096 bytes.
    do {
        Ok(ZDL_FilterReaderRead(reader, chunk, sizeof chunk, &got));
        out.insert(out.end(), chunk, chunk + got);
    } while (got > 0);
    Ok(ZDL_FilterReaderDestroy(reader));
    return out;
}

// Borrows the vector's memory and has no storage to release, hence the null third member. The
// vector must outlive the call that gets the view; a temporary does so when it is made within the
// same expression.
ZDL_Bytes View(const Bytes& bytes) {
    return {bytes.data(), bytes.size(), nullptr};
}

// The length is passed in bytes of UTF-8. The caller owns the result and releases it with
// ZDL_UStringDestroy.
ZDL_UString UString(const std::string& text) {
    ZDL_UString out = nullptr;
    Ok(ZDL_UStringCreateFromCharString(text.c_str(), uint32_t(text.size()), ZDL_TextEncoding_UTF8, &out));
    return out;
}

/// A page of 40 x 20 points whose content draws the XObject /Im0 over all of it, and images made for it.
class ImagePage : public ::testing::Test {
protected:
    void SetUp() override {
        // The matrix stretches the image's unit square over the whole page. At one pixel a point,
        // a pixel of a 4 x 2 image then covers 10 x 10 page pixels, and sampling their middle
        // keeps clear of any smoothing at the edges.
        const std::string pdf = fixtures::OnePage("q 40 0 0 20 0 0 cm /Im0 Do Q", 40, 20);
        Ok(ZDL_PDFDocCreateFromBuffer({reinterpret_cast<const uint8_t*>(pdf.data()), pdf.size(), nullptr}, &doc));
    }
    // Images end with their document, which is why the tests destroy filters, strings and
    // rasterizers but no images.
    void TearDown() override { Ok(ZDL_PDFDocDestroy(doc)); }

    // Hints name how the data should be stored, as a name or an array; null leaves the choice to
    // the library.
    ZDL_Image FromFile(const Bytes& file, ZDL_Obj hints = nullptr) {
        ZDL_Image image = nullptr;
        Ok(ZDL_ImageCreateFromMemory2(doc, View(file), hints, &image));
        return image;
    }
    ZDL_Obj ObjOf(ZDL_Image image) {
        ZDL_Obj obj = nullptr;
        Ok(ZDL_ImageGetSDFObj(image, &obj));
        return obj;
    }
    /// Makes the page draw `image`.
    void Place(ZDL_Image image) {
        // Builds the path from the page's dictionary through /Resources and /XObject to /Im0, the
        // name its content draws. Calling it again puts another image under the same name, so the
        // next drawing shows that one.
        ZDL_Page page = nullptr;
        ZDL_Obj dict = nullptr, resources = nullptr, xobjects = nullptr, put = nullptr;
        Ok(ZDL_PDFDocGetPage(doc, 1, &page));
        Ok(ZDL_PageGetSDFObj(page, &dict));
        Ok(ZDL_ObjPutDict(dict, "Resources", &resources));
        Ok(ZDL_ObjPutDict(resources, "XObject", &xobjects));
        Ok(ZDL_ObjPut(xobjects, "Im0", ObjOf(image), &put));
    }
    /// The page saved and drawn by poppler at one pixel a point.
    Ppm Drawn() {
        // Saves anew on every call, so edits made since the previous drawing are included. With
        // -singlefile the output is page.ppm, without a page number in its name.
        const std::string pdf = Saved();
        calls::CommandOutput("pdftoppm -r 72 -singlefile '" + pdf + "' '" + dir / "page" + "'");
        return ReadPpm(ReadFile(dir / "page.ppm"));
    }
    // The same path is overwritten each time, so a returned path refers to the latest save and is
    // valid as long as the fixture.
    std::string Saved() {
        const std::string path = dir / "saved.pdf";
        Ok(ZDL_PDFDocSave(doc, path.c_str(), ZDL_SaveOptions_Full));
        return path;
    }
    /// The rows of `pdfimages -list` for the saved file, without its heading.
    std::vector<std::string> Listed() {
        const std::string out = calls::CommandOutput("pdfimages -list '" + Saved() + "'");
        std::vector<std::string> rows;
        size_t start = 0;
        // Splits at line ends; text after the last newline would be left out, but the tool ends
        // every row with one.
        for (size_t end; (end = out.find('\n', start)) != std::string::npos; start = end + 1) {
            rows.push_back(out.substr(start, end - start));
        }
        // The heading is two lines, the column names and a rule of dashes.
        if (rows.size() >= 2) rows.erase(rows.begin(), rows.begin() + 2);
        return rows;
    }
    /// Column `index` (from 0) of a row of `pdfimages -list`.
    static std::string Column(const std::string& row, size_t index) {
        // Columns are padded with a varying number of spaces, so runs of them are skipped. The
        // ones used by the tests are 2 type, 3 width, 4 height, 5 colour, 7 bits per component and
        // 8 encoding.
        std::vector<std::string> words;
        size_t start = row.find_first_not_of(' ');
        while (start != std::string::npos) {
            // For the last word end is npos; the count then exceeds what is left, substr takes the
            // rest of the row, and the next search returns npos and ends the loop.
            const size_t end = row.find(' ', start);
            words.push_back(row.substr(start, end - start));
            start = row.find_first_not_of(' ', end);
        }
        return index < words.size() ? words[index] : "";
    }
    /// The centre of pixel (x, y) of a 4 x 2 image drawn over the whole page.
    static Rgb Centre(const Ppm& page, int x, int y) { return page.At(5 + 10 * x, 5 + 10 * y); }
    // Takes the export function as a parameter because the PNG and the TIFF export share one
    // signature. The file lands in the test's directory, and a second export under the same name
    // replaces the first.
    std::string Exported(ZDL_Image image, ZDL_Exception (*write)(ZDL_Image, ZDL_UString), const char* name) {
        const std::string path = dir / name;
        ZDL_UString filename = UString(path);
        Ok(write(image, filename));
        ZDL_UStringDestroy(filename);
        return path;
    }

    // GoogleTest builds a new fixture for every test, so files and documents are not shared
    // between tests.
    TempDir dir;
    ZDL_PDFDoc doc = nullptr;
};

// Compares channel by channel, and reports the whole colour with the failing channel so that one
// message is enough to see what was drawn.
void ExpectNear(Rgb got, Rgb want, int tolerance, const std::string& where) {
    EXPECT_NEAR(got.r, want.r, tolerance) << where << ": " << got << " for " << want;
    EXPECT_NEAR(got.g, want.g, tolerance) << where << ": " << got << " for " << want;
    EXPECT_NEAR(got.b, want.b, tolerance) << where << ": " << got << " for " << want;
}

// ---- Putting images into documents.

TEST_F(ImagePage, APngIsStoredAsItsSamplesAndDrawsThem) {
    const ZDL_Image image = FromFile(PngOf(4, 2, PNG_FORMAT_RGB, Samples(false)));
    Place(image);
    const Ppm page = Drawn();
    // An assertion rather than an expectation, because Centre computes positions for a page of
    // this size.
    ASSERT_EQ(page.width, 40);
    // Index i counts row by row, so its column is i % 4 and its row i / 4: colour 6 sits at (2, 1)
    // and is read from page pixel (25, 15).
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Centre(page, i % 4, i / 4), kColours[i]) << "pixel " << i;
    const auto rows = Listed();
    // A single row also shows that no soft mask was made for an opaque PNG.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(Column(rows[0], 2), "image");
    EXPECT_EQ(Column(rows[0], 3), "4");
    EXPECT_EQ(Column(rows[0], 4), "2");
    EXPECT_EQ(Column(rows[0], 5), "rgb");
    EXPECT_EQ(Column(rows[0], 7), "8");
}

TEST_F(ImagePage, TheAlphaOfAPngBecomesASoftMask) {
    const ZDL_Image image = FromFile(PngOf(4, 2, PNG_FORMAT_RGBA, Samples(true)));
    Place(image);
    const Ppm page = Drawn();
    // A tolerance of 1 allows for a renderer that rounds the blend differently from OverWhite.
    for (int i = 0; i < 8; ++i) ExpectNear(Centre(page, i % 4, i / 4), OverWhite(kColours[i], kAlpha[i]), 1, "pixel");
    const auto rows = Listed();
    // The soft mask is an image of its own, listed right after the one it belongs to.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(Column(rows[0], 2), "image");
    EXPECT_EQ(Column(rows[1], 2), "smask");
    EXPECT_EQ(Column(rows[1], 5), "gray");
    ZDL_Obj soft = nullptr;
    Ok(ZDL_ImageGetSoftMask(image, &soft));
    EXPECT_NE(soft, nullptr);
}

TEST_F(ImagePage, APaletteAndGrayPngDrawTheirColours) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 4;
    image.height = 2;
    // With a colormap format the samples are indices, one byte a pixel, and the colours are passed
    // separately as the last argument of the write calls.
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = 8;
    // The eight colours themselves serve as the palette, and pixel i uses index i, so the page
    // must look just like the plain RGB case.
    const Bytes map = Samples(false);
    const Bytes indices = {0, 1, 2, 3, 4, 5, 6, 7};
    png_alloc_size_t size = 0;
    ASSERT_TRUE(png_image_write_get_memory_size(image, size, 0, indices.data(), 0, map.data()));
    Bytes file(size);
    ASSERT_TRUE(png_image_write_to_memory(&image, file.data(), &size, 0, indices.data(), 0, map.data()));
    file.resize(size);
    Place(FromFile(file));
    Ppm page = Drawn();
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Centre(page, i % 4, i / 4), kColours[i]) << "pixel " << i;

    const Bytes gray = {0, 40, 80, 120, 160, 200, 240, 255};
    const ZDL_Image grey = FromFile(PngOf(4, 2, PNG_FORMAT_GRAY, gray));
    Place(grey);
    page = Drawn();
    // A gray value must come out equal in all three channels.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Centre(page, i % 4, i / 4), (Rgb{gray[i], gray[i], gray[i]})) << i;
    int32_t components = 0;
    Ok(ZDL_ImageGetComponentNum(grey, &components));
    // Checks that the gray PNG was stored with one component and not widened to RGB.
    EXPECT_EQ(components, 1);
}

TEST_F(ImagePage, AJpegIsKeptAsItIs) {
    const Rgb colour{200, 40, 90};
    const Bytes jpeg = FlatJpeg(colour);
    const ZDL_Image image = FromFile(jpeg);
    Place(image);
    // JPEG is lossy, so the colour is compared within 4 levels; the exact check is the one on the
    // raw bytes below.
    ExpectNear(Drawn().At(20, 10), colour, 4, "middle");
    ZDL_Filter raw = nullptr;
    Ok(ZDL_ObjGetRawStream(ObjOf(image), true, &raw));
    // The raw stream is the data before any decoding. Equality with the file proves that the JPEG
    // was embedded without being compressed a second time.
    EXPECT_EQ(BytesOfFilter(raw), jpeg);
    Ok(ZDL_FilterDestroy(raw));
    const auto rows = Listed();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(Column(rows[0], 3), "16");
    EXPECT_EQ(Column(rows[0], 8), "jpeg");

    // Exported, it is the same file again.
    const std::string path = dir / "again.jpg";
    ZDL_UString filename = UString(path);
    // Starts as PNG so that finding JPEG afterwards proves that the export reported its choice.
    ZDL_ImageExportFormat format = ZDL_ImageExportFormat_PNG;
    Ok(ZDL_ImageExport(image, filename, &format));
    ZDL_UStringDestroy(filename);
    EXPECT_EQ(format, ZDL_ImageExportFormat_JPEG);
    EXPECT_EQ(ReadFile(path), jpeg);
}

TEST_F(ImagePage, HintsStoreAJpegOrSamplesAsTheyAsk) {
    ZDL_Obj raw = nullptr, flate = nullptr, filter = nullptr;
    Ok(ZDL_PDFDocCreateIndirectName(doc, "RAW", &raw));
    // Hints are tried in both their forms: a bare name here and an array holding a name for the
    // second image.
    Ok(ZDL_PDFDocCreateIndirectArray(doc, &flate));
    ZDL_Obj element = nullptr;
    Ok(ZDL_ObjPushBackName(flate, "Flate", &element));

    const ZDL_Image plain = FromFile(PngOf(4, 2, PNG_FORMAT_RGB, Samples(false)), raw);
    Ok(ZDL_ObjFindObj(ObjOf(plain), "Filter", &filter));
    // Raw storage leaves the stream without a /Filter entry, and the lookup of a missing key gives
    // null.
    EXPECT_EQ(filter, nullptr);
    uint64_t length = 0;
    Ok(ZDL_ObjGetRawStreamLength(ObjOf(plain), &length));
    // 4 x 2 pixels of 3 bytes, with nothing compressed.
    EXPECT_EQ(length, 24u);

    // The hint makes the library decode the JPEG and store its samples compressed with Flate,
    // instead of embedding the file.
    const ZDL_Image decoded = FromFile(FlatJpeg({10, 200, 30}), flate);
    Ok(ZDL_ObjFindObj(ObjOf(decoded), "Filter", &filter));
    const char* name = nullptr;
    Ok(ZDL_ObjGetName(filter, &name));
    EXPECT_STREQ(name, "FlateDecode");
    Place(decoded);
    // The loss of the JPEG compression is already in the decoded samples, so the tolerance is
    // still needed with a lossless filter.
    ExpectNear(Drawn().At(20, 10), {10, 200, 30}, 4, "middle");
}

TEST_F(ImagePage, ATiffIsReadThroughLibtiffWithItsAlpha) {
    Place(FromFile(TiffOf(4, 2, 3, false, Samples(false))));
    Ppm page = Drawn();
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Centre(page, i % 4, i / 4), kColours[i]) << "pixel " << i;

    Place(FromFile(TiffOf(4, 2, 4, true, Samples(true))));
    page = Drawn();
    for (int i = 0; i < 8; ++i) ExpectNear(Centre(page, i % 4, i / 4), OverWhite(kColours[i], kAlpha[i]), 1, "px");
    // The image and the soft mask made from its alpha.
    EXPECT_EQ(Listed().size(), 2u);
}

TEST_F(ImagePage, ATiffOfAnyOtherLayoutIsReadThroughItsColours) {
    // A palette image, which libtiff's RGBA reader expands.
    TempDir made;
    const std::string path = made / "palette.tif";
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(4));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(2));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, uint16_t(1));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_PALETTE);
    // An 8-bit palette needs 256 entries for each channel. The vectors start at zero, so the
    // entries after the eighth are black, and the image does not use them.
    std::vector<uint16_t> red(256), green(256), blue(256);
    for (size_t i = 0; i < kColours.size(); ++i) {
        // TIFF palettes hold 16-bit values. Multiplying by 257 repeats the byte in both halves:
        // 255 becomes 65535 and 128 becomes 0x8080, so going back to 8 bits gives exactly the
        // original.
        red[i] = uint16_t(kColours[i].r * 257);
        green[i] = uint16_t(kColours[i].g * 257);
        blue[i] = uint16_t(kColours[i].b * 257);
    }
    TIFFSetField(tiff, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
    uint8_t rows[2][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}};
    for (uint32_t y = 0; y < 2; ++y) TIFFWriteScanline(tiff, rows[y], y, 0);
    // The palette file has to be closed, and so completed, before it is read back.
    TIFFClose(tiff);
    Place(FromFile(ReadFile(path)));
    const Ppm page = Drawn();
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Centre(page, i % 4, i / 4), kColours[i]) << "pixel " << i;
}

TEST_F(ImagePage, AFileIsReadByItsPath) {
    const std::string path = dir / "in.png";
    const Bytes png = PngOf(4, 2, PNG_FORMAT_RGB, Samples(false));
    // The stream is a temporary that is destroyed at the end of this statement. That flushes and
    // closes the file before the library opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    ZDL_UString filename = UString(path);
    ZDL_Image image = nullptr;
    Ok(ZDL_ImageCreateFromFile(doc, filename, nullptr, &image));
    ZDL_UStringDestroy(filename);
    int32_t width = 0, height = 0;
    Ok(ZDL_ImageGetImageWidth(image, &width));
    Ok(ZDL_ImageGetImageHeight(image, &height));
    EXPECT_EQ(width, 4);
    EXPECT_EQ(height, 2);

    // The error must say that the file could not be opened, not that its contents are no image.
    filename = UString(dir / "missing.png");
    EXPECT_NE(ErrorOf(ZDL_ImageCreateFromFile(doc, filename, nullptr, &image)).find("cannot be opened"),
              std::string::npos);
    ZDL_UStringDestroy(filename);
}

TEST_F(ImagePage, MasksMadeOfRawSamplesCutTheImage) {
    const ZDL_Image image = FromFile(PngOf(4, 2, PNG_FORMAT_RGB, Samples(false)));
    // A stencil that paints the left half: 0 paints.
    const Bytes stencil = {0b00111111, 0b00111111};
    // Each row of four pixels occupies a byte of its own and uses its top four bits, here 0011;
    // the lower four are padding. Columns 0 and 1 are painted, columns 2 and 3 are cut.
    ZDL_Image mask = nullptr;
    Ok(ZDL_ImageCreateImageMask(doc, View(stencil), 4, 2, nullptr, &mask));
    Ok(ZDL_ImageSetMask(image, mask));
    Place(image);
    Ppm page = Drawn();
    for (int i = 0; i < 8; ++i) {
        // Stencil masking has no partial opacity, so the colours are compared exactly.
        EXPECT_EQ(Centre(page, i % 4, i / 4), (i % 4 < 2 ? kColours[i] : kWhite)) << "pixel " << i;
    }

    // A soft mask of 4 bits takes the place of the stencil's cut.
    const Bytes levels = {0xF8, 0x40, 0x0F, 0x8F};
    ZDL_Image soft = nullptr;
    Ok(ZDL_ImageCreateSoftMask(doc, View(levels), 4, 2, 4, nullptr, &soft));
    // The stencil is removed from the image's dictionary first, so that what is drawn next comes
    // from the soft mask alone.
    Ok(ZDL_ObjEraseFromKey(ObjOf(image), "Mask"));
    Ok(ZDL_ImageSetSoftMask(image, soft));
    page = Drawn();
    // The levels unpacked, two a byte with the high half first: F8 40 is the top row and 0F 8F the
    // bottom one. Multiplying by 17 scales 4 bits to 8, so 0xF becomes 255 and 0x8 becomes 136.
    const int nibbles[] = {0xF, 0x8, 0x4, 0x0, 0x0, 0xF, 0x8, 0xF};
    for (int i = 0; i < 8; ++i) {
        ExpectNear(Centre(page, i % 4, i / 4), OverWhite(kColours[i], nibbles[i] * 17), 1, "pixel");
    }
}

TEST_F(ImagePage, AColourKeyMaskHidesItsColours) {
    const ZDL_Image image = FromFile(PngOf(4, 2, PNG_FORMAT_RGB, Samples(false)));
    ZDL_Obj ranges = nullptr, element = nullptr;
    Ok(ZDL_PDFDocCreateIndirectArray(doc, &ranges));
    // Red from 250 up, any green, blue up to 10: the first and the fourth colour.
    for (double n : {250.0, 255.0, 0.0, 255.0, 0.0, 10.0}) Ok(ZDL_ObjPushBackNumber(ranges, n, &element));
    // A pixel is hidden when all three components fall within their ranges. Magenta (255, 0, 255)
    // passes on red and green but has a blue of 255, so it stays visible.
    Ok(ZDL_ImageSetMaskWithObj(image, ranges));
    Place(image);
    const Ppm page = Drawn();
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(Centre(page, i % 4, i / 4), (i == 0 || i == 3 ? kWhite : kColours[i])) << "pixel " << i;
    }
    // Reading the mask back must give the array of ranges, not an image.
    ZDL_Obj mask = nullptr;
    Ok(ZDL_ImageGetMask(image, &mask));
    bool array = false;
    Ok(ZDL_ObjIsArray(mask, &array));
    EXPECT_TRUE(array);
}

TEST_F(ImagePage, AnEditedMaskIsDrawnAtOnce) {
    // The engine keeps decoded images: a mask set after a drawing must still show in the next one.
    const ZDL_Image image = FromFile(PngOf(4, 2, PNG_FORMAT_RGB, Samples(false)));
    Place(image);
    ZDL_Page page = nullptr;
    ZDL_PDFRasterizer rasterizer = nullptr;
    Ok(ZDL_PDFDocGetPage(doc, 1, &page));
    Ok(ZDL_PDFRasterizerCreate(ZDL_RasterizerType_BuiltIn, &rasterizer));
    // Draws the page into a new buffer on each call, so nothing of an earlier drawing can remain
    // in it. The rasterizer and the page stay the same between calls, which is what lets a kept
    // image be reused.
    const auto draw = [&] {
        // Four bytes a pixel, filled with 0xFF so that the page starts out white. The stride of
        // 160 passed below is 40 pixels of 4 bytes.
        Bytes pixels(40 * 20 * 4, 0xFF);
        ZDL_Matrix2D matrix;
        Ok(ZDL_PageGetDefaultMatrix(page, true, ZDL_PageBox_Crop, ZDL_PageRotate_0, &matrix));
        Ok(ZDL_PDFRasterizerRasterizeToMemory(rasterizer, page, pixels.data(), 40, 20, 160, 4, true, &matrix, nullptr,
                                              nullptr, nullptr));
        // Page pixel (5, 5), the middle of the image's first pixel. The bytes come as blue, green,
        // red, so they are read in reverse.
        const uint8_t* p = &pixels[(5 * 40 + 5) * 4];
        return Rgb{p[2], p[1], p[0]};
    };
    // This first drawing matters for more than its colour: it makes the engine decode the image
    // before the mask exists.
    EXPECT_EQ(draw(), kColours[0]);
    // In a stencil a 1 leaves the page untouched, so a mask full of ones hides the whole image.
    const Bytes none = {0xFF, 0xFF};
    ZDL_Image mask = nullptr;
    Ok(ZDL_ImageCreateImageMask(doc, View(none), 4, 2, nullptr, &mask));
    Ok(ZDL_ImageSetMask(image, mask));
    EXPECT_EQ(draw(), (Rgb{255, 255, 255}));
    Ok(ZDL_PDFRasterizerDestroy(rasterizer));
}

// ---- Images that a document holds already.

/// A document whose page draws object 5, an image of `dict` and `data`, as /Im0.
class HeldImage : public ImagePage {
protected:
    // Replaces the fixture's document by one that already contains the image. Handles from an
    // earlier call end with the document they came from, so finish with one held image before
    // making the next.
    ZDL_Image Held(const std::string& dict, const std::string& data) {
        const std::string pdf =
            fixtures::OnePage("q 40 0 0 20 0 0 cm /Im0 Do Q", 40, 20, "/Resources << /XObject << /Im0 5 0 R >> >>",
                              {fixtures::Stream("/Type /XObject /Subtype /Image " + dict, data)});
        Ok(ZDL_PDFDocDestroy(doc));
        Ok(ZDL_PDFDocCreateFromBuffer({reinterpret_cast<const uint8_t*>(pdf.data()), pdf.size(), nullptr}, &doc));
        ZDL_Page page = nullptr;
        ZDL_Obj dict_obj = nullptr, resources = nullptr, xobjects = nullptr, obj = nullptr;
        Ok(ZDL_PDFDocGetPage(doc, 1, &page));
        Ok(ZDL_PageGetSDFObj(page, &dict_obj));
        // Walks the existing entries instead of creating them, unlike Place, since this page comes
        // with its resources.
        Ok(ZDL_ObjFindObj(dict_obj, "Resources", &resources));
        Ok(ZDL_ObjFindObj(resources, "XObject", &xobjects));
        Ok(ZDL_ObjFindObj(xobjects, "Im0", &obj));
        ZDL_Image image = nullptr;
        // The handle wraps the object found in the file; no image data is given.
        Ok(ZDL_ImageCreateFromObj(obj, &image));
        return image;
    }
    // Reuses one file name, which works because the file is read right after it is written.
    DecodedPng AsPng(ZDL_Image image) { return ReadPng(ReadFile(Exported(image, ZDL_ImageExportAsPng, "out.png"))); }
};

TEST_F(HeldImage, PropertiesComeFromTheImageObject) {
    const ZDL_Image image = Held(
        "/Width 3 /Height 1 /BitsPerComponent 1 /Interpolate true /Intent /Perceptual "
        "/ColorSpace [/Indexed /DeviceRGB 1 <FF00000000FF>] /Decode [1 0]",
        "\x40");
    int32_t value = 0;
    bool flag = false;
    Ok(ZDL_ImageGetImageWidth(image, &value));
    EXPECT_EQ(value, 3);
    Ok(ZDL_ImageGetImageHeight(image, &value));
    EXPECT_EQ(value, 1);
    Ok(ZDL_ImageGetBitsPerComponent(image, &value));
    EXPECT_EQ(value, 1);
    Ok(ZDL_ImageGetComponentNum(image, &value));
    EXPECT_EQ(value, 1);
    Ok(ZDL_ImageIsImageInterpolate(image, &flag));
    EXPECT_TRUE(flag);
    Ok(ZDL_ImageIsImageMask(image, &flag));
    EXPECT_FALSE(flag);
    // Starts at a value other than the expected one, so an untouched output cannot pass.
    ZDL_RenderingIntent intent = ZDL_RenderingIntent_AbsoluteColorimetric;
    Ok(ZDL_ImageGetImageRenderingIntent(image, &intent));
    EXPECT_EQ(intent, ZDL_RenderingIntent_Perceptual);
    ZDL_Obj decode = nullptr, mask = nullptr;
    Ok(ZDL_ImageGetDecodeArray(image, &decode));
    uint64_t size = 0;
    Ok(ZDL_ObjSize(decode, &size));
    EXPECT_EQ(size, 2u);
    Ok(ZDL_ImageGetMask(image, &mask));
    EXPECT_EQ(mask, nullptr);
    Ok(ZDL_ImageGetImageDataSize(image, &value));
    // Three pixels of 1 bit with one component take 3 bits, rounded up to a whole byte.
    EXPECT_EQ(value, 1);

    ZDL_Image copy = nullptr;
    ZDL_Obj a = nullptr, b = nullptr;
    Ok(ZDL_ImageCopy(image, &copy));
    // The copy is a new handle to the same object, as the comparison of the two objects below
    // shows. An edit through one is therefore seen through the other.
    EXPECT_NE(copy, image);
    Ok(ZDL_ImageGetSDFObj(image, &a));
    Ok(ZDL_ImageGetSDFObj(copy, &b));
    EXPECT_EQ(a, b);
    Ok(ZDL_ImageIsValid(copy, &flag));
    EXPECT_TRUE(flag);
    // Once the object is no image, the handle says so, and its queries fail.
    ZDL_Obj subtype = nullptr;
    // The change is made on the shared object and not through either image handle, so validity has
    // to be checked against the object's current state.
    Ok(ZDL_ObjPutName(a, "Subtype", "Form", &subtype));
    Ok(ZDL_ImageIsValid(copy, &flag));
    EXPECT_FALSE(flag);
    EXPECT_NE(ErrorOf(ZDL_ImageGetImageWidth(image, &value)).find("not an image"), std::string::npos);
}

// /Other is none of the four rendering intents of PDF, and it is treated like a missing entry.
TEST_F(HeldImage, AnImageWithoutAnIntentIsRelativeColorimetric) {
    const ZDL_Image image = Held("/Width 1 /Height 1 /BitsPerComponent 8 /ColorSpace /DeviceGray /Intent /Other", "x");
    ZDL_RenderingIntent intent = ZDL_RenderingIntent_Perceptual;
    Ok(ZDL_ImageGetImageRenderingIntent(image, &intent));
    EXPECT_EQ(intent, ZDL_RenderingIntent_RelativeColorimetric);
}

// ---- Export.

TEST_F(HeldImage, ExportHonoursThePaletteAndTheDecodeArray) {
    // Samples 0, 1, 0 of a 1-bit palette image read through /Decode [1 0]: indices 1, 0, 1.
    const ZDL_Image indexed = Held(
        "/Width 3 /Height 1 /BitsPerComponent 1 /ColorSpace [/Indexed /DeviceRGB 1 <FF00000000FF>] "
        "/Decode [1 0]",
        "\x40");
    // The byte 0x40 holds the bits 0, 1, 0, which the reversed /Decode turns into 1, 0, 1. Entry 1
    // of the palette is blue and entry 0 red, so the pixels are blue, red, blue.
    DecodedPng png = AsPng(indexed);
    ASSERT_EQ(png.width, 3);
    EXPECT_TRUE(png.colour);
    EXPECT_FALSE(png.alpha);
    EXPECT_EQ(png.samples, (Bytes{0, 0, 255, 255, 0, 0, 0, 0, 255}));

    const ZDL_Image inverted = Held("/Width 2 /Height 1 /BitsPerComponent 8 /ColorSpace /DeviceGray /Decode [1 0]",
                                    std::string("\x00\xC0", 2));
    png = AsPng(inverted);
    EXPECT_FALSE(png.colour);
    // /Decode [1 0] inverts the gray values: 0 becomes 255, and 0xC0, which is 192, becomes 63.
    EXPECT_EQ(png.samples, (Bytes{255, 63}));
    // A JPEG that its /Decode inverts is no JPEG as it is: it is exported as a PNG.
    ZDL_ImageExportFormat format = ZDL_ImageExportFormat_JPEG;
    ZDL_UString filename = UString(dir / "any");
    Ok(ZDL_ImageExport(inverted, filename, &format));
    ZDL_UStringDestroy(filename);
    EXPECT_EQ(format, ZDL_ImageExportFormat_PNG);
}

TEST_F(HeldImage, CmykIsShownInRgbAndKeptInTiff) {
    // One pixel of full cyan and one of full black ink. The length is given explicitly because the
    // data contains zero bytes, which would end a C string.
    const ZDL_Image cmyk = Held("/Width 2 /Height 1 /BitsPerComponent 8 /ColorSpace /DeviceCMYK",
                                std::string("\xFF\x00\x00\x00\x00\x00\x00\xFF", 8));
    const DecodedPng png = AsPng(cmyk);
    EXPECT_TRUE(png.colour);
    // The checks after this one index into the samples, so a wrong size has to stop the test.
    // Their bounds are loose because the exact RGB of an ink depends on the conversion.
    ASSERT_EQ(png.samples.size(), 6u);
    EXPECT_LT(png.samples[0], 80);                                     // cyan: little red
    EXPECT_GT(png.samples[2], 180);                                    // much blue
    EXPECT_LT(png.samples[3] + png.samples[4] + png.samples[5], 120);  // black
    const DecodedTiff tiff = ReadTiff(Exported(cmyk, ZDL_ImageExportAsTiff, "out.tif"));
    // The separated photometric with four channels shows that the inks were written as they are,
    // without going through RGB.
    EXPECT_EQ(tiff.photometric, PHOTOMETRIC_SEPARATED);
    EXPECT_EQ(tiff.channels, 4);
    EXPECT_EQ(tiff.samples, (Bytes{255, 0, 0, 0, 0, 0, 0, 255}));
}

TEST_F(ImagePage, AnExportedPngMatchesTheSource) {
    for (const bool alpha : {false, true}) {
        const Bytes samples = Samples(alpha);
        const ZDL_Image image = FromFile(PngOf(4, 2, alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB, samples));
        const DecodedPng png = ReadPng(ReadFile(Exported(image, ZDL_ImageExportAsPng, "out.png")));
        EXPECT_EQ(png.alpha, alpha);
        EXPECT_EQ(png.samples, samples) << (alpha ? "with alpha" : "opaque");

        // The same bytes through a writer.
        ZDL_Filter sink = nullptr;
        ZDL_FilterWriter writer = nullptr;
        // A memory filter collects what the writer is given, so the stream export can be compared
        // with the file export byte for byte.
        Ok(ZDL_FilterCreateMemoryFilter(0, false, &sink));
        Ok(ZDL_FilterWriterCreate(sink, &writer));
        Ok(ZDL_ImageExportAsPngFromStream(image, writer));
        ZDL_Bytes written{};
        Ok(ZDL_FilterMemoryFilterGetBuffer(sink, &written));
        // The bytes are copied into a vector here, before the storage behind the buffer is
        // released on the next line.
        EXPECT_EQ(Bytes(written.items, written.items + written.count), ReadFile(dir / "out.png"));
        Ok(ZDL_VectorDestroy(written.storage));
        Ok(ZDL_FilterWriterDestroy(writer));
        Ok(ZDL_FilterDestroy(sink));
    }
}

TEST_F(ImagePage, AnExportedTiffHoldsThePixelsAndTheirAlpha) {
    const ZDL_Image image = FromFile(PngOf(4, 2, PNG_FORMAT_RGBA, Samples(true)));
    const DecodedTiff tiff = ReadTiff(Exported(image, ZDL_ImageExportAsTiff, "out.tif"));
    EXPECT_EQ(tiff.width, 4u);
    EXPECT_EQ(tiff.height, 2u);
    EXPECT_EQ(tiff.photometric, PHOTOMETRIC_RGB);
    EXPECT_EQ(tiff.channels, 4);
    // One of the four channels is declared as an extra sample, so readers take it as alpha and not
    // as a fourth colour.
    EXPECT_EQ(tiff.extra, 1);
    EXPECT_EQ(tiff.samples, Samples(true));
    // A TIFF put into a document comes out as it went in.
    const ZDL_Image again = FromFile(ReadFile(dir / "out.tif"));
    // The exported TIFF goes in as a new image and comes out as a PNG. Equal samples show that
    // neither direction multiplied the colours by their alpha.
    EXPECT_EQ(ReadPng(ReadFile(Exported(again, ZDL_ImageExportAsPng, "again.png"))).samples, Samples(true));
}

TEST_F(ImagePage, AnImageMaskIsExportedBlackWhereItPaints) {
    const Bytes stencil = {0b01010000};
    ZDL_Image mask = nullptr;
    Ok(ZDL_ImageCreateImageMask(doc, View(stencil), 4, 1, nullptr, &mask));
    const DecodedPng png = ReadPng(ReadFile(Exported(mask, ZDL_ImageExportAsPng, "mask.png")));
    EXPECT_FALSE(png.colour);
    // The top bits 0101 are the four pixels. A 0 paints and is exported as black, a 1 does not and
    // is exported as white; the result is a gray image without colour.
    EXPECT_EQ(png.samples, (Bytes{0, 255, 0, 255}));
}

// ---- Pixels as filters.

TEST_F(ImagePage, FiltersGivePackedRgbAndRgba) {
    const ZDL_Image image = FromFile(PngOf(4, 2, PNG_FORMAT_RGBA, Samples(true)));
    ZDL_Filter filter = nullptr;
    Ok(ZDL_FilterCreateImage2RGB(image, &filter));
    // The RGB filter drops the alpha and does not blend, so the colours are the original ones even
    // where the pixel is transparent.
    EXPECT_EQ(BytesOfFilter(filter), Samples(false));
    Ok(ZDL_FilterDestroy(filter));
    // With false the colours stay independent of the alpha; with true, below, they are multiplied
    // by it.
    Ok(ZDL_FilterCreateImage2RGBAFromObj(ObjOf(image), false, &filter));
    EXPECT_EQ(BytesOfFilter(filter), Samples(true));
    Ok(ZDL_FilterDestroy(filter));
    Ok(ZDL_FilterCreateImage2RGBA(image, true, &filter));
    const Bytes premultiplied = BytesOfFilter(filter);
    Ok(ZDL_FilterDestroy(filter));
    ASSERT_EQ(premultiplied.size(), 32u);
    // (0, 255, 0) at 128, and (255, 255, 0) at 64.
    EXPECT_EQ(Bytes(premultiplied.begin() + 4, premultiplied.begin() + 8), (Bytes{0, 128, 0, 128}));
    // Pixel 3 starts at byte 12. Its red and green are 255 * 64 / 255 = 64, its blue stays 0, and
    // the alpha itself is not changed.
    EXPECT_EQ(Bytes(premultiplied.begin() + 12, premultiplied.begin() + 16), (Bytes{64, 64, 0, 64}));

    // An opaque gray image: its gray in all three, and full alpha.
    const ZDL_Image gray = FromFile(PngOf(2, 1, PNG_FORMAT_GRAY, {7, 200}));
    Ok(ZDL_FilterCreateImage2RGBA(gray, false, &filter));
    EXPECT_EQ(BytesOfFilter(filter), (Bytes{7, 7, 7, 255, 200, 200, 200, 255}));
    Ok(ZDL_FilterDestroy(filter));
}

TEST_F(ImagePage, ImageDataIsTheDecodedSamples) {
    const ZDL_Image image = FromFile(PngOf(4, 2, PNG_FORMAT_RGB, Samples(false)));
    ZDL_Filter data = nullptr;
    Ok(ZDL_ImageGetImageData(image, &data));
    EXPECT_EQ(BytesOfFilter(data), Samples(false));
    Ok(ZDL_FilterDestroy(data));
    int32_t size = 0;
    Ok(ZDL_ImageGetImageDataSize(image, &size));
    // 4 x 2 pixels with 3 components of 8 bits; it counts decoded samples, not the stored stream.
    EXPECT_EQ(size, 24);
}

/// An input filter of `bytes`, written through a filter writer.
ZDL_Filter InputOf(const Bytes& bytes) {
    // The memory filter is first written to and then switched to input, in that order, with the
    // writer destroyed in between. The caller owns the result until it is passed to a call that
    // takes filters over.
    ZDL_Filter source = nullptr;
    Ok(ZDL_FilterCreateMemoryFilter(0, false, &source));
    ZDL_FilterWriter writer = nullptr;
    uint64_t written = 0;
    Ok(ZDL_FilterWriterCreate(source, &writer));
    Ok(ZDL_FilterWriterWriteBuffer(writer, View(bytes), &written));
    Ok(ZDL_FilterWriterDestroy(writer));
    Ok(ZDL_FilterMemoryFilterSetAsInputFilter(source));
    return source;
}

/// `size` bytes that differ from their neighbours and from their place a few kilobytes on, so that a part read twice,
/// skipped or cut shows.
Bytes Noise(size_t size) {
    Bytes out(size);
    uint32_t state = 12345;
    // A linear congruential generator with a fixed seed, so every run gets the same bytes. It uses
    // bits 16 to 23 of the state because the lowest bits of such a generator repeat after short
    // periods.
    for (auto& byte : out) byte = uint8_t((state = state * 1103515245 + 12345) >> 16);
    return out;
}

TEST_F(ImagePage, StreamsAreReadToTheirEnd) {
    // Both streams are longer than one read of the library, and their pixels are known.
    const int width = 200, height = 150;
    // 90,000 bytes. Noise hardly shrinks under compression, so the PNG also stays above the 65,536
    // bytes asserted below.
    const Bytes samples = Noise(size_t(width) * height * 3);
    const Bytes png = PngOf(width, height, PNG_FORMAT_RGB, samples);
    ASSERT_GT(png.size(), 65536u) << "noise does not compress";
    ZDL_Filter source = InputOf(png);
    ZDL_Image image = nullptr;
    Ok(ZDL_ImageCreateFromStream2(doc, source, nullptr, &image));
    ZDL_Filter data = nullptr;
    Ok(ZDL_ImageGetImageData(image, &data));
    // Compared as a bool, because EXPECT_EQ would try to print the contents of both vectors on
    // failure.
    EXPECT_TRUE(BytesOfFilter(data) == samples) << "the pixels are not those of the PNG";
    Ok(ZDL_FilterDestroy(data));
    // The call took the filter.
    bool input = false;
    // The filter's handle must be dead by now, so the test must not destroy it a second time.
    EXPECT_TRUE(FailsWith(ZDL_FilterIsInputFilter(source, &input), "The handle's object has been destroyed"));

    // A stencil of 800 x 700 pixels, 70,000 bytes: a row is 100 of them.
    const Bytes stencil = Noise(100 * 700);
    // An eighth of a byte a pixel makes 800 pixels 100 bytes, and 700 such rows need no padding.
    source = InputOf(stencil);
    ZDL_Image mask = nullptr;
    Ok(ZDL_ImageCreateImageMaskFromStream(doc, source, 800, 700, nullptr, &mask));
    bool is_mask = false;
    Ok(ZDL_ImageIsImageMask(mask, &is_mask));
    EXPECT_TRUE(is_mask);
    Ok(ZDL_ImageGetImageData(mask, &data));
    EXPECT_TRUE(BytesOfFilter(data) == stencil) << "the stencil's bits are not those of the stream";
    Ok(ZDL_FilterDestroy(data));
    // That one stays the caller's.
    Ok(ZDL_FilterIsInputFilter(source, &input));
    // The stencil's filter, unlike the PNG's, is still alive after the image was made, so it is
    // released here.
    Ok(ZDL_FilterDestroy(source));

    // Taken out of the saved file by poppler, the image is the PNG's pixels.
    Place(image);
    // pdfimages numbers its files from 000. The page draws one image, and the stencil made above
    // is not among its resources, so out-000.png is that image.
    calls::CommandOutput("pdfimages -png '" + Saved() + "' '" + dir / "out" + "'");
    const DecodedPng stored = ReadPng(ReadFile(dir / "out-000.png"));
    EXPECT_EQ(stored.width, width);
    EXPECT_EQ(stored.height, height);
    EXPECT_TRUE(stored.samples == samples) << "pdfimages finds other pixels";
}

// ---- Bad input.

TEST_F(ImagePage, GarbageIsAClearErrorAndAddsNothing) {
    const Bytes png = PngOf(4, 2, PNG_FORMAT_RGB, Samples(false));
    const Bytes jpeg = FlatJpeg({1, 2, 3});
    const Bytes tiff = TiffOf(4, 2, 3, false, Samples(false));
    // The cuts are made so that the kind of file is still recognised but its contents are not
    // complete. The 40 bytes of PNG cover the 8-byte signature, the 25-byte IHDR chunk and a
    // little of what follows; the 12 bytes of TIFF cover the 8-byte header but no whole directory.
    const struct {
        const char* name;
        Bytes file;
        const char* error;
    } cases[] = {
        {"no image", {'h', 'e', 'l', 'l', 'o'}, "not an image file"},
        {"empty", {}, "not an image file"},
        {"cut PNG", Bytes(png.begin(), png.begin() + 40), "PNG file cannot be read"},
        {"cut JPEG", Bytes(jpeg.begin(), jpeg.begin() + jpeg.size() / 2), "JPEG file cannot be read"},
        {"JPEG header alone", Bytes(jpeg.begin(), jpeg.begin() + 20), "JPEG file cannot be read"},
        {"cut TIFF", Bytes(tiff.begin(), tiff.begin() + 12), "TIFF file cannot be read"},
    };
    // An object made before the attempts and one made after them serve as markers. New objects get
    // consecutive numbers, so a gap between the two would mean that a refused file had already
    // added something to the document.
    ZDL_Obj probe = nullptr;
    Ok(ZDL_PDFDocCreateIndirectDict(doc, &probe));
    uint32_t before = 0;
    Ok(ZDL_ObjGetObjNum(probe, &before));
    for (const auto& c : cases) {
        ZDL_Image image = nullptr;
        EXPECT_NE(ErrorOf(ZDL_ImageCreateFromMemory2(doc, View(c.file), nullptr, &image)).find(c.error),
                  std::string::npos)
            << c.name;
        // The output handle must still be null after a failure.
        EXPECT_EQ(image, nullptr) << c.name;
    }
    Ok(ZDL_PDFDocCreateIndirectDict(doc, &probe));
    uint32_t after = 0;
    Ok(ZDL_ObjGetObjNum(probe, &after));
    EXPECT_EQ(after, before + 1) << "a refused image left objects behind";
}

TEST_F(ImagePage, RawSamplesMustFitTheirDimensions) {
    // Rows are padded to whole bytes. A mask 9 pixels wide takes 2 bytes a row, so 2 rows need 4;
    // a soft mask of 2 x 2 samples of 16 bits needs 8. Data that is too long is refused just like
    // data that is too short.
    const struct {
        const char* name;
        size_t bytes;
        int32_t width, height, bpc;  // bpc 0: an image mask
        const char* error;
    } cases[] = {
        {"mask one short", 3, 9, 2, 0, "need 4"},     {"mask one long", 5, 9, 2, 0, "need 4"},
        {"soft mask short", 7, 2, 2, 16, "need 8"},   {"no width", 0, 0, 2, 8, "above 0"},
        {"negative height", 4, 2, -2, 8, "above 0"},  {"three bits", 2, 2, 1, 3, "1, 2, 4, 8 or 16"},
        {"no bits", 2, 2, 1, -1, "1, 2, 4, 8 or 16"},
    };
    for (const auto& c : cases) {
        const Bytes samples(c.bytes, 0);
        ZDL_Image image = nullptr;
        const std::string error =
            c.bpc == 0
                ? ErrorOf(ZDL_ImageCreateImageMask(doc, View(samples), c.width, c.height, nullptr, &image))
                : ErrorOf(ZDL_ImageCreateSoftMask(doc, View(samples), c.width, c.height, c.bpc, nullptr, &image));
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
    ZDL_Image image = nullptr;
    // In the table a depth of 0 stands for an image mask, so a soft mask with 0 bits has to be
    // tried separately.
    EXPECT_TRUE(FailsWith(ZDL_ImageCreateSoftMask(doc, View(Bytes(2)), 2, 1, 0, nullptr, &image),
                          "A soft mask has 1, 2, 4, 8 or 16 bits a sample, not 0"));
}

TEST_F(ImagePage, HintsMasksAndObjectsOfTheWrongKindAreRefused) {
    const Bytes png = PngOf(4, 2, PNG_FORMAT_RGB, Samples(false));
    // Valid on its own, so each refusal below comes from the hint or mask that is passed and not
    // from the image.
    ZDL_Image image = FromFile(png);
    ZDL_Obj hint = nullptr, number = nullptr;
    Ok(ZDL_PDFDocCreateIndirectName(doc, "JBIG2", &hint));
    Ok(ZDL_PDFDocCreateIndirectNumber(doc, 3, &number));
    ZDL_Image made = nullptr;
    EXPECT_NE(ErrorOf(ZDL_ImageCreateFromMemory2(doc, View(png), hint, &made)).find("/JBIG2 is not known"),
              std::string::npos);
    EXPECT_NE(ErrorOf(ZDL_ImageCreateFromMemory2(doc, View(png), number, &made)).find("name or an array"),
              std::string::npos);

    // A colour image is neither a stencil nor a soft mask; the image cannot mask itself.
    const ZDL_Image other = FromFile(png);
    EXPECT_NE(ErrorOf(ZDL_ImageSetMask(image, other)).find("not an image mask"), std::string::npos);
    EXPECT_NE(ErrorOf(ZDL_ImageSetSoftMask(image, other)).find("DeviceGray"), std::string::npos);
    EXPECT_NE(ErrorOf(ZDL_ImageSetSoftMask(image, image)).find("itself"), std::string::npos);
    ZDL_Obj ranges = nullptr, element = nullptr;
    Ok(ZDL_PDFDocCreateIndirectArray(doc, &ranges));
    // Four numbers are two ranges, but an RGB image needs one for each of its 3 components.
    for (double n : {0.0, 255.0, 0.0, 255.0}) Ok(ZDL_ObjPushBackNumber(ranges, n, &element));
    EXPECT_NE(ErrorOf(ZDL_ImageSetMaskWithObj(image, ranges)).find("3 components, not 4"), std::string::npos);
    // Two more numbers are appended to the same array. The count is now the right 6, so the check
    // gets as far as the values, where 256 is beyond what an 8-bit sample can hold.
    for (double n : {0.0, 256.0}) Ok(ZDL_ObjPushBackNumber(ranges, n, &element));
    EXPECT_NE(ErrorOf(ZDL_ImageSetMaskWithObj(image, ranges)).find("from 0 to 255"), std::string::npos);
    ZDL_Obj mask = nullptr;
    // All the refusals above must have left the image unchanged, with no mask entry.
    Ok(ZDL_ImageGetMask(image, &mask));
    EXPECT_EQ(mask, nullptr) << "a refused mask was stored";

    // An image of another document.
    ZDL_PDFDoc second = nullptr;
    Ok(ZDL_PDFDocCreate(&second));
    ZDL_Image foreign = nullptr;
    const Bytes stencil = {0, 0};
    // The stencil is valid and has the right size, so the only reason to refuse it is that it
    // belongs to the second document.
    Ok(ZDL_ImageCreateImageMask(second, View(stencil), 4, 2, nullptr, &foreign));
    EXPECT_NE(ErrorOf(ZDL_ImageSetMask(image, foreign)).find("another document"), std::string::npos);
    Ok(ZDL_PDFDocDestroy(second));
    int32_t width = 0;
    // The image was not destroyed by itself. Its handle reports the loss as an error instead of
    // giving a width.
    EXPECT_TRUE(FailsWith(ZDL_ImageGetImageWidth(foreign, &width), "The handle's object has been destroyed"))
        << "the image ends with its document";

    // An object that is no image.
    ZDL_Obj dict = nullptr;
    // An empty dictionary has no image subtype, and both ways of getting at an image from an
    // object must reject it.
    Ok(ZDL_PDFDocCreateIndirectDict(doc, &dict));
    EXPECT_NE(ErrorOf(ZDL_ImageCreateFromObj(dict, &made)).find("not an image"), std::string::npos);
    ZDL_Filter filter = nullptr;
    EXPECT_NE(ErrorOf(ZDL_FilterCreateImage2RGBFromObj(dict, &filter)).find("not an image"), std::string::npos);
}

}  // namespace
