// The flat interface of images.
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "colour/color_space.hpp"
#include "content/element.hpp"
#include "corvan/content.h"
#include "corvan/images.h"
#include "filters/codec.hpp"
#include "filters/cursors.hpp"
#include "filters/memory_filter.hpp"
#include "images/image.hpp"
#include "images/image_builder.hpp"
#include "images/png_codec.hpp"
#include "images/tiff_codec.hpp"
#include "objects/obj.hpp"
#include "runtime/files.hpp"
#include "runtime/flat_calls.hpp"
#include "runtime/strings.hpp"

using corvan::Error;
using corvan::Guard;
using corvan::ObjNode;
using corvan::Out;
using corvan::Query;
using corvan::Resolve;
using corvan::engine::ImageInfo;
using corvan::engine::ImagePixels;
using corvan::engine::ObjCursor;
using corvan::engine::ObjKind;
using corvan::engine::PixelSpace;
using corvan::engine::Value;
using corvan::images::ByteView;
using corvan::images::Image;
using corvan::images::ImageBuilder;
using corvan::images::Raster;

namespace {

// A null pointer passes only with a count of 0, as empty data. The view owns nothing, so the
// caller's buffer must last until the call is over.
ByteView ViewOf(const ZDL_Bytes& bytes) {
    if (bytes.items == nullptr && bytes.count != 0) throw Error("The bytes \"buf\" are null");
    return {bytes.items, bytes.count};
}

std::vector<uint8_t> ReadFile(const std::string& path) {
    corvan::RequireFilePath(path);
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Error("The image file \"" + path + "\" cannot be opened");
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw Error("The image file \"" + path + "\" cannot be read");
    return bytes;
}

/// The rest of what the input filter reads.
std::vector<uint8_t> ReadFilter(corvan::filters::Filter& filter) {
    // RequireInput comes before the first Read. Reading starts where the filter stands, goes in
    // pieces of up to 64 KiB, and ends at the first Read that returns 0.
    filter.RequireInput();
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    while (const size_t got = filter.Read(chunk, sizeof chunk)) bytes.insert(bytes.end(), chunk, chunk + got);
    return bytes;
}

/// An image object of the bytes of a PNG, JPEG or TIFF file.
ZDL_Image FromFileBytes(ZDL_PDFDoc doc, ByteView bytes, ZDL_Obj hints) {
    // The document and the hints are read before the image is decoded, so an unknown hint fails
    // before any object is made. The kind is judged from the bytes; the name of a file plays no
    // part.
    const auto document = Resolve(doc);
    ImageBuilder builder(document, corvan::images::EncodingOf(hints));
    int number = 0;
    if (corvan::images::IsJpeg(bytes)) {
        // The builder gets both forms, the file's bytes and the decoded raster, because the
        // encoding decides which one is stored.
        number = builder.AddJpeg(bytes, corvan::images::ReadJpeg(bytes));
    } else if (corvan::images::IsPng(bytes)) {
        number = builder.Add(corvan::images::ReadPng(bytes));
    } else if (corvan::images::IsTiff(bytes)) {
        number = builder.Add(corvan::images::ReadTiff(bytes));
    } else {
        throw Error("The data is not an image file of a kind that can be read: PNG, JPEG or TIFF");
    }
    return Image::Publish(document, number);
}

/// A new image mask (without a `bpc`) or soft mask of raw samples.
ZDL_Image FromSamples(ZDL_PDFDoc doc, ByteView samples, int32_t width, int32_t height, int32_t bpc, ZDL_Obj hints) {
    const auto document = Resolve(doc);
    // A depth of 0 is the signal for an image mask, which the image mask functions pass on; the
    // soft mask functions refuse it beforehand, since it would make the wrong kind of object.
    const bool mask = bpc == 0;
    if (!mask && bpc != 1 && bpc != 2 && bpc != 4 && bpc != 8 && bpc != 16) {
        throw Error("A soft mask has 1, 2, 4, 8 or 16 bits a sample, not " + std::to_string(bpc));
    }
    // Both kinds have one component. An 8 x 2 image mask needs 2 bytes, and a soft mask of the
    // same size with 8 bits needs 16.
    corvan::images::RequireSampleLength(samples.size(), width, height, 1, mask ? 1 : bpc);
    ImageBuilder builder(document, corvan::images::EncodingOf(hints));
    Raster raster;
    raster.width = width;
    raster.height = height;
    raster.bits_per_component = mask ? 1 : bpc;
    // The empty space makes Add write /ImageMask true and leave out /ColorSpace and
    // /BitsPerComponent.
    raster.color_space = mask ? "" : "DeviceGray";
    raster.samples.assign(samples.begin(), samples.end());
    return Image::Publish(document, builder.Add(raster));
}

/// The space `cs`, for the samples of an image of `document` with `bpc` bits each; what no image can use is refused.
std::shared_ptr<corvan::ColorSpace> SampleSpaceOf(ZDL_ColorSpace cs, const corvan::Document& document, int32_t bpc) {
    auto space = Resolve(cs);
    // Pattern is the one family that PDF does not allow as an image's space.
    if (space->Type() == ZDL_ColorSpaceType_Pattern) throw Error("An image cannot be in a pattern space");
    if (bpc != 1 && bpc != 2 && bpc != 4 && bpc != 8 && bpc != 16) {
        throw Error("An image has 1, 2, 4, 8 or 16 bits a sample, not " + std::to_string(bpc));
    }
    // PDF ends an Indexed table at entry 255 at the latest, which 8 bits already reach.
    if (space->Type() == ZDL_ColorSpaceType_Indexed && bpc > 8) {
        throw Error("An image in an Indexed space has at most 8 bits a sample");
    }
    // A space with a Place is an object in some document, and only that document can refer to it.
    // A space without one is written by name and fits any document.
    if (space->Place() && Resolve(space->Place()->Handle())->Doc().get() != &document) {
        throw Error("The colour space belongs to another document than the image");
    }
    return space;
}

/// Makes `space` the /ColorSpace of image object `number`: a device space by its name, another as its object (a
/// reference when it is indirect).
void PutColorSpace(corvan::Document& document, int number, const corvan::ColorSpace& space) {
    auto& file = document.File();
    if (!space.Place()) {
        file.Visit({number, {}}, [&](ObjCursor& c) { c.Put("ColorSpace", Value::Name(space.FamilyName())); });
        return;
    }
    file.Visit({number, {}}, Resolve(space.Place()->Handle())->Address(),
               [](ObjCursor& image, ObjCursor& source) { image.PutCopy("ColorSpace", source); });
}

/// A new image object of raw samples in the space `cs`.
ZDL_Image FromSamplesInSpace(ZDL_PDFDoc doc, ByteView samples, int32_t width, int32_t height, int32_t bpc,
                             ZDL_ColorSpace cs, ZDL_Obj hints) {
    // The space, the length and the hints are checked in that order before Add makes an object. A
    // 2 x 2 image in a space of 3 components with 8 bits must come with 12 bytes.
    const auto document = Resolve(doc);
    const auto space = SampleSpaceOf(cs, *document, bpc);
    corvan::images::RequireSampleLength(samples.size(), width, height, space->ComponentCount(), bpc);
    ImageBuilder builder(document, corvan::images::EncodingOf(hints));
    Raster raster;
    raster.width = width;
    raster.height = height;
    raster.bits_per_component = bpc;
    // The family name gets Add to write a /ColorSpace. It is enough for a device space; for
    // others, such as an ICC-based one, PutColorSpace below replaces it with the full object.
    raster.color_space = space->FamilyName();
    raster.samples.assign(samples.begin(), samples.end());
    const int number = builder.Add(raster);
    PutColorSpace(*document, number, *space);
    return Image::Publish(document, number);
}

/// The filter that `format` names, or none for raw samples; an unknown format is an error.
const char* FilterOf(ZDL_ImageInputFormat format) {
    // A null result means data stored without a filter. There is no default case: a number outside
    // the enumeration, which a C caller can pass, falls through to the throw.
    switch (format) {
        case ZDL_ImageInputFormat_Raw:
            return nullptr;
        case ZDL_ImageInputFormat_ASCIIHex:
            return "ASCIIHexDecode";
        case ZDL_ImageInputFormat_ASCII85:
            return "ASCII85Decode";
        case ZDL_ImageInputFormat_LZW:
            return "LZWDecode";
        case ZDL_ImageInputFormat_Flate:
            return "FlateDecode";
        case ZDL_ImageInputFormat_RunLength:
            return "RunLengthDecode";
        case ZDL_ImageInputFormat_DCT:
            return "DCTDecode";
    }
    throw Error("Unknown image input format " + std::to_string(int(format)));
}

/// The length of what `data` decodes to under the general filter `filter`.
uint64_t DecodedLength(ByteView data, const char* filter) {
    // The length is known only after decoding all of the data, so the whole result is held in
    // memory for a moment. The decoder gets no parameters, and AddEncoded is given none to store.
    auto decoder = corvan::filters::NewDecoder(filter, {});
    corvan::filters::Bytes out;
    decoder->Feed(data, out);
    decoder->Finish(out);
    return out.size();
}

/// A new image object of `data` stored as it is under the filter of `format`, once it is known to decode to the
/// layout given.
ZDL_Image DirectFrom(ZDL_PDFDoc doc, ByteView data, int32_t width, int32_t height, int32_t bpc, ZDL_ColorSpace cs,
                     ZDL_ImageInputFormat format) {
    // Unlike the creators that take hints, this keeps the caller's encoded bytes, so the layout
    // has to be proven against them first: by length for raw data and the general filters, by what
    // the JPEG says of itself for DCT.
    const auto document = Resolve(doc);
    const char* filter = FilterOf(format);
    const auto space = SampleSpaceOf(cs, *document, bpc);
    const int components = space->ComponentCount();
    bool inverted = false;
    if (format == ZDL_ImageInputFormat_DCT) {
        const auto jpeg = corvan::images::ReadJpeg(data);
        // A JPEG carries its own size and component count, and these must match the arguments; a
        // `bpc` other than 8 is refused even if the rest agrees.
        if (jpeg.raster.width != width || jpeg.raster.height != height || bpc != 8 ||
            jpeg.raster.Components() != components) {
            throw Error("The JPEG data is " + std::to_string(jpeg.raster.width) + " x " +
                        std::to_string(jpeg.raster.height) + " with " + std::to_string(jpeg.raster.Components()) +
                        " components of 8 bits, not what the layout says");
        }
        inverted = jpeg.inverted;
    } else {
        corvan::images::RequireSampleLength(filter ? DecodedLength(data, filter) : data.size(), width, height,
                                            components, bpc);
    }
    Raster layout;
    layout.width = width;
    layout.height = height;
    layout.bits_per_component = bpc;
    layout.color_space = space->FamilyName();
    ImageBuilder builder(document, corvan::images::Encoding::Raw);
    const int number = builder.AddEncoded(layout, data, filter);
    PutColorSpace(*document, number, *space);
    // AddEncoded writes no /Decode, so the inverted components of such a JPEG are turned round
    // here, as AddJpeg does for its own images: a stored 255 counts as 0.
    if (inverted) {
        document->File().Visit({number, {}}, [](ObjCursor& c) {
            c.Put("Decode", Value::Numbers({1, 0, 1, 0, 1, 0, 1, 0}));
        });
    }
    return Image::Publish(document, number);
}

/// Runs `make` on the bytes of the input filter, which stays the caller's.
template <class Make>
ZDL_Exception FromStream(ZDL_Filter image_data, ZDL_Image* result, Make&& make) {
    // `bytes` lives in this lambda and `make` gets only a view of it, so `make` must not keep the
    // view. Afterwards the filter has been read to its end, but its handle is not unregistered.
    return corvan::Answer(result, [&] {
        const std::vector<uint8_t> bytes = ReadFilter(*Resolve(image_data));
        return make(ByteView(bytes));
    });
}

// Info is asked anew at each call, so the answer follows edits of the object and fails once it is
// no image.
template <class Read>
ZDL_Exception InfoQuery(ZDL_Image img, int32_t* result, Read&& read) {
    return Query(img, result, [&](const Image& image) { return int32_t(read(image.Info())); });
}

/// The handle of the entry `key` of the image object, or null.
ZDL_Obj EntryOf(const Image& image, const char* key) {
    // Info is called for its error alone, so that an object which is no longer an image gives no
    // entries.
    image.Info();
    const auto node = Resolve(ObjNode::HandleOf(*image.Doc(), image.Number()));
    return ObjNode::ChildOf(node, {key});
}

/// Refuses a mask of another document, and the image itself.
void RequireMaskFor(const Image& image, const std::shared_ptr<corvan::Document>& document, int number) {
    // A reference counts only within its own document, so both must share the same one. A direct
    // object has number 0 and passes the second test; ZDL_ImageSetMaskWithObj deals with it.
    if (document != image.Doc()) throw Error("The mask belongs to another document");
    if (number == image.Number()) throw Error("An image cannot mask itself");
}

void RequireImageMask(const ImageInfo& info) {
    if (!info.image_mask) throw Error("The mask is not an image mask (/ImageMask true)");
}

/// The colour-key ranges of the array `mask` for `image`: two whole samples for each component.
std::vector<double> ColourKeyOf(const std::shared_ptr<ObjNode>& mask, const ImageInfo& info) {
    // An 8-bit RGB image needs six numbers, a low and a high for each component: [250 255 0 5 0 5]
    // names the strong reds.
    size_t size = 0;
    mask->Visit([&](ObjCursor& c) { size = c.Size(); });
    if (size != size_t(info.components) * 2) {
        throw Error("A colour-key mask has two numbers for each of the image's " + std::to_string(info.components) +
                    " components, not " + std::to_string(size));
    }
    // 1 bit gives a top of 1, 8 bits 255 and 16 bits 65535.
    const double top = double((1ull << info.bits_per_component) - 1);
    std::vector<double> ranges;
    for (size_t i = 0; i < size; ++i) {
        Resolve(ObjNode::ChildOf(mask, {"", int(i)}))->Visit([&](ObjCursor& c) {
            // An element that is not a number becomes -1 and fails the range test. That test runs
            // first, so the cast to int64_t sees only values up to `top`; 3.5 turns into 3 there
            // and is refused.
            const double n = c.Kind() == ObjKind::Number ? c.Number() : -1;
            if (n < 0 || n > top || n != double(int64_t(n))) {
                throw Error("A colour-key mask holds whole samples from 0 to " + std::to_string(int64_t(top)));
            }
            ranges.push_back(n);
        });
    }
    return ranges;
}

/// The file that ZDL_ImageExport writes, and its kind.
std::pair<std::string, ZDL_ImageExportFormat> Exported(const Image& image) {
    const ImageInfo info = image.Info();
    // The JPEG bytes are handed out only if they alone show the image: DCTDecode is the single
    // filter, the decode is plain and there is no mask. With [/ASCII85Decode /DCTDecode], or with
    // a mask, the pixels are decoded and written as PNG.
    if (info.filters == std::vector<std::string>{"DCTDecode"} && info.plain_decode && !info.masked) {
        std::string bytes;
        // The first argument, false, asks for the bytes still under their filter, here the JPEG
        // file itself; the functions that want samples pass true.
        image.Doc()->File().Visit({image.Number(), {}}, [&](ObjCursor& c) { bytes = c.StreamData(false, true); });
        return {std::move(bytes), ZDL_ImageExportFormat_JPEG};
    }
    return {corvan::images::WritePng(image.Pixels(false)), ZDL_ImageExportFormat_PNG};
}

// Overloads for the two kinds of target let the export templates below serve files and writers
// alike.
void WriteTo(ZDL_UString filename, const std::string& bytes) {
    corvan::WriteFileAtomically(corvan::TextOf(filename, "filename"), bytes);
}

void WriteTo(ZDL_FilterWriter writer, const std::string& bytes) {
    Resolve(writer)->Write({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
}

// `write` is the encoder, WriteTiff or WritePng, and `keep_cmyk` tells the decoding whether CMYK
// samples may stay as they are. The target is tested before the costly decoding.
template <class Target>
ZDL_Exception ExportAs(ZDL_Image img, Target target, std::string (*write)(const corvan::engine::ImagePixels&),
                       bool keep_cmyk) {
    return Guard([&] {
        const auto image = Resolve(img);
        if (target == nullptr) throw Error("The export has nowhere to go");
        WriteTo(target, write(image->Pixels(keep_cmyk)));
    });
}

// The format is set after WriteTo has returned, so a failed write reports no kind of file.
template <class Target>
ZDL_Exception ExportAny(ZDL_Image img, Target target, ZDL_ImageExportFormat* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        if (target == nullptr) throw Error("The export has nowhere to go");
        auto [bytes, format] = Exported(*Resolve(img));
        WriteTo(target, bytes);
        out = format;
    });
}

/// Eight-bit RGB, with an alpha byte after each pixel when `alpha`; colours multiplied by it with `premultiply`.
std::vector<uint8_t> Packed(const ImagePixels& pixels, bool alpha, bool premultiply) {
    // Pixels follow each other without padding: a 2 x 1 image gives 6 bytes as RGB and 8 as RGBA.
    const size_t count = size_t(pixels.width) * pixels.height;
    const int channels = alpha ? 4 : 3;
    std::vector<uint8_t> out(count * channels);
    for (size_t i = 0; i < count; ++i) {
        uint8_t* pixel = &out[i * channels];
        for (int k = 0; k < 3; ++k) {
            // One gray sample fills all three colours; otherwise pixel i starts at byte i * 3.
            pixel[k] = pixels.space == PixelSpace::Gray ? pixels.samples[i] : pixels.samples[i * 3 + k];
        }
        if (!alpha) continue;
        const uint8_t a = pixels.alpha.empty() ? 255 : pixels.alpha[i];
        pixel[3] = a;
        if (premultiply) {
            // 127 makes the division round: 10 at alpha 141 gives 1537 / 255 = 6, where plain
            // truncation of 1410 / 255 gives 5.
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
    // The element's own mutex is held until its pixels have been decoded into a separate value.
    std::lock_guard lock(element->mutex);
    return corvan::content::ImagePixelsOf(*element);
}

/// The image that the object handle `obj` names.
Image ImageOf(ZDL_Obj obj) {
    const auto node = Resolve(obj);
    // A number of 0 marks a direct object, which Image could not find again by number.
    if (node->Number() == 0) throw Error("An image is an indirect object; this one is direct");
    return Image(node->Doc(), node->Number());
}

}  // namespace

ZDL_Exception ZDL_ImageCreateFromFile(ZDL_PDFDoc doc, ZDL_UString filename, ZDL_Obj encoder_hints, ZDL_Image* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // Called for its check alone, so that a bad document handle fails before the file is read.
        Resolve(doc);
        const std::vector<uint8_t> bytes = ReadFile(corvan::TextOf(filename, "filename"));
        out = FromFileBytes(doc, bytes, encoder_hints);
    });
}

