// The downloader as the library hands it out: an input filter over the remote file, and the byte source that a
// document opened from it reads.
#pragma once

#include <memory>

#include "download/session.hpp"
#include "engine/byte_source.hpp"
#include "filters/filter.hpp"

namespace corvan::download {

class Downloader final : public filters::Filter, public engine::ByteSource {
public:
    Downloader(const ZDL_DownloaderCallbacks& table, uint64_t size);
    ~Downloader() override;

    std::string_view Name() const override { return "Downloader"; }
    filters::Direction Mode() const override { return filters::Direction::Input; }
    bool CanSeek() const override { return true; }

    uint64_t Size() const override { return m_session->Size(); }
    int64_t Read(uint64_t offset, uint8_t* out, size_t size, std::string& why) noexcept override {
        return m_session->Read(offset, out, size, why);
    }
    bool Complete() const override { return m_session->Complete(); }
    uint64_t FirstMissing(uint64_t first, uint64_t end) const override { return m_session->FirstMissing(first, end); }

    Session& session() { return *m_session; }

protected:
    size_t Produce(uint8_t* out, size_t size) override;
    void MoveTo(uint64_t target) override;
    uint64_t DataLength() override { return m_session->Size(); }

private:
    std::shared_ptr<Session> m_session;
    uint64_t m_read = 0;
};

/// The downloader behind a filter handle; any other filter is an error.
std::shared_ptr<Downloader> DownloaderOf(ZDL_Filter handle);

}  // namespace corvan::download
