// The codecs of the general filters: round trips fed in pieces, known encodings, and refused data.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "../calls.hpp"
#include "filters/codec.hpp"
#include "runtime/errors.hpp"

namespace {

using corvan::filters::Bytes;
using corvan::filters::Codec;
using corvan::filters::DecodeParams;
using Maker = std::unique_ptr<Codec> (*)();

Bytes Of(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

/// Feeds `in` in pieces of `piece` bytes, then finishes; stops feeding once the codec has ended.
Bytes Code(Codec& codec, const Bytes& in, size_t piece) {
    Bytes out;
    // A codec that has ended is fed no more, so whatever follows its end marker stays out of the
    // result.
    for (size_t at = 0; at < in.size() && !codec.Ended();) {
        // The last piece is cut to what is left. With `SIZE_MAX` as the piece, the whole input
        // goes in with one call.
        const size_t size = std::min(piece, in.size() - at);
        const size_t taken = codec.Feed({in.data() + at, size}, out);
        at += taken;
        // Taking less than was offered means the codec stopped inside the piece. Leaving here also
        // keeps the loop from turning forever on a codec that takes nothing.
        if (taken < size) break;
    }
    // Runs even for empty input and for a codec that has ended: an encoder may still hold bytes
    // and an end marker to give out, and a decoder can tell only now that its data was cut short.
    codec.Finish(out);
    return out;
}

// Takes the codec over and destroys it on return, so every call needs a fresh one. Without a piece
// size the input is fed whole.
Bytes Code(std::unique_ptr<Codec> codec, const Bytes& in, size_t piece = SIZE_MAX) {
    return Code(*codec, in, piece);
}

// The makers are plain function pointers, so a table entry that needs a setting wraps the call in
// a lambda without captures. They are called anew for each round trip, because a finished codec
// can't be used again.
struct Pair {
    const char* name;
    Maker encoder;
    Maker decoder;
};

// The LZW setting must be the same on both sides, while a Flate decoder needs no level. The
// entries with line widths 7 and 10 put line breaks into the encoded text, which the decoder has
// to skip.
const Pair kPairs[] = {
    {"Flate default", [] { return corvan::filters::NewFlateEncoder(-1); }, corvan::filters::NewFlateDecoder},
    {"Flate stored", [] { return corvan::filters::NewFlateEncoder(0); }, corvan::filters::NewFlateDecoder},
    {"Flate smallest", [] { return corvan::filters::NewFlateEncoder(9); }, corvan::filters::NewFlateDecoder},
    {"ASCIIHex", [] { return corvan::filters::NewASCIIHexEncoder(0); }, corvan::filters::NewASCIIHexDecoder},
    {"ASCIIHex lines", [] { return corvan::filters::NewASCIIHexEncoder(7); }, corvan::filters::NewASCIIHexDecoder},
    {"ASCII85", [] { return corvan::filters::NewASCII85Encoder(0); }, corvan::filters::NewASCII85Decoder},
    {"ASCII85 lines", [] { return corvan::filters::NewASCII85Encoder(10); }, corvan::filters::NewASCII85Decoder},
    {"RunLength", corvan::filters::NewRunLengthEncoder, corvan::filters::NewRunLengthDecoder},
    {"LZW", [] { return corvan::filters::NewLZWEncoder(1); }, [] { return corvan::filters::NewLZWDecoder(1); }},
    {"LZW late", [] { return corvan::filters::NewLZWEncoder(0); }, [] { return corvan::filters::NewLZWDecoder(0); }},
};

std::vector<Bytes> Samples() {
    // A fixed seed gives the same noise on every run, so a failure can be repeated.
    std::mt19937 random(7);
    Bytes noise(100000);
    for (auto& byte : noise) byte = uint8_t(random());
    Bytes runs;
    // Runs of 0 to 299 equal bytes over just three values. Many are longer than the 128 bytes that
    // one RunLength run can hold, so the encoder has to split them.
    for (int i = 0; i < 3000; ++i) runs.insert(runs.end(), size_t(random() % 300), uint8_t(random() % 3));
    Bytes all(256);
    for (int i = 0; i < 256; ++i) all[i] = uint8_t(i);
    return {{}, Of("a"), Of("zero\0\0\0\0 and a tail of five"), all, noise, runs, Bytes(70000, 0)};
}

TEST(Codecs, RoundTripInAnyPieces) {
    const auto samples = Samples();
    for (const auto& pair : kPairs) {
        for (size_t s = 0; s < samples.size(); ++s) {
            for (size_t piece : {size_t(1), size_t(7), size_t(4096), SIZE_MAX}) {
                // One-byte pieces are left out for the three large samples to save time; those
                // still go through in pieces of 7 and more.
                if (piece == 1 && samples[s].size() > 5000) continue;
                // Names the codec, sample and piece, as the comparison below is shared by all
                // combinations.
                SCOPED_TRACE(std::string(pair.name) + ", sample " + std::to_string(s) + ", piece " +
                             std::to_string(piece));
                const Bytes encoded = Code(pair.encoder(), samples[s], piece);
                EXPECT_EQ(Code(pair.decoder(), encoded, piece), samples[s]);
            }
        }
    }
}

TEST(Codecs, KnownEncodings) {
    struct Case {
        const char* name;
        // A codec can't be copied out of the table, so `cases` isn't const and each codec is moved
        // into its single use.
        std::unique_ptr<Codec> codec;
        Bytes in;
        Bytes out;
    };
    // In RunLength, 0xFE is 254 and stands for 257 - 254 = 3 copies of `a`, 0x00 for one literal
    // byte, and 0x80 ends the data. In ASCII85, four zero bytes shrink to `z`, and the lone `M`
    // becomes two characters. A line width counts the end marker too, so at width 3 even `~>` is
    // split.
    Case cases[] = {
        // The example of the PDF standard's LZW section.
        {"LZW",
         corvan::filters::NewLZWEncoder(1),
         Of("-----A---B"),
         {0x80, 0x0B, 0x60, 0x50, 0x22, 0x0C, 0x0C, 0x85, 0x01}},
        {"ASCIIHex", corvan::filters::NewASCIIHexEncoder(0), {0x01, 0xAB, 0xFF}, Of("01ABFF>")},
        {"ASCIIHex lines", corvan::filters::NewASCIIHexEncoder(4), {0x01, 0xAB, 0xFF}, Of("01AB\nFF>")},
        {"ASCII85", corvan::filters::NewASCII85Encoder(0), Of("Man "), Of("9jqo^~>")},
        {"ASCII85 zeros and a tail", corvan::filters::NewASCII85Encoder(0), {0, 0, 0, 0, 'M'}, Of("z9`~>")},
        {"ASCII85 lines", corvan::filters::NewASCII85Encoder(3), Of("Man "), Of("9jq\no^~\n>")},
        {"RunLength", corvan::filters::NewRunLengthEncoder(), Of("aaab"), {0xFE, 'a', 0x00, 'b', 0x80}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Code(std::move(c.codec), c.in), c.out);
    }
}

TEST(Codecs, DecodersStopAtTheirEndMarker) {
    struct Case {
        const char* name;
        Maker decoder;
        std::string in;
        std::string out;
        size_t taken;
    };
    // `taken` counts up to and including the end marker: `41 42 4>` is 8 characters, and its odd
    // last digit is read as 40, which is `@`. The RunLength literal is split after `\xFE` because
    // the `a` behind it would otherwise be read as another digit of the escape.
    const Case cases[] = {
        {"ASCIIHex", corvan::filters::NewASCIIHexDecoder, "41 42 4>rest", "AB@", 8},
        {"ASCII85", corvan::filters::NewASCII85Decoder, "9jqo^~>rest", "Man ", 7},
        {"RunLength", corvan::filters::NewRunLengthDecoder,
         std::string("\xFE"
                     "a\x80rest",
                     7),
         "aaa", 3},
        {"LZW", [] { return corvan::filters::NewLZWDecoder(1); },
         std::string("\x80\x0B\x60\x50\x22\x0C\x0C\x85\x01rest", 13), "-----A---B", 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto codec = c.decoder();
        Bytes out;
        // A single `Feed` without `Finish`: reaching the marker alone must give out all the data
        // and set the ended state, and the bytes of `rest` must not be taken.
        EXPECT_EQ(codec->Feed(Of(c.in), out), c.taken);
        EXPECT_TRUE(codec->Ended());
        EXPECT_EQ(std::string(out.begin(), out.end()), c.out);
    }
}

TEST(Codecs, MissingEndMarkersAreTheEnd) {
    // The missing second digit counts as 0, so `4` becomes 0x40. Below, the length byte 0x01
    // announces two literal bytes, which are both there, so only the marker is missing.
    EXPECT_EQ(Code(corvan::filters::NewASCIIHexDecoder(), Of("414")), Of("A@"));
    EXPECT_EQ(Code(corvan::filters::NewASCII85Decoder(), Of("9jqo^")), Of("Man "));
    EXPECT_EQ(Code(corvan::filters::NewRunLengthDecoder(), {0x01, 'x', 'y'}), Of("xy"));
    // No input at all is an empty result, unlike a Flate stream that breaks off after it has
    // begun, which the next test expects to be refused.
    EXPECT_EQ(Code(corvan::filters::NewFlateDecoder(), {}), Bytes{});
}

TEST(Codecs, BadDataIsRefusedClearly) {
    // Real encoder output, so that its first 10 bytes are a valid start and the only thing wrong
    // is the missing end.
    const Bytes flate = Code(corvan::filters::NewFlateEncoder(6), Of("some text to cut short, long enough"));
    struct Case {
        const char* name;
        Maker decoder;
        Bytes in;
        const char* message;
    };
    // `abcdea` leaves one character after a full group, too little for a byte. Five times `u` is
    // 85^5 - 1 = 4437053124, more than 32 bits hold. The run byte 0x05 announces 6 literals and 2
    // follow. The LZW bytes hold the 9-bit codes 256, 65 and 300, while the first code to be
    // defined would be 258.
    const Case cases[] = {
        {"hex digit", corvan::filters::NewASCIIHexDecoder, Of("4G>"), "ASCIIHex data holds the character 0x47"},
        {"85 digit", corvan::filters::NewASCII85Decoder, Of("ab{"), "ASCII85 data holds the character 0x7B"},
        {"85 tilde", corvan::filters::NewASCII85Decoder, Of("ab~x"), "'~' without '>'"},
        {"85 z in a group", corvan::filters::NewASCII85Decoder, Of("abz"), "'z' inside a group"},
        {"85 lone character", corvan::filters::NewASCII85Decoder, Of("abcdea~>"), "group of one character"},
        {"85 too large", corvan::filters::NewASCII85Decoder, Of("uuuuu"), "above 2^32 - 1"},
        {"run cut short", corvan::filters::NewRunLengthDecoder, {0x05, 'a', 'b'}, "ends inside a run"},
        {"LZW undefined code",
         [] { return corvan::filters::NewLZWDecoder(1); },
         {0x80, 0x10, 0x65, 0x80},
         "before it is defined"},
        {"Flate garbage", corvan::filters::NewFlateDecoder, Of("not flate at all"), "Flate data is corrupt"},
        {"Flate cut short", corvan::filters::NewFlateDecoder, Bytes(flate.begin(), flate.begin() + 10),
         "ends before its end"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            Code(c.decoder(), c.in);
            // Reached only when nothing was thrown. It records the failure and lets the remaining
            // cases run.
            ADD_FAILURE() << "no error";
        } catch (const corvan::Error& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

TEST(Codecs, UnknownSettingsAreRefused) {
    EXPECT_TRUE(ThrowsWith([&] { corvan::filters::NewFlateEncoder(10); }, "Unknown Flate compression level 10"));
    EXPECT_TRUE(ThrowsWith([&] { corvan::filters::NewFlateEncoder(-2); }, "Unknown Flate compression level -2"));
    EXPECT_TRUE(ThrowsWith([&] { corvan::filters::NewLZWDecoder(2); }, "Unknown LZW EarlyChange 2"));
    EXPECT_TRUE(ThrowsWith([&] { corvan::filters::NewDecoder("NoSuchDecode", {}); }, "Unknown filter NoSuchDecode"));
    // A name that is known but not decoded here gets a message of its own, apart from that for an
    // unknown name.
    EXPECT_TRUE(ThrowsWith([&] { corvan::filters::NewDecoder("DCTDecode", {}); },
                           "The filter DCTDecode is not one this library decodes as a stream"));
    // The values go by position: predictor, colors, bits per component, columns. Each entry is
    // good up to the one value its message names. The first entry spells out `std::pair` because
    // the type of the list is deduced from it.
    for (const auto& [params, error] : {std::pair{DecodeParams{3}, "Unknown Predictor 3"},
                                        {DecodeParams{16}, "Unknown Predictor 16"},
                                        {DecodeParams{12, 0}, "Unknown Colors 0"},
                                        {DecodeParams{12, 1, 3}, "Unknown BitsPerComponent 3"},
                                        {DecodeParams{2, 1, 8, 0}, "Unknown Columns 0"}}) {
        EXPECT_TRUE(ThrowsWith([&] { corvan::filters::NewPredictorDecoder(params); }, error));
    }
}

TEST(Codecs, AbbreviatedNamesAreTheFullOnes) {
    EXPECT_EQ(corvan::filters::FullFilterName("AHx"), "ASCIIHexDecode");
    EXPECT_EQ(corvan::filters::FullFilterName("A85"), "ASCII85Decode");
    EXPECT_EQ(corvan::filters::FullFilterName("LZW"), "LZWDecode");
    EXPECT_EQ(corvan::filters::FullFilterName("Fl"), "FlateDecode");
    EXPECT_EQ(corvan::filters::FullFilterName("RL"), "RunLengthDecode");
    EXPECT_EQ(Code(corvan::filters::NewDecoder("AHx", {}), Of("4142>")), Of("AB"));
}

TEST(Predictors, UndoEachPngRowType) {
    // Rows of three one-byte pixels: Sub, Up, Paeth and Average, then None.
    const Bytes predicted = {1, 1, 1, 1, 2, 1, 1, 1, 4, 0, 0, 0, 3, 0, 0, 0, 0, 9, 8, 7};
    // Sub adds the pixel to the left: 1, 2, 3. Up adds the row above: 2, 3, 4. Paeth picks the
    // value above each time and repeats that row. Average halves left plus above, rounding down:
    // (0+2)/2, (1+3)/2, (2+4)/2.
    const Bytes plain = {1, 2, 3, 2, 3, 4, 2, 3, 4, 1, 2, 3, 9, 8, 7};
    // Encoded rows are 4 bytes with their type byte, so pieces of 5 always straddle a row's end.
    // The type in each row decides how it is undone, not the 10 given here.
    EXPECT_EQ(Code(corvan::filters::NewPredictorDecoder({10, 1, 8, 3}), predicted, 5), plain);
}

TEST(Predictors, UndoTiffDifferencesOfEveryWidth) {
    EXPECT_EQ(Code(corvan::filters::NewPredictorDecoder({2, 1, 8, 4}), {1, 1, 1, 1}), (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(Code(corvan::filters::NewPredictorDecoder({2, 1, 4, 4}), {0x11, 0x11}), (Bytes{0x12, 0x34}));
    // With two colors each component adds to the same one of the pixel before: 1+1 and 2+1.
    EXPECT_EQ(Code(corvan::filters::NewPredictorDecoder({2, 2, 8, 2}), {1, 2, 1, 1}), (Bytes{1, 2, 2, 3}));
    // Samples of 16 bits are added whole, so 0x00FF + 0x0001 carries into the high byte.
    EXPECT_EQ(Code(corvan::filters::NewPredictorDecoder({2, 1, 16, 2}), {0x00, 0xFF, 0x00, 0x01}),
              (Bytes{0x00, 0xFF, 0x01, 0x00}));
    // One-bit samples add modulo 2: the leading 1 is carried through all the zeros after it.
    EXPECT_EQ(Code(corvan::filters::NewPredictorDecoder({2, 1, 1, 8}), {0b10000000}), (Bytes{0b11111111}));
}

TEST(Predictors, RefuseBadRows) {
    EXPECT_TRUE(ThrowsWith(
        [&] {
            // A full row of a type byte and two pixels, so only the type, one above the last known
            // type 4, is wrong.
            Code(corvan::filters::NewPredictorDecoder({10, 1, 8, 2}), {5, 0, 0});
        },
        "Unknown PNG predictor type 5 in a row"));
    EXPECT_TRUE(ThrowsWith(
        [&] {
            // One pixel short. This shows only when the data is finished, as more could have
            // followed.
            Code(corvan::filters::NewPredictorDecoder({10, 1, 8, 2}), {0, 1});
        },
        "The predicted data ends inside a row"));
}

TEST(Predictors, FollowFlateInOneDecoder) {
    // Two rows of type Up. The row above the first counts as zeros, which gives 1, 2 and then 1+1,
    // 2+1.
    const Bytes predicted = {2, 1, 2, 2, 1, 1};
    const Bytes flate = Code(corvan::filters::NewFlateEncoder(6), predicted);
    EXPECT_EQ(Code(corvan::filters::NewDecoder("FlateDecode", {12, 1, 8, 2}), flate, 3), (Bytes{1, 2, 2, 3}));
}

}  // namespace
