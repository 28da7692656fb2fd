// LZW with 9- to 12-bit codes, as the PDF standard has it: 256 clears the table, 257 ends the data, and with
// EarlyChange 1 the code width grows one code early.
#include <unordered_map>

#include "filters/codec.hpp"
#include "runtime/errors.hpp"

namespace corvan::filters {

namespace {

constexpr uint32_t kClear = 256;
constexpr uint32_t kEnd = 257;
constexpr uint32_t kFirst = 258;
constexpr uint32_t kTableSize = 4096;

int CheckedEarlyChange(int early_change) {
    if (early_change != 0 && early_change != 1) {
        throw Error("Unknown LZW EarlyChange " + std::to_string(early_change) + ": it is 0 or 1");
    }
    return early_change;
}

/// The code width that the decoder reads with, which both sides follow.
class CodeWidth {
public:
    explicit CodeWidth(int early_change) : m_early(early_change) {}
    uint32_t Bits() const { return m_bits; }
    uint32_t Next() const { return m_next; }
    void Clear() {
        m_next = kFirst;
        m_bits = 9;
    }
    void Added() {
        // The count stops at 4096, the number of codes that 12 bits can name.
        if (m_next < kTableSize) ++m_next;
        // With EarlyChange 1 the width becomes 10 when m_next reaches 511, and with 0 when it
        // reaches 512. It stays at 12 from then on until a clear.
        if (m_next + m_early >= (1u << m_bits) && m_bits < 12) ++m_bits;
    }

private:
    int m_early;
    uint32_t m_next = kFirst;
    uint32_t m_bits = 9;
};

class LZWDecoder final : public Codec {
public:
    explicit LZWDecoder(int early_change) : m_width(CheckedEarlyChange(early_change)) {
        for (uint32_t i = 0; i < 256; ++i) m_table[i] = {0, uint8_t(i), uint8_t(i), 1};
    }

    size_t Feed(std::span<const uint8_t> in, Bytes& out) override {
        for (size_t at = 0; at < in.size();) {
            // At most 11 unread bits wait here, so with the new byte 19 are needed and the 24 kept
            // are enough.
            m_bits = (m_bits << 8 | in[at++]) & 0xFFFFFF;
            m_count += 8;
            // The width is asked for anew with each code, since Decode may have changed it.
            while (m_count >= m_width.Bits()) {
                m_count -= m_width.Bits();
                // For example, after the bytes 80 0B at width 9, m_count is 7 and 0x800B >> 7
                // gives 256, a clear; the low 7 bits wait for the next byte.
                const uint32_t code = (m_bits >> m_count) & ((1u << m_width.Bits()) - 1);
                if (code == kEnd) {
                    m_ended = true;
                    // The byte that holds the end code counts as taken, its spare bits are
                    // dropped, and what follows is left to the caller.
                    return at;
                }
                Decode(code, out);
            }
        }
        return in.size();
    }
    /// A missing end code is taken as the end.
    void Finish(Bytes&) override {}
    bool Ended() const override { return m_ended; }

private:
    struct Entry {
        uint16_t prefix;
        uint8_t byte;
        uint8_t first;
        uint16_t length;
    };

    void Decode(uint32_t code, Bytes& out) {
        if (code == kClear) {
            m_width.Clear();
            m_previous = -1;
            return;
        }
        const uint32_t next = m_width.Next();
        // The first code after a clear, or at the very start, has no string before it to extend,
        // so it adds no entry and must be a plain byte.
        if (m_previous < 0) {
            if (code >= 256) throw Error("The LZW data starts with code " + std::to_string(code));
            out.push_back(uint8_t(code));
            m_previous = int(code);
            return;
        }
        if (code > next || (code == next && next >= kTableSize)) {
            throw Error("The LZW data has code " + std::to_string(code) + " before it is defined");
        }
        const Entry& previous = m_table[m_previous];
        // A code equal to next names the entry being made right now, which is the previous string
        // plus that string's own first byte. For example, "aaa" comes as 97, 258: when 258 arrives
        // it is not in the table yet, and becomes "aa".
        const uint8_t first = code == next ? previous.first : m_table[code].first;
        if (next < kTableSize) {
            // The entry is stored before Put runs, because Put may have to spell out this very
            // code.
            m_table[next] = {uint16_t(m_previous), first, previous.first, uint16_t(previous.length + 1)};
        }
        m_width.Added();
        Put(code, out);
        m_previous = int(code);
    }

