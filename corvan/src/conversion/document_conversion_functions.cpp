// Conversions to PDF driven a page at a time, which report their progress and can be cancelled between pages.
#include <algorithm>
#include <mutex>

#include "content/object_reading.hpp"
#include "conversion/office.hpp"
#include "conversion/text_pages.hpp"
#include "corvan/conversion.h"
#include "engine/document_conversion.hpp"
#include "engine/import.hpp"
#include "engine/page_tree.hpp"
#include "filters/filter.hpp"
#include "runtime/files.hpp"
#include "runtime/strings.hpp"

namespace corvan::conversion {

// Documents of many kinds are converted into a target PDF one page at a time. Start builds a
// DocumentConversion from bytes and a kind; its constructor prepares the source and fixes the page
// total, and each NextPage appends one page to the target. Convert and TryConvert are loops over
// NextPage, and the status is worked out from the stored error and the two page counts. A failed
// page ends the conversion for good, as does cancelling an unfinished one. The class does not lock
// itself: the exported functions hold its mutex around their calls.
class DocumentConversion {
public:
    /// Reads `bytes` of `kind` (a file extension, or "office" for an office document whose kind its bytes tell):
    /// every kind that the whole conversion into PDF takes.
    DocumentConversion(std::shared_ptr<Document> target, ZDL_PDFDoc handle, std::string bytes, const std::string& kind)
        : m_target(std::move(target)), m_handle(handle) {
        // The order of these tests decides who converts: PDF and text are taken before the engine
        // is asked, and the engine is asked before the office suite, so it wins for a kind that
        // both accept.
        if (kind == "pdf") {
            m_pdf = engine::PdfFile::FromBuffer(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        } else if (kind == "txt" || kind == "text") {
            m_text = std::make_shared<Document>(engine::PdfFile::Empty());
            // All the text is laid out here, so the page total is known before the first NextPage.
            AppendTextPages(*m_text, bytes, nullptr);
        } else if (kind != "office" && engine::CanConvertToPdf(kind)) {
            // The one branch that leaves page conversion for later: NextPage asks m_pages for each
            // page as it is needed.
            m_pages = std::make_unique<engine::PageConversion>(std::move(bytes), kind);
        } else if (kind == "office" || office::IsOfficeKind(kind)) {
            // The office suite converts the whole document at once; its pages are then taken one at a time.
            const std::string pdf = office::ToPdf(bytes, kind == "office" ? "" : kind);
            // An error from the office suite leaves the constructor, so it is returned by the call
            // that creates the conversion and never shows up in ErrorText.
            m_pdf = engine::PdfFile::FromBuffer(reinterpret_cast<const uint8_t*>(pdf.data()), pdf.size());
        } else {
            throw Error("Files of the kind \"" + kind +
                        "\" cannot be converted: PDF, XPS, EPUB, FB2, CBZ, SVG, HTML, images, text and office "
                        "documents can");
        }
        // m_source only points into m_text or m_pdf, which this object owns. It stays null for
        // m_pages, and NextPage tells the two ways of working apart by that.
        m_source = m_text ? &m_text->File() : m_pdf.get();
        m_total = m_source ? m_source->PageCount() : m_pages->PageCount();
    }

    // Public because callers must lock it before using any member below. It is not recursive, so
    // code that runs under the lock, such as the reader passed to Query, must not lock it again.
    std::mutex mutex;

    ZDL_PDFDoc Doc() const { return m_handle; }
    int Converted() const { return m_done; }
    int Total() const { return m_total; }
    bool Cancelled() const { return m_cancelled; }
    const std::string& ErrorText() const { return m_error; }
    const std::vector<std::string>& Warnings() const { return m_warnings; }
    void Cancel() {
        // An earlier error is kept, and a finished conversion gets none. Cancelling after 3 of 5
        // pages turns the status into Failure; after 5 of 5 it stays Success, though Cancelled()
        // is true in both cases.
        if (m_done < m_total && m_error.empty()) m_error = "The conversion was cancelled";
        m_cancelled = true;
    }
    ZDL_ConversionStatus Status() const {
        // The error is tested before the counts. A source with no pages and no error is a Success
        // from the start, as 0 equals 0.
        if (!m_error.empty()) return ZDL_ConversionStatus_Failure;
        return m_done == m_total ? ZDL_ConversionStatus_Success : ZDL_ConversionStatus_Incomplete;
    }

    void NextPage() {
        if (m_cancelled) throw Error("The conversion was cancelled");
        if (!m_error.empty()) throw Error(m_error);
        // Thrown outside the try block, so asking for one page too many is an error of that call
        // only and does not turn a Success into a Failure.
        if (m_done >= m_total) throw Error("Every page is converted");
        try {
            // Declared out here so that a file made for a single page lives until CopyPages has
            // read from it.
            std::unique_ptr<engine::PdfFile> page_file;
            engine::PdfFile* source = m_source;
            int number = 0;
            if (source) {
                // m_done doubles as the zero-based index of the next page: with 2 pages done,
                // index 2 is the third.
                number = source->PageObjectNumber(m_done);
            } else {
                page_file = m_pages->Page(m_done, m_warnings);
                source = page_file.get();
                // A file from m_pages is made for this one page, so its index is 0 whatever m_done
                // is.
                number = source->PageObjectNumber(0);
            }
            auto& file = m_target->File();
            const int copy = engine::CopyPages(file, *source, {number}, false).at(0);
            // The page count is asked for each time, so the copy goes to the end even if the
            // caller added pages to the target between two calls.
            engine::InsertPage(file, file.PageCount(), copy);
            // Counted only once the page is in the target, so after a failure m_done is still the
            // index of the page that failed.
            ++m_done;
        } catch (const Error& error) {
            // Keeping the text makes the failure last: Status answers Failure from now on, and
            // later calls throw the same text instead of trying the page again.
            m_error = error.what();
            throw;
        }
    }

private:
    // Shared ownership keeps the document object alive for as long as the conversion exists;
    // m_handle is only stored to be given back by Doc().
    std::shared_ptr<Document> m_target;
    ZDL_PDFDoc m_handle;
    std::unique_ptr<engine::PdfFile> m_pdf;
    std::shared_ptr<Document> m_text;     // the pages of a text file, laid out
    engine::PdfFile* m_source = nullptr;  // the pages of one of those two, whole
    std::unique_ptr<engine::PageConversion> m_pages;
    int m_total = 0, m_done = 0;
    bool m_cancelled = false;
    std::string m_error;
    std::vector<std::string> m_warnings;
};

}  // namespace corvan::conversion

namespace corvan {
// Tells the handle functions which class stands behind this handle type. It must come before the
// first Resolve or Register that uses the type.
template <>
struct HandleObject<ZDL_DocumentConversion> {
    using type = conversion::DocumentConversion;
};
}  // namespace corvan

using corvan::Error;
using corvan::Guard;
using corvan::Out;
using corvan::Resolve;
using corvan::conversion::DocumentConversion;

namespace {

// Null and an empty dictionary pass. A dictionary with even one entry is refused, so that a caller
// is not left believing an option took effect.
void RequireNoOptions(ZDL_Obj options) {
    if (!options) return;
    const auto node = Resolve(options);
    if (corvan::content::KindAt(*node->Doc(), node->Address()) != corvan::engine::ObjKind::Dict)
        throw Error("The options of a conversion are a dictionary");
    size_t size = 0;
    node->Visit([&](corvan::engine::ObjCursor& c) { size = c.Size(); });
    if (size) throw Error("No options of this conversion are defined: give an empty dictionary or none");
}

std::string KindOfPath(const std::string& path) {
    const size_t slash = path.find_last_of('/'), dot = path.find_last_of('.');
    // A dot before the last slash belongs to a folder: "/a.b/file" has its dot at 2 and its slash
    // at 4, and is refused. "Report.DOCX" gives "docx". A name ending in a dot gives an empty
    // kind, which Start refuses.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        throw Error("The file \"" + path + "\" has no extension to tell its kind");
    std::string kind = path.substr(dot + 1);
    // The unsigned char matters: std::tolower is undefined for negative values, which a plain char
    // may hold for bytes above 127.
    std::transform(kind.begin(), kind.end(), kind.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return kind;
}

// Reads from the filter's current position until a read returns 0 bytes. The handle is not taken
// over, so it is still the caller's to end.
std::string ReadFilter(ZDL_Filter in_stream) {
    const auto filter = Resolve(in_stream);
    filter->RequireInput();
    std::string bytes;
    uint8_t chunk[65536];
    while (const size_t got = filter->Read(chunk, sizeof chunk)) bytes.append(reinterpret_cast<char*>(chunk), got);
    return bytes;
}

/// A new conversion of `bytes` into the document `doc` (null: a new one, which ends with the conversion).
ZDL_DocumentConversion Start(ZDL_PDFDoc* doc, std::string bytes, const std::string& kind, ZDL_Obj options) {
    // Tested before a document is opened, so refused options leave nothing to undo.
    RequireNoOptions(options);
    if (kind.empty()) throw Error("The kind of the document cannot be told from its bytes");
    const bool own = doc == nullptr;
    // A null doc asks for a new document, while a doc that points to a null handle is a mistake by
    // the caller.
    if (!own && !*doc) throw Error("The document to convert into is null");
    const ZDL_PDFDoc handle = own ? corvan::Document::Open(corvan::engine::PdfFile::Empty()) : *doc;
    try {
        auto conversion = std::make_shared<DocumentConversion>(Resolve(handle), handle, std::move(bytes), kind);
        const ZDL_DocumentConversion made = corvan::Register<ZDL_DocumentConversion>(std::move(conversion));
        // Only a document opened here is tied to the conversion; one the caller passed in keeps
        // its own lifetime.
        if (own) corvan::SetOwner(handle, made);
        return made;
    } catch (...) {
        // If the constructor throws, for instance on an unknown kind, the document opened above
        // would otherwise stay registered with nobody knowing its handle.
        if (own) corvan::Unregister(handle);
        throw;
    }
}

/// The kind of a document from its bytes: that of the engine's kinds, or "office" for the packages and files of
/// the office suites, which a package of pictures (CBZ) would otherwise be taken for.
std::string KindOfBytes(const std::string& bytes) {
    // Only the first 4096 bytes are searched. That can work because a zip file stores its entry
    // names uncompressed, each one ahead of its entry's data.
    const std::string_view head = std::string_view(bytes).substr(0, 4096);
    const auto has = [&](std::string_view part) { return head.find(part) != std::string_view::npos; };
    const bool zip = head.starts_with("PK\x03\x04");
    // The folder names count only together with the zip mark, so a plain text that mentions
    // "word/" is not taken for an office document.
    if ((zip && (has("word/") || has("xl/") || has("ppt/") || has("application/vnd.oasis.opendocument"))) ||
        head.starts_with("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") || head.starts_with("{\\rtf"))
        return "office";
    return corvan::engine::KindOfContent(bytes);
}

// The common path of the calls that return a value: it resolves the handle, locks the conversion
// and stores what `read` returns. If `read` throws, nothing is assigned to the result.
template <class T, class Read>
ZDL_Exception Query(ZDL_DocumentConversion self, T* result, Read&& read) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto conversion = Resolve(self);
        std::lock_guard lock(conversion->mutex);
        out = read(*conversion);
    });
}

}  // namespace

