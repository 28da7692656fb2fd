// Comparing the text of pages word by word, and marking text with highlight annotations.
#include <algorithm>
#include <nlohmann/json.hpp>

#include "corvan/text.h"
#include "engine/page_tree.hpp"
#include "objects/dict_entries.hpp"
#include "runtime/strings.hpp"
#include "text/text_extractor.hpp"
#include "text/text_lines.hpp"
#include "text/text_output.hpp"
#include "text/text_search.hpp"

using corvan::DecimalText;
using corvan::Guard;
using corvan::Out;
using corvan::Resolve;
using corvan::engine::ObjCursor;
using corvan::engine::Value;
namespace text = corvan::text;

namespace {

// Beyond this many words a side, the comparison of two pages would take too long; their words count as changed.
constexpr size_t kMaxWords = 5000;

// The two vectors run in parallel: words[i] is the text of a word and quads[i] its place, so an
// index flagged by Changed leads to both.
struct PageWords {
    std::vector<std::string> words;
    std::vector<text::Quad> quads;
};

// Both sides of a comparison are read with the same settings: no flags, no clip, no layer context
// and left to right. A null page gives no words, which is how a page that only one document has
// gets compared: each word of the other side then counts as changed.
PageWords WordsOf(const corvan::Page* page) {
    PageWords out;
    if (!page) return out;
    const text::Model model = corvan::ReadPageText(*page, 0, std::nullopt, false, nullptr);
    for (const text::Word& word : model.words) {
        out.words.push_back(text::GlyphText(model, word.first_glyph, word.glyph_count));
        out.quads.push_back(text::Span(model, word.first_glyph, word.glyph_count));
    }
    return out;
}

/// Which words of each side the other lacks, by their longest common subsequence.
std::pair<std::vector<bool>, std::vector<bool>> Changed(const PageWords& a, const PageWords& b) {
    const size_t n = a.words.size(), m = b.words.size();
    // Every word starts as changed, and only the walk below clears the matched ones. The early
    // return for long pages therefore reports all words of both sides.
    std::vector<bool> only_a(n, true), only_b(m, true);
    if (n > kMaxWords || m > kMaxWords) return {only_a, only_b};
    // length[i][j] is the length of the longest common subsequence of a's words from i on and b's
    // words from j on. The extra row and column stay 0 and stand for an exhausted side. The word
    // limit keeps lengths within uint16_t and the table, at its largest 5001 by 5001 entries, at
    // about 50 MB.
    std::vector<std::vector<uint16_t>> length(n + 1, std::vector<uint16_t>(m + 1, 0));
    // Each cell needs its neighbours below and to the right, so both loops run from the end.
    for (size_t i = n; i-- > 0;) {
        for (size_t j = m; j-- > 0;) {
            length[i][j] = a.words[i] == b.words[j] ? uint16_t(length[i + 1][j + 1] + 1)
                                                    : std::max(length[i + 1][j], length[i][j + 1]);
        }
    }
    // The walk goes forward along one longest match. For "the red cat" against "the cat", "the"
    // pairs up; then "red" differs from "cat", and length[2][1] = 1 is at least length[1][2] = 0,
    // so "red" is passed over and stays changed; "cat" pairs up. On a tie a's word is passed over
    // first. Words left when one side runs out stay changed.
    for (size_t i = 0, j = 0; i < n && j < m;) {
        if (a.words[i] == b.words[j]) {
            only_a[i++] = false;
            only_b[j++] = false;
        } else if (length[i + 1][j] >= length[i][j + 1]) {
            ++i;
        } else {
            ++j;
        }
    }
    return {only_a, only_b};
}

/// Sets the words in a column from the top, changed ones on a tint; its content.
std::string Column(const PageWords& side, const std::vector<bool>& changed, double left, double width, double top,
                   const char* tint) {
    // The width of a word is estimated, not measured: 0.55 of the font size for each byte, so five
    // ASCII letters take 24.75 units.
    constexpr double kSize = 9, kLine = 11, kAdvance = 0.55;
    std::string out;
    double x = left, y = top;
    for (size_t i = 0; i < side.words.size(); ++i) {
        const double w = kAdvance * kSize * double(side.words[i].size());
        // The test x > left keeps a word wider than the whole column on the line it starts, where
        // wrapping would only leave an empty line above it.
        if (x > left && x + w > left + width) x = left, y -= kLine;
        // Words that no longer fit above the bottom margin are not drawn. From a top of 565 there
        // is room for 50 lines, the last at y = 26. The count of changes comes from the flags, not
        // from this drawing, so it still includes them.
        if (y < 20) break;
        if (changed[i]) {
            // The tint is painted before its word so that the text lies on top. It reaches 1 unit
            // past the word on either side and 2 below the baseline, and is as high as a line.
            out += std::string(tint) + " rg " + DecimalText(x - 1, 4) + " " + DecimalText(y - 2, 4) + " " +
                   DecimalText(w + 2, 4) + " " + DecimalText(kLine, 4) + " re f\n";
        }
        out += text::TextLine(side.words[i], "DiffFont", kSize, x, y, {0, 0, 0});
        x += w + kAdvance * kSize;
    }
    return out;
}

// Adds one landscape page at the end of `document` with the words of `first` on the left and those
// of `second` on the right, and returns the number of changed words. A replaced word counts twice,
// once on each side. Either page may be null.
int AppendDiffPage(corvan::Document& document, const corvan::Page* first, const corvan::Page* second) {
    const PageWords a = WordsOf(first), b = WordsOf(second);
    const auto [only_a, only_b] = Changed(a, b);
    const int changes =
        int(std::count(only_a.begin(), only_a.end(), true) + std::count(only_b.begin(), only_b.end(), true));
    auto& file = document.File();
    constexpr double kWidth = 842, kHeight = 595;
    // Each column is 391 wide: the left one runs from 20 to 411, the right one from 431 to 822.
    // Words only in the first text are tinted red, those only in the second green.
    const std::string content = Column(a, only_a, 20, kWidth / 2 - 30, kHeight - 30, "1 0.7 0.7") +
                                Column(b, only_b, kWidth / 2 + 10, kWidth / 2 - 30, kHeight - 30, "0.7 1 0.7");
    const int font = text::StandardFont(document);
    const int stream = file.CreateObject(Value::Dict());
    file.Visit({stream, {}}, [&](ObjCursor& c) {
        c.SetStreamData(reinterpret_cast<const uint8_t*>(content.data()), content.size());
    });
    const int page = corvan::engine::CreatePage(file, {0, 0, kWidth, kHeight});
    file.Visit({page, {}}, [&](ObjCursor& c) {
        c.Put("Contents", Value::Reference(stream));
        c.Put("Resources", Value::Dict());
    });
    // The nested dictionaries are put in one level at a time, because the path of each Visit goes
    // through the entry made just before. The name DiffFont must match the one that Column writes
    // into the content.
    file.Visit({page, {{"Resources"}}}, [&](ObjCursor& c) { c.Put("Font", Value::Dict()); });
    file.Visit({page, {{"Resources"}, {"Font"}}}, [&](ObjCursor& c) { c.Put("DiffFont", Value::Reference(font)); });
    corvan::engine::InsertPage(file, file.PageCount(), page);
    return changes;
}

/// A highlight annotation over `quads` (user space) on page dictionary `page` of `document`.
void AddHighlight(corvan::Document& document, int page, const std::vector<text::Quad>& quads,
                  const std::array<double, 3>& colour) {
    // Without a quad the box below would keep its infinite start values, so no annotation is made.
    if (quads.empty()) return;
    auto& file = document.File();
    // The box starts inside out, so the first quad replaces all four sides and later ones only
    // widen it.
    corvan::Box box{INFINITY, INFINITY, -INFINITY, -INFINITY};
    std::vector<double> points;
    // The Multiply blend mode darkens what lies beneath instead of covering it, so black text
    // stays readable under the colour. The name after the slash is the /ExtGState entry made
    // below.
    std::string drawing = "/Multiply gs " + DecimalText(colour[0], 4) + " " + DecimalText(colour[1], 4) + " " +
                          DecimalText(colour[2], 4) + " rg\n";
    for (const text::Quad& q : quads) {
        // /QuadPoints run top-left, top-right, bottom-left, bottom-right (ISO 32000, 12.5.6.10).
        for (int k : {3, 2, 0, 1}) points.insert(points.end(), {q.x[size_t(k)], q.y[size_t(k)]});
        // The outline takes the corners in their stored order, 0 to 3, which goes round the quad.
        // The order of /QuadPoints would make the path cross itself.
        drawing += DecimalText(q.x[0], 4) + " " + DecimalText(q.y[0], 4) + " m " + DecimalText(q.x[1], 4) + " " +
                   DecimalText(q.y[1], 4) + " l " + DecimalText(q.x[2], 4) + " " + DecimalText(q.y[2], 4) + " l " +
                   DecimalText(q.x[3], 4) + " " + DecimalText(q.y[3], 4) + " l h f\n";
        const corvan::Box b = text::Bounds(q);
        box = {std::min(box.x1, b.x1), std::min(box.y1, b.y1), std::max(box.x2, b.x2), std::max(box.y2, b.y2)};
    }
    const int appearance = file.CreateObject(Value::Dict());
    file.Visit({appearance, {}}, [&](ObjCursor& c) {
        c.Put("Type", Value::Name("XObject"));
        c.Put("Subtype", Value::Name("Form"));
        // /BBox equals the annotation's /Rect and the form has no /Matrix, so a viewer places it
        // without shift or scale. That is why the drawing can use page coordinates directly.
        c.Put("BBox", Value::Numbers({box.x1, box.y1, box.x2, box.y2}));
        c.Put("Resources", Value::Dict());
        c.SetStreamData(reinterpret_cast<const uint8_t*>(drawing.data()), drawing.size());
    });
    file.Visit({appearance, {{"Resources"}}}, [](ObjCursor& c) { c.Put("ExtGState", Value::Dict()); });
    file.Visit({appearance, {{"Resources"}, {"ExtGState"}}}, [](ObjCursor& c) { c.Put("Multiply", Value::Dict()); });
    file.Visit({appearance, {{"Resources"}, {"ExtGState"}, {"Multiply"}}},
               [](ObjCursor& c) { c.Put("BM", Value::Name("Multiply")); });
    const int annot = file.CreateObject(Value::Dict());
    file.Visit({annot, {}}, [&](ObjCursor& c) {
        c.Put("Type", Value::Name("Annot"));
        c.Put("Subtype", Value::Name("Highlight"));
        c.Put("Rect", Value::Numbers({box.x1, box.y1, box.x2, box.y2}));
        c.Put("QuadPoints", Value::Numbers(points));
        c.Put("C", Value::Numbers({colour[0], colour[1], colour[2]}));
        c.Put("F", Value::Number(4));
        c.Put("P", Value::Reference(page));
        c.Put("AP", Value::Dict());
    });
    file.Visit({annot, {{"AP"}}}, [&](ObjCursor& c) { c.Put("N", Value::Reference(appearance)); });
    bool has_list = false;
    file.Visit({page, {}}, [&](ObjCursor& c) {
        const auto child = c.ChildAt({"Annots"});
        has_list = child.has_value();
    });
    // A page without /Annots gets an empty array first, so that the insertion below has a list to
    // work on.
    if (!has_list) file.Visit({page, {}}, [](ObjCursor& c) { c.Put("Annots", Value::Array()); });
    file.Visit({page, {{"Annots"}}}, [&](ObjCursor& c) {
        if (c.Kind() != corvan::engine::ObjKind::Array) throw corvan::Error("The page's /Annots is not an array");
        c.Insert(c.Size(), Value::Reference(annot));
    });
}

// Page `index`, counted from 0, or null past the end of the document, which WordsOf reads as a
// page without words.
std::unique_ptr<corvan::Page> PageOf(const std::shared_ptr<corvan::Document>& document, int index) {
    if (index >= document->File().PageCount()) return nullptr;
    return std::make_unique<corvan::Page>(document, document->File().PageObjectNumber(index));
}

}  // namespace

