// Finding a decoder by the name a /Filter entry gives.
#include <array>
#include <string>
#include <utility>

#include "filters/codec.hpp"
#include "runtime/errors.hpp"

namespace corvan::filters {

namespace {

// Each pair is a short name, then the full one. FullFilterName returns the view held here, which
// points at a string literal, so the result outlives the `name` it was asked with.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kGeneral = {{
    {"AHx", "ASCIIHexDecode"},
    {"A85", "ASCII85Decode"},
    {"LZW", "LZWDecode"},
    {"Fl", "FlateDecode"},
    {"RL", "RunLengthDecode"},
}};

// Names that are recognised but refused, so that the error tells a filter without a decoder here
// from an unknown name. A pair with an empty short name is matched by its full name alone.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kImage = {{
    {"CCF", "CCITTFaxDecode"},
    {"DCT", "DCTDecode"},
    {"", "JBIG2Decode"},
    {"", "JPXDecode"},
    {"", "Crypt"},
}};

}  // namespace

std::string_view FullFilterName(std::string_view name) {
    for (const auto& [brief, full] : kGeneral) {
        if (name == brief || name == full) return full;
    }
    for (const auto& [brief, full] : kImage) {
        // Without the `empty` test, an empty `name` would equal an empty short name and get the
        // wrong error.
        if ((!brief.empty() && name == brief) || name == full) {
            throw Error("The filter " + std::string(full) + " is not one this library decodes as a stream");
        }
    }
    throw Error("Unknown filter " + std::string(name));
}

std::unique_ptr<Codec> NewDecoder(std::string_view name, const DecodeParams& params) {
    const std::string_view full = FullFilterName(name);
    if (full == "ASCIIHexDecode") return NewASCIIHexDecoder();
    if (full == "ASCII85Decode") return NewASCII85Decoder();
    if (full == "RunLengthDecode") return NewRunLengthDecoder();
    if (full == "LZWDecode") return Pipe(NewLZWDecoder(params.early_change), NewPredictorDecoder(params));
    // The one name left is FlateDecode, reached from "Fl" as well. A new row in kGeneral needs its
    // own branch above, or it would be decoded as Flate.
    return Pipe(NewFlateDecoder(), NewPredictorDecoder(params));
}

}  // namespace corvan::filters
