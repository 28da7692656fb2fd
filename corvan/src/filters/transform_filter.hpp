// A filter that runs a codec over the filter attached to it: read, it takes bytes from an input chain and gives
// what the codec makes of them; written, it gives what the codec makes to an output chain. So an encoder read
// over an input gives encoded bytes, and one written into a memory filter leaves encoded bytes there.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "filters/filter.hpp"

namespace corvan::filters {

using CodecMaker = std::function<std::unique_ptr<Codec>()>;

class TransformFilter final : public Filter {
public:
    /// `make` gives a fresh codec whenever the data starts anew; `chunk` is the size of each read beneath.
    TransformFilter(std::string name, std::string decode_name, CodecMaker make, size_t chunk);

    std::string_view Name() const override { return m_name; }
    std::string_view DecodeName() const override { return m_decode_name; }
    Direction Mode() const override { return Attached() ? Attached()->Mode() : Direction::None; }
    bool CanSeek() const override { return Mode() == Direction::Input && Attached()->CanSeek(); }
    void Flush() override;
    void FlushAll() override;

protected:
    size_t Produce(uint8_t* out, size_t size) override;
    void Accept(std::span<const uint8_t> bytes) override;
    void MoveTo(uint64_t target) override;
    uint64_t DataLength() override;
    bool TakesAttached() const override { return true; }
    void OnAttach() override;

private:
    void Start();
    void Use(Direction direction);
    size_t Next(uint8_t* out, size_t size);
    uint64_t Discard(uint64_t count);
    void GoTo(uint64_t target);

    std::string m_name;
    std::string m_decode_name;
    CodecMaker m_make;
    size_t m_chunk;
    std::unique_ptr<Codec> m_codec;
    Bytes m_in;  // read from beneath and not yet taken by the codec
    size_t m_in_at = 0;
    Bytes m_out;  // made by the codec and not yet given out
    size_t m_out_at = 0;
    uint64_t m_produced = 0;
    uint64_t m_start = 0;  // where the data begins in the filter beneath
    Direction m_used = Direction::None;
    bool m_finished = false;
};

/// An encoder, or a decoder, over `input` (which it takes over; null leaves it to be attached later).
std::shared_ptr<TransformFilter> NewEncodeFilter(std::string_view encode_name, CodecMaker make, size_t chunk,
                                                 std::shared_ptr<Filter> input);
std::shared_ptr<TransformFilter> NewDecodeFilter(std::string_view name, const DecodeParams& params, size_t chunk,
                                                 std::shared_ptr<Filter> input);

}  // namespace corvan::filters