ZDL_Exception ZDL_ImageCreateFromMemory(ZDL_PDFDoc doc, ZDL_Bytes buf, int32_t width, int32_t height, int32_t bpc,
                                        ZDL_ColorSpace color_space, ZDL_Obj encoder_hints, ZDL_Image* result) {
    return Guard([&] {
        Out(result, "result") = FromSamplesInSpace(doc, ViewOf(buf), width, height, bpc, color_space, encoder_hints);
    });
}

// The rest of the filter is read before the document, the space or the layout is looked at; from
// there on the path is that of the memory form.
ZDL_Exception ZDL_ImageCreateFromStream(ZDL_PDFDoc doc, ZDL_Filter image_data, int32_t width, int32_t height,
                                        int32_t bpc, ZDL_ColorSpace color_space, ZDL_Obj encoder_hints,
                                        ZDL_Image* result) {
    return FromStream(image_data, result, [&](ByteView bytes) {
        return FromSamplesInSpace(doc, bytes, width, height, bpc, color_space, encoder_hints);
    });
}

// This takes no hints: the data is stored as it came, and `input_format` says which filter it is
// under.
ZDL_Exception ZDL_ImageCreateDirectFromMemory(ZDL_PDFDoc doc, ZDL_Bytes buf, int32_t width, int32_t height, int32_t bpc,
                                              ZDL_ColorSpace color_space, ZDL_ImageInputFormat input_format,
                                              ZDL_Image* result) {
    return Guard(
        [&] { Out(result, "result") = DirectFrom(doc, ViewOf(buf), width, height, bpc, color_space, input_format); });
}