ZDL_Exception ZDL_ConvertStreamingPdfConversionWithPath(ZDL_UString in_filename, ZDL_Obj options,
                                                        ZDL_DocumentConversion* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const std::string& path = corvan::TextOf(in_filename, "in_filename");
        // The kind comes from the name alone, without a look at the bytes: a Word document named
        // "a.pdf" is read as a PDF.
        out = Start(nullptr, corvan::ReadWholeFile(path), KindOfPath(path), options);
    });
}

ZDL_Exception ZDL_ConvertStreamingPdfConversionWithPdfAndPath(ZDL_PDFDoc* in_pdfdoc, ZDL_UString in_filename,
                                                              ZDL_Obj options, ZDL_DocumentConversion* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // Has to be caught here, because Start would take a null pointer as a request for a new
        // document.
        if (!in_pdfdoc) throw Error("The document is null");
        const std::string& path = corvan::TextOf(in_filename, "in_filename");
        out = Start(in_pdfdoc, corvan::ReadWholeFile(path), KindOfPath(path), options);
    });
}

ZDL_Exception ZDL_ConvertStreamingPdfConversionWithFilter(ZDL_Filter in_stream, ZDL_Obj options,
                                                          ZDL_DocumentConversion* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        std::string bytes = ReadFilter(in_stream);
        // Worked out before the bytes are moved into Start, as they cannot be relied on
        // afterwards.
        const std::string kind = KindOfBytes(bytes);
        out = Start(nullptr, std::move(bytes), kind, options);
    });
}