    // The prefix chain runs from a string's last byte to its first, so the stored length makes the
    // room and the bytes are filled in from the end backwards.
    void Put(uint32_t code, Bytes& out) {
        const size_t length = m_table[code].length;
        out.resize(out.size() + length);
        uint8_t* end = out.data() + out.size();
        for (size_t i = 0; i < length; ++i) {
            *--end = m_table[code].byte;
            code = m_table[code].prefix;
        }
    }

    CodeWidth m_width;
    Entry m_table[kTableSize];
    int m_previous = -1;
    uint32_t m_bits = 0;
    uint32_t m_count = 0;
    bool m_ended = false;
};

class LZWEncoder final : public Codec {
public:
    explicit LZWEncoder(int early_change) : m_width(CheckedEarlyChange(early_change)) {}

    size_t Feed(std::span<const uint8_t> in, Bytes& out) override {
        if (!m_started) {
            Put(kClear, out);
            m_started = true;
        }
        for (uint8_t byte : in) {
            if (m_string < 0) {
                m_string = byte;
                continue;
            }
            // The pair of string code and next byte makes a unique key: code 258 with byte 0x41 is
            // 0x10241.
            const uint32_t key = uint32_t(m_string) << 8 | byte;
            if (auto found = m_codes.find(key); found != m_codes.end()) {
                m_string = found->second;
                continue;
            }
            // The longest known string goes out, and the byte that did not fit it begins the next
            // one.
            PutCode(uint32_t(m_string), out);
            m_codes.emplace(key, m_next++);
            m_string = byte;
            // Clear while the decoder, one entry behind, still has room.
            if (m_next >= kTableSize - 2) {
                // The clear code must be written before the width is reset, as the decoder still
                // reads it at the old width. The byte in m_string stays pending and becomes the
                // first code of the new table.
                Put(kClear, out);
                m_width.Clear();
                m_codes.clear();
                m_next = kFirst;
                m_first = true;
            }
        }
        return in.size();
    }
    void Finish(Bytes& out) override {
        // Empty input still gives clear and end, 18 bits that are padded to 80 40 40.
        if (!m_started) Put(kClear, out);
        if (m_string >= 0) PutCode(uint32_t(m_string), out);
        Put(kEnd, out);
        if (m_count > 0) out.push_back(uint8_t(m_bits << (8 - m_count)));
        m_bits = m_count = 0;
    }

private:
    /// A data code, after which the decoder adds an entry unless it is the first since a clear.
    void PutCode(uint32_t code, Bytes& out) {
        Put(code, out);
        if (!m_first) m_width.Added();
        m_first = false;
    }
    void Put(uint32_t code, Bytes& out) {
        m_bits = m_bits << m_width.Bits() | code;
        m_count += m_width.Bits();
        while (m_count >= 8) {
            m_count -= 8;
            out.push_back(uint8_t(m_bits >> m_count));
        }
        // Only the bits not yet written stay, at most 7, so adding a 12-bit code cannot overflow
        // m_bits.
        m_bits &= (1u << m_count) - 1;
    }

    CodeWidth m_width;
    std::unordered_map<uint32_t, uint32_t> m_codes;
    uint32_t m_next = kFirst;
    int m_string = -1;
    bool m_first = true;
    bool m_started = false;
    uint32_t m_bits = 0;
    uint32_t m_count = 0;
};

}  // namespace

std::unique_ptr<Codec> NewLZWEncoder(int early_change) {
    return std::make_unique<LZWEncoder>(early_change);
}
std::unique_ptr<Codec> NewLZWDecoder(int early_change) {
    return std::make_unique<LZWDecoder>(early_change);
}

}  // namespace corvan::filters