ZDL_Exception ZDL_ImageCreateDirectFromStream(ZDL_PDFDoc doc, ZDL_Filter image_data, int32_t width, int32_t height,
                                              int32_t bpc, ZDL_ColorSpace color_space,
                                              ZDL_ImageInputFormat input_format, ZDL_Image* result) {
    return FromStream(image_data, result, [&](ByteView bytes) {
        return DirectFrom(doc, bytes, width, height, bpc, color_space, input_format);
    });
}

// No layout is passed, because a PNG, JPEG or TIFF file carries its own.
ZDL_Exception ZDL_ImageCreateFromMemory2(ZDL_PDFDoc doc, ZDL_Bytes buf, ZDL_Obj encoder_hints, ZDL_Image* result) {
    return Guard([&] { Out(result, "result") = FromFileBytes(doc, ViewOf(buf), encoder_hints); });
}

ZDL_Exception ZDL_ImageCreateFromStream2(ZDL_PDFDoc doc, ZDL_Filter no_own_image_data, ZDL_Obj encoder_hints,
                                         ZDL_Image* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto filter = Resolve(no_own_image_data);
        // This test comes before `taken`, so a filter that is refused here stays the caller's.
        if (filter->HasOwner()) throw Error("The filter is attached to another one");
        // The filter is the library's from here on, and ends with the call.
        struct Taken {
            ZDL_Filter handle;
            ~Taken() {
                // The destructor runs on success and on a throw alike. An exception leaving a
                // destructor would end the program, so Guard catches it and the error is dropped.
                if (ZDL_Exception error = Guard([&] { corvan::Unregister(handle); })) ZDL_DestroyException(error);
            }
        } taken{no_own_image_data};
        const std::vector<uint8_t> bytes = ReadFilter(*filter);
        out = FromFileBytes(doc, bytes, encoder_hints);
    });
}

