// XPS out. The page drawing's calls become FixedPage elements: fills and strokes Path elements, clips Canvas
// elements, text Glyphs elements with every glyph's advance (so that it stands where the PDF puts it) in the
// page's own font when that is TrueType or OpenType, else in a system font of its style, and images ImageBrushes
// of PNG parts.
#include "conversion/xps.hpp"

#include <cmath>
#include <map>
#include <sstream>

#include <pugixml.hpp>

#include "conversion/documents.hpp"
#include "conversion/glyph_runs.hpp"
#include "conversion/page_views.hpp"
#include "conversion/zip_writer.hpp"
#include "engine/page_drawing.hpp"
#include "engine/system_fonts.hpp"
#include "images/png_codec.hpp"
#include "runtime/files.hpp"
#include "runtime/strings.hpp"
#include "runtime/unicode.hpp"

namespace corvan::conversion::xps {

namespace {

// XPS measures in 1/96 inch and PDF in 1/72 inch, so a length of 612 points becomes 816 units.
constexpr double kUnitsPerPoint = 96.0 / 72.0;
constexpr const char* kNamespace = "http://schemas.microsoft.com/xps/2005/06";
constexpr const char* kRelationships = "http://schemas.openxmlformats.org/package/2006/relationships";
// The relationship type that ties a page to each font and image it uses; a reader finds the page's
// resources through it.
constexpr const char* kRequiredResource = "http://schemas.microsoft.com/xps/2005/06/required-resource";

// Opaque paint gives #RRGGBB; any other puts the alpha first, as #AARRGGBB. Red at alpha 0.5 gives
// 127.5, rounded to 128, and so #80FF0000. Alpha outside 0 to 1 is clamped before it is scaled, so
// it fits two hex digits.
std::string Colour(const engine::Paint& paint) {
    char text[16];
    const int alpha = int(std::lround(std::clamp(paint.alpha, 0.0, 1.0) * 255));
    if (alpha == 255) {
        std::snprintf(text, sizeof text, "#%02X%02X%02X", paint.rgb[0], paint.rgb[1], paint.rgb[2]);
    } else {
        std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", alpha, paint.rgb[0], paint.rgb[1], paint.rgb[2]);
    }
    return text;
}

// The translation comes last, as XPS reads a matrix: the two rows of the linear part, then the
// offsets.
std::string MatrixText(const Matrix& m) {
    return DecimalText(m.a, 3) + "," + DecimalText(m.b, 3) + "," + DecimalText(m.c, 3) + "," + DecimalText(m.d, 3) +
           "," + DecimalText(m.h, 3) + "," + DecimalText(m.v, 3);
}

/// The abbreviated geometry syntax; F1 is the nonzero rule, F0 even-odd.
std::string PathData(const engine::DrawnPath& path, bool even_odd) {
    std::string data = even_odd ? "F0" : "F1";
    for (const auto& part : path) {
        switch (part.kind) {
            case engine::PathPart::Move:
                data += " M " + DecimalText(part.x[0], 3) + "," + DecimalText(part.y[0], 3);
                break;
            case engine::PathPart::Line:
                data += " L " + DecimalText(part.x[0], 3) + "," + DecimalText(part.y[0], 3);
                break;
            case engine::PathPart::Curve:
                // A cubic curve carries three points: the two control points at 0 and 1, then the
                // end point at 2.
                data += " C " + DecimalText(part.x[0], 3) + "," + DecimalText(part.y[0], 3) + " " +
                        DecimalText(part.x[1], 3) + "," + DecimalText(part.y[1], 3) + " " + DecimalText(part.x[2], 3) +
                        "," + DecimalText(part.y[2], 3);
                break;
            case engine::PathPart::Close:
                data += " Z";
                break;
        }
    }
    return data;
}

// Tells a single font by the four-byte tag at its start. A font collection has another tag and is
// refused, as is anything no longer than the 12-byte header. The first tag holds zero bytes and so
// needs its explicit length.
bool IsOpenType(const std::string& bytes) {
    return bytes.size() > 12 && (bytes.compare(0, 4, std::string("\0\1\0\0", 4)) == 0 ||
                                 bytes.compare(0, 4, "true") == 0 || bytes.compare(0, 4, "OTTO") == 0);
}

/// A system font of the style of `font`, as TrueType or OpenType: the one of its name, else one of the metrics of
/// the standard fonts (URW's), else DejaVu's.
std::string StandInFont(const engine::DrawnFont& font) {
    // Monospaced is asked before serif, so a font that is both gets the monospaced family. A bold
    // serif font tries its own name, then NimbusRoman-Bold, then DejaVuSerif-Bold, and last plain
    // DejaVuSans.
    const bool b = font.bold, i = font.italic;
    const std::string style = b && i ? "BoldItalic" : b ? "Bold" : i ? "Italic" : "Regular";
    // The sans and monospaced DejaVu fonts call their slanted faces Oblique where the others say
    // Italic. Empty means the regular face, whose name has no suffix.
    const std::string slanted = b && i ? "BoldOblique" : b ? "Bold" : i ? "Oblique" : "";
    // PostScript names, which the system's fonts are found by exactly.
    const std::string metric = (font.monospaced ? "NimbusMonoPS-"
                                : font.serif    ? "NimbusRoman-"
                                                : "NimbusSans-") +
                               style;
    const std::string dejavu = font.monospaced ? "DejaVuSansMono" + (slanted.empty() ? "" : "-" + slanted)
                               : font.serif    ? "DejaVuSerif" + (style == "Regular" ? "" : "-" + style)
                                               : "DejaVuSans" + (slanted.empty() ? "" : "-" + slanted);
    for (const std::string& name : {font.name, metric, dejavu, std::string("DejaVuSans")}) {
        if (name.empty()) continue;
        const auto file = engine::FindFontFile(name);
        // The whole file becomes the font part and FontUri names no face within it, so only a
        // file's first face can be used.
        if (!file || file->index != 0) continue;
        std::string bytes = ReadWholeFile(file->path);
        if (IsOpenType(bytes)) return bytes;
    }
    throw Error("No TrueType or OpenType font of the system can stand in for the font \"" + font.name + "\"");
}

/// The parts of the package that pages share: fonts and images, each written once.
struct Resources {
    // Filled while the pages are drawn, so the list is complete only after the last page; Package
    // adds it to the ZIP file then.
    std::vector<ZipEntry> parts;
    std::map<std::string, std::string> font_parts;  // by the font's program, so that equal fonts are one part
    int images = 0;

