// The flat interface of downloaders.
#include "corvan/download.h"
#include "download/downloader.hpp"
#include "open_document/document.hpp"
#include "runtime/strings.hpp"

using corvan::Guard;
using corvan::Out;
using corvan::Resolve;
using corvan::download::Downloader;
using corvan::download::DownloaderOf;

namespace {

/// The downloader that `doc` reads, or null for a document that is not remote.
std::shared_ptr<Downloader> RemoteOf(ZDL_PDFDoc doc) {
    return std::dynamic_pointer_cast<Downloader>(Resolve(doc)->File().Source());
}

}  // namespace

ZDL_Exception ZDL_DownloaderCreate(const ZDL_DownloaderCallbacks* table, uint64_t file_size, ZDL_UString reserved,
                                   ZDL_Downloader* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        if (table == nullptr || table->source == nullptr) throw corvan::Error("The callback table names no address");
        if (file_size == 0) throw corvan::Error("A remote file cannot be empty");
        if (reserved != nullptr && !corvan::TextOf(reserved, "reserved").empty()) {
            throw corvan::Error("The reserved argument must be empty");
        }
        out = corvan::filters::Filter::Publish(std::make_shared<Downloader>(*table, file_size));
    });
}

ZDL_Exception ZDL_PDFDocDownloaderInitialize(ZDL_PDFDoc doc, ZDL_Downloader downloader) {
    return Guard([&] {
        const auto document = Resolve(doc);
        const auto remote = DownloaderOf(downloader);
        if (document->File().Source().get() != static_cast<corvan::engine::ByteSource*>(remote.get())) {
            throw corvan::Error("The document was not opened from this downloader");
        }
        remote->session().Initialize(doc, document, document->File().PageCount());
    });
}

ZDL_Exception ZDL_PDFDocDownloadPages(ZDL_PDFDoc doc, const int32_t* pages, uint32_t count, bool visible,
                                      bool background) {
    return Guard([&] {
        if (pages == nullptr && count != 0) throw corvan::Error("The page list is null");
        const auto remote = RemoteOf(doc);
        if (remote) remote->session().Want(std::vector<int32_t>(pages, pages + count), visible, background);
    });
}

ZDL_Exception ZDL_DownloaderIsLinearizationValid(ZDL_Downloader downloader, bool* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = DownloaderOf(downloader)->session().LinearizationValid();
    });
}

ZDL_Exception ZDL_DownloaderStop(ZDL_Downloader downloader) {
    return Guard([&] { DownloaderOf(downloader)->session().Stop(); });
}

ZDL_Exception ZDL_PDFDocGetDownloadedByteCount(ZDL_PDFDoc doc, uint64_t* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto remote = RemoteOf(doc);
        out = remote ? remote->session().Received() : 0;
    });
}

ZDL_Exception ZDL_PDFDocGetTotalRemoteByteCount(ZDL_PDFDoc doc, uint64_t* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto remote = RemoteOf(doc);
        out = remote ? remote->Size() : 0;
    });
}
