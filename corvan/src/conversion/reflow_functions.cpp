// Reflow: a page's text and pictures as HTML in reading order, and its annotations as JSON.
#include <algorithm>
#include <mutex>

#include <nlohmann/json.hpp>

#include "annotations/annot.hpp"
#include "annotations/appearance.hpp"
#include "content/element.hpp"
#include "content/element_reader.hpp"
#include "content/object_reading.hpp"
#include "conversion/annotation_json.hpp"
#include "conversion/documents.hpp"
#include "conversion/page_flow.hpp"
#include "corvan/annotations.h"
#include "corvan/conversion.h"
#include "engine/image_pixels.hpp"
#include "engine/zip_writer.hpp"
#include "images/png_codec.hpp"
#include "page/page.hpp"
#include "runtime/files.hpp"
#include "runtime/strings.hpp"
#include "runtime/unicode.hpp"
#include "text/text_extractor.hpp"
#include "text/text_model.hpp"

namespace corvan::conversion {

// The defaults here serve two kinds of caller: a new reflow starts from them, and the conversions
// that take a page without a reflow use them unchanged. Changing a default therefore changes both
// outputs.
struct ReflowSettings {
    bool include_images = true, markup = true;
    // `no_content` stands in for the body when a page yields nothing, `failed` when the conversion
    // throws an Error. Both are put into the page as HTML markup, as given. With `failed` empty
    // the error goes to the caller instead.
    std::string no_content, failed;
    // Tests for dropping pictures, applied in Body. They are independent: a picture goes as soon
    // as one enabled test holds for it.
    bool hide_background = false, hide_under_text = false, hide_under_invisible = false;
    // When set, glyphs whose centre lies in a remaining picture are left out of the text. Body
    // then has to find the pictures even if `include_images` is off.
    bool keep_text_over_images = false;
    // An empty `font_family` keeps the font names found in the document's text.
    std::string font_family, styles;
    // Has an effect when the caller gave zones; a whole page gets no zone element to carry the
    // box.
    bool zone_boxes = false;
};

// The page is kept as a document and an object number, not as a Page, so it is looked up afresh
// for each request. The weak pointer means that a reflow does not keep its document alive.
struct Reflow {
    std::weak_ptr<Document> document;
    int page = 0;  // the object number of the page's dictionary
    // In the page's user space with ordered corners, as ZonesOf leaves them. Empty means the whole
    // page.
    std::vector<Box> zones;
    // Held by Change and Text for as long as their callbacks run. It is not recursive, so a
    // callback must not call a ZDL_Reflow function on the same handle. It covers this reflow's
    // state, not the document.
    std::mutex mutex;
    ReflowSettings settings;

