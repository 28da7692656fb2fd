// The flat interface of Zub: the conversions, the conversion a page at a time, and annotation appearances.
#include <mutex>

#include "conversion/documents.hpp"
#include "conversion/zub_writer.hpp"
#include "corvan/conversion.h"
#include "engine/file_state.hpp"
#include "filters/memory_filter.hpp"
#include "runtime/files.hpp"
#include "runtime/strings.hpp"

namespace corvan::conversion {

/// A conversion to Zub stepped by its caller; it keeps the document alive while it needs it.
class ZubMonitor {
public:
    // Only stores the document and the options. No page is converted until the first call of Next.
    ZubMonitor(std::shared_ptr<Document> document, ZubOptions options)
        : m_writer(std::move(document), std::move(options)) {}

    // Public because WithMonitor locks it from outside. The methods below do not lock, so whoever
    // calls them must hold it.
    std::mutex mutex;

    /// `self` is the monitor's own handle: the finished container's filter is ended with it.
    bool Next(ZDL_ConversionMonitor self) {
        // False comes only from a call made after the filter exists. A document of 3 pages takes
        // four steps that give true, three for the pages and one for the container, and the fifth
        // gives false.
        if (m_filter) return false;
        if (m_writer.PagesWritten() < m_writer.PageCount()) {
            m_writer.WriteNextPage();
        } else {
            // The member is set only once Finish and PublishInputOver have both returned. If
            // either throws, Ready stays false and the next call tries this step again.
            m_filter = filters::PublishInputOver(m_writer.Finish());
            SetOwner(m_filter, self);
        }
        return true;
    }
    bool Ready() const { return m_filter != nullptr; }
    // Counts pages, not steps, so it reaches the page count one step before Ready turns true.
    uint32_t Progress() const { return uint32_t(m_writer.PagesWritten()); }
    ZDL_Filter Filter() const {
        if (!m_filter) throw Error("The Zub container is not ready: step the conversion until it is");
        return m_filter;
    }

private:
    ZubWriter m_writer;
    ZDL_Filter m_filter = nullptr;
};

}  // namespace corvan::conversion

namespace corvan {
// Ties the handle type to its class, so that Resolve gives WithMonitor a ZubMonitor. A
// specialization has to be declared before the first use that would instantiate the template, so
// it stands above the functions.
template <>
struct HandleObject<ZDL_ConversionMonitor> {
    using type = conversion::ZubMonitor;
};
}  // namespace corvan

using corvan::Guard;
using corvan::Out;
using corvan::Resolve;
using corvan::conversion::ZubMonitor;

namespace {

// Runs the whole conversion in the calling thread and holds the finished container in memory as
// one string.
std::string ZubOfDocument(ZDL_PDFDoc doc, ZDL_Obj options) {
    return corvan::conversion::WriteZub(Resolve(doc), corvan::conversion::ReadZubOptions(options));
}

std::string ZubOfFile(ZDL_UString in_filename, ZDL_Obj options) {
    // The options are read before the file is opened, so a wrong option fails without the cost of
    // opening a document.
    const auto zub_options = corvan::conversion::ReadZubOptions(options);
    return corvan::conversion::WriteZub(corvan::conversion::OpenAnyDocument(corvan::TextOf(in_filename, "in_filename")),
                                        zub_options);
}

// Runs `body` on the monitor with its mutex held, so that calls from several threads on one
// monitor follow one another.
template <class Body>
ZDL_Exception WithMonitor(ZDL_ConversionMonitor monitor, Body&& body) {
    return Guard([&] {
        // Declared before the lock and therefore destroyed after it: the mutex lives inside the
        // monitor, which must not go away while the mutex is still held.
        const auto held = Resolve(monitor);
        std::lock_guard lock(held->mutex);
        body(*held);
    });
}

}  // namespace

ZDL_Exception ZDL_ConvertToZub(ZDL_PDFDoc in_pdfdoc, ZDL_UString output_filename, ZDL_Obj options) {
    return Guard([&] {
        const std::string path = corvan::TextOf(output_filename, "output_filename");
        // The path is checked before the conversion, so that a refused path does not cost a full
        // run.
        corvan::RequireFilePath(path);
        // The container is complete before the write begins. A conversion that throws leaves
        // whatever file is at the path as it was.
        corvan::WriteFileAtomically(path, ZubOfDocument(in_pdfdoc, options));
    });
}

ZDL_Exception ZDL_ConvertFileToZub(ZDL_UString in_filename, ZDL_UString output_filename, ZDL_Obj options) {
    return Guard([&] {
        const std::string path = corvan::TextOf(output_filename, "output_filename");
        corvan::RequireFilePath(path);
        corvan::WriteFileAtomically(path, ZubOfFile(in_filename, options));
    });
}

ZDL_Exception ZDL_ConvertToZubStream(ZDL_PDFDoc in_pdfdoc, ZDL_Obj options, ZDL_Filter* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // Assigned only after conversion and publishing have succeeded, so a failure hands out no
        // filter.
        out = corvan::filters::PublishInputOver(ZubOfDocument(in_pdfdoc, options));
    });
}

ZDL_Exception ZDL_ConvertFileToZubStream(ZDL_UString in_filename, ZDL_Obj options, ZDL_Filter* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = corvan::filters::PublishInputOver(ZubOfFile(in_filename, options));
    });
}

ZDL_Exception ZDL_ConvertToZubWithMonitor(ZDL_PDFDoc in_pdfdoc, ZDL_Obj options, ZDL_ConversionMonitor* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // Read before the copy is made, so that a wrong option fails before the document is
        // duplicated.
        auto options_read = corvan::conversion::ReadZubOptions(options);
        // The conversion works on a copy of its own, so that the caller may change or destroy the document.
        auto copy = std::make_shared<corvan::Document>(corvan::engine::CopyOf(Resolve(in_pdfdoc)->File()));
        auto monitor = std::make_shared<ZubMonitor>(std::move(copy), std::move(options_read));
        out = corvan::Register<ZDL_ConversionMonitor>(std::move(monitor));
    });
}

ZDL_Exception ZDL_ConversionMonitorNext(ZDL_ConversionMonitor monitor, bool* result) {
    return WithMonitor(monitor, [&](ZubMonitor& m) {
        auto& out = Out(result, "result");
        // The handle goes along because Next makes it the owner of the filter that the last step
        // publishes.
        out = m.Next(monitor);
    });
}

ZDL_Exception ZDL_ConversionMonitorReady(ZDL_ConversionMonitor monitor, bool* result) {
    return WithMonitor(monitor, [&](ZubMonitor& m) { Out(result, "result") = m.Ready(); });
}

ZDL_Exception ZDL_ConversionMonitorProgress(ZDL_ConversionMonitor monitor, uint32_t* result) {
    return WithMonitor(monitor, [&](ZubMonitor& m) { Out(result, "result") = m.Progress(); });
}

ZDL_Exception ZDL_ConversionMonitorFilter(ZDL_ConversionMonitor monitor, ZDL_Filter* result) {
    return WithMonitor(monitor, [&](ZubMonitor& m) { Out(result, "result") = m.Filter(); });
}

ZDL_Exception ZDL_ConversionMonitorDestroy(ZDL_ConversionMonitor monitor) {
    return Guard([&] {
        // Comes first so that a handle which Resolve refuses does not reach Unregister. The mutex
        // is not taken: a call still running in another thread holds its own shared pointer and
        // can finish its work.
        Resolve(monitor);
        corvan::Unregister(monitor);
    });
}
