// Chains of filters: decoders over sources, seeking by decoding again, giving back what was read ahead, and a
// chain of encoders used as a pattern.
#include <gtest/gtest.h>

#include <string>

#include "filters/memory_filter.hpp"
#include "filters/transform_filter.hpp"

namespace {

using corvan::filters::Bytes;
using corvan::filters::DecodeParams;
using corvan::filters::Filter;
using corvan::filters::MemoryFilter;

// The text is written first and the filter turned to input after, so a decoder above it starts
// reading at the first byte.
std::shared_ptr<MemoryFilter> Source(std::string_view text) {
    auto memory = std::make_shared<MemoryFilter>(0, false);
    memory->Write({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    memory->SetAsInput();
    return memory;
}

// Reads until a call gives 0 bytes. `piece` caps each request, so 1 makes a decoder hand out its
// data byte by byte.
std::string ReadAll(Filter& filter, size_t piece = 4096) {
    std::string text;
    Bytes chunk(piece);
    while (const size_t got = filter.Read(chunk.data(), chunk.size())) text.append(chunk.begin(), chunk.begin() + got);
    return text;
}

TEST(Chains, DecodersStackOverASource) {
    // The hexadecimal digits spell `9jqo^~>`, which is ASCII85 for "Man ", so each layer meets its
    // own end marker.
    auto hex = corvan::filters::NewDecodeFilter("AHx", {}, 3, Source("39 6A 71 6F 5E 7E 3E>"));
    auto a85 = corvan::filters::NewDecodeFilter("ASCII85Decode", {}, 2, hex);
    EXPECT_EQ(ReadAll(*a85, 1), "Man ");
    EXPECT_EQ(a85->Tell(), 4u);
}

TEST(Chains, FlushGivesBackWhatWasReadAheadOfTheEndMarker) {
    auto source = Source("414243>rest of the content");
    auto hex = corvan::filters::NewDecodeFilter("ASCIIHexDecode", {}, 4096, source);
    EXPECT_EQ(ReadAll(*hex), "ABC");
    // All 26 bytes of the source have been taken, although `>` is the seventh. Flushing returns
    // the other 19, which puts the source at 7.
    EXPECT_EQ(source->Tell(), 26u);
    hex->Flush();
    EXPECT_EQ(source->Tell(), 7u);
    EXPECT_EQ(ReadAll(*source), "rest of the content");
}

TEST(Chains, ADecoderSeeksByDecodingAgain) {
    auto hex = corvan::filters::NewDecodeFilter("AHx", {}, 2, Source("30313233343536373839>"));
    ASSERT_TRUE(hex->CanSeek());
    EXPECT_EQ(hex->Size(), 10u);
    EXPECT_EQ(hex->Tell(), 0u);
    hex->SeekTo(7);
    EXPECT_EQ(ReadAll(*hex), "789");
    // The decoded text has 10 bytes, so this lands on 2. Peeking leaves the position there, and 3
    // further on is 5.
    hex->Seek(-8, ZDL_FilterSeekOrigin_End);
    EXPECT_EQ(hex->Peek(), '2');
    hex->Seek(3, ZDL_FilterSeekOrigin_Current);
    EXPECT_EQ(ReadAll(*hex), "56789");
}

TEST(Chains, SeekingPastTheEndChangesNothing) {
    auto hex = corvan::filters::NewDecodeFilter("AHx", {}, 2, Source("30313233>"));
    uint8_t byte;
    ASSERT_EQ(hex->Read(&byte, 1), 1u);
    EXPECT_THROW(hex->SeekTo(9), corvan::Error);
    EXPECT_EQ(hex->Tell(), 1u);
    EXPECT_EQ(ReadAll(*hex), "123");
}

TEST(Chains, BadDataFailsTheReadAndKeepsThePosition) {
    auto hex = corvan::filters::NewDecodeFilter("AHx", {}, 8, Source("3031 3x>"));
    uint8_t bytes[4];
    // `30` and `31` are good, yet `3x` fails the whole read and the position stays 0.
    EXPECT_THROW(hex->Read(bytes, 4), corvan::Error);
    EXPECT_EQ(hex->Tell(), 0u);
}

TEST(Chains, ADecoderOverAStreamLength) {
    auto source = Source("41424344>");
    // Only `4142` is within the length, so the data ends without a marker.
    source->SetStreamLength(4);
    auto hex = corvan::filters::NewDecodeFilter("AHx", {}, 64, source);
    EXPECT_EQ(ReadAll(*hex), "AB");
}

}  // namespace