ZDL_Exception ZDL_PDFDocAppendTextDiffPage(ZDL_PDFDoc doc, ZDL_Page page1, ZDL_Page page2, int32_t* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto document = Resolve(doc);
        // The resolved pages are temporaries that live until the whole call is done, so the raw
        // pointers stay valid inside AppendDiffPage.
        out = AppendDiffPage(*document, Resolve(page1).get(), Resolve(page2).get());
    });
}

ZDL_Exception ZDL_PDFDocAppendTextDiffDoc(ZDL_PDFDoc doc, ZDL_PDFDoc doc1, ZDL_PDFDoc doc2,
                                          const ZDL_DiffOptions* options, int32_t* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto document = Resolve(doc), first = Resolve(doc1), second = Resolve(doc2);
        corvan::RequireNoOptions(options);
        // The longer document sets the number of pages. Where the other has run out, PageOf gives
        // null and the whole page counts as changed.
        const int pages = std::max(first->File().PageCount(), second->File().PageCount());
        int changes = 0;
        for (int i = 0; i < pages; ++i) {
            const auto a = PageOf(first, i), b = PageOf(second, i);
            changes += AppendDiffPage(*document, a.get(), b.get());
        }
        out = changes;
    });
}

ZDL_Exception ZDL_PDFDocHighlightTextDiff(ZDL_PDFDoc doc1, ZDL_PDFDoc doc2, const ZDL_DiffOptions* options,
                                          int32_t* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto first = Resolve(doc1), second = Resolve(doc2);
        corvan::RequireNoOptions(options);
        // Only pages that both documents have are compared, so neither PageOf below gives null.
        // Further pages of the longer document are neither marked nor counted.
        const int pages = std::min(first->File().PageCount(), second->File().PageCount());
        int changes = 0;
        for (int i = 0; i < pages; ++i) {
            const auto a = PageOf(first, i), b = PageOf(second, i);
            const PageWords wa = WordsOf(a.get()), wb = WordsOf(b.get());
            const auto [only_a, only_b] = Changed(wa, wb);
            // Each document is marked with its own words that the other lacks, in one annotation a
            // page: reddish in the first, greenish in the second. A page without changes gets
            // none.
            std::vector<text::Quad> qa, qb;
            for (size_t k = 0; k < only_a.size(); ++k) {
                if (only_a[k]) qa.push_back(wa.quads[k]);
            }
            for (size_t k = 0; k < only_b.size(); ++k) {
                if (only_b[k]) qb.push_back(wb.quads[k]);
            }
            AddHighlight(*first, a->ObjectNumber(), qa, {1, 0.6, 0.6});
            AddHighlight(*second, b->ObjectNumber(), qb, {0.6, 1, 0.6});
            changes += int(qa.size() + qb.size());
        }
        out = changes;
    });
}

ZDL_Exception ZDL_PDFDocAddHighlights(ZDL_PDFDoc doc, ZDL_UString hilite) {
    return Guard([&] {
        const auto document = Resolve(doc);
        corvan::Highlights highlights;
        highlights.Load(corvan::TextOf(hilite, "hilite"));
        const auto items = highlights.Items();
        const int pages = document->File().PageCount();
        // All page numbers are checked against the page count before the first highlight is added,
        // so one that is too high leaves the document unmarked.
        for (const auto& item : items) {
            if (item.page > pages) throw corvan::Error("A highlight lies on page " + std::to_string(item.page));
        }
        for (const auto& item : items) {
            // Items count pages from 1, PageObjectNumber from 0.
            AddHighlight(*document, document->File().PageObjectNumber(item.page - 1), item.quads, {1, 1, 0});
        }
    });
}
