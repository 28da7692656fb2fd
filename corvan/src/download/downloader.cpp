#include "download/downloader.hpp"

#include "runtime/errors.hpp"

namespace corvan::download {

Downloader::Downloader(const ZDL_DownloaderCallbacks& table, uint64_t size)
    : m_session(std::make_shared<Session>(table, size)) {}

Downloader::~Downloader() {
    m_session->Stop();
}

size_t Downloader::Produce(uint8_t* out, size_t size) {
    std::string why;
    const int64_t got = m_session->Read(m_read, out, size, why);
    if (got < 0) throw Error(why);
    m_read += uint64_t(got);
    return size_t(got);
}

void Downloader::MoveTo(uint64_t target) {
    if (target > m_session->Size()) {
        throw Error("Position " + std::to_string(target) + " is past the end of the remote file");
    }
    m_read = target;
}

std::shared_ptr<Downloader> DownloaderOf(ZDL_Filter handle) {
    auto downloader = std::dynamic_pointer_cast<Downloader>(Resolve(handle));
    if (!downloader) throw Error("The filter is not a downloader");
    return downloader;
}

}  // namespace corvan::download