    // Holding `owner` keeps the document alive during the lookup. The Error for a destroyed
    // document is an ordinary one, so ZDL_ReflowGetHtml can answer it with the `failed` message.
    std::shared_ptr<Page> PageOf() const {
        const auto owner = document.lock();
        if (!owner) throw Error("The reflow's document has been destroyed");
        return Resolve(Page::HandleOfObject(*owner, page));
    }
};

namespace {

using nlohmann::json;

// The share of the crop box's area from which a picture counts as background. On a 600 by 800 page
// (480,000) the limit is 384,000: a 600 by 700 picture counts, a 600 by 600 one does not.
constexpr double kBackgroundShare = 0.8;

using Picture = FlowPicture;

// The comparisons are strict, so boxes that merely share an edge do not overlap: x from 0 to 10
// and x from 10 to 20 gives false.
bool Overlap(const Box& a, const Box& b) {
    return a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2;
}

// Four significant digits, not four decimals: 10.98765 becomes "10.99" and 0.5 stays "0.5".
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", value);
    return text;
}

// Builds the CSS of one run. Normal weight, upright shape and black are what HTML shows anyway, so
// they are left out. The result goes into a double-quoted attribute, which is why the family name
// has single quotes.
std::string StyleAttribute(const text::Style& style, const ReflowSettings& settings) {
    std::string css;
    // The override replaces the name alone; the generic serif or sans-serif fallback still follows
    // the original style.
    const std::string family = settings.font_family.empty() ? style.font_name : settings.font_family;
    if (!family.empty())
        css += "font-family:'" + XmlEscaped(family) + "'," + (style.serif ? "serif" : "sans-serif") + ";";
    css += "font-size:" + Number(style.size) + "pt;";
    if (style.bold) css += "font-weight:bold;";
    if (style.italic) css += "font-style:italic;";
    char colour[16];
    // Two hex digits a component, so {255, 128, 0} gives "#ff8000". Black is compared in this
    // written form below.
    std::snprintf(colour, sizeof colour, "#%02x%02x%02x", style.rgb[0], style.rgb[1], style.rgb[2]);
    if (std::string(colour) != "#000000") css += "color:" + std::string(colour) + ";";
    return css;
}

Box GlyphBox(const text::Glyph& glyph) {
    return text::Bounds(glyph.quad);
}

// Decided by the centre of the glyph's box, so a glyph that straddles the border of a zone or
// picture is judged as a whole, not cut or counted by its edges.
bool Inside(const Box& box, const text::Glyph& glyph) {
    const Box g = GlyphBox(glyph);
    const double x = (g.x1 + g.x2) / 2, y = (g.y1 + g.y2) / 2;
    return box.Contains(x, y);
}

/// The paragraphs of the glyphs that `keep` lets through, each as HTML, with the top of its first line.
std::vector<std::pair<double, std::string>> Paragraphs(const text::Model& model, const ReflowSettings& settings,
                                                       const std::function<bool(const text::Glyph&)>& keep) {
    std::vector<std::pair<double, std::string>> paragraphs;
    for (const FlowParagraph& paragraph : FlowParagraphs(model, keep)) {
        std::string html;
        if (settings.markup) {
            // `run.style` is an index into the styles of the model the paragraphs were made from,
            // so the two must not be mixed between pages.
            for (const FlowRun& run : paragraph.runs)
                html += "<span style=\"" + StyleAttribute(model.styles[size_t(run.style)], settings) + "\">" +
                        XmlEscaped(run.text) + "</span>";
        } else {
            for (const FlowRun& run : paragraph.runs) html += XmlEscaped(run.text);
        }
        // The paragraph element stays even with markup off; that setting removes the styled spans.
        // The top travels along because Body needs it to slot pictures between paragraphs.
        paragraphs.emplace_back(paragraph.top, "<p>" + html + "</p>");
    }
    return paragraphs;
}

// Embeds the picture as a PNG data URI, so the HTML needs no files beside it. The width is that of
// the box on the page, not the image's pixel count, and the height is left out so that the browser
// keeps the proportions.
std::string PictureHtml(const Document& document, const Picture& picture) {
    const auto pixels = engine::DecodeImage(const_cast<Document&>(document).File(), picture.number, false);
    const std::string png = images::WritePng(pixels);
    return "<p><img src=\"data:image/png;base64," + Base64(png) + "\" width=\"" + Number(picture.box.Width()) +
           "\" alt=\"\"/></p>";
}

/// The body of the HTML of `page`: its zones (the whole page when there are none) in order.
std::string Body(const Page& page_ref, const std::vector<Box>& given_zones, const ReflowSettings& settings) {
    const Page* page = &page_ref;
    const auto document = page->Doc();
    const text::Model model = ReadPageText(*page, 0, std::nullopt, false, nullptr);
    std::vector<Picture> pictures;
    std::vector<Box> invisible;
    // With both settings off the list stays empty, and the hiding tests below have nothing to look
    // at.
    if (settings.include_images || settings.keep_text_over_images) ReadPictures(*page, pictures, invisible);
    const Box crop = page->Geometry().crop;
    // The tests look at the whole page's text, not at one zone's. They must run before
    // `over_picture` is used: a picture removed here no longer suppresses the text on top of it.
    std::erase_if(pictures, [&](const Picture& p) {
        if (settings.hide_background &&
            p.box.Width() * p.box.Height() >= kBackgroundShare * crop.Width() * crop.Height())
            return true;
        // One glyph whose box overlaps the picture is enough to hide it.
        if (settings.hide_under_text && std::any_of(model.glyphs.begin(), model.glyphs.end(),
                                                    [&](const text::Glyph& g) { return Overlap(GlyphBox(g), p.box); }))
            return true;
        return settings.hide_under_invisible &&
               std::any_of(invisible.begin(), invisible.end(), [&](const Box& b) { return Overlap(b, p.box); });
    });
    // Captures `pictures` by reference and so sees the ones that survived the filter above.
    const auto over_picture = [&](const text::Glyph& glyph) {
        return std::any_of(pictures.begin(), pictures.end(), [&](const Picture& p) { return Inside(p.box, glyph); });
    };
    std::vector<Box> zones = given_zones;
    // A box far larger than a page, so that the loop below handles the case without zones too.
    if (zones.empty()) zones.push_back({-1e9, -1e9, 1e9, 1e9});
    std::string body;
    bool content = false;
    for (const Box& zone : zones) {
        // Each zone filters the full model by itself. Text where two zones overlap therefore
        // appears in both, and text outside the zones does not appear.
        const auto paragraphs = Paragraphs(model, settings, [&](const text::Glyph& glyph) {
            return Inside(zone, glyph) && !(settings.keep_text_over_images && over_picture(glyph));
        });
        std::vector<Picture> here;
        if (settings.include_images) {
            // A picture belongs to a zone by its centre, like a glyph, even if it juts out over
            // the border.
            for (const Picture& p : pictures)
                if (zone.Contains((p.box.x1 + p.box.x2) / 2, (p.box.y1 + p.box.y2) / 2)) here.push_back(p);
        }
        // In user space y grows upwards, so descending upper edges give the order from top to
        // bottom that the merge below relies on.
        std::sort(here.begin(), here.end(), [](const Picture& a, const Picture& b) { return a.box.y2 > b.box.y2; });
        std::string inner;
        size_t next = 0;
        // Merges the two sequences: before a paragraph come the pending pictures whose upper edge
        // is at or above its top. Pictures at 700 and 300 with paragraphs at 720, 500 and 200 come
        // out as 720, picture 700, 500, picture 300, 200. `next` moves forwards, so a picture is
        // written once; those left over follow the last paragraph.
        for (const auto& [top, html] : paragraphs) {
            while (next < here.size() && here[next].box.y2 >= top) inner += PictureHtml(*document, here[next++]);
            inner += html + "\n";
        }
        while (next < here.size()) inner += PictureHtml(*document, here[next++]);
        // Tracked apart from `body`, which the zone elements make non-empty even when nothing was
        // found in them.
        content = content || !inner.empty();
        if (given_zones.empty()) {
            body += inner;
        } else {
            body += "<div class=\"zone\"";
            // The corners as x1 y1 x2 y2 in user space, after ZonesOf has put them in order.
            if (settings.zone_boxes)
                body += " data-bbox=\"" + Number(zone.x1) + " " + Number(zone.y1) + " " + Number(zone.x2) + " " +
                        Number(zone.y2) + "\"";
            body += ">\n" + inner + "</div>\n";
        }
    }
    return content ? body : settings.no_content;
}

/// A whole HTML document of `body`.
std::string HtmlDocument(const std::string& body, const ReflowSettings& settings) {
    // The custom styles come in a second element after the built-in rules, so they win where the
    // selectors are equally specific.
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><style>body{margin:1em;line-height:1.4}"
           "p{margin:0 0 .8em}img{max-width:100%;height:auto}section.page{margin-bottom:2em}</style>" +
           (settings.styles.empty() ? std::string() : "<style>" + settings.styles + "</style>") + "</head>\n<body>\n" +
           body + "</body></html>\n";
}

// Runs with the reflow's lock held by Text. The page that PageOf returns is a temporary, which
// lives until the end of the full expression and so outlasts the call to Body.
std::string Html(const Reflow& reflow) {
    return HtmlDocument(Body(*reflow.PageOf(), reflow.zones, reflow.settings), reflow.settings);
}

/// The settings of an HTML conversion's options dictionary (or null).
ReflowSettings HtmlSettings(ZDL_Obj options) {
    ReflowSettings settings;
    RequireKnownOptions(options, "an HTML conversion",
                        {{"IncludeImages", engine::ObjKind::Bool}, {"TextMarkup", engine::ObjKind::Bool}});
    if (!options) return settings;
    const auto node = Resolve(options);
    const auto document = node->Doc();
    // An option that is absent gives no value and leaves the default, which is true for both.
    if (auto images = content::BoolAt(*document, content::Below(*node, {{"IncludeImages"}})))
        settings.include_images = *images;
    if (auto markup = content::BoolAt(*document, content::Below(*node, {{"TextMarkup"}}))) settings.markup = *markup;
    return settings;
}

/// Every page of `document`, a section each.
std::string DocumentHtml(Document& document, ZDL_Obj options) {
    // Read once, ahead of the loop, so an options error shows before a page is converted.
    const ReflowSettings settings = HtmlSettings(options);
    std::string body;
    // Page numbers start at 1, so the loop includes `count`. The same number goes into the
    // section's id, as in "page-1".
    for (int i = 1, count = document.File().PageCount(); i <= count; ++i) {
        const auto page = Resolve(Page::HandleOf(document, uint32_t(i)));
        body += "<section class=\"page\" id=\"page-" + std::to_string(i) + "\">\n" + Body(*page, {}, settings) +
                "</section>\n";
    }
    return HtmlDocument(body, settings);
}

/// The text of the document information entry `key`, or empty.
std::string InfoText(Document& document, const char* key) {
    // Object 0 stands for the file's trailer, where the Info dictionary is referenced.
    const auto trailer = Resolve(ObjNode::HandleOf(document, 0));
    const ZDL_Obj info = content::ChildHandle(trailer, "Info");
    if (!info) return "";
    std::string text;
    const auto node = Resolve(info);
    const ZDL_Obj entry = content::ChildHandle(node, key);
    if (entry)
        Resolve(entry)->Visit([&](engine::ObjCursor& c) {
            // An entry of another kind leaves the text empty, the same result as a missing one.
            if (c.Kind() == engine::ObjKind::String) text = c.Text();
        });
    return text;
}

/// An EPUB 3 package of the document's pages, a content document each, with a navigation document.
std::string EpubOf(Document& document, ZDL_Obj html_options, ZDL_Obj epub_options) {
    // Something other than a dictionary is given size 1, so it is refused along with a dictionary
    // that has entries.
    if (epub_options) {
        const auto node = Resolve(epub_options);
        size_t size = 0;
        node->Visit([&](engine::ObjCursor& c) { size = c.Kind() == engine::ObjKind::Dict ? c.Size() : 1; });
        if (size) throw Error("No EPUB options are defined: give an empty dictionary or none");
    }
    const ReflowSettings settings = HtmlSettings(html_options);
    const int count = document.File().PageCount();
    // An EPUB's spine must list at least one content document, so there is no valid package
    // without pages.
    if (count == 0) throw Error("The document has no pages");
    std::string title = InfoText(document, "Title");
    // EPUB requires a title that is not empty.
    if (title.empty()) title = "Document";
    const char* head =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE html>\n"
        "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:epub=\"http://www.idpf.org/2007/ops\">";
    // The EPUB container format wants "mimetype" as the first entry of the archive, stored
    // uncompressed, so its place in this list matters. The container file then points readers to
    // the package document.
    std::vector<engine::ZipEntry> entries = {
        {"mimetype", "application/epub+zip", false},
        {"META-INF/container.xml",
         "<?xml version=\"1.0\"?>\n<container version=\"1.0\" "
         "xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">"
         "<rootfiles><rootfile full-path=\"OEBPS/content.opf\" media-type=\"application/oebps-package+xml\"/>"
         "</rootfiles></container>\n"}};
    std::string manifest, spine, nav;
    // Each page goes into four places that must agree. Page 3 is the file "page-3.xhtml", the
    // manifest item "p3" with that href, the spine's reference to "p3" and a link in the
    // navigation. The spine's order is the reading order.
    for (int i = 1; i <= count; ++i) {
        const std::string name = "page-" + std::to_string(i) + ".xhtml";
        const auto page = Resolve(Page::HandleOf(document, uint32_t(i)));
        // The body has to be well-formed XML here, while browsers forgive more in the HTML output.
        // A change to Body or PictureHtml must keep its elements closed and its text escaped.
        entries.push_back({"OEBPS/" + name, std::string(head) + "<head><title>" + XmlEscaped(title) + " " +
                                                std::to_string(i) + "</title></head>\n<body>\n" +
                                                Body(*page, {}, settings) + "</body></html>\n"});
        manifest +=
            "<item id=\"p" + std::to_string(i) + "\" href=\"" + name + "\" media-type=\"application/xhtml+xml\"/>";
        spine += "<itemref idref=\"p" + std::to_string(i) + "\"/>";
        nav += "<li><a href=\"" + name + "\">Page " + std::to_string(i) + "</a></li>";
    }
    entries.push_back({"OEBPS/nav.xhtml", std::string(head) + "<head><title>" + XmlEscaped(title) +
                                              "</title></head><body><nav epub:type=\"toc\"><ol>" + nav +
                                              "</ol></nav></body></html>\n"});
    // The identifier stands for the pages' text, so that the same document gives the same package.
    const std::string identifier =
        "urn:corvan:" + std::to_string(std::hash<std::string>{}(nav + title) ^ size_t(count));
    // Added last because it needs the finished manifest and spine. The language "und" is the code
    // for undetermined, and the modification time is a constant, so it does not vary from run to
    // run.
    entries.push_back(
        {"OEBPS/content.opf",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<package xmlns=\"http://www.idpf.org/2007/opf\" "
         "version=\"3.0\" unique-identifier=\"id\"><metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\">"
         "<dc:identifier id=\"id\">" +
             identifier + "</dc:identifier><dc:title>" + XmlEscaped(title) +
             "</dc:title><dc:language>und</dc:language>"
             "<meta property=\"dcterms:modified\">2000-01-01T00:00:00Z</meta></metadata><manifest>"
             "<item id=\"nav\" href=\"nav.xhtml\" media-type=\"application/xhtml+xml\" properties=\"nav\"/>" +
             manifest + "</manifest><spine>" + spine + "</spine></package>\n"});
    return engine::WriteZip(entries);
}

// An empty string and an empty array both give no zones, which Body takes as the whole page. One
// bad zone rejects the whole list.
std::vector<Box> ZonesOf(const std::string& text) {
    std::vector<Box> zones;
    if (text.empty()) return zones;
    // With exceptions turned off, malformed text gives a discarded value. That is not an array, so
    // it ends in the same Error as other wrong input.
    const json parsed = json::parse(text, nullptr, false);
    if (!parsed.is_array()) throw Error("The zones are a JSON array of rectangles {x1, y1, x2, y2}");
    for (const json& zone : parsed) {
        if (!zone.is_object()) throw Error("A zone is a rectangle {x1, y1, x2, y2}");
        Box box;
        // Pairs each key with the field it fills, so one check serves the four numbers and the
        // message can name the missing one.
        for (auto [key, field] : {std::pair{"x1", &box.x1}, {"y1", &box.y1}, {"x2", &box.x2}, {"y2", &box.y2}}) {
            if (!zone.contains(key) || !zone[key].is_number())
                throw Error(std::string("A zone lacks the number ") + key);
            *field = zone[key].get<double>();
        }
        // The corners may come in either order; Overlap, Contains and the centres work with x1 <=
        // x2 and y1 <= y2.
        zones.push_back(box.Normalized());
    }
    return zones;
}

// ---- Annotations as JSON.

std::shared_ptr<annotations::Annot> FindAnnot(const Page& page, const std::string& id) {
    // Goes through the page's annotations in order and compares their NM entry, so the first wins
    // if two share an id. No match gives null, which SetAnnot takes as a request for a new
    // annotation.
    for (const ZDL_Obj dict : AnnotsOf(page)) {
        auto annot = annotations::AnnotOf(annotations::Annot::HandleOf(dict));
        if (annot->Text("NM") == id) return annot;
    }
    return nullptr;
}

// A `count` of 0 accepts an array of whatever length, as the colour needs: SetAnnot checks its
// number of components itself.
std::vector<double> NumbersOf(const json& value, size_t count, const char* what) {
    if (!value.is_array() || (count && value.size() != count))
        throw Error(std::string("The annotation's ") + what + " is not an array of " + std::to_string(count) +
                    " numbers");
    std::vector<double> numbers;
    for (const json& n : value) {
        if (!n.is_number())
            throw Error(std::string("The annotation's ") + what + " holds something other than numbers");
        numbers.push_back(n.get<double>());
    }
    return numbers;
}

// Turns an exception returned by a C function into a thrown Error, which the enclosing Guard can
// hand on. It takes over `error`: the message is copied out first, because the exception is
// destroyed before the throw.
void Check(ZDL_Exception error) {
    if (!error) return;
    std::string message = ZDL_GetFullMessage(error);
    ZDL_DestroyException(error);
    throw Error(message);
}

// Updates the annotation that has the given id, or creates one, and returns its JSON. Keys that
// are absent leave an existing annotation's entries alone. The input checks come before the first
// change, so input they reject leaves the page as it was.
json SetAnnot(const Reflow& reflow, const std::string& text) {
    const json in = json::parse(text, nullptr, false);
    if (!in.is_object()) throw Error("The annotation is a JSON object");
    const auto page = reflow.PageOf();
    const std::string id = in.contains("id") && in["id"].is_string() ? in["id"].get<std::string>() : "";
    // An id that is not found is no error: the new annotation is created under that id.
    std::shared_ptr<annotations::Annot> annot = id.empty() ? nullptr : FindAnnot(*page, id);
    // Everything is read before anything changes.
    std::optional<std::vector<double>> rect, colour;
    std::optional<std::vector<std::vector<double>>> quads;
    if (in.contains("rect")) rect = NumbersOf(in["rect"], 4, "rect");
    if (in.contains("color")) colour = NumbersOf(in["color"], 0, "color");
    // The count selects the colour space in PDF: none for no colour, 1 for grey, 3 for RGB, 4 for
    // CMYK.
    if (colour && !colour->empty() && colour->size() != 1 && colour->size() != 3 && colour->size() != 4)
        throw Error("An annotation's colour has 0, 1, 3 or 4 components");
    if (colour && std::any_of(colour->begin(), colour->end(), [](double c) { return !(c >= 0 && c <= 1); }))
        throw Error("An annotation's colour components lie from 0 to 1");
    if (in.contains("quads")) {
        if (!in["quads"].is_array()) throw Error("The annotation's quads are an array");
        quads.emplace();
        for (const json& quad : in["quads"]) quads->push_back(NumbersOf(quad, 8, "quad"));
    }
    if (in.contains("contents") && !in["contents"].is_string()) throw Error("The annotation's contents are text");
    // For an existing annotation "type" is not looked at; it matters for creation alone.
    if (!annot) {
        if (!in.contains("type") || !in["type"].is_string()) throw Error("A new annotation needs its type");
        const std::string subtype = in["type"].get<std::string>();
        const ZDL_AnnotType type = annotations::TypeOfSubtype(subtype);
        if (type == ZDL_AnnotType_Unknown) throw Error("There is no annotation type \"" + subtype + "\"");
        // A given rect wins over the quads, which serve as the source of the bounds when there is
        // none.
        std::vector<double> box = rect.value_or(std::vector<double>{});
        if (box.empty() && quads && !quads->empty()) {
            // Starts inside out so that the first point replaces all four values. Even positions
            // of a quad are x, odd ones y: 10 20 60 20 10 8 60 8 gives the box 10, 8, 60, 20.
            box = {1e9, 1e9, -1e9, -1e9};
            for (const auto& q : *quads)
                for (size_t k = 0; k < 8; k += 2)
                    box = {std::min(box[0], q[k]), std::min(box[1], q[k + 1]), std::max(box[2], q[k]),
                           std::max(box[3], q[k + 1])};
        }
        if (box.empty()) throw Error("A new annotation needs its rect or its quads");
        const ZDL_Rect pos{box[0], box[1], box[2], box[3], nullptr};
        const ZDL_Annot handle = annotations::Annot::Create(*page->Doc(), type, &pos);
        annot = annotations::AnnotOf(handle);
        Check(ZDL_PageAnnotPushBack(Page::HandleOfObject(*page->Doc(), page->ObjectNumber()), handle));
        // The default id uses the object number, which exists only after Create: object 57 becomes
        // "reflow-57". Storing it under NM is what lets FindAnnot find the annotation later.
        annot->Put("NM",
                   engine::Value::TextString(id.empty() ? "reflow-" + std::to_string(annot->Node()->Number()) : id));
    } else if (rect) {
        annot->SetRect({(*rect)[0], (*rect)[1], (*rect)[2], (*rect)[3]});
    }
    if (quads) {
        // PDF keeps the quads as one flat array of eight numbers each, so two quads give 16.
        std::vector<double> flat;
        for (const auto& q : *quads) flat.insert(flat.end(), q.begin(), q.end());
        annot->PutNumbers("QuadPoints", flat);
    }
    if (in.contains("contents")) annot->Put("Contents", engine::Value::TextString(in["contents"].get<std::string>()));
    if (colour) annot->PutNumbers("C", *colour);
    // Comes after the entries are set, so that a regenerated appearance shows the new values.
    annotations::RefreshIfGenerated(*annot);
    return JsonOf(*annot);
}

}  // namespace

}  // namespace corvan::conversion

