// Office Open XML out, written with pugixml (which escapes every text) into a package by the engine's ZIP writer.
// The pages are read as the reflow reads them: paragraphs of styled runs and the pictures between them.
#include "conversion/ooxml.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include <pugixml.hpp>

#include "conversion/documents.hpp"
#include "conversion/font_names.hpp"
#include "conversion/page_flow.hpp"
#include "conversion/zip_writer.hpp"
#include "engine/image_pixels.hpp"
#include "images/png_codec.hpp"
#include "text/text_extractor.hpp"

namespace corvan::conversion::ooxml {

namespace {

// One point is 1/72 inch and DrawingML counts 914400 units to the inch, so a point is 12700 units.
// Emu() applies it.
constexpr long kEmuPerPoint = 12700;
constexpr const char* kRelationships = "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr const char* kDocumentRelationship =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
constexpr const char* kImageRelationship = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";
constexpr const char* kR = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr const char* kA = "http://schemas.openxmlformats.org/drawingml/2006/main";
constexpr const char* kPic = "http://schemas.openxmlformats.org/drawingml/2006/picture";

// Negative lengths become 0 before scaling, so an offset left of or above the crop box is moved to
// its edge. 72 points give 914400.
long Emu(double points) {
    return std::lround(std::max(0.0, points) * kEmuPerPoint);
}

// Raw format adds no indentation or line breaks, so the file holds just the whitespace that was
// put into its text. The XML declaration comes from the node that Root() adds.
std::string XmlOf(const pugi::xml_document& xml) {
    std::ostringstream out;
    xml.save(out, "", pugi::format_raw, pugi::encoding_utf8);
    return out.str();
}

// Starts a part with its XML declaration and root element. `ns` becomes the default namespace;
// callers whose element names carry a prefix pass null and declare their prefixes on the returned
// node themselves.
pugi::xml_node Root(pugi::xml_document& xml, const char* name, const char* ns) {
    auto declaration = xml.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    declaration.append_attribute("standalone") = "yes";
    auto root = xml.append_child(name);
    if (ns) root.append_attribute("xmlns") = ns;
    return root;
}

/// The path of part `to` from the folder of part `from`, as relationships give their targets.
std::string Relative(const std::string& from, const std::string& to) {
    // The folder keeps its trailing slash, so that "word/" cannot match a path such as "words/x".
    // A `from` without a slash gives an empty folder, and `to` then comes back unchanged.
    std::string folder = from.substr(0, from.find_last_of('/') + 1);
    std::string up;
    // Drops the last folder and adds one "../" until what remains is a prefix of `to`. From
    // "ppt/slides/slide1.xml" to "ppt/media/image1.png": "ppt/slides/" is no prefix, so it shrinks
    // to "ppt/" and the result is "../media/image1.png". The loop ends at the latest with an empty
    // folder.
    while (!folder.empty() && to.compare(0, folder.size(), folder) != 0) {
        folder.erase(folder.find_last_of('/', folder.size() - 2) == std::string::npos
                         ? 0
                         : folder.find_last_of('/', folder.size() - 2) + 1);
        up += "../";
    }
    return up + to.substr(folder.size());
}

/// A package's parts, with the relationships of each part that has some.
class Package {
public:
    // The content type is recorded under the name with a leading slash, as overrides require,
    // while the ZIP entry keeps the name without it. `name` is moved from only in the second step,
    // so the two statements cannot change places. Names are not checked for duplicates.
    void Add(std::string name, std::string data, std::string type) {
        m_types.emplace_back("/" + name, std::move(type));
        m_parts.push_back({std::move(name), std::move(data)});
    }
    /// A relationship of the part `from` ("" for the package) to `target` (relative to it); gives its id.
    std::string Relate(const std::string& from, const std::string& type, const std::string& target) {
        // The id is the relationship's place in its part's list, counted from 1. Zip() computes
        // the ids again from the same places, so entries may only be appended: removing or
        // reordering one would break ids already written into a part's XML. Equal relationships
        // are not merged.
        auto& list = m_relationships[from];
        list.emplace_back(type, target);
        return "rId" + std::to_string(list.size());
    }
    /// A PNG picture part in `folder`, related to `from`; gives the relationship's id.
    std::string Picture(const std::string& from, const std::string& folder, const std::string& png) {
        // The counter runs over the whole package and not per part, so pictures of different pages
        // never share a name in the media folder.
        const std::string name = folder + "/image" + std::to_string(++m_pictures) + ".png";
        // No entry is made in m_types: the default type for the extension "png" in Zip() covers
        // these parts.
        m_parts.push_back({name, png, false});
        return Relate(from, kImageRelationship, Relative(from, name));
    }
    // Writes the content types first, then a relationships file for each part that has
    // relationships, then the parts in the order they were added. The members are only read, but
    // parts and relationships must be complete by now, as the callers ensure by calling it last.
    std::string Zip() {
        std::vector<ZipEntry> entries;
        pugi::xml_document types;
        auto root = Root(types, "Types", "http://schemas.openxmlformats.org/package/2006/content-types");
        // Defaults by extension cover the relationship files and the pictures, which have no
        // override of their own. Parts given to Add() are named one by one below, and an override
        // wins over the "xml" default.
        for (const auto& [extension, type] :
             {std::pair{"rels", "application/vnd.openxmlformats-package.relationships+xml"},
              std::pair{"png", "image/png"}, std::pair{"xml", "application/xml"}}) {
            auto entry = root.append_child("Default");
            entry.append_attribute("Extension") = extension;
            entry.append_attribute("ContentType") = type;
        }
        for (const auto& [name, type] : m_types) {
            auto entry = root.append_child("Override");
            entry.append_attribute("PartName") = name.c_str();
            entry.append_attribute("ContentType") = type.c_str();
        }
        entries.push_back({"[Content_Types].xml", XmlOf(types)});
        for (const auto& [from, list] : m_relationships) {
            pugi::xml_document xml;
            auto rels = Root(xml, "Relationships", kRelationships);
            for (size_t i = 0; i < list.size(); ++i) {
                auto relationship = rels.append_child("Relationship");
                // Must give the same numbers as Relate() returned: the first entry is "rId1".
                relationship.append_attribute("Id") = ("rId" + std::to_string(i + 1)).c_str();
                relationship.append_attribute("Type") = list[i].first.c_str();
                relationship.append_attribute("Target") = list[i].second.c_str();
            }
            // The file stands in a "_rels" folder beside its part: "ppt/slides/slide1.xml" gives
            // "ppt/slides/_rels/slide1.xml.rels". For a part without a folder, `slash` is npos,
            // and npos + 1 wraps to 0, so the folder is empty and the name whole. The package
            // itself, with the key "", has the fixed name "_rels/.rels".
            const size_t slash = from.find_last_of('/');
            const std::string name =
                from.empty() ? "_rels/.rels" : from.substr(0, slash + 1) + "_rels/" + from.substr(slash + 1) + ".rels";
            entries.push_back({name, XmlOf(xml)});
        }
        entries.insert(entries.end(), m_parts.begin(), m_parts.end());
        return WriteZip(entries);
    }

private:
    std::vector<ZipEntry> m_parts;
    std::vector<std::pair<std::string, std::string>> m_types;
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> m_relationships;
    int m_pictures = 0;
};

/// A page as the writers see it: its text model, its paragraphs and its pictures, with its crop box.
struct PageContent {
    // Runs of the paragraphs refer to their style by its index in this model's `styles`, so the
    // model has to be kept as long as the paragraphs are used.
    text::Model model;
    std::vector<FlowParagraph> paragraphs;
    std::vector<FlowPicture> pictures;
    Box crop;
};

// Reads one page, numbered from 1, into the form that the three writers share. The filter given to
// FlowParagraphs accepts every glyph, so none is left out of the paragraphs here.
PageContent ContentOf(Document& document, int number) {
    const auto page = Resolve(Page::HandleOf(document, uint32_t(number)));
    PageContent content;
    content.model = ReadPageText(*page, 0, std::nullopt, false, nullptr);
    content.paragraphs = FlowParagraphs(content.model, [](const text::Glyph&) { return true; });
    // ReadPictures needs this list as an argument; nothing here uses it afterwards.
    std::vector<Box> invisible;
    ReadPictures(*page, content.pictures, invisible);
    content.crop = page->Geometry().crop;
    return content;
}

// Pictures go into the packages as PNG whatever their encoding in the PDF. Each call decodes anew,
// so a picture shown on several pages is decoded and stored once for each showing.
std::string PngOf(Document& document, const FlowPicture& picture) {
    return images::WritePng(engine::DecodeImage(document.File(), picture.number, false));
}

// Six upper-case digits without a "#", as the colour attributes of Word and DrawingML take them:
// {255, 128, 0} gives "FF8000". The buffer has room for the six digits and the terminating zero.
std::string Hex(const std::array<uint8_t, 3>& rgb) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", rgb[0], rgb[1], rgb[2]);
    return text;
}

/// A picture's DrawingML: <pic:pic> with its blip and size.
void AppendPicture(pugi::xml_node parent, const char* prefix, int id, const std::string& relationship, long cx, long cy,
                   long x, long y) {
    // The three formats wrap the same content in elements of their own prefix: "pic" in Word,
    // "xdr" in a sheet's drawing, "p" on a slide. The inner elements use "a:" and "r:", which an
    // ancestor of `parent` must have declared.
    const std::string p = prefix;
    auto pic = parent.append_child((p + ":pic").c_str());
    // Word's document root does not declare this prefix, so the picture brings its own
    // declaration; "xdr" and "p" are declared on the roots of their parts.
    if (p == "pic") pic.append_attribute("xmlns:pic") = kPic;
    auto nv = pic.append_child((p + ":nvPicPr").c_str());
    auto c_nv = nv.append_child((p + ":cNvPr").c_str());
    c_nv.append_attribute("id") = id;
    c_nv.append_attribute("name") = ("Picture " + std::to_string(id)).c_str();
    nv.append_child((p + ":cNvPicPr").c_str());
    // PresentationML demands this element after the two others, even when empty; the other two
    // formats do not have it.
    if (p == "p") nv.append_child("p:nvPr");
    auto fill = pic.append_child((p + ":blipFill").c_str());
    // The id is looked up among the relationships of the part that holds this XML, so
    // `relationship` must come from Package::Picture called with that same part as `from`.
    fill.append_child("a:blip").append_attribute("r:embed") = relationship.c_str();
    // Stretches the picture over the whole frame, whatever its pixel size.
    fill.append_child("a:stretch").append_child("a:fillRect");
    auto properties = pic.append_child((p + ":spPr").c_str());
    // Offset and size are in EMU, with x to the right and y downwards from the top left; callers
    // have already turned the PDF's upward y around.
    auto xfrm = properties.append_child("a:xfrm");
    auto off = xfrm.append_child("a:off");
    off.append_attribute("x") = x;
    off.append_attribute("y") = y;
    auto ext = xfrm.append_child("a:ext");
    ext.append_attribute("cx") = cx;
    ext.append_attribute("cy") = cy;
    auto geometry = properties.append_child("a:prstGeom");
    geometry.append_attribute("prst") = "rect";
    geometry.append_child("a:avLst");
}

/// The paragraphs and pictures of a page in reading order: a picture comes before the first paragraph below its top.
template <class OnParagraph, class OnPicture>
void InReadingOrder(const PageContent& content, OnParagraph&& on_paragraph, OnPicture&& on_picture) {
    std::vector<FlowPicture> pictures = content.pictures;
    // PDF coordinates grow upwards, so the largest y2 is the topmost picture. A copy is sorted
    // because the content is const, and the paragraphs keep the order they came in.
    std::sort(pictures.begin(), pictures.end(), [](const auto& a, const auto& b) { return a.box.y2 > b.box.y2; });
    // The first picture not yet given out. With pictures whose tops are at 700 and 300 and
    // paragraphs at 750, 500 and 200, the order is paragraph, picture, paragraph, picture,
    // paragraph. Pictures below the last paragraph follow after the loop.
    size_t next = 0;
    for (const FlowParagraph& paragraph : content.paragraphs) {
        while (next < pictures.size() && pictures[next].box.y2 >= paragraph.top) on_picture(pictures[next++]);
        // Each paragraph is given out once, after the pictures whose top is level with its own or
        // higher.
        on_paragraph(paragraph);
    }
    while (next < pictures.size()) on_picture(pictures[next++]);
}

/// The package of a conversion of `document` that takes no options, with its main part `main` related to it.
Package MainPackage(Document& document, ZDL_Obj options, const char* conversion, const std::string& main) {
    // The options and the page count are checked before any page is read, so a refused request
    // costs no conversion work.
    RequireNoOptions(options, conversion);
    // The Word and PowerPoint writers take their page size from page 1, so there must be one.
    if (document.File().PageCount() == 0) throw Error("The document has no pages");
    Package package;
    package.Relate("", kDocumentRelationship, main);
    return package;
}

}  // namespace

