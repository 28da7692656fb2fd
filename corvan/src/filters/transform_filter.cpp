/*
 * A codec sits between the caller and the attached filter and turns bytes on their way through.
 * Reads pull chunks from beneath into m_in, feed them to the codec and hand out m_out; writes feed
 * the codec and pass its output straight down. A codec holds state for one direction and only
 * moves forward, so m_used fixes the direction and a seek back starts over with a new codec from
 * m_start. FlushAll ends written data, after which no more is accepted.
 */
#include "filters/transform_filter.hpp"

#include <algorithm>
#include <cstring>

namespace corvan::filters {

TransformFilter::TransformFilter(std::string name, std::string decode_name, CodecMaker make, size_t chunk)
    : m_name(std::move(name)), m_decode_name(std::move(decode_name)), m_make(std::move(make)), m_chunk(chunk) {
    // The first codec is made here, so parameters that its maker refuses throw at construction and
    // not at the first read.
    Start();
}

void TransformFilter::Start() {
    m_codec = m_make();
    m_in.clear();
    m_in_at = 0;
    m_out.clear();
    m_out_at = 0;
    m_produced = 0;
    m_used = Direction::None;
    m_finished = false;
}

void TransformFilter::OnAttach() {
    Start();
    Restart();
    // Where the source stands now is where this data begins, and GoTo returns there to decode
    // again.
    m_start = Attached()->IsInput() ? Attached()->Tell() : 0;
}

void TransformFilter::Use(Direction direction) {
    if (m_used != Direction::None && m_used != direction) {
        throw Error("The " + m_name + " filter has been " + (m_used == Direction::Input ? "read" : "written") +
                    ", and its chain has changed direction since");
    }
    m_used = direction;
}

size_t TransformFilter::Produce(uint8_t* out, size_t size) {
    Use(Direction::Input);
    return Next(out, size);
}

size_t TransformFilter::Next(uint8_t* out, size_t size) {
    // A codec may take input and give nothing yet, so the loop runs until there is a byte to hand
    // out or the data is over.
    while (m_out_at == m_out.size()) {
        m_out.clear();
        m_out_at = 0;
        // Tested only once m_out is drained, so that the bytes made by Finish still reach the
        // caller.
        if (m_finished) return 0;
        if (m_codec->Ended()) {
            // Past its end marker a decoder still checks what it holds, a predictor's last row.
            m_codec->Finish(m_out);
            m_finished = true;
            continue;
        }
        if (m_in_at == m_in.size()) {
            m_in.resize(m_chunk);
            m_in.resize(Attached()->Read(m_in.data(), m_chunk));
            m_in_at = 0;
            // An empty read means the source is at its end, even though the codec has seen no end
            // marker.
            if (m_in.empty()) {
                m_codec->Finish(m_out);
                m_finished = true;
                continue;
            }
        }
        m_in_at += m_codec->Feed({m_in.data() + m_in_at, m_in.size() - m_in_at}, m_out);
    }
    const size_t count = std::min(size, m_out.size() - m_out_at);
    std::memcpy(out, m_out.data() + m_out_at, count);
    m_out_at += count;
    m_produced += count;
    return count;
}

// Decodes and drops up to count bytes; fewer come back only when the data ends first.
uint64_t TransformFilter::Discard(uint64_t count) {
    uint8_t scratch[16384];
    uint64_t done = 0;
    while (done < count) {
        const size_t got = Next(scratch, size_t(std::min<uint64_t>(sizeof scratch, count - done)));
        if (got == 0) break;
        done += got;
    }
    return done;
}

void TransformFilter::GoTo(uint64_t target) {
    // Going back from 500 to 200 means seeking the source to m_start, making a new codec and
    // dropping 200 bytes. Going forward drops only the difference.
    if (target < m_produced) {
        Attached()->SeekTo(m_start);
        const Direction used = m_used;
        Start();
        // Start forgets the direction, but a seek must not free the filter to change it.
        m_used = used;
    }
    const uint64_t missing = target - m_produced;
    if (Discard(missing) < missing) {
        throw Error("Position " + std::to_string(target) + " is past the end of the " + m_name + " data, at " +
                    std::to_string(m_produced));
    }
}

void TransformFilter::MoveTo(uint64_t target) {
    Use(Direction::Input);
    const uint64_t here = m_produced;
    try {
        GoTo(target);
    } catch (...) {
        // A failed move leaves the reader where it was, and the error goes on after that.
        GoTo(here);
        throw;
    }
}

uint64_t TransformFilter::DataLength() {
    if (Mode() == Direction::Output) return Tell();
    RequireInput();
    if (!CanSeek()) {
        throw Error("The length of the " + m_name + " data is not known before it is read, and its source cannot seek");
    }
    Use(Direction::Input);
    const uint64_t here = m_produced;
    // The only way to learn the length is to decode to the end; GoTo then decodes again up to the
    // old position.
    const uint64_t length = here + Discard(UINT64_MAX);
    GoTo(here);
    return length;
}

void TransformFilter::Accept(std::span<const uint8_t> bytes) {
    Use(Direction::Output);
    if (m_finished) throw Error("The " + m_name + " data has been ended by flushing the whole chain");
    Bytes made;
    const size_t taken = m_codec->Feed(bytes, made);
    Attached()->Write(made);
    // What was decoded before the end marker has already gone down when this throws.
    if (taken < bytes.size()) throw Error("Bytes follow the end of the " + m_name + " data");
}

void TransformFilter::Flush() {
    if (Mode() == Direction::None) throw Error("The " + m_name + " filter has no attached filter to flush into");
    if (Mode() == Direction::Input) {
        // What was read ahead and not decoded goes back beneath, which then stands just after this data.
        if (m_in_at < m_in.size()) Attached()->PutBack({m_in.data() + m_in_at, m_in.size() - m_in_at});
        // These bytes now belong to the filter beneath, and keeping them here would deliver them
        // twice.
        m_in.clear();
        m_in_at = 0;
        return;
    }
    Use(Direction::Output);
    if (m_finished) return;
    Bytes made;
    m_codec->Sync(made);
    Attached()->Write(made);
}

void TransformFilter::FlushAll() {
    if (Mode() == Direction::Output && !m_finished) {
        Use(Direction::Output);
        Bytes made;
        m_codec->Finish(made);
        // Set before the write, so that a write that throws does not lead to a second Finish on
        // the same codec.
        m_finished = true;
        Attached()->Write(made);
    } else {
        // With nothing attached Flush throws, so the call beneath is not reached.
        Flush();
    }
    Attached()->FlushAll();
}

std::shared_ptr<TransformFilter> NewEncodeFilter(std::string_view encode_name, CodecMaker make, size_t chunk,
                                                 std::shared_ptr<Filter> input) {
    std::string decode_name(encode_name);
    // The last six letters are taken to be "Encode", so "FlateEncode" becomes "FlateDecode"; a
    // shorter name would make replace throw.
    decode_name.replace(decode_name.size() - 6, 6, "Decode");
    auto filter = std::make_shared<TransformFilter>(std::string(encode_name), decode_name, std::move(make), chunk);
    if (input) filter->Attach(std::move(input));
    return filter;
}

std::shared_ptr<TransformFilter> NewDecodeFilter(std::string_view name, const DecodeParams& params, size_t chunk,
                                                 std::shared_ptr<Filter> input) {
    const std::string full(FullFilterName(name));
    // The maker holds its own copies of the parameters and the name, since it runs again at each
    // attach and each seek back.
    auto filter = std::make_shared<TransformFilter>(
        full, "", [params, full] { return NewDecoder(full, params); }, chunk);
    if (input) filter->Attach(std::move(input));
    return filter;
}

}  // namespace corvan::filters
