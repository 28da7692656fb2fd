// ASCIIHex and ASCII85: bytes as printable text.
#include <cstdio>
#include <string>

#include "filters/codec.hpp"
#include "runtime/errors.hpp"

namespace corvan::filters {

namespace {

// PDF counts 0 (null) and 12 (form feed) as white space, but not 11 (vertical tab).
bool IsPdfWhitespace(uint8_t c) {
    return c == 0 || c == 9 || c == 10 || c == 12 || c == 13 || c == 32;
}

std::string CharName(uint8_t c) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", c);
    return text;
}

/// Appends characters, breaking lines after `width` of them (never when 0).
class LineBreaker {
public:
    explicit LineBreaker(uint32_t width) : m_width(width) {}
    // The break comes before the character that would not fit, so output never ends in a newline.
    // With a width of 4, the fifth character brings the first break. The column lasts across
    // calls, so lines do not depend on how input is cut up.
    void Put(Bytes& out, uint8_t c) {
        if (m_width != 0 && m_column == m_width) {
            out.push_back('\n');
            m_column = 0;
        }
        out.push_back(c);
        ++m_column;
    }

private:
    uint32_t m_width;
    uint32_t m_column = 0;
};

class ASCIIHexEncoder final : public Codec {
public:
    explicit ASCIIHexEncoder(uint32_t line_width) : m_lines(line_width) {}
    size_t Feed(std::span<const uint8_t> in, Bytes& out) override {
        static constexpr char kDigits[] = "0123456789ABCDEF";
        for (uint8_t byte : in) {
            // High half first: 0x4F gives '4', then 'F'. A break may fall between the two, which a
            // decoder skips as white space.
            m_lines.Put(out, kDigits[byte >> 4]);
            m_lines.Put(out, kDigits[byte & 15]);
        }
        return in.size();
    }
    void Finish(Bytes& out) override { m_lines.Put(out, '>'); }

private:
    LineBreaker m_lines;
};

// Joins digits in pairs. The first digit of a pair waits in m_high, where -1 means none, so a pair
// may be split between two calls of Feed.
class ASCIIHexDecoder final : public Codec {
public:
    size_t Feed(std::span<const uint8_t> in, Bytes& out) override {
        for (size_t at = 0; at < in.size(); ++at) {
            const uint8_t c = in[at];
            if (IsPdfWhitespace(c)) continue;
            if (c == '>') {
                m_ended = true;
                Finish(out);
                // The count includes the '>', so the caller knows where the data after it begins.
                return at + 1;
            }
            const int digit = Digit(c);
            if (digit < 0) throw Error("The ASCIIHex data holds the character " + CharName(c));
            if (m_high < 0) {
                m_high = digit;
            } else {
                out.push_back(uint8_t(m_high << 4 | digit));
                m_high = -1;
            }
        }
        return in.size();
    }
    /// A last odd digit counts as followed by 0; a missing '>' is taken as the end.
    void Finish(Bytes& out) override {
        if (m_high >= 0) out.push_back(uint8_t(m_high << 4));
        // Reset so that a further Finish, after the one made at '>', adds nothing.
        m_high = -1;
    }
    bool Ended() const override { return m_ended; }

private:
    static int Digit(uint8_t c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }
    int m_high = -1;
    bool m_ended = false;
};

// Gathers four bytes, the first in the highest place, and writes them as five base 85 digits from
// '!' up. An unfinished group waits in m_group and m_size for the next Feed.
class ASCII85Encoder final : public Codec {
public:
    explicit ASCII85Encoder(uint32_t line_width) : m_lines(line_width) {}
    size_t Feed(std::span<const uint8_t> in, Bytes& out) override {
        for (uint8_t byte : in) {
            m_group = m_group << 8 | byte;
            if (++m_size == 4) {
                // Only a full group is shortened to 'z'. A last single zero byte goes through
                // Finish and becomes "!!".
                if (m_group == 0) {
                    m_lines.Put(out, 'z');
                } else {
                    PutGroup(out, 5);
                }
                m_group = 0;
                m_size = 0;
            }
        }
        return in.size();
    }
    void Finish(Bytes& out) override {
        // A last group of n bytes, padded with zeros, gives its first n + 1 characters.
        if (m_size > 0) {
            const int size = m_size;
            // Moves the bytes to the top of the group: the single byte 0x4D becomes 0x4D000000,
            // whose first two digits are 24 and 63, written as '9' and '`'.
            m_group <<= 8 * (4 - size);
            PutGroup(out, size + 1);
        }
        m_group = 0;
        m_size = 0;
        m_lines.Put(out, '~');
        m_lines.Put(out, '>');
    }

private:
    void PutGroup(Bytes& out, int count) {
        uint8_t digits[5];
        uint32_t value = m_group;
        // Division yields the lowest digit first, so the array is filled from its end.
        for (int i = 4; i >= 0; --i) {
            digits[i] = uint8_t('!' + value % 85);
            value /= 85;
        }
        for (int i = 0; i < count; ++i) m_lines.Put(out, digits[i]);
    }

