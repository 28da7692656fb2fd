// Flate through zlib, linked statically so that Node's own zlib never answers for it.
#include <zlib.h>

#include <algorithm>
#include <string>

#include "filters/codec.hpp"
#include "runtime/errors.hpp"
#include "runtime/settings.hpp"

namespace corvan::filters {

namespace {

constexpr size_t kStep = 16384;
constexpr size_t kPiece = size_t(1) << 30;  // zlib counts in 32 bits

std::string ZlibMessage(const z_stream& stream, int code) {
    return stream.msg ? stream.msg : "zlib code " + std::to_string(code);
}

/// Runs `step` (deflate or inflate) once with `flush`, into room for kStep more bytes at the end of `out`, which
/// keeps what it wrote; gives zlib's code.
int StepInto(z_stream& stream, Bytes& out, int (*step)(z_streamp, int), int flush) {
    const size_t at = out.size();
    out.resize(at + kStep);
    stream.next_out = out.data() + at;
    stream.avail_out = uInt(kStep);
    const int code = step(&stream, flush);
    out.resize(at + kStep - stream.avail_out);
    return code;
}

class FlateEncoder final : public Codec {
public:
    explicit FlateEncoder(int level) {
        if (level < -1 || level > 9) throw Error("Unknown Flate compression level " + std::to_string(level));
        // -1 is the library's default, which ZDL_CorvanSetDefaultFlateCompressionLevel sets, not zlib's.
        if (level == -1) level = settings::FlateLevel();
        if (deflateInit(&m_stream, level) != Z_OK) throw Error("The Flate encoder cannot start");
    }
    ~FlateEncoder() override { deflateEnd(&m_stream); }

    size_t Feed(std::span<const uint8_t> in, Bytes& out) override {
        for (size_t at = 0; at < in.size(); at += kPiece)
            Run(in.subspan(at, std::min(kPiece, in.size() - at)), out, Z_NO_FLUSH);
        return in.size();
    }
    void Sync(Bytes& out) override { Run({}, out, Z_SYNC_FLUSH); }
    void Finish(Bytes& out) override { Run({}, out, Z_FINISH); }

private:
    void Run(std::span<const uint8_t> in, Bytes& out, int flush) {
        m_stream.next_in = const_cast<Bytef*>(in.data());
        m_stream.avail_in = uInt(in.size());
        for (;;) {
            const int code = StepInto(m_stream, out, deflate, flush);
            if (code == Z_STREAM_ERROR) throw Error("The Flate encoder failed: " + ZlibMessage(m_stream, code));
            if (flush == Z_FINISH ? code == Z_STREAM_END : m_stream.avail_in == 0 && m_stream.avail_out != 0) break;
        }
    }

    z_stream m_stream{};
};

class FlateDecoder final : public Codec {
public:
    FlateDecoder() {
        if (inflateInit(&m_stream) != Z_OK) throw Error("The Flate decoder cannot start");
    }
    ~FlateDecoder() override { inflateEnd(&m_stream); }

    size_t Feed(std::span<const uint8_t> in, Bytes& out) override {
        size_t taken = 0;
        while (taken < in.size() && !m_ended) {
            const size_t piece = std::min(kPiece, in.size() - taken);
            taken += piece - Run(in.subspan(taken, piece), out);
        }
        return taken;
    }
    void Finish(Bytes&) override {
        // An empty stream is empty data; one cut short is an error.
        if (!m_ended && m_stream.total_in != 0) throw Error("The Flate data ends before its end");
    }
    bool Ended() const override { return m_ended; }

private:
    /// Inflates one piece and gives how much of it is left over.
    size_t Run(std::span<const uint8_t> in, Bytes& out) {
        m_stream.next_in = const_cast<Bytef*>(in.data());
        m_stream.avail_in = uInt(in.size());
        for (;;) {
            const int code = StepInto(m_stream, out, inflate, Z_NO_FLUSH);
            if (code == Z_STREAM_END) {
                m_ended = true;
                break;
            }
            if (code == Z_NEED_DICT || code == Z_DATA_ERROR || code == Z_MEM_ERROR || code == Z_STREAM_ERROR) {
                throw Error("The Flate data is corrupt: " + ZlibMessage(m_stream, code));
            }
            if (code == Z_BUF_ERROR || (m_stream.avail_in == 0 && m_stream.avail_out != 0)) break;
        }
        return m_stream.avail_in;
    }

    z_stream m_stream{};
    bool m_ended = false;
};

}  // namespace

std::unique_ptr<Codec> NewFlateEncoder(int level) {
    return std::make_unique<FlateEncoder>(level);
}

std::unique_ptr<Codec> NewFlateDecoder() {
    return std::make_unique<FlateDecoder>();
}

Bytes Deflated(std::string_view data) {
    Bytes out;
    auto encoder = NewFlateEncoder(-1);
    encoder->Feed({reinterpret_cast<const uint8_t*>(data.data()), data.size()}, out);
    encoder->Finish(out);
    return out;
}

}  // namespace corvan::filters