ZDL_Exception ZDL_ConvertStreamingPdfConversionWithPdfAndFilter(ZDL_PDFDoc* in_pdfdoc, ZDL_Filter in_stream,
                                                                ZDL_Obj options, ZDL_DocumentConversion* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        if (!in_pdfdoc) throw Error("The document is null");
        std::string bytes = ReadFilter(in_stream);
        const std::string kind = KindOfBytes(bytes);
        out = Start(in_pdfdoc, std::move(bytes), kind, options);
    });
}

ZDL_Exception ZDL_DocumentConversionConvert(ZDL_DocumentConversion self) {
    return Guard([&] {
        const auto conversion = Resolve(self);
        // The lock is held for the whole loop, so other calls on this conversion wait until it
        // ends. A caller that wants to show progress or cancel between pages uses ConvertNextPage.
        std::lock_guard lock(conversion->mutex);
        // Continues from wherever the conversion stands: after 2 single pages of 5, it converts
        // the other 3.
        while (conversion->Status() == ZDL_ConversionStatus_Incomplete && !conversion->Cancelled())
            conversion->NextPage();
        // An error inside the loop is thrown by NextPage itself. This line answers for a
        // conversion that had failed or been cancelled before the call.
        if (conversion->Status() == ZDL_ConversionStatus_Failure) throw Error(conversion->ErrorText());
    });
}