// Turns the pages into one flowing body: text and pictures keep their order but not their
// positions. The whole document is a single section with the size of page 1, whatever the size of
// the later pages.
std::string WordDocument(Document& document, ZDL_Obj options) {
    const std::string part = "word/document.xml";
    Package package = MainPackage(document, options, "the Word conversion", part);
    pugi::xml_document xml;
    auto root = Root(xml, "w:document", nullptr);
    root.append_attribute("xmlns:w") = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
    root.append_attribute("xmlns:r") = kR;
    root.append_attribute("xmlns:wp") = "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing";
    root.append_attribute("xmlns:a") = kA;
    auto body = root.append_child("w:body");
    Box first_crop;
    int pictures = 0;
    for (int i = 1, count = document.File().PageCount(); i <= count; ++i) {
        const PageContent content = ContentOf(document, i);
        if (i == 1) first_crop = content.crop;
        // A paragraph holding just a page break goes before every page but the first, so that the
        // text of each PDF page starts on a new Word page.
        if (i > 1)
            body.append_child("w:p").append_child("w:r").append_child("w:br").append_attribute("w:type") = "page";
        // The width between the margins: 144 points are the two side margins of 1440 twips set at
        // the end, so the numbers have to change together. A page 612 points wide leaves 468; very
        // narrow pages count as 72.
        const double text_width = std::max(72.0, first_crop.Width() - 144);
        InReadingOrder(
            content,
            [&](const FlowParagraph& paragraph) {
                auto p = body.append_child("w:p");
                for (const FlowRun& run : paragraph.runs) {
                    const text::Style& style = content.model.styles[size_t(run.style)];
                    auto r = p.append_child("w:r");
                    // The properties must be the first child of the run, and their own children
                    // follow the order of the schema: fonts, bold, italic, colour, size. Word may
                    // reject a file in which they are out of order.
                    auto properties = r.append_child("w:rPr");
                    const std::string family = OfficeFamily(style.font_name, style.serif, false);
                    // Without a family name the element is left out, and the run takes the default
                    // font.
                    if (!family.empty()) {
                        auto fonts = properties.append_child("w:rFonts");
                        for (const char* key : {"w:ascii", "w:hAnsi", "w:cs"})
                            fonts.append_attribute(key) = family.c_str();
                    }
                    if (style.bold) properties.append_child("w:b");
                    if (style.italic) properties.append_child("w:i");
                    properties.append_child("w:color").append_attribute("w:val") = Hex(style.rgb).c_str();
                    // Word counts font sizes in half points: 11.5 points are written as 23. The
                    // lower limit of 2 keeps a run from getting a size of zero.
                    properties.append_child("w:sz").append_attribute("w:val") =
                        std::max(2L, std::lround(style.size * 2));
                    auto t = r.append_child("w:t");
                    // Without this, blanks at the start or end of a run may be dropped, and words
                    // in neighbouring runs would grow together.
                    t.append_attribute("xml:space") = "preserve";
                    t.text().set(run.text.c_str());
                }
            },
            [&](const FlowPicture& picture) {
                // Related to the main part, because that is where the id is used.
                const std::string id = package.Picture(part, "word/media", PngOf(document, picture));
                // A picture wider than the text is made as wide as it, keeping its proportions.
                const double scale = std::min(1.0, text_width / std::max(1.0, picture.box.Width()));
                // With a text width of 468, a picture of 936 x 400 points gets the scale 0.5 and
                // becomes 468 x 200. Smaller pictures keep their size, since the scale is at most
                // 1, and the lower limit on the divisor avoids a division by zero.
                const long cx = Emu(picture.box.Width() * scale), cy = Emu(picture.box.Height() * scale);
                // The picture stands inline in a paragraph of its own, so it moves with the text
                // around it.
                auto inline_ =
                    body.append_child("w:p").append_child("w:r").append_child("w:drawing").append_child("wp:inline");
                auto extent = inline_.append_child("wp:extent");
                extent.append_attribute("cx") = cx;
                extent.append_attribute("cy") = cy;
                auto doc_properties = inline_.append_child("wp:docPr");
                // The counter runs over the whole document, since these ids should be unique in
                // it. The incremented value is used again for the name and for AppendPicture
                // below.
                doc_properties.append_attribute("id") = ++pictures;
                doc_properties.append_attribute("name") = ("Picture " + std::to_string(pictures)).c_str();
                auto data = inline_.append_child("a:graphic").append_child("a:graphicData");
                data.append_attribute("xmlns:a") = kA;
                // Tells the reader what kind of graphic follows; it must be the namespace of the
                // "pic:pic" element.
                data.append_attribute("uri") = kPic;
                // The offset is zero because an inline picture is placed by the text.
                AppendPicture(data, "pic", pictures, id, cx, cy, 0, 0);
            });
    }
    // The section properties have to be the last child of the body, so they are added after the
    // pages.
    auto section = body.append_child("w:sectPr");
    auto size = section.append_child("w:pgSz");
    // Word measures pages in twentieths of a point: a width of 612 points is written as 12240.
    size.append_attribute("w:w") = std::lround(first_crop.Width() * 20);
    size.append_attribute("w:h") = std::lround(first_crop.Height() * 20);
    auto margins = section.append_child("w:pgMar");
    for (const char* side : {"w:top", "w:right", "w:bottom", "w:left"}) margins.append_attribute(side) = 1440;
    package.Add(part, XmlOf(xml), "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml");
    return package.Zip();
}

