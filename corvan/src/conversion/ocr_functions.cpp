// Optical character recognition by the tesseract program, and the words it finds put over pages as invisible text.
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "content/element.hpp"
#include "content/element_writer.hpp"
#include "content/object_reading.hpp"
#include "conversion/documents.hpp"
#include "conversion/text_pages.hpp"
#include "corvan/conversion.h"
#include "engine/document_conversion.hpp"
#include "engine/import.hpp"
#include "engine/page_tree.hpp"
#include "fonts/font.hpp"
#include "images/png_codec.hpp"
#include "page/page.hpp"
#include "rendering/pdfdraw.hpp"
#include "runtime/child_process.hpp"
#include "runtime/files.hpp"
#include "runtime/strings.hpp"
#include "runtime/temporary.hpp"
#include "runtime/unicode.hpp"

namespace corvan::conversion {

namespace {

using nlohmann::json;

// Runs Tesseract over pages drawn as images and carries the words it finds to JSON, to XML or back
// onto the pages. PageWords is the form in the middle: RecognisePage fills it from a drawing,
// JsonOf and XmlOf write it out, FromJson and FromXml read it in, and Apply prints it. An image
// file is first appended to the document as a page and then takes the same path as any other page.
// Page numbers count from 1. The limit below holds for one run of the program, thus for one page,
// not for a whole document.
constexpr auto kRecognitionTime = std::chrono::seconds(120);

// While Recognise builds a word, its box is in pixels with y growing downwards. RecognisePage then
// replaces it with a box in user space, the form in which words are written out, read in and
// applied.
struct Word {
    std::string text;
    Box box;  // user space
    // Written to JSON and XML as Tesseract gives it; Apply puts a word over the page whatever its
    // confidence.
    double confidence = 0;
};

struct PageWords {
    int number = 0;
    std::vector<Word> words;
};

struct OcrOptions {
    std::string language = "eng";
    double dpi = 300;
};

// Null options and missing entries leave the defaults, eng at 300 dots per inch.
OcrOptions OptionsOf(ZDL_Obj options) {
    OcrOptions out;
    RequireKnownOptions(options, "recognition",
                        {{"Language", engine::ObjKind::String}, {"DPI", engine::ObjKind::Number}});
    if (!options) return out;
    const auto node = Resolve(options);
    const auto document = node->Doc();
    if (const ZDL_Obj language = content::ChildHandle(node, "Language")) {
        Resolve(language)->Visit([&](engine::ObjCursor& c) {
            if (c.Kind() != engine::ObjKind::String) throw Error("The option Language is text");
            out.language = c.Text();
        });
    }
    if (const auto dpi = content::NumberAt(*document, content::Below(*node, {{"DPI"}}))) out.dpi = *dpi;
    // The language goes to the program as one argument; only the names of its data files can stand there.
    if (out.language.empty() ||
        out.language.find_first_not_of("abcdefghijklmnopqrstuvwxyz_+0123456789") != std::string::npos)
        throw Error("The option Language is of Tesseract's language codes, such as eng or eng+deu");
    // The resolution sets the size of the drawing: at 1200 a page of 612 by 792 points is about
    // 10200 by 13200 pixels. The negated test also refuses a NaN, which would pass a plain
    // comparison with each limit.
    if (!(out.dpi >= 50 && out.dpi <= 1200)) throw Error("The option DPI lies from 50 to 1200");
    return out;
}

std::string Tesseract() {
    std::string program = FindProgram("tesseract");
    if (program.empty()) throw Error("Tesseract is not installed: install the Debian package \"tesseract-ocr\"");
    return program;
}

/// The words that Tesseract finds in a PNG image, with their boxes in pixels, top left first.
std::vector<Word> Recognise(const std::string& png, const OcrOptions& options) {
    const std::string program = Tesseract();
    const TemporaryFolder folder("ocr");
    const std::string image = folder / "page.png", base = folder / "words";
    WriteFileAtomically(image, png);
    {
        // Tesseract adds ".tsv" to the output base itself, which gives the file read below. The
        // resolution is handed over as a whole number, so 299.7 becomes 299. OMP_THREAD_LIMIT
        // keeps the program to one OpenMP thread.
        ChildProcess child(program,
                           {image, base, "-l", options.language, "--dpi", std::to_string(int(options.dpi)), "tsv"},
                           {"OMP_THREAD_LIMIT=1", "PATH=/usr/bin:/bin"});
        if (child.Wait(std::chrono::steady_clock::now() + kRecognitionTime) != 0)
            throw Error("Tesseract could not read the image (is the language \"" + options.language + "\" installed?)");
    }
    std::ifstream in(base + ".tsv");
    if (!in) throw Error("Tesseract wrote no words");
    std::vector<Word> words;
    std::string line;
    std::getline(in, line);  // the heading
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::stringstream cells(line);
        for (std::string cell; std::getline(cells, cell, '\t');) fields.push_back(cell);
        // The columns are level, page, block, paragraph, line, word, left, top, width, height,
        // confidence and text. Level 5 rows are words; the others describe the blocks and lines
        // around them. A row that ends in an empty text splits into 11 fields, because getline
        // gives no cell after the last tab, and is passed over as well.
        if (fields.size() < 12 || fields[0] != "5") continue;
        std::string text = fields[11];
        while (!text.empty() && (text.back() == '\r' || text.back() == ' ')) text.pop_back();
        if (text.empty()) continue;
        // The table gives a corner and a size, the box wants two corners: left 100, top 50, width
        // 80 and height 20 become 100, 50, 180, 70.
        const double left = std::stod(fields[6]), top = std::stod(fields[7]);
        words.push_back(
            {text, {left, top, left + std::stod(fields[8]), top + std::stod(fields[9])}, std::stod(fields[10])});
    }
    return words;
}

/// The words of page `number` of `document`, drawn at the options' resolution and recognised.
PageWords RecognisePage(Document& document, int number, const OcrOptions& options) {
    const auto page = Resolve(Page::HandleOf(document, uint32_t(number)));
    PDFDraw draw(options.dpi);
    const DrawnPage drawing = draw.Draw(*page, true);
    const std::string png = images::WritePng(PixelsOf(drawing, engine::PixelSpace::RGB));
    const auto geometry = page->Geometry();
    // The rotation counts quarter turns, so an odd one shows the page on its side, with the height
    // of the crop box running across the image.
    const bool sideways = geometry.rotation % 2 == 1;
    const double shown_width = sideways ? geometry.crop.Height() : geometry.crop.Width();
    // Points for each pixel, taken from the width actually drawn, so that a size rounded to whole
    // pixels does not shift the words. A page 612 points wide drawn 2550 pixels wide gives 0.24.
    const double scale = shown_width / double(drawing.width);
    // From pixels, as the page is shown, back to the page's own space.
    const Matrix to_user =
        Matrix::Scaling(scale, scale).Then(ViewMatrix(geometry.crop, geometry.rotation, true).Inverse());
    PageWords out{number, {}};
    for (Word word : Recognise(png, options)) {
        // All four corners are mapped, since on a rotated page the top left of the image is
        // another corner in user space. The box starts inside out, so that the first corner sets
        // all its sides and the others widen it.
        double xs[] = {word.box.x1, word.box.x2, word.box.x1, word.box.x2};
        double ys[] = {word.box.y1, word.box.y1, word.box.y2, word.box.y2};
        Box box{INFINITY, INFINITY, -INFINITY, -INFINITY};
        for (int k = 0; k < 4; ++k) {
            to_user.Apply(xs[k], ys[k]);
            box = {std::min(box.x1, xs[k]), std::min(box.y1, ys[k]), std::max(box.x2, xs[k]), std::max(box.y2, ys[k])};
        }
        word.box = box;
        out.words.push_back(std::move(word));
    }
    return out;
}

/// Puts the words over their page as invisible text, each stretched over its box.
void Apply(Document& document, const PageWords& words) {
    // Returns before the writer is begun, so a page without words is left as it is.
    if (words.words.empty()) return;
    const int count = document.File().PageCount();
    if (words.number < 1 || words.number > count)
        throw Error("There is no page " + std::to_string(words.number) + " in a document of " + std::to_string(count));
    std::u32string all;
    for (const Word& word : words.words) all += CodePointsOf(word.text);
    FontRuns fonts(document);
    fonts.Learn(all);
    // Runs parallel to fonts.Fonts(): the font index that Encode gives with a run picks from both
    // lists.
    std::vector<std::shared_ptr<engine::FontMetrics>> metrics;
    for (const fonts::Font& font : fonts.Fonts())
        metrics.push_back(engine::FontMetrics::Load(document.File(), {font.Number(), {}}));
    const auto page = Resolve(Page::HandleOf(document, uint32_t(words.number)));
    content::ElementWriter writer;
    writer.BeginOnPage(*page, ZDL_WriterPlacement_Overlay, false, true, nullptr);
    // Elements start with the document, the first font and the invisible mode, in which text is
    // neither filled nor stroked but can still be searched and selected. The runs below put their
    // own font in place of the first.
    auto make = [&](ZDL_ElementType type) {
        auto element = std::make_shared<content::Element>(type);
        element->document = document.shared_from_this();
        element->gs.font = ObjNode::HandleOf(document, fonts.Fonts().front().Number());
        element->gs.render_mode = ZDL_TextRenderMode_Invisible;
        return element;
    };
    writer.Write(*make(ZDL_ElementType_TextBegin), false);
    for (const Word& word : words.words) {
        const double size = std::max(1.0, word.box.Height());
        // A run of each font that the word needs, stretched together over its box.
        const FontRuns::Runs runs = fonts.Encode(CodePointsOf(word.text));
        double advance = 0;
        for (const auto& [font, codes] : runs) advance += fonts.Fonts()[font].Advance(codes) / 1000 * size;
        // A percentage that makes the runs as wide together as the box. With size 12 and codes
        // that advance 4000 thousandths, the text is 48 wide; a box 60 wide then gives 125. Text
        // without any advance keeps 100, which also avoids a division by zero.
        const double scale = advance > 0 ? std::clamp(100 * word.box.Width() / advance, 1.0, 1000.0) : 100;
        double x = word.box.x1;
        for (const auto& [font, codes] : runs) {
            auto run = make(ZDL_ElementType_Text);
            run->gs.font = ObjNode::HandleOf(document, fonts.Fonts()[font].Number());
            run->gs.font_size = size;
            run->gs.horizontal_scale = scale;
            run->font = metrics[font];
            run->text = codes;
            // The baseline a fifth of the box above its bottom, where descenders end.
            run->text_matrix = {1, 0, 0, 1, x, word.box.y1 + size * 0.2};
            run->has_text_matrix = true;
            run->Measure();
            writer.Write(*run, false);
            // Moves to where this run ends once stretched, so that the next one adjoins it: in the
            // example above, 48 at 125 percent is 60, the right edge of the box.
            x += fonts.Fonts()[font].Advance(codes) / 1000 * size * scale / 100;
        }
    }
    writer.Write(*make(ZDL_ElementType_TextEnd), false);
    writer.End();
}

json JsonOf(const std::vector<PageWords>& pages) {
    json out = {{"pages", json::array()}};
    for (const PageWords& page : pages) {
        json words = json::array();
        for (const Word& w : page.words)
            words.push_back({{"text", w.text},
                             {"x1", w.box.x1},
                             {"y1", w.box.y1},
                             {"x2", w.box.x2},
                             {"y2", w.box.y2},
                             {"confidence", w.confidence}});
        out["pages"].push_back({{"number", page.number}, {"words", words}});
    }
    return out;
}

// Uses the names that FromXml looks for, so its output can be read back. The text of a word
// becomes element content, where pugixml escapes characters such as & and <.
std::string XmlOf(const std::vector<PageWords>& pages) {
    pugi::xml_document xml;
    auto root = xml.append_child("ocr");
    for (const PageWords& page : pages) {
        auto node = root.append_child("page");
        node.append_attribute("number") = page.number;
        for (const Word& w : page.words) {
            auto word = node.append_child("word");
            word.append_attribute("x1") = w.box.x1;
            word.append_attribute("y1") = w.box.y1;
            word.append_attribute("x2") = w.box.x2;
            word.append_attribute("y2") = w.box.y2;
            word.append_attribute("confidence") = w.confidence;
            word.text().set(w.text.c_str());
        }
    }
    std::ostringstream text;
    xml.save(text, "", pugi::format_raw);
    return text.str();
}

std::vector<PageWords> FromJson(const std::string& text) {
    // Without exceptions, broken JSON comes back as a discarded value, which is no object and so
    // fails the same test as JSON of the wrong shape.
    const json in = json::parse(text, nullptr, false);
    if (!in.is_object() || !in.contains("pages") || !in["pages"].is_array())
        throw Error("The recognised words are a JSON object with an array \"pages\"");
    std::vector<PageWords> pages;
    for (const json& page : in["pages"]) {
        if (!page.is_object() || !page.contains("number") || !page["number"].is_number_integer() ||
            !page.contains("words") || !page["words"].is_array())
            throw Error("A page of the words has a whole \"number\" and an array \"words\"");
        PageWords words{page["number"].get<int>(), {}};
        for (const json& word : page["words"]) {
            if (!word.is_object() || !word.contains("text") || !word["text"].is_string())
                throw Error("A word has its \"text\"");
            // The confidence may be missing and is then 0, while the text and the four coordinates
            // are required.
            Word w{word["text"].get<std::string>(), {}, word.value("confidence", 0.0)};
            for (auto [key, field] :
                 {std::pair{"x1", &w.box.x1}, {"y1", &w.box.y1}, {"x2", &w.box.x2}, {"y2", &w.box.y2}}) {
                if (!word.contains(key) || !word[key].is_number())
                    throw Error(std::string("A word lacks the number ") + key);
                *field = word[key].get<double>();
            }
            RequireUtf8(w.text, "A word");
            w.box = w.box.Normalized();
            words.words.push_back(std::move(w));
        }
        pages.push_back(std::move(words));
    }
    return pages;
}

std::vector<PageWords> FromXml(const std::string& text) {
    pugi::xml_document xml;
    // No entities of the document's own are expanded: pugixml reads none from a DTD.
    if (!xml.load_buffer(text.data(), text.size(), pugi::parse_default & ~pugi::parse_doctype))
        throw Error("The recognised words are no well-formed XML");
    const auto root = xml.child("ocr");
    if (!root) throw Error("The recognised words are an <ocr> element");
    std::vector<PageWords> pages;
    for (auto page : root.children("page")) {
        // XML is read more leniently than JSON: a missing coordinate or confidence becomes 0. A
        // missing page number becomes 0 too, but ApplyAll refuses that, as pages count from 1.
        PageWords words{page.attribute("number").as_int(0), {}};
        for (auto word : page.children("word")) {
            Word w{word.text().get(),
                   {word.attribute("x1").as_double(), word.attribute("y1").as_double(),
                    word.attribute("x2").as_double(), word.attribute("y2").as_double()},
                   word.attribute("confidence").as_double()};
            w.box = w.box.Normalized();
            words.words.push_back(std::move(w));
        }
        pages.push_back(std::move(words));
    }
    return pages;
}

void ApplyAll(Document& document, const std::vector<PageWords>& pages) {
    const int count = document.File().PageCount();
    // All the numbers are checked before the first page is changed, so a wrong one at the end of
    // the list does not leave the earlier pages already written. A page listed twice gets both
    // sets of words.
    for (const PageWords& page : pages) {
        if (page.number < 1 || page.number > count)
            throw Error("There is no page " + std::to_string(page.number) + " in a document of " +
                        std::to_string(count));
    }
    for (const PageWords& page : pages) Apply(document, page);
}

std::vector<PageWords> RecogniseAll(Document& document, const OcrOptions& options) {
    std::vector<PageWords> pages;
    for (int i = 1, count = document.File().PageCount(); i <= count; ++i)
        pages.push_back(RecognisePage(document, i, options));
    return pages;
}

/// Appends a page of the image file at `path`; its number.
int AppendImage(Document& document, const std::string& path) {
    const size_t dot = path.find_last_of('.');
    std::string kind = dot == std::string::npos ? "" : path.substr(dot + 1);
    for (char& c : kind) c = char(std::tolower(static_cast<unsigned char>(c)));
    const std::string bytes = ReadWholeFile(path);
    // The content decides when the name has no extension; otherwise the extension does, in lower
    // case, so scan.PNG counts as png.
    if (kind.empty()) kind = engine::KindOfContent(bytes);
    const auto converted = engine::ConvertToPdf(bytes, kind);
    auto& file = document.File();
    // Takes the first page of the converted file, whatever number it has. The copy becomes a page
    // of the document with InsertPage, and as it goes to the end, the new page count is its
    // number.
    const int copy = engine::CopyPages(file, *converted, {converted->PageObjectNumber(0)}, false).at(0);
    engine::InsertPage(file, file.PageCount(), copy);
    return file.PageCount();
}

/// Appends a page of the image file `src` and gives the words recognised on it.
PageWords RecogniseImage(Document& document, ZDL_UString src, ZDL_Obj options) {
    // The options and the presence of the program are checked before the page is appended, so that
    // a failure in either leaves the document unchanged. Recognise looks the program up again for
    // itself.
    const auto settings = OptionsOf(options);
    Tesseract();
    const int number = AppendImage(document, corvan::TextOf(src, "src"));
    return RecognisePage(document, number, settings);
}

}  // namespace

}  // namespace corvan::conversion

