// XFDF for the viewer: "MergeXFDF" brings annotations and field values in, "LoadAnnotations" gives them out.
#include <stdexcept>
#include <string>
#include <vector>

#include "core/arguments.h"
#include "corvan/forms.h"
#include "corvan/pdfdoc.h"
#include "node.js/packaging/headers/common/exception.h"
#include "node.js/packaging/headers/common/ustring.h"
#include "viewer/pdfworker.h"
#include "viewer/viewercommands.h"

namespace zandrel {

namespace {

using Common::ThrowOnError;

/// An FDF document, destroyed on every road.
class FDFDocOwner {
public:
    // A failed destroy is ignored rather than thrown, since this may run while another exception
    // is unwinding. If the library call that should have filled the handle failed and left it
    // null, there is nothing to destroy.
    ~FDFDocOwner() {
        if (m_doc) Common::IgnoreError(ZDL_FDFDocDestroy(m_doc));
    }
    // Gives a creating library call the place to write its handle. Meant for one fill per owner: a
    // second would overwrite the first handle, and only the last one is destroyed.
    ZDL_FDFDoc* out() { return &m_doc; }
    ZDL_FDFDoc get() const { return m_doc; }

private:
    ZDL_FDFDoc m_doc = nullptr;
};

// The empty dictionary is the sign of success, so it is posted only after the merge has returned;
// a throw leaves before it. A request without "xfdf" merges nothing and still gets this reply.
void MergeXFDF(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId,
               const std::shared_ptr<PDFDoc>& doc, uint32_t) {
    if (!doc) throw std::invalid_argument("Argument \"docId\" must be a handle string");
    MergeXFDFInto(worker, doc->GetHandle(), data.get("xfdf"), data.get("apdocs"));
    worker.PostReply(WorkerDictionary(), callbackId);
}

// An array in "pages" limits the export to those pages; anything else there, or no entry, exports
// the whole document. An empty array still counts as a choice and goes through an empty page set.
void LoadAnnotations(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId,
                     const std::shared_ptr<PDFDoc>& doc, uint32_t) {
    if (!doc) throw std::invalid_argument("Argument \"docId\" must be a handle string");
    FDFDocOwner fdf;
    const WorkerVar pages = data.get("pages");
    if (pages.is_array()) {
        const WorkerArray list = RequireArray(data, "pages");
        ZDL_PageSet set = nullptr;
        ThrowOnError(ZDL_PageSetCreate(&set));
        // Declared right after the set is created, so that a bad element or a failed library call
        // in the loop below still destroys the set.
        struct SetOwner {
            ZDL_PageSet set;
            ~SetOwner() { Common::IgnoreError(ZDL_PageSetDestroy(set)); }
        } owner{set};
        for (uint32_t i = 0; i < list.size(); ++i) {
            const WorkerVar page = list.get(i);
            // Null and Undefined elements pass this check and to_int reads them as 0. A fraction
            // is cut toward zero, so 2.7 adds page 2.
            if (!page.is_number() && !page.is_nullish()) ThrowArgumentError("pages element", kKindNumber);
            ThrowOnError(ZDL_PageSetAddPage(set, page.to_int()));
        }
        ThrowOnError(ZDL_PDFDocFDFExtractPageSet(doc->GetHandle(), set, ZDL_FDFExtractFlag_Both, fdf.out()));
    } else {
        ThrowOnError(ZDL_PDFDocFDFExtract(doc->GetHandle(), ZDL_FDFExtractFlag_Both, fdf.out()));
    }
    Common::UString text;
    ThrowOnError(ZDL_FDFDocSaveAsXFDFAsStringWithOptions(fdf.get(), "", text.out()));
    WorkerDictionary reply;
    // The text is converted to UTF-8 because the strings of a WorkerVar are plain bytes.
    reply.set("xfdfString", WorkerVar(text.ConvertToUtf8()));
    worker.PostReply(reply, callbackId);
}

}  // namespace

namespace {

/// Named appearance documents ride with an FDF document made of the text, which must be XML: the text is never
/// opened as a path.
void MergeWithAppearanceDocuments(PDFWorkerInstance& worker, ZDL_PDFDoc doc, const std::string& text,
                                  const WorkerDictionary& apdocs) {
    // The first character that is not blank must be '<': "  <xfdf" passes, while "/tmp/a.xfdf" and
    // a text of blanks only are refused. A text that starts with the UTF-8 byte order mark skips
    // this test, as the mark comes before the '<'.
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (text.rfind("\xEF\xBB\xBF", 0) != 0 && (first == std::string::npos || text[first] != '<'))
        throw std::invalid_argument("The XFDF text is not XML");
    std::vector<std::shared_ptr<PDFDoc>> documents;  // kept open for the merge
    std::vector<Common::UString> names;
    std::vector<ZDL_AppearanceDocument> records;
    // Each entry maps a name to a docId. One that is not a string stops the merge here, before the
    // target document has been touched.
    for (const auto& [name, docId] : apdocs) {
        if (!docId.is_string()) throw std::invalid_argument("Appearance document \"" + name + "\" must be a docId");
        documents.push_back(worker.GetDocReference(docId));
        names.push_back(Common::UString::FromUtf8(name));
    }
    records.reserve(documents.size());
    // The records hold bare handles, so they are built in a second pass, when both vectors have
    // stopped growing. The vectors must outlive the update call below.
    for (size_t i = 0; i < documents.size(); ++i) records.push_back({documents[i]->GetHandle(), names[i].get()});
    const Common::UString library_text = Common::UString::FromUtf8(text);
    FDFDocOwner fdf;
    ThrowOnError(ZDL_FDFDocCreateFromXFDF(library_text.get(), fdf.out()));
    ThrowOnError(ZDL_PDFDocFDFUpdateAppearanceDocs(doc, fdf.get(), records.data(), records.size()));
}

}  // namespace

// Chooses between two ways of merging. With a dictionary in `apdocs`, even an empty one, the text
// goes through an FDF document; with any other value there it is merged directly. A null or
// Undefined `xfdf` means there is nothing to merge, but an empty string is an error.
void MergeXFDFInto(PDFWorkerInstance& worker, ZDL_PDFDoc doc, const WorkerVar& xfdf, const WorkerVar& apdocs) {
    if (xfdf.is_nullish()) return;
    if (!xfdf.is_string()) throw std::invalid_argument("Argument \"xfdf\" must be a string");
    const std::string text = xfdf.to_string();
    ZANDREL_CHECK(!text.empty(), "zandrel::PDFWorkerInstance::XFDFMerge", "XFDF string is empty for XFDFMerge.");
    if (apdocs.is_dictionary()) return MergeWithAppearanceDocuments(worker, doc, text, WorkerDictionary(apdocs));
    // The text is parsed as XFDF, never opened as a path.
    const Common::UString library_text = Common::UString::FromUtf8(text);
    ThrowOnError(ZDL_PDFDocMergeXFDFString(doc, library_text.get(), ""));
}

// Merging changes the document and so registers as a write, while the export below registers as a
// read. The two have separate functions, so a caller can register one without the other.
void RegisterXFDFCommands(PDFWorkerInstance& worker) {
    worker.RegisterDocumentCommand("MergeXFDF", CommandMode::DocumentWrite, MergeXFDF);
}

void RegisterAnnotationExportCommand(PDFWorkerInstance& worker) {
    worker.RegisterDocumentCommand("LoadAnnotations", CommandMode::DocumentRead, LoadAnnotations);
}

}  // namespace zandrel
