// RunLength: a length byte, then that many literal bytes or one byte to repeat; 128 ends the data.
#include "filters/codec.hpp"
#include "runtime/errors.hpp"

namespace corvan::filters {

namespace {

constexpr uint8_t kEnd = 128;
constexpr size_t kLongest = 128;

// The latest byte is held back with its count in m_run until a different one comes, while single
// bytes gather in m_literals. For example, "aab" gives FF 61 for the run, 00 62 for the literal,
// and 80 at the end.
class RunLengthEncoder final : public Codec {
public:
    size_t Feed(std::span<const uint8_t> in, Bytes& out) override {
        for (uint8_t byte : in) {
            if (m_run > 0 && byte == m_byte && m_run < kLongest) {
                ++m_run;
                continue;
            }
            EndRun(out);
            m_byte = byte;
            m_run = 1;
        }
        return in.size();
    }
    void Sync(Bytes& out) override {
        EndRun(out);
        PutLiterals(out);
    }
    void Finish(Bytes& out) override {
        Sync(out);
        out.push_back(kEnd);
    }

private:
    /// A run of two or more goes out as a run; a single byte joins the literals.
    void EndRun(Bytes& out) {
        if (m_run >= 2) {
            // Literals that wait came before the run, so they go out first.
            PutLiterals(out);
            // Runs of 2 to 128 give 255 down to 129, which never meets the end byte 128.
            out.push_back(uint8_t(257 - m_run));
            out.push_back(m_byte);
        } else if (m_run == 1) {
            m_literals.push_back(m_byte);
            // Sending at 128 literals keeps the length byte at 127 or less.
            if (m_literals.size() == kLongest) PutLiterals(out);
        }
        m_run = 0;
    }
    void PutLiterals(Bytes& out) {
        if (m_literals.empty()) return;
        out.push_back(uint8_t(m_literals.size() - 1));
        out.insert(out.end(), m_literals.begin(), m_literals.end());
        m_literals.clear();
    }

    Bytes m_literals;
    uint8_t m_byte = 0;
    size_t m_run = 0;
};

class RunLengthDecoder final : public Codec {
public:
    size_t Feed(std::span<const uint8_t> in, Bytes& out) override {
        size_t at = 0;
        while (at < in.size()) {
            if (m_literals > 0) {
                // When the input stops short, the rest of the literals stay counted in m_literals
                // for the next call.
                const size_t count = std::min(m_literals, in.size() - at);
                out.insert(out.end(), in.begin() + at, in.begin() + at + count);
                m_literals -= count;
                at += count;
            } else if (m_repeat > 0) {
                // The byte to repeat may come only with a later call, so m_repeat waits for it.
                out.insert(out.end(), m_repeat, in[at++]);
                m_repeat = 0;
            } else {
                const uint8_t length = in[at++];
                if (length == kEnd) {
                    m_ended = true;
                    // The end byte counts as taken, and the bytes after it are left to the caller.
                    return at;
                }
                if (length < kEnd) {
                    m_literals = size_t(length) + 1;
                } else {
                    // A length byte of 255 means 2 copies, and 129 means 128.
                    m_repeat = 257 - size_t(length);
                }
            }
        }
        return at;
    }
    /// A missing end byte is taken as the end; data cut inside a run is an error.
    void Finish(Bytes&) override {
        if (m_literals > 0 || m_repeat > 0) throw Error("The RunLength data ends inside a run");
    }
    bool Ended() const override { return m_ended; }

private:
    size_t m_literals = 0;
    size_t m_repeat = 0;
    bool m_ended = false;
};

}  // namespace

std::unique_ptr<Codec> NewRunLengthEncoder() {
    return std::make_unique<RunLengthEncoder>();
}
std::unique_ptr<Codec> NewRunLengthDecoder() {
    return std::make_unique<RunLengthDecoder>();
}

}  // namespace corvan::filters
