// Layout elements made into pages: each page a content stream that the elements are printed into, in order.
#include <algorithm>
#include <cmath>
#include <optional>

#include <nlohmann/json.hpp>

#include "content/content_syntax.hpp"
#include "content/object_reading.hpp"
#include "conversion/text_pages.hpp"
#include "corvan/conversion.h"
#include "engine/page_tree.hpp"
#include "fonts/font.hpp"
#include "images/encoder_hints.hpp"
#include "images/image_builder.hpp"
#include "images/png_codec.hpp"
#include "runtime/strings.hpp"
#include "runtime/unicode.hpp"

namespace corvan::conversion {

namespace {

using engine::ObjCursor;
using engine::Value;
using nlohmann::json;

// Turns a JSON document of layout elements into a new PDF document. Parse checks the outer object,
// then AppendLayoutPages gathers the text of all pages, so that the fonts are settled before a
// page is written. For each page a PageWriter turns the elements into content operators and
// remembers which images and fonts they use; the loop stores that content, lists the same images
// and fonts in the page's resources and joins the page to the end of the file. Bad input leaves
// through an exception, and the entry point then drops the unfinished document.
constexpr int kFormatVersion = 1;
constexpr double kLargestPage = 14400;  // points: the limit of ISO 32000's Annex C

[[noreturn]] void Refuse(const std::string& where, const std::string& what) {
    throw Error("Layout elements: " + where + " " + what);
}

// The fallback stands in for a missing entry alone: an entry that is present as null or as text is
// refused even where there is a fallback.
double NumberIn(const json& object, const char* key, const std::string& where, std::optional<double> fallback = {}) {
    const auto found = object.find(key);
    if (found == object.end()) {
        if (fallback) return *fallback;
        Refuse(where, std::string("has no \"") + key + "\"");
    }
    if (!found->is_number() || !std::isfinite(found->get<double>()))
        Refuse(where, std::string("has a \"") + key + "\" that is not a number");
    return found->get<double>();
}

/// Content operators that set a colour of 1 (gray), 3 (RGB) or 4 (CMYK) components from 0 to 1.
std::string ColourOperators(const json& colour, bool stroking, const std::string& where) {
    if (!colour.is_array() || (colour.size() != 1 && colour.size() != 3 && colour.size() != 4))
        Refuse(where, "has a colour that is not an array of 1, 3 or 4 numbers");
    std::string out;
    for (const json& c : colour) {
        if (!c.is_number() || !(c.get<double>() >= 0 && c.get<double>() <= 1))
            Refuse(where, "has a colour component outside 0 to 1");
        out += content::Number(c.get<double>()) + " ";
    }
    // Indexed by the number of components, so places 0 and 2 are fillers that the size check above
    // keeps out of reach. The colour [1, 0, 0] has three components and ends in rg, or in RG for
    // stroking.
    static const char* const kFill[] = {"g", "", "", "rg", "k"};
    static const char* const kStroke[] = {"G", "", "", "RG", "K"};
    return out + (stroking ? kStroke : kFill)[colour.size()] + "\n";
}

// Looks for names that are not on the list, so that a misspelt entry is reported instead of being
// ignored. Missing entries and wrong types are left to the callers, which also make sure first
// that `object` is a JSON object.
void RequireKeys(const json& object, std::initializer_list<const char*> keys, const std::string& where) {
    for (const auto& [key, value] : object.items()) {
        if (std::find_if(keys.begin(), keys.end(), [&](const char* k) { return key == k; }) == keys.end())
            Refuse(where, "has an unknown entry \"" + key + "\"");
    }
}

/// Writes one page's content and gathers what it uses.
class PageWriter {
public:
    PageWriter(Document& document, FontRuns* fonts) : m_document(document), m_fonts(fonts) {}