namespace corvan {
// Ties the handle type to its object. It must stand before the functions below that resolve or
// register a ZDL_Reflow, since a specialization has to be declared before its first use.
template <>
struct HandleObject<ZDL_Reflow> {
    using type = conversion::Reflow;
};
}  // namespace corvan

using corvan::Error;
using corvan::Guard;
using corvan::Out;
using corvan::Resolve;
using corvan::conversion::ReflowSettings;

namespace {

// The common path of the setters: resolve, lock, change. A callback that throws while reading its
// argument does so before the assignment, so the setting keeps its old value.
template <class Body>
ZDL_Exception Change(ZDL_Reflow reflow, Body&& body) {
    return Guard([&] {
        const auto r = Resolve(reflow);
        std::lock_guard lock(r->mutex);
        body(r->settings);
    });
}

// The common path of the functions that return text. The lock is held while `make` runs, so a
// setter called meanwhile waits and the result reflects one state of the settings. `out` is
// assigned after `make` has returned.
template <class Make>
ZDL_Exception Text(ZDL_Reflow reflow, ZDL_UString* result, Make&& make) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto r = Resolve(reflow);
        std::lock_guard lock(r->mutex);
        out = corvan::NewUString(make(*r));
    });
}

}  // namespace

// The zones are parsed before the reflow is registered, so bad JSON gives an exception and no
// handle to destroy.
ZDL_Exception ZDL_ConvertCreateReflow(ZDL_Page in_page, ZDL_UString json_zones, ZDL_Reflow* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto page = Resolve(in_page);
        auto reflow = std::make_shared<corvan::conversion::Reflow>();
        reflow->document = page->Doc();
        reflow->page = page->ObjectNumber();
        reflow->zones = corvan::conversion::ZonesOf(corvan::TextOf(json_zones, "json_zones"));
        out = corvan::Register<ZDL_Reflow>(std::move(reflow));
    });
}