ZDL_Exception ZDL_ImageCreateImageMask(ZDL_PDFDoc doc, ZDL_Bytes buf, int32_t width, int32_t height,
                                       ZDL_Obj encoder_hints, ZDL_Image* result) {
    return Guard([&] { Out(result, "result") = FromSamples(doc, ViewOf(buf), width, height, 0, encoder_hints); });
}

ZDL_Exception ZDL_ImageCreateImageMaskFromStream(ZDL_PDFDoc doc, ZDL_Filter image_data, int32_t width, int32_t height,
                                                 ZDL_Obj encoder_hints, ZDL_Image* result) {
    return FromStream(image_data, result,
                      [&](ByteView bytes) { return FromSamples(doc, bytes, width, height, 0, encoder_hints); });
}

ZDL_Exception ZDL_ImageCreateSoftMask(ZDL_PDFDoc doc, ZDL_Bytes buf, int32_t width, int32_t height, int32_t bpc,
                                      ZDL_Obj encoder_hints, ZDL_Image* result) {
    return Guard([&] {
        // FromSamples would take 0 for an image mask, so it is stopped here; other bad depths are
        // refused there.
        if (bpc == 0) throw Error("A soft mask has 1, 2, 4, 8 or 16 bits a sample, not 0");
        Out(result, "result") = FromSamples(doc, ViewOf(buf), width, height, bpc, encoder_hints);
    });
}