    std::string Font(const std::string& program) {
        // The program is entered with an empty name first, and the map's new size then supplies
        // the number: the first font becomes 1.ttf, the second distinct one 2.ttf. A program
        // already present keeps the name it has.
        auto [at, added] = font_parts.emplace(program, "");
        if (added) {
            at->second = "/Resources/Fonts/" + std::to_string(font_parts.size()) + ".ttf";
            // Part names begin with a slash inside the XML, but ZIP entry names must not, so the
            // first character is cut off.
            parts.push_back({at->second.substr(1), program});
        }
        return at->second;
    }
    // Each call adds a new part, even for a picture written before. PNG data is already deflated,
    // so the entry is stored without compressing it again.
    std::string Image(const std::string& png) {
        const std::string name = "/Resources/Images/" + std::to_string(++images) + ".png";
        parts.push_back({name.substr(1), png, false});
        return name;
    }
};

// Turns the drawing calls of one page into XML elements. New elements go into the node on top of
// m_stack, in call order, which is also the painting order: later ones cover earlier ones. The
// parts a page refers to gather in m_used, from which Package writes the page's relationships once
// drawing has ended. The Resources object is shared by all pages and must outlive the writer.
class PageWriter final : public engine::DrawingSink {
public:
    PageWriter(pugi::xml_node page, Resources& resources) : m_resources(resources) { m_stack.push_back(page); }

    const std::vector<std::string>& Used() const { return m_used; }

    void Fill(const engine::DrawnPath& path, bool even_odd, const engine::Paint& paint) override {
        if (path.empty()) return;
        auto node = Top().append_child("Path");
        node.append_attribute("Data") = PathData(path, even_odd).c_str();
        node.append_attribute("Fill") = Colour(paint).c_str();
    }