using corvan::Error;
using corvan::Guard;
using corvan::Out;
using corvan::Resolve;
namespace conversion = corvan::conversion;

// Tells whether the program is found, not which languages are installed for it.
ZDL_Exception ZDL_OCRModuleIsModuleAvailable(bool* result) {
    return Guard([&] { Out(result, "result") = !corvan::FindProgram("tesseract").empty(); });
}

ZDL_Exception ZDL_OCRModuleImageToPDF(ZDL_PDFDoc dst, ZDL_UString src, ZDL_Obj options) {
    return Guard([&] {
        const auto document = Resolve(dst);
        conversion::Apply(*document, conversion::RecogniseImage(*document, src, options));
    });
}

ZDL_Exception ZDL_OCRModuleProcessPDF(ZDL_PDFDoc dst, ZDL_Obj options) {
    return Guard([&] {
        const auto document = Resolve(dst);
        // The pages are all recognised before a word is written, so a failure on a late page
        // leaves the document without words on the earlier ones.
        const auto pages = conversion::RecogniseAll(*document, conversion::OptionsOf(options));
        conversion::ApplyAll(*document, pages);
    });
}

// The image becomes a new last page of `dst` even though the result is text. The words carry that
// page's number but are not put over it; ZDL_OCRModuleApplyOCRJsonToPDF can do so with this
// result.
ZDL_Exception ZDL_OCRModuleGetOCRJsonFromImage(ZDL_PDFDoc dst, ZDL_UString src, ZDL_Obj options, ZDL_UString* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto document = Resolve(dst);
        out = corvan::NewUString(conversion::JsonOf({conversion::RecogniseImage(*document, src, options)}).dump());
    });
}

