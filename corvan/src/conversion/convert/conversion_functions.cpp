// The flat interface of conversions.
#include <algorithm>

#include "content/object_reading.hpp"
#include "conversion/documents.hpp"
#include "conversion/text_pages.hpp"
#include "corvan/conversion.h"
#include "engine/document_conversion.hpp"
#include "engine/import.hpp"
#include "engine/page_tree.hpp"
#include "filters/filter.hpp"
#include "images/tiff_codec.hpp"
#include "page/page.hpp"
#include "rendering/pdfdraw.hpp"
#include "runtime/files.hpp"
#include "runtime/strings.hpp"

using corvan::Document;
using corvan::Error;
using corvan::Guard;
using corvan::Resolve;

namespace {

using corvan::conversion::AppendConverted;
using corvan::conversion::AppendPages;
using corvan::conversion::AppendPdf;
using corvan::conversion::ExtensionOf;
using corvan::conversion::ReadAll;

// The options are checked even when they are null, which is what the functions without options
// pass. Without options, or without the entry, text stays text.
bool TextAsPaths(ZDL_Obj options) {
    corvan::conversion::RequireKnownOptions(options, "the SVG conversion",
                                            {{"TextAsPaths", corvan::engine::ObjKind::Bool}});
    if (!options) return false;
    const auto node = Resolve(options);
    return corvan::content::BoolAt(*node->Doc(), corvan::content::Below(*node, {{"TextAsPaths"}})).value_or(false);
}

// Rotation counts quarter turns, so an odd one swaps the sides: a crop box of 612 by 792 with
// rotation 1 gives a picture of 792 by 612.
std::string SvgOf(const corvan::Page& page, bool text_as_paths) {
    const auto geometry = page.Geometry();
    const bool sideways = geometry.rotation % 2 == 1;
    return corvan::engine::PageToSvg(page.Doc()->File(), page.ObjectNumber(),
                                     corvan::ViewMatrix(geometry.crop, geometry.rotation, true),
                                     sideways ? geometry.crop.Height() : geometry.crop.Width(),
                                     sideways ? geometry.crop.Width() : geometry.crop.Height(), text_as_paths);
}

void PageToSvg(ZDL_Page in_page, ZDL_UString output_filename, ZDL_Obj options) {
    const std::string path = corvan::TextOf(output_filename, "output_filename");
    // The SVG is complete in memory before the file is touched, so a bad option or a failed
    // drawing writes nothing.
    corvan::WriteFileAtomically(path, SvgOf(*Resolve(in_page), TextAsPaths(options)));
}

// Writes one file per page, named by PageFileName from the given path, the page's number and the
// page count.
void DocToSvg(ZDL_PDFDoc in_pdfdoc, ZDL_UString in_filename, ZDL_Obj options) {
    const auto document = Resolve(in_pdfdoc);
    const std::string path = corvan::TextOf(in_filename, "in_filename");
    corvan::RequireFilePath(path);
    const int count = document->File().PageCount();
    if (count == 0) throw Error("The document has no pages");
    // Read once before the first page, so that a wrong option fails before any file exists.
    const bool text_as_paths = TextAsPaths(options);
    for (int i = 1; i <= count; ++i) {
        const auto page = Resolve(corvan::Page::HandleOf(*document, uint32_t(i)));
        // Each file is written on its own: when a later page fails, the files of the earlier pages
        // stay.
        corvan::WriteFileAtomically(corvan::conversion::PageFileName(path, i, count), SvgOf(*page, text_as_paths));
    }
}

/// The pages of `document` drawn as one TIFF file, as the options ask.
std::string TiffOf(Document& document, ZDL_Obj options) {
    // These defaults hold when there are no options or an entry is missing.
    double dpi = 150;
    corvan::engine::PixelSpace space = corvan::engine::PixelSpace::RGB;
    corvan::conversion::RequireKnownOptions(
        options, "the TIFF conversion",
        {{"DPI", corvan::engine::ObjKind::Number}, {"ColorSpace", corvan::engine::ObjKind::Name}});
    if (options) {
        const auto node = Resolve(options);
        const auto owner = node->Doc();
        if (const auto asked = corvan::content::NumberAt(*owner, corvan::content::Below(*node, {{"DPI"}})))
            dpi = *asked;
        // A missing ColorSpace has no value and equals none of the names, so it falls through all
        // branches and RGB stays.
        const auto name = corvan::content::NameAt(*owner, corvan::content::Below(*node, {{"ColorSpace"}}));
        if (name == "Gray") {
            space = corvan::engine::PixelSpace::Gray;
        } else if (name == "CMYK") {
            space = corvan::engine::PixelSpace::CMYK;
        } else if (name && name != "RGB") {
            throw Error("Unknown colour space /" + *name + ": /Gray, /RGB or /CMYK");
        }
    }
    // Checked on the default as well as on a given value. The negated form also refuses NaN, which
    // fails every comparison.
    if (!(dpi > 0 && dpi <= 2400)) throw Error("The resolution lies above 0 and at most 2400 dpi");
    const int count = document.File().PageCount();
    if (count == 0) throw Error("The document has no pages");
    corvan::PDFDraw draw(dpi);
    // All pages are held as pixels until the one file is encoded, so memory grows with the page
    // count and the square of the resolution: 300 dpi takes four times the pixels of 150.
    std::vector<corvan::engine::ImagePixels> pages;
    for (int i = 1; i <= count; ++i) {
        const auto page = Resolve(corvan::Page::HandleOf(document, uint32_t(i)));
        pages.push_back(corvan::PixelsOf(draw.Draw(*page, true), space));
    }
    return corvan::images::WriteTiffPages(pages, dpi);
}

}  // namespace