    void Stroke(const engine::DrawnPath& path, const engine::StrokeLook& look, const engine::Paint& paint) override {
        if (path.empty()) return;
        // Indexed directly by the PDF numbers for caps and joins, so both must lie in 0 to 2 and
        // the order of the names matters.
        static const char* const kCaps[] = {"Flat", "Round", "Square"};
        static const char* const kJoins[] = {"Miter", "Round", "Bevel"};
        auto node = Top().append_child("Path");
        node.append_attribute("Data") = PathData(path, false).c_str();
        node.append_attribute("Stroke") = Colour(paint).c_str();
        // PDF allows a width of 0 for the thinnest line, which XPS would not show. The lower bound
        // also keeps the dash divisions below from dividing by zero.
        const double width = std::max(look.width, 0.01);
        node.append_attribute("StrokeThickness") = DecimalText(width, 3).c_str();
        node.append_attribute("StrokeStartLineCap") = kCaps[look.cap];
        node.append_attribute("StrokeEndLineCap") = kCaps[look.cap];
        node.append_attribute("StrokeDashCap") = kCaps[look.cap];
        node.append_attribute("StrokeLineJoin") = kJoins[look.join];
        // A miter limit below 1 is not valid in XPS.
        node.append_attribute("StrokeMiterLimit") = DecimalText(std::max(1.0, look.miter_limit), 3).c_str();
        if (!look.dashes.empty()) {
            // XPS measures dashes in stroke widths.
            std::string dashes;
            // With a width of 2, the dashes 6 and 3 become 3 and 1.5. The widened value is used,
            // so that the lengths match the StrokeThickness written above.
            for (double dash : look.dashes) dashes += (dashes.empty() ? "" : " ") + DecimalText(dash / width, 3);
            // XPS wants pairs of dash and gap, while PDF repeats an odd list with the roles
            // swapped. Writing the list twice gives the same pattern: 1 2 3 becomes 1 2 3 1 2 3.
            if (look.dashes.size() % 2) dashes += " " + dashes;
            node.append_attribute("StrokeDashArray") = dashes.c_str();
            node.append_attribute("StrokeDashOffset") = DecimalText(look.dash_phase / width, 3).c_str();
        }
    }

    // Canvases nest, so an inner clip applies within the outer ones. One is pushed for an empty
    // path too, so that the matching PopClip does not close an outer clip.
    void PushClip(const engine::DrawnPath& path, bool even_odd) override {
        auto canvas = Top().append_child("Canvas");
        if (!path.empty()) canvas.append_attribute("Clip") = PathData(path, even_odd).c_str();
        m_stack.push_back(canvas);
    }

    void PopClip() override {
        // The bottom node is the page itself and stays, so Top has a node to return even after a
        // surplus pop.
        if (m_stack.size() > 1) m_stack.pop_back();
    }

    void Text(const engine::DrawnText& text) override {
        const auto runs = BaselineRuns(text);
        if (runs.empty()) return;
        const bool own_font = !text.font.open_type.empty();
        auto program = m_fonts.find(text.font.id);
        if (program == m_fonts.end())
            program =
                m_fonts.emplace(text.font.id, m_resources.Font(own_font ? text.font.open_type : StandInFont(text.font)))
                    .first;
        Use(program->second);
        engine::Paint paint = text.paint;
        // Invisible text, such as the text layer over a scan, is written fully transparent and not
        // left out, so that it can still be searched and selected.
        if (text.invisible) paint.alpha = 0;
        for (const BaselineRun& run : runs) WriteRun(run, own_font, program->second, paint);
    }

    void Image(const engine::DrawnImage& image, double alpha) override {
        if (image.width <= 0 || image.height <= 0) return;
        engine::ImagePixels pixels;
        pixels.width = image.width;
        pixels.height = image.height;
        pixels.space = engine::PixelSpace::RGB;
        pixels.samples.reserve(size_t(image.width) * size_t(image.height) * 3);
        bool opaque = true;
        // Splits four bytes per pixel into three colour samples and one alpha value, noting on the
        // way whether any pixel lets the background through.
        for (size_t i = 0; i < image.rgba.size(); i += 4) {
            pixels.samples.insert(pixels.samples.end(), image.rgba.begin() + long(i), image.rgba.begin() + long(i) + 3);
            pixels.alpha.push_back(image.rgba[i + 3]);
            opaque = opaque && image.rgba[i + 3] == 255;
        }
        // A fully opaque picture is handed on with no alpha samples at all.
        if (opaque) pixels.alpha.clear();
        const std::string part = m_resources.Image(images::WritePng(pixels));
        Use(part);
        auto path = Top().append_child("Path");
        // The picture fills a unit square, and its matrix stretches and places that square on the
        // page. The brush maps the Viewbox, the picture's full width and height, onto the same
        // square through the Viewport.
        path.append_attribute("Data") = "M 0,0 L 1,0 L 1,1 L 0,1 Z";
        path.append_attribute("RenderTransform") = MatrixText(image.matrix).c_str();
        // The alpha of the whole image is kept apart from the alpha of its pixels; the two
        // multiply when shown.
        if (alpha < 1) path.append_attribute("Opacity") = DecimalText(alpha, 3).c_str();
        auto brush = path.append_child("Path.Fill").append_child("ImageBrush");
        brush.append_attribute("ImageSource") = part.c_str();
        brush.append_attribute("Viewbox") =
            ("0,0," + std::to_string(image.width) + "," + std::to_string(image.height)).c_str();
        brush.append_attribute("ViewboxUnits") = "Absolute";
        brush.append_attribute("Viewport") = "0,0,1,1";
        brush.append_attribute("ViewportUnits") = "Absolute";
        brush.append_attribute("TileMode") = "None";
    }

private:
    Resources& m_resources;
    std::vector<pugi::xml_node> m_stack;
    std::map<int, std::string> m_fonts;  // the part of each of the drawing's fonts
    // Part names in order of first use, each once, so that a page gets a single relationship per
    // part.
    std::vector<std::string> m_used;

