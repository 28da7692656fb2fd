// The encoders and decoders of the PDF standard's general filters, fed in pieces so that chains stream.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace corvan::filters {

using Bytes = std::vector<uint8_t>;

/// One direction of one filter. Input comes in pieces of any size; output is appended.
class Codec {
public:
    virtual ~Codec() = default;
    /// Takes bytes and appends what they make. Gives how many it took: all, unless a decoder met its end marker.
    virtual size_t Feed(std::span<const uint8_t> in, Bytes& out) = 0;
    /// Appends what can be given out now while the data stays open (an encoder's flush point).
    virtual void Sync(Bytes& out) { (void)out; }
    /// The input has ended: appends the rest (an encoder's end marker); a decoder whose data was cut short throws.
    virtual void Finish(Bytes& out) = 0;
    /// A decoder that has met its end marker takes nothing more.
    virtual bool Ended() const { return false; }
};

/// The numbers of a /DecodeParms dictionary that the general filters use, with the standard's defaults.
struct DecodeParams {
    int predictor = 1;
    int colors = 1;
    int bits_per_component = 8;
    int columns = 1;
    int early_change = 1;
};

/// zlib's levels: -1 (its default) and 0 (stored) to 9 (smallest).
std::unique_ptr<Codec> NewFlateEncoder(int level);
std::unique_ptr<Codec> NewFlateDecoder();
/// All of `data` Flate-encoded at zlib's default level.
Bytes Deflated(std::string_view data);
/// `line_width` characters a line, or one line when 0.
std::unique_ptr<Codec> NewASCIIHexEncoder(uint32_t line_width);
std::unique_ptr<Codec> NewASCIIHexDecoder();
std::unique_ptr<Codec> NewASCII85Encoder(uint32_t line_width);
std::unique_ptr<Codec> NewASCII85Decoder();
std::unique_ptr<Codec> NewRunLengthEncoder();
std::unique_ptr<Codec> NewRunLengthDecoder();
std::unique_ptr<Codec> NewLZWEncoder(int early_change);
std::unique_ptr<Codec> NewLZWDecoder(int early_change);
/// Undoes a TIFF (2) or PNG (10 to 15) predictor; 1 is none and gives null.
std::unique_ptr<Codec> NewPredictorDecoder(const DecodeParams& params);
/// `first`, then `second` on what it makes.
std::unique_ptr<Codec> Pipe(std::unique_ptr<Codec> first, std::unique_ptr<Codec> second);

/// The decoder of a filter named as in a /Filter entry (full names and the inline-image abbreviations).
std::unique_ptr<Codec> NewDecoder(std::string_view name, const DecodeParams& params);
/// The full name of a general filter, from either form; an unknown or image-only filter is an error.
std::string_view FullFilterName(std::string_view name);

}  // namespace corvan::filters