ZDL_Exception ZDL_ImageCreateSoftMaskFromStream(ZDL_PDFDoc doc, ZDL_Filter image_data, int32_t width, int32_t height,
                                                int32_t bpc, ZDL_Obj encoder_hints, ZDL_Image* result) {
    return FromStream(image_data, result, [&](ByteView bytes) {
        if (bpc == 0) throw Error("A soft mask has 1, 2, 4, 8 or 16 bits a sample, not 0");
        return FromSamples(doc, bytes, width, height, bpc, encoder_hints);
    });
}

ZDL_Exception ZDL_ImageCreateFromObj(ZDL_Obj image_xobject, ZDL_Image* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto node = Resolve(image_xobject);
        if (node->Number() == 0) throw Error("An image is an indirect object; this one is direct");
        out = Image::Publish(node->Doc(), node->Number());
    });
}

ZDL_Exception ZDL_ImageCopy(ZDL_Image c, ZDL_Image* result) {
    // Only the handle is new: both name the same object, so an edit through one shows in the
    // other.
    return Query(c, result, [](const Image& image) { return Image::Publish(image.Doc(), image.Number()); });
}

ZDL_Exception ZDL_ImageGetSDFObj(ZDL_Image img, ZDL_Obj* result) {
    // Info is not asked, so the object can be had even when it is no longer an image.
    return Query(img, result, [](const Image& image) { return ObjNode::HandleOf(*image.Doc(), image.Number()); });
}