    pugi::xml_node Top() { return m_stack.back(); }

    void Use(const std::string& part) {
        if (std::find(m_used.begin(), m_used.end(), part) == m_used.end()) m_used.push_back(part);
    }

    /// One Glyphs element; a stand-in font finds its own glyphs, and a ligature's characters share its advance.
    void WriteRun(const BaselineRun& run, bool own_font, const std::string& font_part, const engine::Paint& paint) {
        std::u16string unicode;
        std::string indices;
        // Adds one entry to Indices and its characters to the text. Advances are in hundredths of
        // the font size: 5.56 at size 10 gives 55.6. The prefix (2:1) says that two UTF-16 units
        // share one glyph, as for an "fi" ligature or a single character outside the basic plane,
        // so the count must come from the UTF-16 form.
        const auto add = [&](const std::u32string& characters, const std::string& glyph, double advance) {
            const std::u16string units = Utf16Of(characters);
            if (!indices.empty()) indices += ";";
            if (units.size() > 1) indices += "(" + std::to_string(units.size()) + ":1)";
            indices += glyph + "," + DecimalText(advance / run.size * 100, 3);
            unicode += units;
        };
        for (const Cluster& cluster : run.clusters) {
            if (own_font) {
                add(cluster.characters, std::to_string(cluster.glyph), cluster.advance);
            } else {
                for (char32_t c : cluster.characters)
                    add(std::u32string(1, c), "", cluster.advance / double(cluster.characters.size()));
            }
        }
        std::string utf8 = Utf8Of(CodePointsOf(unicode));
        // A string that begins with a brace would read as an escape.
        if (!utf8.empty() && utf8[0] == '{') utf8 = "{}" + utf8;
        auto node = Top().append_child("Glyphs");
        // The run's position replaces the translation, so the glyphs start at origin 0,0 and the
        // transform alone carries them to the baseline.
        Matrix transform = run.local;
        transform.h = run.x;
        transform.v = run.y;
        node.append_attribute("RenderTransform") = MatrixText(transform).c_str();
        node.append_attribute("OriginX") = "0";
        node.append_attribute("OriginY") = "0";
        node.append_attribute("FontRenderingEmSize") = DecimalText(run.size, 3).c_str();
        node.append_attribute("FontUri") = font_part.c_str();
        node.append_attribute("UnicodeString") = utf8.c_str();
        node.append_attribute("Indices") = indices.c_str();
        node.append_attribute("Fill") = Colour(paint).c_str();
    }
};

// Raw format adds no indentation or line breaks between the elements.
std::string XmlOf(const pugi::xml_document& xml) {
    std::ostringstream out;
    xml.save(out, "", pugi::format_raw, pugi::encoding_utf8);
    return out.str();
}

// Returns the document as a node, so that the root appended by the caller follows the declaration.
// The node is only a handle: the document must outlive it.
pugi::xml_node Declared(pugi::xml_document& xml) {
    auto declaration = xml.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    return xml;
}

// Takes pairs of type and target. The ids R1, R2 and so on need to be unique only within this one
// part.
std::string Relationships(const std::vector<std::pair<std::string, std::string>>& targets) {
    pugi::xml_document xml;
    auto root = Declared(xml).append_child("Relationships");
    root.append_attribute("xmlns") = kRelationships;
    int id = 0;
    for (const auto& [type, target] : targets) {
        auto relationship = root.append_child("Relationship");
        relationship.append_attribute("Id") = ("R" + std::to_string(++id)).c_str();
        relationship.append_attribute("Type") = type.c_str();
        relationship.append_attribute("Target") = target.c_str();
    }
    return XmlOf(xml);
}

std::string ContentTypes() {
    pugi::xml_document xml;
    auto root = Declared(xml).append_child("Types");
    root.append_attribute("xmlns") = "http://schemas.openxmlformats.org/package/2006/content-types";
    // Types go by file extension, so a part with an extension not listed here would have no
    // content type and make the package invalid. OpenType fonts share the ttf entry.
    const std::pair<const char*, const char*> kinds[] = {
        {"rels", "application/vnd.openxmlformats-package.relationships+xml"},
        {"fdseq", "application/vnd.ms-package.xps-fixeddocumentsequence+xml"},
        {"fdoc", "application/vnd.ms-package.xps-fixeddocument+xml"},
        {"fpage", "application/vnd.ms-package.xps-fixedpage+xml"},
        {"png", "image/png"},
        {"ttf", "application/vnd.ms-opentype"},
    };
    for (const auto& [extension, type] : kinds) {
        auto entry = root.append_child("Default");
        entry.append_attribute("Extension") = extension;
        entry.append_attribute("ContentType") = type;
    }
    return XmlOf(xml);
}

}  // namespace

std::string Package(Document& document, ZDL_Obj options) {
    RequireNoOptions(options, "the XPS conversion");
    const int count = document.File().PageCount();
    if (count == 0) throw Error("The document has no pages");
    Resources resources;
    std::vector<ZipEntry> pages;
    pugi::xml_document fixed_document;
    auto document_root = Declared(fixed_document).append_child("FixedDocument");
    document_root.append_attribute("xmlns") = kNamespace;
    for (int i = 1; i <= count; ++i) {
        const auto page = Resolve(Page::HandleOf(document, uint32_t(i)));
        const PageView view = ViewOf(*page, kUnitsPerPoint);
        pugi::xml_document xml;
        auto root = Declared(xml).append_child("FixedPage");
        root.append_attribute("xmlns") = kNamespace;
        root.append_attribute("xml:lang") = "und";
        root.append_attribute("Width") = DecimalText(view.width, 3).c_str();
        root.append_attribute("Height") = DecimalText(view.height, 3).c_str();
        PageWriter writer(root, resources);
        // Drawing fills both the page's XML and the writer's list of parts, so it has to come
        // before XmlOf and Used below.
        engine::DrawPage(document.File(), page->ObjectNumber(), view.matrix, writer);
        const std::string name = "Documents/1/Pages/" + std::to_string(i) + ".fpage";
        pages.push_back({name, XmlOf(xml)});
        std::vector<std::pair<std::string, std::string>> used;
        for (const std::string& part : writer.Used()) used.emplace_back(kRequiredResource, part);
        // A page of bare paths uses no parts and gets no relationships file.
        if (!used.empty())
            pages.push_back({"Documents/1/Pages/_rels/" + std::to_string(i) + ".fpage.rels", Relationships(used)});
        // The order of these elements sets the order of the pages in the document.
        auto content = document_root.append_child("PageContent");
        content.append_attribute("Source") = ("Pages/" + std::to_string(i) + ".fpage").c_str();
        content.append_attribute("Width") = DecimalText(view.width, 3).c_str();
        content.append_attribute("Height") = DecimalText(view.height, 3).c_str();
    }
    pugi::xml_document sequence;
    auto sequence_root = Declared(sequence).append_child("FixedDocumentSequence");
    sequence_root.append_attribute("xmlns") = kNamespace;
    sequence_root.append_child("DocumentReference").append_attribute("Source") = "/Documents/1/FixedDoc.fdoc";

    std::vector<ZipEntry> entries = {
        {"[Content_Types].xml", ContentTypes()},
        {"_rels/.rels",
         Relationships({{"http://schemas.microsoft.com/xps/2005/06/fixedrepresentation", "/FixedDocSeq.fdseq"}})},
        {"FixedDocSeq.fdseq", XmlOf(sequence)},
        {"Documents/1/FixedDoc.fdoc", XmlOf(fixed_document)},
    };
    entries.insert(entries.end(), pages.begin(), pages.end());
    entries.insert(entries.end(), resources.parts.begin(), resources.parts.end());
    return WriteZip(entries);
}

}  // namespace corvan::conversion::xps