namespace {

// A stretch of words in one row. The left edge of `box` later decides the column; its right edge
// grows as words are joined, while its height stays that of the first word.
struct Cell {
    Box box;
    std::string text;
};

/// The lines of a page as rows of cells, top to bottom: lines that share a baseline are one row, and a gap wider
/// than the text's size between two words parts two cells.
std::vector<std::vector<Cell>> RowsOf(const text::Model& model) {
    struct Piece {
        Box box;
        std::string text;
        // The largest font size among the word's glyphs; it scales the tolerances for rows and
        // gaps below.
        double size;
    };
    std::vector<Piece> words;
    for (const text::Word& word : model.words) {
        Piece piece{text::Bounds(text::Span(model, word.first_glyph, word.glyph_count)), "", 0};
        for (int g = word.first_glyph; g < word.first_glyph + word.glyph_count; ++g) {
            text::AppendUtf8(piece.text, model.glyphs[size_t(g)].code);
            piece.size = std::max(piece.size, model.styles[size_t(model.glyphs[size_t(g)].style)].size);
        }
        // Words whose glyphs give no text are dropped, so they can neither open a row nor make an
        // empty cell.
        if (!piece.text.empty()) words.push_back(std::move(piece));
    }
    // Sorted by the lower edge, highest on the page first, so that words of one row become
    // neighbours for the grouping below.
    std::sort(words.begin(), words.end(), [](const Piece& a, const Piece& b) { return a.box.y1 > b.box.y1; });
    std::vector<std::vector<Piece>> lines;
    for (Piece& word : words) {
        // Each word is compared with the first one of the current row, not with the previous one,
        // so small differences cannot add up and pull in the next row. At size 10 the tolerance is
        // 3 points: after a first word at 500, one at 498 joins, and one at 496 opens a new row.
        if (lines.empty() || std::abs(lines.back().front().box.y1 - word.box.y1) > 0.3 * std::max(1.0, word.size))
            lines.emplace_back();
        lines.back().push_back(std::move(word));
    }
    std::vector<std::vector<Cell>> rows;
    for (auto& line : lines) {
        // Must wait until the row is complete: the grouping above relies on the first word staying
        // in front.
        std::sort(line.begin(), line.end(), [](const Piece& a, const Piece& b) { return a.box.x1 < b.box.x1; });
        std::vector<Cell> row;
        for (const Piece& word : line) {
            // At size 10, a word starting at 108 joins a cell ending at 100, while one starting at
            // 115 opens a new cell. Overlapping words have a negative gap and are joined too.
            if (!row.empty() && word.box.x1 - row.back().box.x2 <= std::max(1.0, word.size)) {
                row.back().text += " " + word.text;
                // The maximum is needed because an overlapping word may end before the cell does;
                // the right edge must not move back.
                row.back().box.x2 = std::max(row.back().box.x2, word.box.x2);
            } else {
                row.push_back({word.box, word.text});
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

/// The left edges of the columns: cells whose left edges lie within a few points of each other share one.
std::vector<double> ColumnsOf(const std::vector<std::vector<Cell>>& rows) {
    std::vector<double> edges;
    for (const auto& row : rows)
        for (const Cell& cell : row) edges.push_back(cell.box.x1);
    // The loop below compares neighbours, so edges from all rows must first be in one ascending
    // order.
    std::sort(edges.begin(), edges.end());
    std::vector<double> columns;
    // The distance is measured from the edge that opened the column, so a column is at most 6
    // points wide however many edges follow closely. Edges 50, 54 and 57 give columns at 50 and
    // 57.
    for (double edge : edges)
        if (columns.empty() || edge - columns.back() > 6) columns.push_back(edge);
    return columns;
}

// Spreadsheet letters from an index counted from 0. There is no zero digit, hence the increment at
// the start and the "- 1" in each step: 0 gives "A", 25 "Z", 26 "AA". For 27 the loop sees 28 and
// writes "B", goes on with 1 and puts "A" before it: "AB".
std::string ColumnName(size_t index) {
    std::string name;
    for (++index; index > 0; index = (index - 1) / 26) name.insert(name.begin(), char('A' + (index - 1) % 26));
    return name;
}

/// Whether a cell reads as a plain decimal number, which the sheet keeps as one.
bool IsNumber(const std::string& text) {
    // An empty text is fine here: `text[0]` is then the terminating zero, no digit is counted, and
    // the test for digits at the end fails before back() is reached.
    size_t i = text[0] == '-' ? 1 : 0, digits = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++digits;
        } else if (text[i] == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    // A sheet keeps numbers as doubles, which hold 15 decimal digits exactly; longer ones, such as
    // account numbers, stay text. "-12.5" and ".5" count as numbers, "1,200", "50%" and "3." do
    // not.
    return digits > 0 && digits <= 15 && text.back() != '.';
}

constexpr const char* kSpreadsheet = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

}  // namespace

// Makes one sheet per page: the text as a grid of cells, and the pictures in a drawing laid over
// it. Each sheet is named in the workbook and related to it first, and its part is added once its
// content is complete.
std::string Workbook(Document& document, ZDL_Obj options) {
    const std::string book = "xl/workbook.xml";
    Package package = MainPackage(document, options, "the Excel conversion", book);
    pugi::xml_document workbook;
    auto book_root = Root(workbook, "workbook", kSpreadsheet);
    book_root.append_attribute("xmlns:r") = kR;
    auto sheets = book_root.append_child("sheets");
    // Counts over all sheets, so a picture's id is unique in the whole workbook.
    int pictures = 0;
    for (int i = 1, count = document.File().PageCount(); i <= count; ++i) {
        const PageContent content = ContentOf(document, i);
        const std::string name = "sheet" + std::to_string(i) + ".xml";
        const std::string sheet_part = "xl/worksheets/" + name;
        auto sheet = sheets.append_child("sheet");
        sheet.append_attribute("name") = ("Page " + std::to_string(i)).c_str();
        sheet.append_attribute("sheetId") = i;
        sheet.append_attribute("r:id") =
            package
                .Relate(book, "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet",
                        "worksheets/" + name)
                .c_str();
        pugi::xml_document xml;
        auto root = Root(xml, "worksheet", kSpreadsheet);
        root.append_attribute("xmlns:r") = kR;
        auto data = root.append_child("sheetData");
        const auto rows = RowsOf(content.model);
        const auto columns = ColumnsOf(rows);
        // Rows are numbered without gaps, so empty space between lines of the page does not appear
        // in the sheet.
        for (size_t r = 0; r < rows.size(); ++r) {
            auto row = data.append_child("row");
            row.append_attribute("r") = r + 1;
            // The first column still free in this row; it starts again at 0 with each row.
            size_t used = 0;
            for (const Cell& cell : rows[r]) {
                // upper_bound finds the first column right of the cell's edge, so the one before
                // it is the cell's own. With columns at 50 and 57, a cell at 54 gives 1, thus
                // column 0. The half point allows for edges that lie just before a column.
                size_t column =
                    size_t(std::upper_bound(columns.begin(), columns.end(), cell.box.x1 + 0.5) - columns.begin());
                // Two cells of a row may fall into the same column; the later one then moves to
                // the next free column. That keeps the references in a row unique and ascending,
                // which the format needs. The test for 0 keeps the subtraction from wrapping.
                column = std::max(used, column == 0 ? 0 : column - 1);
                used = column + 1;
                auto c = row.append_child("c");
                c.append_attribute("r") = (ColumnName(column) + std::to_string(r + 1)).c_str();
                // A cell without a type attribute is a number, so the text can be written as its
                // value directly.
                if (IsNumber(cell.text)) {
                    c.append_child("v").text().set(cell.text.c_str());
                } else {
                    // The string stands in the cell itself, so the package needs no table of
                    // shared strings.
                    c.append_attribute("t") = "inlineStr";
                    auto t = c.append_child("is").append_child("t");
                    t.append_attribute("xml:space") = "preserve";
                    t.text().set(cell.text.c_str());
                }
            }
        }
        // Pages without pictures get no drawing part. The drawing element has to come after the
        // cell data, which is complete here.
        if (!content.pictures.empty()) {
            const std::string drawing = "xl/drawings/drawing" + std::to_string(i) + ".xml";
            root.append_child("drawing").append_attribute("r:id") =
                package
                    .Relate(sheet_part, "http://schemas.openxmlformats.org/officeDocument/2006/relationships/drawing",
                            "../drawings/drawing" + std::to_string(i) + ".xml")
                    .c_str();
            pugi::xml_document drawing_xml;
            auto drawing_root = Root(drawing_xml, "xdr:wsDr", nullptr);
            drawing_root.append_attribute("xmlns:xdr") =
                "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing";
            drawing_root.append_attribute("xmlns:a") = kA;
            drawing_root.append_attribute("xmlns:r") = kR;
            for (const FlowPicture& picture : content.pictures) {
                // Related to the drawing part and not to the sheet, because the drawing's XML uses
                // the id.
                const std::string id = package.Picture(drawing, "xl/media", PngOf(document, picture));
                // Anchored by position and not by cell, since column widths and row heights in the
                // sheet do not follow the page.
                auto anchor = drawing_root.append_child("xdr:absoluteAnchor");
                auto pos = anchor.append_child("xdr:pos");
                // Measured from the top left corner of the crop box, with y turned around: with
                // the crop's top at 792 and the picture's at 700, y is 92 points, or 1168400 EMU.
                const long x = Emu(picture.box.x1 - content.crop.x1), y = Emu(content.crop.y2 - picture.box.y2);
                pos.append_attribute("x") = x;
                pos.append_attribute("y") = y;
                auto ext = anchor.append_child("xdr:ext");
                ext.append_attribute("cx") = Emu(picture.box.Width());
                ext.append_attribute("cy") = Emu(picture.box.Height());
                AppendPicture(anchor, "xdr", ++pictures, id, Emu(picture.box.Width()), Emu(picture.box.Height()), x, y);
                // The schema requires this element at the end of an anchor, even when it is empty.
                anchor.append_child("xdr:clientData");
            }
            package.Add(drawing, XmlOf(drawing_xml), "application/vnd.openxmlformats-officedocument.drawing+xml");
        }
        package.Add(sheet_part, XmlOf(xml),
                    "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml");
    }
    package.Add(book, XmlOf(workbook), "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml");
    // The workbook's XML is added just before this, after the loop, because each page puts a sheet
    // entry into it.
    return package.Zip();
}

namespace {

constexpr const char* kPresentation = "http://schemas.openxmlformats.org/presentationml/2006/main";
// Ends with a slash; the callers append the kind, such as "slide" or "theme".
constexpr const char* kRelationshipBase = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

/// The theme that a presentation's master needs: plain colours, the Office fonts and simple fills and lines.
constexpr std::string_view kTheme = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<a:theme xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" name="Plain"><a:themeElements><a:clrScheme name="Plain"><a:dk1><a:srgbClr val="000000"/></a:dk1><a:lt1><a:srgbClr val="FFFFFF"/></a:lt1><a:dk2><a:srgbClr val="1F1F1F"/></a:dk2><a:lt2><a:srgbClr val="EEEEEE"/></a:lt2><a:accent1><a:srgbClr val="4472C4"/></a:accent1><a:accent2><a:srgbClr val="ED7D31"/></a:accent2><a:accent3><a:srgbClr val="A5A5A5"/></a:accent3><a:accent4><a:srgbClr val="FFC000"/></a:accent4><a:accent5><a:srgbClr val="5B9BD5"/></a:accent5><a:accent6><a:srgbClr val="70AD47"/></a:accent6><a:hlink><a:srgbClr val="0563C1"/></a:hlink><a:folHlink><a:srgbClr val="954F72"/></a:folHlink></a:clrScheme><a:fontScheme name="Plain"><a:majorFont><a:latin typeface="Arial"/><a:ea typeface=""/><a:cs typeface=""/></a:majorFont><a:minorFont><a:latin typeface="Arial"/><a:ea typeface=""/><a:cs typeface=""/></a:minorFont></a:fontScheme><a:fmtScheme name="Plain"><a:fillStyleLst><a:solidFill><a:schemeClr val="phClr"/></a:solidFill><a:solidFill><a:schemeClr val="phClr"/></a:solidFill><a:solidFill><a:schemeClr val="phClr"/></a:solidFill></a:fillStyleLst><a:lnStyleLst><a:ln w="6350"><a:solidFill><a:schemeClr val="phClr"/></a:solidFill></a:ln><a:ln w="12700"><a:solidFill><a:schemeClr val="phClr"/></a:solidFill></a:ln><a:ln w="19050"><a:solidFill><a:schemeClr val="phClr"/></a:solidFill></a:ln></a:lnStyleLst><a:effectStyleLst><a:effectStyle><a:effectLst/></a:effectStyle><a:effectStyle><a:effectLst/></a:effectStyle><a:effectStyle><a:effectLst/></a:effectStyle></a:effectStyleLst><a:bgFillStyleLst><a:solidFill><a:schemeClr val="phClr"/></a:solidFill><a:solidFill><a:schemeClr val="phClr"/></a:solidFill><a:solidFill><a:schemeClr val="phClr"/></a:solidFill></a:bgFillStyleLst></a:fmtScheme></a:themeElements></a:theme>)";

/// An empty shape tree, which every slide, layout and master begins with.
pugi::xml_node ShapeTree(pugi::xml_node parent) {
    // Gives back the tree, so that the caller can append its shapes after the obligatory group
    // properties.
    auto tree = parent.append_child("p:cSld").append_child("p:spTree");
    auto nv = tree.append_child("p:nvGrpSpPr");
    auto c_nv = nv.append_child("p:cNvPr");
    // The tree's own group takes id 1, so shapes placed in it have to start at 2.
    c_nv.append_attribute("id") = 1;
    c_nv.append_attribute("name") = "";
    nv.append_child("p:cNvGrpSpPr");
    nv.append_child("p:nvPr");
    tree.append_child("p:grpSpPr");
    return tree;
}

// Declares the three prefixes that ShapeTree, AppendTextBox and AppendPicture use; their elements
// would not be valid under a root without them.
pugi::xml_node PresentationRoot(pugi::xml_document& xml, const char* name) {
    auto root = Root(xml, name, nullptr);
    root.append_attribute("xmlns:a") = kA;
    root.append_attribute("xmlns:r") = kR;
    root.append_attribute("xmlns:p") = kPresentation;
    return root;
}

// Places one paragraph as a text box where it stands on the page, so unlike in Word the layout is
// kept. `model` must be the one the paragraph was made from, since its runs index that model's
// styles.
void AppendTextBox(pugi::xml_node tree, int id, const FlowParagraph& paragraph, const text::Model& model,
                   const Box& crop) {
    auto sp = tree.append_child("p:sp");
    auto nv = sp.append_child("p:nvSpPr");
    auto c_nv = nv.append_child("p:cNvPr");
    c_nv.append_attribute("id") = id;
    c_nv.append_attribute("name") = ("Text " + std::to_string(id)).c_str();
    nv.append_child("p:cNvSpPr").append_attribute("txBox") = "1";
    nv.append_child("p:nvPr");
    auto properties = sp.append_child("p:spPr");
    auto xfrm = properties.append_child("a:xfrm");
    auto off = xfrm.append_child("a:off");
    // The same change of origin as for pictures: from the crop box's top left corner, y downwards.
    // A paragraph starting outside the crop box is moved to its edge by Emu().
    off.append_attribute("x") = Emu(paragraph.box.x1 - crop.x1);
    off.append_attribute("y") = Emu(crop.y2 - paragraph.box.y2);
    auto ext = xfrm.append_child("a:ext");
    // A little wider than the page's lines, so that the program's own fonts still fit them.
    ext.append_attribute("cx") = Emu(paragraph.box.Width() * 1.05 + 2);
    ext.append_attribute("cy") = Emu(paragraph.box.Height());
    auto geometry = properties.append_child("a:prstGeom");
    geometry.append_attribute("prst") = "rect";
    geometry.append_child("a:avLst");
    properties.append_child("a:noFill");
    auto body = sp.append_child("p:txBody");
    auto body_properties = body.append_child("a:bodyPr");
    // Lines wrap at the width of the box, so the width given above decides where they break.
    body_properties.append_attribute("wrap") = "square";
    // The format's default insets would shift the text away from its place on the page and narrow
    // its lines.
    for (const char* inset : {"lIns", "tIns", "rIns", "bIns"}) body_properties.append_attribute(inset) = 0;
    body.append_child("a:lstStyle");
    auto p = body.append_child("a:p");
    for (const FlowRun& run : paragraph.runs) {
        const text::Style& style = model.styles[size_t(run.style)];
        auto r = p.append_child("a:r");
        auto rpr = r.append_child("a:rPr");
        rpr.append_attribute("lang") = "en-US";
        // Sizes are in hundredths of a point: 12 points are 1200. The limits, 1 and 4000 points,
        // are those the schema allows.
        rpr.append_attribute("sz") = std::clamp(std::lround(style.size * 100), 100L, 400000L);
        rpr.append_attribute("b") = style.bold ? 1 : 0;
        rpr.append_attribute("i") = style.italic ? 1 : 0;
        // The fill has to come before the font element in the run's properties.
        rpr.append_child("a:solidFill").append_child("a:srgbClr").append_attribute("val") = Hex(style.rgb).c_str();
        rpr.append_child("a:latin").append_attribute("typeface") =
            OfficeFamily(style.font_name, style.serif, false).c_str();
        r.append_child("a:t").text().set(run.text.c_str());
    }
}

}  // namespace

// Builds the chain that a presentation must have: it points to a master and the slides, each slide
// to a layout, the layout to the master and the master to the theme. One empty master and one
// blank layout serve all slides, which carry the pages' whole content.
std::string Presentation(Document& document, ZDL_Obj options) {
    const std::string main = "ppt/presentation.xml";
    Package package = MainPackage(document, options, "the PowerPoint conversion", main);
    const std::string master = "ppt/slideMasters/slideMaster1.xml", layout = "ppt/slideLayouts/slideLayout1.xml";
    // The id is needed below, when the presentation's XML lists the master.
    const std::string master_id =
        package.Relate(main, std::string(kRelationshipBase) + "slideMaster", "slideMasters/slideMaster1.xml");
    {
        pugi::xml_document xml;
        auto root = PresentationRoot(xml, "p:sldMaster");
        ShapeTree(root);
        // Maps the colour roles of slides to the theme's colours; a master is not valid without
        // it.
        auto map = root.append_child("p:clrMap");
        for (const auto& [key, value] : {std::pair{"bg1", "lt1"},
                                         {"tx1", "dk1"},
                                         {"bg2", "lt2"},
                                         {"tx2", "dk2"},
                                         {"accent1", "accent1"},
                                         {"accent2", "accent2"},
                                         {"accent3", "accent3"},
                                         {"accent4", "accent4"},
                                         {"accent5", "accent5"},
                                         {"accent6", "accent6"},
                                         {"hlink", "hlink"},
                                         {"folHlink", "folHlink"}})
            map.append_attribute(key) = value;
        auto layouts = root.append_child("p:sldLayoutIdLst").append_child("p:sldLayoutId");
        // Ids of masters and layouts share one range that starts at 2147483648 and must differ
        // from one another: the master takes that first value, its layout the next.
        layouts.append_attribute("id") = 2147483649u;
        // The layout is listed by the id of the master's own relationship, so the call has
        // `master` as its source.
        layouts.append_attribute("r:id") =
            package.Relate(master, std::string(kRelationshipBase) + "slideLayout", "../slideLayouts/slideLayout1.xml")
                .c_str();
        package.Relate(master, std::string(kRelationshipBase) + "theme", "../theme/theme1.xml");
        package.Add(master, XmlOf(xml), "application/vnd.openxmlformats-officedocument.presentationml.slideMaster+xml");
    }
    {
        pugi::xml_document xml;
        auto root = PresentationRoot(xml, "p:sldLayout");
        root.append_attribute("type") = "blank";
        ShapeTree(root);
        package.Relate(layout, std::string(kRelationshipBase) + "slideMaster", "../slideMasters/slideMaster1.xml");
        package.Add(layout, XmlOf(xml), "application/vnd.openxmlformats-officedocument.presentationml.slideLayout+xml");
    }
    package.Add("ppt/theme/theme1.xml", std::string(kTheme), "application/vnd.openxmlformats-officedocument.theme+xml");
    package.Relate(main, std::string(kRelationshipBase) + "theme", "theme/theme1.xml");

    pugi::xml_document presentation;
    auto root = PresentationRoot(presentation, "p:presentation");
    root.append_child("p:sldMasterIdLst").append_child("p:sldMasterId").append_attribute("id") = 2147483648u;
    // The line before ends with an attribute and not with the element, so the element is looked up
    // again to receive its second attribute.
    root.child("p:sldMasterIdLst").child("p:sldMasterId").append_attribute("r:id") = master_id.c_str();
    // The schema fixes the order of these children: masters, slides, slide size, notes size. Hence
    // the list is created here, filled in the loop, and the sizes come after it.
    auto slides = root.append_child("p:sldIdLst");
    Box first_crop;
    for (int i = 1, count = document.File().PageCount(); i <= count; ++i) {
        const PageContent content = ContentOf(document, i);
        if (i == 1) first_crop = content.crop;
        const std::string name = "slide" + std::to_string(i) + ".xml";
        const std::string part = "ppt/slides/" + name;
        auto id = slides.append_child("p:sldId");
        // Slide ids must be at least 256, which is what page 1 gets.
        id.append_attribute("id") = 255 + i;
        id.append_attribute("r:id") =
            package.Relate(main, std::string(kRelationshipBase) + "slide", "slides/" + name).c_str();
        package.Relate(part, std::string(kRelationshipBase) + "slideLayout", "../slideLayouts/slideLayout1.xml");
        pugi::xml_document xml;
        auto tree = ShapeTree(PresentationRoot(xml, "p:sld"));
        // Number 1 belongs to the shape tree itself, so the first text box gets 2. Text boxes and
        // pictures count on from the same number, which keeps the ids on a slide unique.
        int shape = 1;
        for (const FlowParagraph& paragraph : content.paragraphs)
            AppendTextBox(tree, ++shape, paragraph, content.model, content.crop);
        for (const FlowPicture& picture : content.pictures) {
            // Related to this slide's part; the ids start again for each slide, while the
            // picture's file name is numbered over the whole package.
            const std::string relationship = package.Picture(part, "ppt/media", PngOf(document, picture));
            AppendPicture(tree, "p", ++shape, relationship, Emu(picture.box.Width()), Emu(picture.box.Height()),
                          Emu(picture.box.x1 - content.crop.x1), Emu(content.crop.y2 - picture.box.y2));
        }
        package.Add(part, XmlOf(xml), "application/vnd.openxmlformats-officedocument.presentationml.slide+xml");
    }
    // A presentation has one slide size, taken from page 1. Pages of another size keep their own
    // measures and are not scaled to it.
    auto size = root.append_child("p:sldSz");
    size.append_attribute("cx") = Emu(first_crop.Width());
    size.append_attribute("cy") = Emu(first_crop.Height());
    // The format requires a size for notes pages; it is the first page turned by 90 degrees, hence
    // width and height are exchanged.
    auto notes = root.append_child("p:notesSz");
    notes.append_attribute("cx") = Emu(first_crop.Height());
    notes.append_attribute("cy") = Emu(first_crop.Width());
    package.Add(main, XmlOf(presentation),
                "application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml");
    return package.Zip();
}

}  // namespace corvan::conversion::ooxml