ZDL_Exception ZDL_ImageIsValid(ZDL_Image img, bool* result) {
    return Query(img, result, [](const Image& image) {
        // An Error from Info is the answer here, not a failure; other exceptions go on to Query.
        try {
            image.Info();
            return true;
        } catch (const Error&) {
            return false;
        }
    });
}

ZDL_Exception ZDL_ImageGetImageData(ZDL_Image img, ZDL_Filter* result) {
    return Query(img, result, [](const Image& image) {
        image.Info();
        std::string bytes;
        image.Doc()->File().Visit({image.Number(), {}}, [&](ObjCursor& c) { bytes = c.StreamData(true, true); });
        return corvan::filters::PublishInputOver(bytes);
    });
}

ZDL_Exception ZDL_ImageGetImageColorSpace(ZDL_Image img, ZDL_ColorSpace* result) {
    return Query(img, result, [](const Image& image) {
        const ZDL_Obj space = EntryOf(image, "ColorSpace");
        // An image need not have a /ColorSpace: image masks made by Add have none. DataColorSpace
        // is asked then.
        if (space) return corvan::PublishColorSpace(corvan::ColorSpace::FromObject(space));
        return corvan::DataColorSpace(*image.Doc(), image.Number());
    });
}

ZDL_Exception ZDL_ImageGetImageDataSize(ZDL_Image img, int32_t* result) {
    return Query(img, result, [](const Image& image) {
        image.Info();
        size_t size = 0;
        // The stream is decoded whole just to be measured, so the call costs as much as fetching
        // the data.
        image.Doc()->File().Visit({image.Number(), {}}, [&](ObjCursor& c) { size = c.StreamData(true, true).size(); });
        // The count must fit int32_t: 2147483647 bytes is the most that can be reported.
        if (size > size_t(std::numeric_limits<int32_t>::max())) throw Error("The image's samples exceed 2 GiB");
        return int32_t(size);
    });
}