ZDL_Exception ZDL_ConvertToTiff(ZDL_PDFDoc in_pdfdoc, ZDL_UString output_path, ZDL_Obj options) {
    return Guard([&] {
        const auto document = Resolve(in_pdfdoc);
        const std::string path = corvan::TextOf(output_path, "output_path");
        // TiffOf runs to its end before the write begins, so an error in it leaves the output path
        // alone.
        corvan::WriteFileAtomically(path, TiffOf(*document, options));
    });
}

ZDL_Exception ZDL_ConvertFileToTiff(ZDL_UString in_filename, ZDL_UString output_path, ZDL_Obj options) {
    return Guard([&] {
        // The document is opened for this call only and released when it ends; only the TIFF file
        // remains.
        const auto document = corvan::conversion::OpenAnyDocument(corvan::TextOf(in_filename, "in_filename"));
        const std::string path = corvan::TextOf(output_path, "output_path");
        corvan::WriteFileAtomically(path, TiffOf(*document, options));
    });
}

ZDL_Exception ZDL_ConvertFromXps(ZDL_PDFDoc in_pdfdoc, ZDL_UString in_filename) {
    return Guard([&] {
        const auto document = Resolve(in_pdfdoc);
        // The format is stated outright, so the extension of the file name plays no part.
        AppendConverted(*document, corvan::ReadWholeFile(corvan::TextOf(in_filename, "in_filename")), "xps");
    });
}

ZDL_Exception ZDL_ConvertFromXpsMem(ZDL_PDFDoc in_pdfdoc, ZDL_Bytes buf) {
    return Guard([&] {
        const auto document = Resolve(in_pdfdoc);
        // A null pointer with a count of 0 passes as empty data. With a count it must be refused
        // here, before the string constructor reads from it.
        if (!buf.items && buf.count) throw Error("The bytes \"buf\" are null");
        AppendConverted(*document, std::string(reinterpret_cast<const char*>(buf.items), buf.count), "xps");
    });
}

ZDL_Exception ZDL_ConvertToPdf(ZDL_PDFDoc in_pdfdoc, ZDL_UString in_filename) {
    return Guard([&] {
        const auto document = Resolve(in_pdfdoc);
        // Hands over the path itself, where the functions for one format pass bytes and a format
        // name.
        corvan::conversion::AppendFile(*document, corvan::TextOf(in_filename, "in_filename"));
    });
}

ZDL_Exception ZDL_ConvertFromTiff(ZDL_PDFDoc in_pdfdoc, ZDL_Filter in_data) {
    return Guard([&] {
        const auto document = Resolve(in_pdfdoc);
        // The filter's data is gathered in memory first, because AppendConverted takes it as one
        // string.
        AppendConverted(*document, ReadAll(*Resolve(in_data)), "tiff");
    });
}

ZDL_Exception ZDL_ConvertFromText(ZDL_PDFDoc in_pdfdoc, ZDL_UString in_filename, ZDL_Obj options) {
    return Guard([&] {
        const auto document = Resolve(in_pdfdoc);
        const std::string bytes = corvan::ReadWholeFile(corvan::TextOf(in_filename, "in_filename"));
        // The options are not looked at here; AppendTextPages receives them as given, null
        // included.
        corvan::conversion::AppendTextPages(*document, bytes, options);
    });
}

// Null options give the defaults, so this equals the call with options when none are set.
ZDL_Exception ZDL_ConvertPageToSvg(ZDL_Page in_page, ZDL_UString output_filename) {
    return Guard([&] { PageToSvg(in_page, output_filename, nullptr); });
}

ZDL_Exception ZDL_ConvertPageToSvgWithOptions(ZDL_Page in_page, ZDL_UString output_filename, ZDL_Obj options) {
    return Guard([&] { PageToSvg(in_page, output_filename, options); });
}

// Despite its name, `in_filename` is where the output goes: the path from which the names of the
// page files are made.
ZDL_Exception ZDL_ConvertDocToSvg(ZDL_PDFDoc in_pdfdoc, ZDL_UString in_filename) {
    return Guard([&] { DocToSvg(in_pdfdoc, in_filename, nullptr); });
}

ZDL_Exception ZDL_ConvertDocToSvgWithOptions(ZDL_PDFDoc in_pdfdoc, ZDL_UString in_filename, ZDL_Obj options) {
    return Guard([&] { DocToSvg(in_pdfdoc, in_filename, options); });
}