// Appends the image as a page of `dst`, just as the JSON form does.
ZDL_Exception ZDL_OCRModuleGetOCRXmlFromImage(ZDL_PDFDoc dst, ZDL_UString src, ZDL_Obj options, ZDL_UString* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto document = Resolve(dst);
        out = corvan::NewUString(conversion::XmlOf({conversion::RecogniseImage(*document, src, options)}));
    });
}

// Draws and reads the pages without writing words over them.
ZDL_Exception ZDL_OCRModuleGetOCRJsonFromPDF(ZDL_PDFDoc src, ZDL_Obj options, ZDL_UString* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = corvan::NewUString(
            conversion::JsonOf(conversion::RecogniseAll(*Resolve(src), conversion::OptionsOf(options))).dump());
    });
}

ZDL_Exception ZDL_OCRModuleGetOCRXmlFromPDF(ZDL_PDFDoc src, ZDL_Obj options, ZDL_UString* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = corvan::NewUString(
            conversion::XmlOf(conversion::RecogniseAll(*Resolve(src), conversion::OptionsOf(options))));
    });
}

// The text is read in full before ApplyAll starts, so malformed JSON changes no page.
ZDL_Exception ZDL_OCRModuleApplyOCRJsonToPDF(ZDL_PDFDoc dst, ZDL_UString json) {
    return Guard([&] { conversion::ApplyAll(*Resolve(dst), conversion::FromJson(corvan::TextOf(json, "json"))); });
}

ZDL_Exception ZDL_OCRModuleApplyOCRXmlToPDF(ZDL_PDFDoc dst, ZDL_UString xml) {
    return Guard([&] { conversion::ApplyAll(*Resolve(dst), conversion::FromXml(corvan::TextOf(xml, "xml"))); });
}
