// The flat interface of text extraction.
#include <optional>
#include <vector>

#include "annotations/annot.hpp"
#include "corvan/text.h"
#include "page/page.hpp"
#include "runtime/strings.hpp"
#include "text/text_output.hpp"
#include "text/text_records.hpp"

using corvan::TextPage;
namespace text = corvan::text;
using namespace corvan::text::records;

ZDL_Exception ZDL_TextExtractorCreate(ZDL_TextExtractor* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = corvan::Register<ZDL_TextExtractor>(std::make_shared<corvan::TextExtractor>());
    });
}

ZDL_Exception ZDL_TextExtractorDestroy(ZDL_TextExtractor te) {
    return Guard([&] { corvan::Unregister(te); });
}

// Reads the page with the extractor's present settings and makes the result current. A later
// change of direction or layers affects only the next begin. Replacing the result ends the handles
// of the previous page's lines, words and styles.
ZDL_Exception ZDL_TextExtractorBegin(ZDL_TextExtractor te, ZDL_Page page, const ZDL_Rect* clip_ptr, uint32_t flags) {
    return Guard([&] {
        const auto extractor = Resolve(te);
        const auto resolved = Resolve(page);
        CheckFlags(flags, kBeginFlags, "text extraction flags");
        std::optional<corvan::Box> clip;
        if (clip_ptr) {
            clip = corvan::Box{clip_ptr->x1, clip_ptr->y1, clip_ptr->x2, clip_ptr->y2};
            // The check comes before the corners are put in order, as comparing them means nothing
            // with NaN. The corners themselves may come in either order.
            if (!clip->Finite()) throw corvan::Error("The clip rectangle must be finite");
            clip = clip->Normalized();
        }
        text::Model model = corvan::ReadPageText(*resolved, flags, clip, extractor->RightToLeft(), extractor->Layers());
        auto read = std::make_shared<TextPage>(std::move(model), te);
        // The source page is noted before Replace publishes the result, so no other thread finds
        // it half filled.
        read->document = resolved->Doc();
        read->page_object = resolved->ObjectNumber();
        extractor->Replace(read, te);
    });
}

ZDL_Exception ZDL_TextExtractorGetTextUnderAnnot(ZDL_TextExtractor te, ZDL_Annot annot, ZDL_UString* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // Current throws when no page has been begun. The text is taken from the page last read,
        // and nothing here compares that page with the annotation's own.
        const auto page = Resolve(te)->Current();
        const auto annotation = corvan::annotations::AnnotOf(annot);
        // Markup over text names the text by its quadrilaterals; other annotations by their rectangle.
        std::vector<corvan::Box> regions;
        const std::vector<double> quads = annotation->Numbers("QuadPoints");
        // Each quadrilateral is eight numbers, x and y in turn, and an incomplete group at the end
        // is ignored. The box around its points does not depend on their order: 10 700 60 700 10
        // 688 60 688 gives 10, 688, 60, 700. A slanted quadrilateral is widened to its upright
        // box.
        for (size_t i = 0; i + 8 <= quads.size(); i += 8) {
            corvan::Box box{quads[i], quads[i + 1], quads[i], quads[i + 1]};
            for (size_t k = 0; k < 8; k += 2) {
                box = {std::min(box.x1, quads[i + k]), std::min(box.y1, quads[i + k + 1]),
                       std::max(box.x2, quads[i + k]), std::max(box.y2, quads[i + k + 1])};
            }
            regions.push_back(box);
        }
        // This also covers a /QuadPoints with fewer than eight numbers, which yields no region.
        if (regions.empty()) regions.push_back(annotation->Rect());
        out = corvan::NewUString(text::TextInside(page->model, regions));
    });
}

ZDL_Exception ZDL_TextExtractorSetOCGContext(ZDL_TextExtractor te, ZDL_OCGContext ctx) {
    return Guard([&] {
        const auto extractor = Resolve(te);
        // A null context clears an earlier choice, so later begins go back to the default
        // configuration.
        extractor->SetLayers(ctx ? Resolve(ctx) : nullptr);
    });
}

ZDL_Exception ZDL_TextExtractorSetRightToLeftLanguage(ZDL_TextExtractor te, bool rtl) {
    // Kept for later begins; the text already read stays in its order.
    return Guard([&] { Resolve(te)->SetRightToLeft(rtl); });
}

ZDL_Exception ZDL_TextExtractorGetRightToLeftLanguage(ZDL_TextExtractor te, bool* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = Resolve(te)->RightToLeft();
    });
}

ZDL_Exception ZDL_TextExtractorGetWordCount(ZDL_TextExtractor te, int32_t* result) {
    return OnPage(te, [&](TextPage& page) { Out(result, "result") = int32_t(page.model.words.size()); });
}

ZDL_Exception ZDL_TextExtractorGetNumLines(ZDL_TextExtractor te, int32_t* result) {
    return OnPage(te, [&](TextPage& page) { Out(result, "result") = int32_t(page.model.lines.size()); });
}

ZDL_Exception ZDL_TextExtractorGetAsText(ZDL_TextExtractor te, bool dehyphen, ZDL_UString* result) {
    return OnPage(te, [&](TextPage& page) {
        auto& out = Out(result, "result");
        out = corvan::NewUString(text::PlainText(page.model, dehyphen));
    });
}

ZDL_Exception ZDL_TextExtractorGetAsXML(ZDL_TextExtractor te, uint32_t xml_output_flags, ZDL_UString* result) {
    return OnPage(te, [&](TextPage& page) {
        auto& out = Out(result, "result");
        // Unknown flags are refused before any XML is built.
        CheckFlags(xml_output_flags, kXmlFlags, "XML output flags");
        out = corvan::NewUString(text::Xml(page.model, xml_output_flags));
    });
}

ZDL_Exception ZDL_TextExtractorGetFirstLine(ZDL_TextExtractor te, ZDL_TextExtractorLine* result) {
    return OnPage(te, [&](TextPage& page) {
        auto& out = Out(result, "result");
        // On a page without lines, index 0 is already past the end, so the result is the null
        // record that ends a walk.
        out = page.LineRecord(0);
    });
}

ZDL_Exception ZDL_TextExtractorGetAsTextWithOffsets(ZDL_TextExtractor te, ZDL_UString* text, ZDL_IntList* offsets) {
    return OnPage(te, [&](TextPage& page) {
        auto& text_out = Out(text, "text");
        auto& offsets_out = Out(offsets, "offsets");
        // Text and offsets come from a single pass over the model, so they belong together. Each
        // is moved out of the result separately, which leaves the other intact.
        auto result = text::WithOffsets(page.model);
        corvan::FillList(offsets_out, std::move(result.offsets));
        text_out = corvan::NewUString(std::move(result.text));
    });
}

ZDL_Exception ZDL_TextExtractorGetQuads(ZDL_TextExtractor te, const ZDL_Matrix2D* mtx, ZDL_DoubleList* result) {
    return OnPage(te, [&](TextPage& page) {
        auto& out = Out(result, "result");
        corvan::FillList(out, text::Quads(page.model, MatrixOr(mtx)));
    });
}

ZDL_Exception ZDL_TextExtractorCmptSemanticInfo(ZDL_TextExtractor te, const ZDL_Matrix2D* mtx, ZDL_DoubleList* result) {
    return OnPage(te, [&](TextPage& page) {
        auto& out = Out(result, "result");
        corvan::FillList(out, text::SemanticInfo(page.model, MatrixOr(mtx)));
    });
}

// ---- Lines

// ---- Words

// ---- Styles