ZDL_Exception ZDL_ReflowDestroy(ZDL_Reflow reflow) {
    return Guard([&] { corvan::Unregister(reflow); });
}

ZDL_Exception ZDL_ReflowGetHtml(ZDL_Reflow reflow, ZDL_UString* result) {
    return Text(reflow, result, [](const corvan::conversion::Reflow& r) {
        try {
            // Catches Error alone; other exceptions pass on to Guard. With a `failed` message set,
            // the caller gets a successful call whose HTML holds that message.
            return corvan::conversion::Html(r);
        } catch (const Error&) {
            if (r.settings.failed.empty()) throw;
            return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"></head>\n<body>\n" + r.settings.failed +
                   "</body></html>\n";
        }
    });
}

ZDL_Exception ZDL_ReflowGetAnnot(ZDL_Reflow reflow, ZDL_UString in_id, ZDL_UString* result) {
    return Text(reflow, result, [&](const corvan::conversion::Reflow& r) {
        const std::string id = corvan::TextOf(in_id, "in_id");
        const auto annot = corvan::conversion::FindAnnot(*r.PageOf(), id);
        // Unlike setting, reading an unknown id is an error.
        if (!annot) throw Error("The page has no annotation of the id \"" + id + "\"");
        return corvan::conversion::JsonOf(*annot).dump();
    });
}