ZDL_Exception ZDL_ImageGetImageWidth(ZDL_Image img, int32_t* result) {
    return InfoQuery(img, result, [](const ImageInfo& info) { return info.width; });
}

ZDL_Exception ZDL_ImageGetImageHeight(ZDL_Image img, int32_t* result) {
    return InfoQuery(img, result, [](const ImageInfo& info) { return info.height; });
}

ZDL_Exception ZDL_ImageGetDecodeArray(ZDL_Image img, ZDL_Obj* result) {
    // The result is null when the image has no /Decode and so uses the default range of its space.
    return Query(img, result, [](const Image& image) { return EntryOf(image, "Decode"); });
}

ZDL_Exception ZDL_ImageGetBitsPerComponent(ZDL_Image img, int32_t* result) {
    return InfoQuery(img, result, [](const ImageInfo& info) { return info.bits_per_component; });
}

ZDL_Exception ZDL_ImageGetComponentNum(ZDL_Image img, int32_t* result) {
    return InfoQuery(img, result, [](const ImageInfo& info) { return info.components; });
}

ZDL_Exception ZDL_ImageIsImageMask(ZDL_Image img, bool* result) {
    return Query(img, result, [](const Image& image) { return image.Info().image_mask; });
}

ZDL_Exception ZDL_ImageIsImageInterpolate(ZDL_Image img, bool* result) {
    return Query(img, result, [](const Image& image) { return image.Info().interpolate; });
}

ZDL_Exception ZDL_ImageGetMask(ZDL_Image img, ZDL_Obj* result) {
    // The entry may be a stream or an array of colour-key ranges, so callers need to look at its
    // kind.
    return Query(img, result, [](const Image& image) { return EntryOf(image, "Mask"); });
}

ZDL_Exception ZDL_ImageSetMask(ZDL_Image img, ZDL_Image image_mask) {
    return Guard([&] {
        const auto image = Resolve(img);
        const auto mask = Resolve(image_mask);
        // Document and identity are checked before the mask's kind, and Edit comes last, so a
        // refused mask leaves the image as it was.
        RequireMaskFor(*image, mask->Doc(), mask->Number());
        RequireImageMask(mask->Info());
        // The mask is referred to, not copied: later changes to it show in this image too.
        image->Edit([&](ObjCursor& c) { c.Put("Mask", Value::Reference(mask->Number())); });
    });
}

ZDL_Exception ZDL_ImageSetMaskWithObj(ZDL_Image img, ZDL_Obj mask) {
    return Guard([&] {
        const auto image = Resolve(img);
        const auto node = Resolve(mask);
        RequireMaskFor(*image, node->Doc(), node->Number());
        ObjKind kind = ObjKind::Null;
        node->Visit([&](ObjCursor& c) { kind = c.Kind(); });
        // An array may be direct, since its numbers are copied into a new array in the image;
        // later changes to `mask` have no effect.
        if (kind == ObjKind::Array) {
            const auto ranges = ColourKeyOf(node, image->Info());
            image->Edit([&](ObjCursor& c) { c.Put("Mask", Value::Numbers(ranges)); });
            return;
        }
        // A mask stream is stored as a reference, which a direct object cannot give.
        if (kind != ObjKind::Stream || node->Number() == 0) {
            throw Error("A mask is an image mask or an array of colour-key ranges");
        }
        RequireImageMask(corvan::engine::DescribeImage(node->Doc()->File(), node->Number()));
        image->Edit([&](ObjCursor& c) { c.Put("Mask", Value::Reference(node->Number())); });
    });
}