    void Element(const json& element, const std::string& where) {
        if (!element.is_object() || !element.contains("type") || !element["type"].is_string())
            Refuse(where, "is not an object with a \"type\"");
        const std::string type = element["type"];
        if (type == "text") return Text(element, where);
        if (type == "path") return Path(element, where);
        if (type == "image") return Image(element, where);
        Refuse(where, "has the unknown type \"" + type + "\": text, path or image");
    }

    const std::string& Content() const { return m_content; }
    const std::vector<int>& Images() const { return m_images; }
    bool UsesFont() const { return m_uses_font; }

private:
    void Text(const json& element, const std::string& where) {
        RequireKeys(element, {"type", "text", "x", "y", "size", "color"}, where);
        if (!element.contains("text") || !element["text"].is_string()) Refuse(where, "has no \"text\" string");
        const double size = NumberIn(element, "size", where, 12);
        if (!(size > 0)) Refuse(where, "has a size that is not above 0");
        m_uses_font = true;
        m_content += "BT\n";
        if (element.contains("color")) m_content += ColourOperators(element["color"], false, where);
        // BT starts with a fresh text matrix, so this one Td places the text at x, y of the page
        // itself. The runs that follow need no move of their own, as Tj leaves the position at the
        // end of what it showed.
        m_content += content::Number(NumberIn(element, "x", where)) + " " +
                     content::Number(NumberIn(element, "y", where)) + " Td\n";
        // A run of each font that the text needs, one after the other.
        for (const auto& [font, codes] : m_fonts->Encode(CodePointsOf(element["text"].get<std::string>())))
            m_content += "/F" + std::to_string(font) + " " + content::Number(size) + " Tf " +
                         content::StringToken(codes) + " Tj\n";
        m_content += "ET\n";
    }

    // The operators stand between q and Q, so that the colours and the line width set here end
    // with this path. They also come before the first segment, since PDF allows no such settings
    // between the start of a path and its painting.
    void Path(const json& element, const std::string& where) {
        RequireKeys(element, {"type", "segments", "fill", "stroke", "lineWidth"}, where);
        const auto segments = element.find("segments");
        if (segments == element.end() || !segments->is_array() || segments->empty())
            Refuse(where, "has no \"segments\" array");
        const bool fill = element.contains("fill"), stroke = element.contains("stroke");
        if (!fill && !stroke) Refuse(where, "neither fills nor strokes");
        std::string ops = "q\n";
        if (fill) ops += ColourOperators(element["fill"], false, where);
        if (stroke) ops += ColourOperators(element["stroke"], true, where);
        if (element.contains("lineWidth")) {
            const double width = NumberIn(element, "lineWidth", where);
            if (!(width >= 0)) Refuse(where, "has a negative line width");
            ops += content::Number(width) + " w\n";
        }
        // Becomes true with the first M and stays so. A Z does not reset it, because closing a
        // subpath leaves the current point at its start, from where an L or C may go on.
        bool open = false;
        for (size_t i = 0; i < segments->size(); ++i) {
            const json& segment = (*segments)[i];
            const std::string at = where + " segment " + std::to_string(i + 1);
            if (!segment.is_array() || segment.empty() || !segment[0].is_string())
                Refuse(at, "is not an array that begins with M, L, C or Z");
            const std::string code = segment[0];
            // 99 marks an unknown code and is caught on the next line. The length compared after
            // that counts the code too: a C with its six numbers has 7 entries.
            const size_t operands = code == "M" || code == "L" ? 2 : code == "C" ? 6 : code == "Z" ? 0 : 99;
            if (operands == 99) Refuse(at, "has the unknown code \"" + code + "\": M, L, C or Z");
            if (segment.size() != operands + 1) Refuse(at, "needs " + std::to_string(operands) + " numbers");
            if (code != "M" && !open) Refuse(at, "does not follow an M");
            for (size_t k = 1; k < segment.size(); ++k) {
                if (!segment[k].is_number() || !std::isfinite(segment[k].get<double>()))
                    Refuse(at, "has a coordinate that is not a number");
                ops += content::Number(segment[k].get<double>()) + " ";
            }
            // The numbers already stand before the operator, as PDF wants them: ["M", 10, 20]
            // becomes the operands 10 and 20 followed by m, and Z becomes a bare h.
            ops += (code == "M" ? "m" : code == "L" ? "l" : code == "C" ? "c" : "h");
            ops += "\n";
            open = code != "Z" || open;
        }
        ops += fill && stroke ? "B\n" : fill ? "f\n" : "S\n";
        m_content += ops + "Q\n";
    }