ZDL_Exception ZDL_ReflowSetAnnot(ZDL_Reflow reflow, ZDL_UString in_json, ZDL_UString* result) {
    // The reflow itself is const here; what changes is the page in the document.
    return Text(reflow, result, [&](const corvan::conversion::Reflow& r) {
        return corvan::conversion::SetAnnot(r, corvan::TextOf(in_json, "in_json")).dump();
    });
}

// As with the setters below, the new value counts from the next ZDL_ReflowGetHtml on, because the
// HTML is built anew for each call.
ZDL_Exception ZDL_ReflowSetIncludeImages(ZDL_Reflow reflow, bool include) {
    return Change(reflow, [&](ReflowSettings& s) { s.include_images = include; });
}
ZDL_Exception ZDL_ReflowSetHTMLOutputTextMarkup(ZDL_Reflow reflow, bool include) {
    return Change(reflow, [&](ReflowSettings& s) { s.markup = include; });
}
ZDL_Exception ZDL_ReflowSetMessageWhenNoReflowContent(ZDL_Reflow reflow, ZDL_UString content) {
    return Change(reflow, [&](ReflowSettings& s) { s.no_content = corvan::TextOf(content, "content"); });
}
ZDL_Exception ZDL_ReflowSetMessageWhenReflowFailed(ZDL_Reflow reflow, ZDL_UString content) {
    return Change(reflow, [&](ReflowSettings& s) { s.failed = corvan::TextOf(content, "content"); });
}
ZDL_Exception ZDL_ReflowSetHideBackgroundImages(ZDL_Reflow reflow, bool hide_background_images) {
    return Change(reflow, [&](ReflowSettings& s) { s.hide_background = hide_background_images; });
}
ZDL_Exception ZDL_ReflowSetHideImagesUnderText(ZDL_Reflow reflow, bool hide_images_under_text) {
    return Change(reflow, [&](ReflowSettings& s) { s.hide_under_text = hide_images_under_text; });
}
ZDL_Exception ZDL_ReflowSetHideImagesUnderInvisibleText(ZDL_Reflow reflow, bool hide_images_under_invisible_text) {
    return Change(reflow, [&](ReflowSettings& s) { s.hide_under_invisible = hide_images_under_invisible_text; });
}
ZDL_Exception ZDL_ReflowSetDoNotReflowTextOverImages(ZDL_Reflow reflow, bool do_not_reflow_text_over_images) {
    return Change(reflow, [&](ReflowSettings& s) { s.keep_text_over_images = do_not_reflow_text_over_images; });
}
ZDL_Exception ZDL_ReflowSetFontOverrideName(ZDL_Reflow reflow, ZDL_UString font_family) {
    return Change(reflow, [&](ReflowSettings& s) { s.font_family = corvan::TextOf(font_family, "font_family"); });
}
ZDL_Exception ZDL_ReflowSetCustomStyles(ZDL_Reflow reflow, ZDL_UString styles) {
    return Change(reflow, [&](ReflowSettings& s) { s.styles = corvan::TextOf(styles, "styles"); });
}
ZDL_Exception ZDL_ReflowSetIncludeBBoxForRecognizedZones(ZDL_Reflow reflow, bool include) {
    return Change(reflow, [&](ReflowSettings& s) { s.zone_boxes = include; });
}

