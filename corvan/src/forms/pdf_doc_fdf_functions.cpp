// The flat interface of a document's form data exchange: extracting and merging FDF and XFDF.
#include "filters/filter.hpp"
#include "forms/fdf_exchange.hpp"
#include "forms/xfdf.hpp"
#include "open_document/pageset.hpp"
#include "runtime/strings.hpp"

using corvan::Error;
using corvan::Guard;
using corvan::Out;
using corvan::Resolve;
using corvan::TextOf;
using corvan::forms::FDFDocument;
using corvan::forms::PublishFDF;

namespace a = corvan::access;
namespace forms = corvan::forms;

namespace {

// Shared by both extract calls. A null `pages` stands for the whole document, which ExtractFDF is
// told by an empty list; that is why an empty page set must be handled before the list is passed
// on.
ZDL_Exception Extract(ZDL_PDFDoc doc, const std::vector<int>* pages, ZDL_FDFExtractFlag flag, ZDL_FDFDoc* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // Checked before the cast to forms::Extract below, which relies on both enumerations using
        // the same numbers.
        if (flag < 0 || flag > ZDL_FDFExtractFlag_Both)
            throw Error("Unknown extract flag " + std::to_string(int(flag)));
        const auto document = Resolve(doc);
        // An empty page set takes no page, unlike no page set at all.
        if (pages && pages->empty()) {
            // Without pages there are no annotations to take: the Annots flag gives an empty FDF,
            // and the other flags give the fields alone.
            out = PublishFDF(flag == ZDL_FDFExtractFlag_Annots
                                 ? FDFDocument::Create()
                                 : forms::ExtractFDF(*document, {}, forms::Extract::Fields));
            return;
        }
        out = PublishFDF(forms::ExtractFDF(*document, pages ? *pages : std::vector<int>{}, forms::Extract(flag)));
    });
}

void Merge(ZDL_PDFDoc doc, const std::string& xml, const char* options) {
    // What an XFDF holds is chosen when it is written; a merge takes all of it, so it has no options to obey.
    if (!corvan::CStringOf(options, "options").empty()) throw Error("The options of an XFDF merge must be empty");
    // The parsed FDF is a temporary whose handle no caller receives, so it has to be unregistered
    // here both after success and on an exception, which is then passed on.
    const auto fdf = forms::FDFFromXFDF(xml);
    try {
        forms::UpdateFromFDF(*Resolve(doc), *fdf);
    } catch (...) {
        corvan::Unregister(fdf->Handle());
        throw;
    }
    corvan::Unregister(fdf->Handle());
}

}  // namespace

ZDL_Exception ZDL_PDFDocFDFExtract(ZDL_PDFDoc doc, ZDL_FDFExtractFlag flag, ZDL_FDFDoc* result) {
    return Extract(doc, nullptr, flag, result);
}
ZDL_Exception ZDL_PDFDocFDFExtractPageSet(ZDL_PDFDoc doc, ZDL_PageSet pages_to_extract, ZDL_FDFExtractFlag flag,
                                          ZDL_FDFDoc* result) {
    return Guard([&] {
        const auto document = Resolve(doc);
        const auto pages = Resolve(pages_to_extract)->Pages(document->File().PageCount());
        // Extract has a Guard of its own and returns its error instead of throwing. The message is
        // copied into a string before the exception is destroyed, then thrown again for the outer
        // Guard.
        if (auto error = Extract(doc, &pages, flag, result)) {
            const std::string message = ZDL_GetFullMessage(error);
            ZDL_DestroyException(error);
            throw Error(message);
        }
    });
}
ZDL_Exception ZDL_PDFDocFDFMerge(ZDL_PDFDoc doc, ZDL_FDFDoc fdf_doc) {
    return Guard([&] { forms::UpdateFromFDF(*Resolve(doc), *Resolve(fdf_doc)); });
}
// Takes the same path as ZDL_PDFDocFDFMerge.
ZDL_Exception ZDL_PDFDocFDFUpdate(ZDL_PDFDoc doc, ZDL_FDFDoc fdf_doc) {
    return Guard([&] { forms::UpdateFromFDF(*Resolve(doc), *Resolve(fdf_doc)); });
}
ZDL_Exception ZDL_PDFDocFDFUpdateAppearanceDocs(ZDL_PDFDoc doc, ZDL_FDFDoc fdf_doc,
                                                const ZDL_AppearanceDocument* appearance_docs, size_t count) {
    return Guard([&] {
        // A null array is accepted only with a count of 0, which amounts to an update without
        // appearance documents.
        if (!appearance_docs && count != 0) throw Error("The appearance documents are null");
        std::vector<forms::AppearanceDocument> appearances;
        appearances.reserve(count);
        // All handles and names are resolved before the update starts, so a bad one leaves the
        // document untouched.
        for (size_t i = 0; i < count; ++i) {
            appearances.push_back({Resolve(appearance_docs[i].document), TextOf(appearance_docs[i].name, "name")});
        }
        forms::UpdateFromFDF(*Resolve(doc), *Resolve(fdf_doc), appearances);
    });
}
ZDL_Exception ZDL_PDFDocMergeXFDF(ZDL_PDFDoc doc, ZDL_Filter stream, const char* options) {
    return Guard([&] {
        const auto filter = Resolve(stream);
        filter->RequireInput();
        // Reads from the filter's present position to its end; building the string from the byte
        // range keeps zero bytes too.
        const auto bytes = filter->ReadRest();
        Merge(doc, std::string(bytes.begin(), bytes.end()), options);
    });
}
ZDL_Exception ZDL_PDFDocMergeXFDFString(ZDL_PDFDoc doc, ZDL_UString xfdf, const char* options) {
    return Guard([&] { Merge(doc, TextOf(xfdf, "xfdf"), options); });
}