    void Image(const json& element, const std::string& where) {
        RequireKeys(element, {"type", "data", "x", "y", "width", "height"}, where);
        if (!element.contains("data") || !element["data"].is_string()) Refuse(where, "has no \"data\" string");
        const std::string bytes = FromBase64(element["data"].get<std::string>(), "Layout elements: " + where + " data");
        const images::ByteView view(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        const double x = NumberIn(element, "x", where), y = NumberIn(element, "y", where);
        const double width = NumberIn(element, "width", where), height = NumberIn(element, "height", where);
        if (!(width > 0 && height > 0)) Refuse(where, "has a width or height that is not above 0");
        images::ImageBuilder builder(m_document.shared_from_this(), images::EncodingOf(nullptr));
        int number = 0;
        // The kind is found from the data, as the element has no entry for it. Refuse does not
        // return, so `number` is set on both ways that go on.
        if (images::IsJpeg(view)) {
            number = builder.AddJpeg(view, images::ReadJpeg(view));
        } else if (images::IsPng(view)) {
            number = builder.Add(images::ReadPng(view));
        } else {
            Refuse(where, "holds data that is neither PNG nor JPEG");
        }
        // PDF draws an image in a unit square, which this matrix stretches to the width and height
        // and moves so that its lower left corner lies at x, y. An image of 200 by 100 at 50, 60
        // gets the operands 200 0 0 100 50 60. The name uses the length of the list before the
        // push below, so the first image is Im0.
        m_content += "q\n" + content::Number(width) + " 0 0 " + content::Number(height) + " " + content::Number(x) +
                     " " + content::Number(y) + " cm\n/Im" + std::to_string(m_images.size()) + " Do\nQ\n";
        m_images.push_back(number);
    }

    Document& m_document;
    FontRuns* m_fonts;
    std::string m_content;
    // Object numbers; entry k is what the name Im followed by k stands for, both in the content
    // and in the page's resources.
    std::vector<int> m_images;
    bool m_uses_font = false;
};

/// Every text of every page, so that the fonts that show them are chosen once for all the pages.
std::u32string AllText(const json& pages) {
    std::u32string all;
    for (const json& page : pages) {
        // A page without elements is allowed, and one of the wrong shape is refused later with its
        // number, so here both are just passed over.
        if (!page.is_object() || !page.contains("elements") || !page["elements"].is_array()) continue;
        for (const json& element : page["elements"])
            if (element.is_object() && element.value("type", "") == "text" && element.contains("text") &&
                element["text"].is_string())
                all += CodePointsOf(element["text"].get<std::string>());
    }
    return all;
}

json Parse(std::string_view bytes) {
    RequireUtf8(bytes, "Layout elements");
    // The last argument turns parse exceptions off, so broken JSON comes back as a discarded value
    // that the next test catches.
    json parsed = json::parse(bytes, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object())
        throw Error("The bytes are not layout elements: layout elements are a JSON object (docs/layout-elements.md)");
    // A missing "layout" counts as 0 and fails here. The version is tested before the entry names,
    // so a document of another version is refused for its version and not for an entry unknown to
    // this one.
    if (parsed.value("layout", 0) != kFormatVersion)
        throw Error("The bytes are not layout elements of version 1: the object has no \"layout\": 1");
    RequireKeys(parsed, {"layout", "pages"}, "the document");
    if (!parsed.contains("pages") || !parsed["pages"].is_array() || parsed["pages"].empty())
        throw Error("Layout elements: the document has no \"pages\" array with a page in it");
    return parsed;
}

/// Appends the pages that the layout elements `bytes` describe.
void AppendLayoutPages(Document& document, std::string_view bytes) {
    const json parsed = Parse(bytes);
    const std::u32string text = AllText(parsed["pages"]);
    std::optional<FontRuns> fonts;
    if (!text.empty()) {
        fonts.emplace(document);
        fonts->Learn(text);
    }
    auto& file = document.File();
    for (size_t i = 0; i < parsed["pages"].size(); ++i) {
        const json& page = parsed["pages"][i];
        const std::string where = "page " + std::to_string(i + 1);
        if (!page.is_object()) Refuse(where, "is not an object");
        RequireKeys(page, {"width", "height", "elements"}, where);
        const double width = NumberIn(page, "width", where), height = NumberIn(page, "height", where);
        if (!(width >= 3 && height >= 3 && width <= kLargestPage && height <= kLargestPage))
            Refuse(where, "has a size outside 3 to 14400 points");
        PageWriter writer(document, fonts ? &*fonts : nullptr);
        // Without "elements" the page is still made, blank and with an empty content stream.
        const auto elements = page.find("elements");
        if (elements != page.end()) {
            if (!elements->is_array()) Refuse(where, "has \"elements\" that are not an array");
            for (size_t k = 0; k < elements->size(); ++k)
                writer.Element((*elements)[k], where + " element " + std::to_string(k + 1));
        }
        // The box starts at 0, 0, so the elements' x and y count from the lower left corner. The
        // page joins the file's page tree at the end of the loop body, when its content and
        // resources are in place.
        const int number = engine::CreatePage(file, {0, 0, width, height});
        const int stream = file.CreateObject(Value::Dict());
        content::StoreCompressed(document, stream, writer.Content());
        file.Visit({number, {}}, [&](ObjCursor& c) { c.Put("Contents", Value::Reference(stream)); });
        // This dictionary goes in first, as the visits below name it in their paths. A page with
        // neither text nor images is given none here.
        if (writer.UsesFont() || !writer.Images().empty())
            file.Visit({number, {}}, [&](ObjCursor& c) { c.Put("Resources", Value::Dict()); });
        if (writer.UsesFont()) {
            file.Visit({number, {{"Resources"}}}, [&](ObjCursor& c) { c.Put("Font", Value::Dict()); });
            fonts->PutResources(file, number);
        }
        if (!writer.Images().empty()) {
            file.Visit({number, {{"Resources"}}}, [&](ObjCursor& c) { c.Put("XObject", Value::Dict()); });
            file.Visit({number, {{"Resources"}, {"XObject"}}}, [&](ObjCursor& c) {
                for (size_t k = 0; k < writer.Images().size(); ++k)
                    c.Put("Im" + std::to_string(k), Value::Reference(writer.Images()[k]));
            });
        }
        engine::InsertPage(file, file.PageCount(), number);
    }
}

}  // namespace

}  // namespace corvan::conversion

ZDL_Exception ZDL_PDFDocCreateFromLayoutEls(ZDL_Bytes buf, ZDL_PDFDoc* result) {
    return corvan::Guard([&] {
        auto& out = corvan::Out(result, "result");
        // Null with a count of 0 gets past this test and is refused by Parse, since no bytes are
        // no JSON.
        if (!buf.items && buf.count) throw corvan::Error("The layout elements are null");
        const std::string_view bytes(reinterpret_cast<const char*>(buf.items), buf.count);
        const ZDL_PDFDoc made = corvan::Document::Open(corvan::engine::PdfFile::Empty());
        try {
            corvan::conversion::AppendLayoutPages(*corvan::Resolve(made), bytes);
        } catch (...) {
            // The caller has not been given the handle yet and could not release it, so it is
            // taken back here before the exception goes on to Guard. `out` is set when all the
            // pages have been added.
            corvan::Unregister(made);
            throw;
        }
        out = made;
    });
}