// Works without a handle or lock: the settings are a local copy of the defaults, with pictures and
// markup on and the hiding tests off.
ZDL_Exception ZDL_ConvertPageToHtml(ZDL_Page page, ZDL_UString* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const corvan::conversion::ReflowSettings settings;
        out = corvan::NewUString(
            corvan::conversion::HtmlDocument(corvan::conversion::Body(*Resolve(page), {}, settings), settings));
    });
}

// An empty `json_zones` gives the same result as ZDL_ConvertPageToHtml.
ZDL_Exception ZDL_ConvertPageToHtmlZoned(ZDL_Page page, ZDL_UString json_zones, ZDL_UString* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto p = Resolve(page);
        const auto zones = corvan::conversion::ZonesOf(corvan::TextOf(json_zones, "json_zones"));
        const corvan::conversion::ReflowSettings settings;
        out = corvan::NewUString(
            corvan::conversion::HtmlDocument(corvan::conversion::Body(*p, zones, settings), settings));
    });
}

ZDL_Exception ZDL_ConvertToHtml(ZDL_PDFDoc in_pdfdoc, ZDL_UString output_path, ZDL_Obj options) {
    return Guard([&] {
        const auto document = Resolve(in_pdfdoc);
        const std::string path = corvan::TextOf(output_path, "output_path");
        // The HTML is complete in memory before writing starts, so a failed conversion leaves the
        // output path untouched.
        corvan::WriteFileAtomically(path, corvan::conversion::DocumentHtml(*document, options));
    });
}