// Unlike Convert, a page that fails is not an error of this call but a Failure status, whose text
// GetErrorString gives.
ZDL_Exception ZDL_DocumentConversionTryConvert(ZDL_DocumentConversion self, ZDL_ConversionStatus* result) {
    return Query(self, result, [](DocumentConversion& conversion) {
        try {
            while (conversion.Status() == ZDL_ConversionStatus_Incomplete && !conversion.Cancelled())
                conversion.NextPage();
        } catch (const Error&) {
            // The conversion keeps its failure, and the status answers it.
        }
        return conversion.Status();
    });
}

ZDL_Exception ZDL_DocumentConversionConvertNextPage(ZDL_DocumentConversion self) {
    return Guard([&] {
        const auto conversion = Resolve(self);
        std::lock_guard lock(conversion->mutex);
        // Throws once every page is done, so callers should test the status or the count before
        // each call.
        conversion->NextPage();
    });
}

ZDL_Exception ZDL_DocumentConversionGetDoc(ZDL_DocumentConversion self, ZDL_PDFDoc* result) {
    // If the conversion opened this document itself, the document ends with it, so the caller must
    // finish with the handle before destroying the conversion.
    return Query(self, result, [](DocumentConversion& c) { return c.Doc(); });
}

ZDL_Exception ZDL_DocumentConversionGetConversionStatus(ZDL_DocumentConversion self, ZDL_ConversionStatus* result) {
    return Query(self, result, [](DocumentConversion& c) { return c.Status(); });
}

ZDL_Exception ZDL_DocumentConversionCancelConversion(ZDL_DocumentConversion self) {
    return Guard([&] {
        const auto conversion = Resolve(self);
        std::lock_guard lock(conversion->mutex);
        conversion->Cancel();
    });
}

ZDL_Exception ZDL_DocumentConversionIsCancelled(ZDL_DocumentConversion self, bool* result) {
    return Query(self, result, [](DocumentConversion& c) { return c.Cancelled(); });
}

ZDL_Exception ZDL_DocumentConversionHasProgressTracking(ZDL_DocumentConversion self, bool* result) {
    return Query(self, result, [](DocumentConversion&) { return true; });
}

ZDL_Exception ZDL_DocumentConversionGetProgress(ZDL_DocumentConversion self, double* result) {
    return Query(self, result, [](DocumentConversion& c) {
        // With no pages the division would be 0 by 0; 1.0 agrees with the Success that Status
        // gives then. With 3 of 4 pages done the result is 0.75.
        return c.Total() == 0 ? 1.0 : double(c.Converted()) / double(c.Total());
    });
}

ZDL_Exception ZDL_DocumentConversionGetProgressLabel(ZDL_DocumentConversion self, ZDL_UString* result) {
    return Query(self, result, [](DocumentConversion& c) {
        // Counts finished pages, so an 8-page conversion starts at "Page 0 of 8".
        return corvan::NewUString("Page " + std::to_string(c.Converted()) + " of " + std::to_string(c.Total()));
    });
}

ZDL_Exception ZDL_DocumentConversionGetNumConvertedPages(ZDL_DocumentConversion self, uint32_t* result) {
    return Query(self, result, [](DocumentConversion& c) { return uint32_t(c.Converted()); });
}

ZDL_Exception ZDL_DocumentConversionGetErrorString(ZDL_DocumentConversion self, ZDL_UString* result) {
    return Query(self, result, [](DocumentConversion& c) { return corvan::NewUString(c.ErrorText()); });
}

ZDL_Exception ZDL_DocumentConversionGetNumWarnings(ZDL_DocumentConversion self, uint32_t* result) {
    // The count can grow while pages are converted, since NextPage hands the list to m_pages.
    return Query(self, result, [](DocumentConversion& c) { return uint32_t(c.Warnings().size()); });
}

ZDL_Exception ZDL_DocumentConversionGetWarningString(ZDL_DocumentConversion self, uint32_t index, ZDL_UString* result) {
    return Query(self, result, [&](DocumentConversion& c) {
        // Indexes start at 0: with 2 warnings, 0 and 1 are valid and 2 throws.
        if (index >= c.Warnings().size())
            throw Error("There is no warning " + std::to_string(index) + " of " + std::to_string(c.Warnings().size()));
        return corvan::NewUString(c.Warnings()[index]);
    });
}

ZDL_Exception ZDL_DocumentConversionDestroy(ZDL_DocumentConversion* self) {
    return Guard([&] {
        if (!self) throw Error("The conversion is null");
        // The caller's handle is cleared only after this succeeds; if it throws, the handle keeps
        // its value.
        corvan::Unregister(*self);
        *self = nullptr;
    });
}