ZDL_Exception ZDL_ImageGetSoftMask(ZDL_Image img, ZDL_Obj* result) {
    return Query(img, result, [](const Image& image) { return EntryOf(image, "SMask"); });
}

ZDL_Exception ZDL_ImageSetSoftMask(ZDL_Image img, ZDL_Image soft_mask) {
    return Guard([&] {
        const auto image = Resolve(img);
        const auto mask = Resolve(soft_mask);
        RequireMaskFor(*image, mask->Doc(), mask->Number());
        const ImageInfo info = mask->Info();
        // PDF requires /DeviceGray for a soft mask; the test is on the space's name, so another
        // gray space is refused too.
        if (info.image_mask || info.color_space != "DeviceGray") {
            throw Error("A soft mask is an image in /DeviceGray, and not an image mask");
        }
        // An existing /Mask stays in the object; by PDF's rules /SMask takes precedence over it.
        image->Edit([&](ObjCursor& c) { c.Put("SMask", Value::Reference(mask->Number())); });
    });
}

ZDL_Exception ZDL_ImageGetImageRenderingIntent(ZDL_Image img, ZDL_RenderingIntent* result) {
    return Query(img, result, [](const Image& image) {
        // A missing or unknown intent ends in RelativeColorimetric, which is what PDF prescribes
        // for names a reader does not know.
        const std::string intent = image.Info().intent;
        if (intent == "AbsoluteColorimetric") return ZDL_RenderingIntent_AbsoluteColorimetric;
        if (intent == "Saturation") return ZDL_RenderingIntent_Saturation;
        if (intent == "Perceptual") return ZDL_RenderingIntent_Perceptual;
        return ZDL_RenderingIntent_RelativeColorimetric;
    });
}

ZDL_Exception ZDL_ImageExport(ZDL_Image img, ZDL_UString filename, ZDL_ImageExportFormat* result) {
    // The caller learns from `result` whether the file became a JPEG or a PNG; no ending is added
    // to the file name here.
    return ExportAny(img, filename, result);
}

ZDL_Exception ZDL_ImageExportFromStream(ZDL_Image img, ZDL_FilterWriter writer, ZDL_ImageExportFormat* result) {
    return ExportAny(img, writer, result);
}

ZDL_Exception ZDL_ImageExportAsTiff(ZDL_Image img, ZDL_UString filename) {
    // TIFF can hold CMYK, so those samples are kept.
    return ExportAs(img, filename, corvan::images::WriteTiff, true);
}

ZDL_Exception ZDL_ImageExportAsTiffFromStream(ZDL_Image img, ZDL_FilterWriter writer) {
    return ExportAs(img, writer, corvan::images::WriteTiff, true);
}

ZDL_Exception ZDL_ImageExportAsPng(ZDL_Image img, ZDL_UString filename) {
    // PNG has no CMYK, so the pixels are asked for without it.
    return ExportAs(img, filename, corvan::images::WritePng, false);
}

ZDL_Exception ZDL_ImageExportAsPngFromStream(ZDL_Image img, ZDL_FilterWriter writer) {
    return ExportAs(img, writer, corvan::images::WritePng, false);
}

ZDL_Exception ZDL_FilterCreateImage2RGB(ZDL_Image img, ZDL_Filter* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // false keeps CMYK out, because Packed reads one or three bytes a pixel.
        out = FilterOver(Resolve(img)->Pixels(false), false, false);
    });
}

ZDL_Exception ZDL_FilterCreateImage2RGBFromObj(ZDL_Obj obj, ZDL_Filter* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = FilterOver(ImageOf(obj).Pixels(false), false, false);
    });
}

ZDL_Exception ZDL_FilterCreateImage2RGBA(ZDL_Image img, bool premultiply, ZDL_Filter* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // The alpha byte is present even for an image without transparency, as 255.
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
        out = FilterOver(PixelsOf(elem), false, false);
    });
}

ZDL_Exception ZDL_FilterCreateImage2RGBAFromElement(ZDL_Element elem, bool premultiply, ZDL_Filter* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // With `premultiply`, a fully transparent pixel comes out as four zero bytes.
        out = FilterOver(PixelsOf(elem), true, premultiply);
    });
}