    LineBreaker m_lines;
    uint32_t m_group = 0;
    int m_size = 0;
};

// Turns five digits back into four bytes. Group and '~' are remembered between calls, so both a
// group and the end marker may be split over pieces, and white space may stand between '~' and
// '>'.
class ASCII85Decoder final : public Codec {
public:
    size_t Feed(std::span<const uint8_t> in, Bytes& out) override {
        for (size_t at = 0; at < in.size(); ++at) {
            const uint8_t c = in[at];
            if (IsPdfWhitespace(c)) continue;
            if (m_tilde) {
                if (c != '>') throw Error("The ASCII85 data has '~' without '>' after it");
                // Must be set before Finish, which otherwise takes the '~' for an unfinished
                // marker and throws.
                m_ended = true;
                Finish(out);
                return at + 1;
            }
            if (c == '~') {
                m_tilde = true;
            } else if (c == 'z') {
                // 'z' stands for four whole zero bytes, so it may come only between groups.
                if (m_size != 0) throw Error("The ASCII85 data has 'z' inside a group");
                out.insert(out.end(), 4, 0);
            } else if (c >= '!' && c <= 'u') {
                m_group = m_group * 85 + (c - '!');
                if (++m_size == 5) PutGroup(out, 4);
            } else {
                throw Error("The ASCII85 data holds the character " + CharName(c));
            }
        }
        return in.size();
    }
    /// A missing "~>" is taken as the end; a last group of one character is an error.
    void Finish(Bytes& out) override {
        if (m_tilde && !m_ended) throw Error("The ASCII85 data ends after '~'");
        // One digit holds less than a byte, so no output could be made from it.
        if (m_size == 1) throw Error("The ASCII85 data ends with a group of one character");
        if (m_size > 1) {
            const int size = m_size;
            // Missing digits count as 84, the highest, to make up for what the encoder cut off.
            // Digits 24 and 63 become 1292118999, whose top byte is 0x4D again; padding with zeros
            // would give 0x4C.
            for (int i = size; i < 5; ++i) m_group = m_group * 85 + 84;
            PutGroup(out, size - 1);
        }
    }
    bool Ended() const override { return m_ended; }

private:
    void PutGroup(Bytes& out, int count) {
        // Five digits reach 85^5 - 1 = 4437053124, which is more than 32 bits hold. That is why
        // m_group has 64 bits and is checked here.
        if (m_group > UINT32_MAX) throw Error("The ASCII85 data has a group above 2^32 - 1");
        for (int i = 0; i < count; ++i) out.push_back(uint8_t(m_group >> (24 - 8 * i)));
        m_group = 0;
        m_size = 0;
    }

    uint64_t m_group = 0;
    int m_size = 0;
    bool m_tilde = false;
    bool m_ended = false;
};

}  // namespace

std::unique_ptr<Codec> NewASCIIHexEncoder(uint32_t line_width) {
    return std::make_unique<ASCIIHexEncoder>(line_width);
}
std::unique_ptr<Codec> NewASCIIHexDecoder() {
    return std::make_unique<ASCIIHexDecoder>();
}
std::unique_ptr<Codec> NewASCII85Encoder(uint32_t line_width) {
    return std::make_unique<ASCII85Encoder>(line_width);
}
std::unique_ptr<Codec> NewASCII85Decoder() {
    return std::make_unique<ASCII85Decoder>();
}

}  // namespace corvan::filters