ZDL_Exception ZDL_ConvertFileToHtml(ZDL_UString in_filename, ZDL_UString output_path, ZDL_Obj options) {
    return Guard([&] {
        // The document belongs to this call and is kept until the output has been written.
        const auto document = corvan::conversion::OpenAnyDocument(corvan::TextOf(in_filename, "in_filename"));
        const std::string path = corvan::TextOf(output_path, "output_path");
        corvan::WriteFileAtomically(path, corvan::conversion::DocumentHtml(*document, options));
    });
}

ZDL_Exception ZDL_ConvertToEpub(ZDL_PDFDoc in_pdfdoc, ZDL_UString output_path, ZDL_Obj html_options,
                                ZDL_Obj epub_options) {
    return Guard([&] {
        const auto document = Resolve(in_pdfdoc);
        const std::string path = corvan::TextOf(output_path, "output_path");
        // Both option dictionaries are checked in EpubOf, before a page is converted or the output
        // path is touched.
        corvan::WriteFileAtomically(path, corvan::conversion::EpubOf(*document, html_options, epub_options));
    });
}

ZDL_Exception ZDL_ConvertFileToEpub(ZDL_UString in_filename, ZDL_UString output_path, ZDL_Obj html_options,
                                    ZDL_Obj epub_options) {
    return Guard([&] {
        const auto document = corvan::conversion::OpenAnyDocument(corvan::TextOf(in_filename, "in_filename"));
        const std::string path = corvan::TextOf(output_path, "output_path");
        corvan::WriteFileAtomically(path, corvan::conversion::EpubOf(*document, html_options, epub_options));
    });
}
