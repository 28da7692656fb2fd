// Filters through the flat interface: memory and file sources, encoders read and written, seeking, readers,
// writers, ownership of chains, files written whole, and refused handles.
#include <gtest/gtest.h>

#include <unistd.h>
#include <zlib.h>
#include "calls.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "corvan/filters.h"

namespace {

// Borrows the bytes of `text`, which must outlive the result. There is no storage to give back, so
// the last member is null.
ZDL_Bytes BytesOf(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size(), nullptr};
}

/// A library string for the length of one call.
class Text {
public:
    // The length is passed along, so a zero byte inside `text` reaches the library instead of
    // ending the string.
    explicit Text(const std::string& text) {
        Ok(ZDL_UStringCreateFromCharString(text.data(), uint32_t(text.size()), ZDL_TextEncoding_UTF8, &m_string));
    }
    // Copying is off, as two objects holding one handle would both destroy it.
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;
    ~Text() { ZDL_UStringDestroy(m_string); }
    // Lets a temporary stand directly in a call's argument list. It lives until the end of that
    // statement, so the handle must not be kept for later.
    operator ZDL_UString() const { return m_string; }

private:
    ZDL_UString m_string = nullptr;
};

/// An input memory filter holding `text`, made the way a caller would.
ZDL_Filter Memory(const std::string& text) {
    ZDL_Filter memory = nullptr;
    ZDL_FilterWriter writer = nullptr;
    uint64_t written = 0;
    Ok(ZDL_FilterCreateMemoryFilter(uint32_t(text.size()), false, &memory));
    Ok(ZDL_FilterWriterCreate(memory, &writer));
    Ok(ZDL_FilterWriterWriteBuffer(writer, BytesOf(text), &written));
    Ok(ZDL_FilterWriterDestroy(writer));
    // Comes after the writing, because an input filter refuses writes. Reading then starts at the
    // first byte.
    Ok(ZDL_FilterMemoryFilterSetAsInputFilter(memory));
    return memory;
}

// Reads from the filter's current position, not from its start, so tests can seek first.
// Destroying the reader leaves the filter alive and in the caller's hands.
std::string ReadAll(ZDL_Filter filter) {
    ZDL_FilterReader reader = nullptr;
    Ok(ZDL_FilterReaderCreate(filter, &reader));
    std::string text;
    char chunk[1000];
    // `got` starts at 1 only to enter the loop; a read that gives 0 bytes ends it.
    for (uint64_t got = 1; got != 0;) {
        Ok(ZDL_FilterReaderRead(reader, reinterpret_cast<uint8_t*>(chunk), sizeof chunk, &got));
        text.append(chunk, got);
    }
    Ok(ZDL_FilterReaderDestroy(reader));
    return text;
}

std::string BufferOf(ZDL_Filter memory) {
    ZDL_Bytes bytes{};
    Ok(ZDL_FilterMemoryFilterGetBuffer(memory, &bytes));
    // The bytes are copied before the storage they may lie in is destroyed.
    std::string text(reinterpret_cast<const char*>(bytes.items), bytes.count);
    Ok(ZDL_VectorDestroy(bytes.storage));
    return text;
}

// Decodes with zlib itself and not with the library's own decoder, so an encoder's mistake can't
// be hidden by a matching one on the other side.
std::string Inflate(const std::string& data) {
    std::string out(1 << 20, '\0');
    // Goes in as the room available and comes back as the size decoded. One MiB is ample: the
    // longest text decoded here is 6500 bytes.
    uLongf size = out.size();
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                         data.size()),
              Z_OK);
    out.resize(size);
    return out;
}

// 65 bytes that repeat themselves, so that Flate has something to shorten even in so small a text.
const std::string kText = "Filters stream bytes; filters stream bytes; filters stream bytes.";

TEST(MemoryFilters, WrittenThenRead) {
    ZDL_Filter memory = Memory(kText);
    bool input = false;
    Ok(ZDL_FilterIsInputFilter(memory, &input));
    EXPECT_TRUE(input);
    uint64_t size = 0, count = 1;
    Ok(ZDL_FilterSize(memory, &size));
    EXPECT_EQ(size, kText.size());
    Ok(ZDL_FilterCount(memory, &count));
    EXPECT_EQ(count, kText.size()) << "the bytes written count";
    // Setting the count to 0 here is what makes the later check show the bytes read alone, without
    // the 65 written before.
    Ok(ZDL_FilterSetCount(memory, 0, &count));
    EXPECT_EQ(count, kText.size()) << "setting the count gives the one before";
    EXPECT_EQ(ReadAll(memory), kText);
    Ok(ZDL_FilterCount(memory, &count));
    EXPECT_EQ(count, kText.size()) << "the bytes read count";
    // A reset drops the content and also turns the filter back from input to output.
    Ok(ZDL_FilterMemoryFilterReset(memory));
    Ok(ZDL_FilterIsInputFilter(memory, &input));
    EXPECT_FALSE(input);
    Ok(ZDL_FilterSize(memory, &size));
    EXPECT_EQ(size, 0u);
    Ok(ZDL_FilterDestroy(memory));
}

TEST(MemoryFilters, SeekFromEachOrigin) {
    struct Case {
        int64_t offset;
        ZDL_FilterSeekOrigin origin;
        int64_t expected;
    };
    // Over 10 bytes, the end itself is a valid position, so an offset of 0 from the end gives 10.
    const Case cases[] = {{3, ZDL_FilterSeekOrigin_Begin, 3},
                          {2, ZDL_FilterSeekOrigin_Current, 7},
                          {-1, ZDL_FilterSeekOrigin_End, 9},
                          {0, ZDL_FilterSeekOrigin_End, 10}};
    ZDL_Filter memory = Memory("0123456789");
    for (const auto& c : cases) {
        // A relative seek needs a known start, as the case before left the position elsewhere: 5 +
        // 2 = 7.
        if (c.origin == ZDL_FilterSeekOrigin_Current) Ok(ZDL_FilterSeek(memory, 5, ZDL_FilterSeekOrigin_Begin));
        Ok(ZDL_FilterSeek(memory, c.offset, c.origin));
        int64_t at = -1;
        Ok(ZDL_FilterTell(memory, &at));
        EXPECT_EQ(at, c.expected);
    }
    // The last case left the filter at its end, where nothing would be read.
    Ok(ZDL_FilterSeek(memory, 4, ZDL_FilterSeekOrigin_Begin));
    EXPECT_EQ(ReadAll(memory), "456789");
    Ok(ZDL_FilterDestroy(memory));
}

TEST(MemoryFilters, BadSeeksChangeNothing) {
    ZDL_Filter memory = Memory("0123456789");
    Ok(ZDL_FilterSeek(memory, 6, ZDL_FilterSeekOrigin_Begin));
    // With 10 bytes, 10 is the last position allowed and 11 the first refused. The next seek would
    // give 6 - 7 = -1.
    EXPECT_NE(ErrorOf(ZDL_FilterSeek(memory, 11, ZDL_FilterSeekOrigin_Begin)).find("past the end"), std::string::npos);
    EXPECT_NE(ErrorOf(ZDL_FilterSeek(memory, -7, ZDL_FilterSeekOrigin_Current)).find("before the start"),
              std::string::npos);
    EXPECT_NE(ErrorOf(ZDL_FilterSeek(memory, 0, ZDL_FilterSeekOrigin(3))).find("Unknown seek origin 3"),
              std::string::npos);
    int64_t at = -1;
    Ok(ZDL_FilterTell(memory, &at));
    // Three refused seeks later, the position is still the one set at the start.
    EXPECT_EQ(at, 6);
    Ok(ZDL_FilterDestroy(memory));
}

TEST(MemoryFilters, StreamLengthAndConsume) {
    ZDL_Filter memory = Memory("0123456789");
    // Hides the last two bytes from both the size and the reading. Consuming three then skips
    // `012`, which leaves `34567`.
    Ok(ZDL_FilterSetStreamLength(memory, 8));
    uint64_t size = 0;
    Ok(ZDL_FilterSize(memory, &size));
    EXPECT_EQ(size, 8u);
    Ok(ZDL_FilterConsume(memory, 3));
    EXPECT_EQ(ReadAll(memory), "34567");
    Ok(ZDL_FilterDestroy(memory));
}

TEST(MemoryFilters, AWriteAfterASeekBackOverwrites) {
    ZDL_Filter memory = nullptr;
    ZDL_FilterWriter writer = nullptr;
    // Asks for 4 bytes while 18 are written, so the filter has to grow.
    Ok(ZDL_FilterCreateMemoryFilter(4, false, &memory));
    Ok(ZDL_FilterWriterCreate(memory, &writer));
    Ok(ZDL_FilterWriterWriteString(writer, "length 0000 and on"));
    // Position 7 is where the zeros begin. The four new bytes replace them and leave the writer at
    // 11, and the text behind them stays, as a write does not cut the content off.
    Ok(ZDL_FilterWriterSeek(writer, 7, ZDL_FilterSeekOrigin_Begin));
    Ok(ZDL_FilterWriterWriteString(writer, "1234"));
    int64_t at = 0;
    Ok(ZDL_FilterWriterTell(writer, &at));
    EXPECT_EQ(at, 11);
    EXPECT_EQ(BufferOf(memory), "length 1234 and on");
    Ok(ZDL_FilterWriterDestroy(writer));
    Ok(ZDL_FilterDestroy(memory));
}

TEST(Encoders, ReadOverAnInputTheyGiveEncodedBytes) {
    ZDL_Filter flate = nullptr;
    // The memory filter is handed over on creation and belongs to the chain, so destroying `flate`
    // at the end is enough and its own handle need not be kept.
    Ok(ZDL_FilterCreateFlateEncode(Memory(kText), 9, 7, &flate));
    const char* name = nullptr;
    Ok(ZDL_FilterGetName(flate, &name));
    // A filter has two names: its own, and that of the filter which undoes it.
    EXPECT_STREQ(name, "FlateEncode");
    Ok(ZDL_FilterGetDecodeName(flate, &name));
    EXPECT_STREQ(name, "FlateDecode");
    const std::string encoded = ReadAll(flate);
    EXPECT_LT(encoded.size(), kText.size());
    EXPECT_EQ(Inflate(encoded), kText);
    Ok(ZDL_FilterDestroy(flate));
}

TEST(Encoders, StackedTheyEncodeInTurn) {
    ZDL_Filter flate = nullptr, a85 = nullptr;
    // `a85` reads from `flate`, which reads from the memory filter, so the text is compressed
    // first and then turned into characters.
    Ok(ZDL_FilterCreateFlateEncode(Memory(kText), -1, 0, &flate));
    Ok(ZDL_FilterCreateASCII85Encode(flate, 20, 0, &a85));
    const std::string text = ReadAll(a85);
    EXPECT_EQ(text.substr(text.size() - 2), "~>");
    size_t lines = 0;
    // Each round measures one line without its line break. The last line has none, so the end of
    // the text stands in for it, and `end + 1` then ends the loop.
    for (size_t start = 0, end; start < text.size(); start = end + 1, ++lines) {
        end = std::min(text.find('\n', start), text.size());
        EXPECT_LE(end - start, 20u);
    }
    EXPECT_GT(lines, 1u);
    Ok(ZDL_FilterDestroy(a85));
}

TEST(Encoders, WrittenIntoAMemoryFilterTheyLeaveEncodedBytes) {
    ZDL_Filter flate = nullptr, memory = nullptr, released = nullptr;
    ZDL_FilterWriter writer = nullptr;
    // Without a source the encoder is an output filter, and data goes the other way: what is
    // written to it comes out encoded in the filter attached to it.
    Ok(ZDL_FilterCreateFlateEncode(nullptr, 6, 0, &flate));
    bool input = true;
    Ok(ZDL_FilterIsInputFilter(flate, &input));
    EXPECT_FALSE(input);
    Ok(ZDL_FilterCreateMemoryFilter(0, false, &memory));
    Ok(ZDL_FilterAttachFilter(flate, memory));
    Ok(ZDL_FilterWriterCreate(flate, &writer));
    for (int i = 0; i < 100; ++i) Ok(ZDL_FilterWriterWriteString(writer, kText.c_str()));
    // Pushes out what the encoder holds but leaves the stream open.
    Ok(ZDL_FilterWriterFlush(writer));
    const std::string flushed = BufferOf(memory);
    EXPECT_FALSE(flushed.empty()) << "a flush gives out what the encoder holds";
    // Ends the encoded data, which completes the Flate stream. It has to come before the check
    // with `Inflate`, since zlib accepts only a complete stream, and any later write is refused.
    Ok(ZDL_FilterWriterFlushAll(writer));
    uint64_t count = 0;
    Ok(ZDL_FilterWriterCount(writer, &count));
    // Counts the plain bytes given to the writer, 100 times 65, and not the encoded ones.
    EXPECT_EQ(count, 100 * kText.size());
    EXPECT_NE(ErrorOf(ZDL_FilterWriterWriteString(writer, "more")).find("has been ended"), std::string::npos);
    std::string expected;
    for (int i = 0; i < 100; ++i) expected += kText;
    EXPECT_EQ(Inflate(BufferOf(memory)), expected);
    // Takes the memory filter out of the chain. Without this, destroying `flate` would destroy it
    // too, and the last call of the test would fail.
    Ok(ZDL_FilterReleaseAttachedFilter(flate, &released));
    EXPECT_EQ(released, memory);
    Ok(ZDL_FilterWriterDestroy(writer));
    Ok(ZDL_FilterDestroy(flate));
    EXPECT_EQ(ErrorOf(ZDL_FilterDestroy(memory)), "") << "released, the memory filter is the caller's again";
}

TEST(Encoders, ReadTheySeekAndKnowTheirSize) {
    ZDL_Filter a85 = nullptr;
    Ok(ZDL_FilterCreateASCII85Encode(Memory(kText), 0, 5, &a85));
    // Leaves the filter at its end, so the seek to 10 goes backwards. The text read here is also
    // what the size and the rest are compared with.
    const std::string whole = ReadAll(a85);
    bool seekable = false;
    Ok(ZDL_FilterCanSeek(a85, &seekable));
    EXPECT_TRUE(seekable);
    Ok(ZDL_FilterSeek(a85, 10, ZDL_FilterSeekOrigin_Begin));
    uint64_t size = 0;
    Ok(ZDL_FilterSize(a85, &size));
    EXPECT_EQ(size, whole.size());
    int64_t at = 0;
    Ok(ZDL_FilterTell(a85, &at));
    EXPECT_EQ(at, 10) << "finding the size goes back";
    EXPECT_EQ(ReadAll(a85), whole.substr(10));
    Ok(ZDL_FilterDestroy(a85));
}

TEST(Encoders, UnknownLevelsAndSizesAreRefused) {
    ZDL_Filter flate = nullptr;
    EXPECT_NE(ErrorOf(ZDL_FilterCreateFlateEncode(nullptr, 10, 0, &flate)).find("Unknown Flate compression level 10"),
              std::string::npos);
    EXPECT_NE(ErrorOf(ZDL_FilterCreateFlateEncode(nullptr, 6, UINT32_MAX, &flate)).find("above the largest"),
              std::string::npos);
    // A refused creation leaves the caller's handle as it was.
    EXPECT_EQ(flate, nullptr);
}

TEST(Chains, OwnershipFollowsAttachment) {
    ZDL_Filter memory = Memory("abc"), flate = nullptr, attached = nullptr, source = nullptr;
    Ok(ZDL_FilterCreateFlateEncode(memory, 6, 0, &flate));
    Ok(ZDL_FilterGetAttachedFilter(flate, &attached));
    EXPECT_EQ(attached, memory);
    Ok(ZDL_FilterGetSourceFilter(flate, &source));
    EXPECT_EQ(source, memory);
    // Only the head of a chain can be destroyed; it takes along everything attached below it.
    EXPECT_NE(ErrorOf(ZDL_FilterDestroy(memory)).find("destroyed with the head"), std::string::npos);
    Ok(ZDL_FilterDestroy(flate));
    // The dead handle is reported even though the place for the result is null.
    EXPECT_NE(ErrorOf(ZDL_FilterCount(memory, nullptr)).find("destroyed"), std::string::npos)
        << "the chain ends with its head";
}

TEST(Chains, BadAttachmentsAreRefused) {
    ZDL_Filter memory = Memory("abc"), other = Memory("d"), flate = nullptr, a85 = nullptr, source = nullptr;
    Ok(ZDL_FilterCreateFlateEncode(nullptr, 6, 0, &flate));
    Ok(ZDL_FilterGetSourceFilter(flate, &source));
    EXPECT_EQ(source, nullptr) << "a chain of codecs alone has no source";
    // Makes a chain with `a85` on top of `flate`, so attaching `a85` below `flate` would close a
    // ring. A filter attached to itself is the shortest such ring.
    Ok(ZDL_FilterCreateASCII85Encode(flate, 0, 0, &a85));
    EXPECT_NE(ErrorOf(ZDL_FilterAttachFilter(memory, other)).find("takes no attached filter"), std::string::npos);
    EXPECT_NE(ErrorOf(ZDL_FilterAttachFilter(flate, a85)).find("cycle"), std::string::npos);
    ZDL_Filter lone = nullptr;
    Ok(ZDL_FilterCreateASCII85Encode(nullptr, 0, 0, &lone));
    EXPECT_NE(ErrorOf(ZDL_FilterAttachFilter(lone, lone)).find("cycle"), std::string::npos);
    Ok(ZDL_FilterDestroy(lone));
    // Gives `flate` its one attached filter. Both rules can now be tried: a filter holds no second
    // one, and a filter already in a chain can't join another.
    Ok(ZDL_FilterAttachFilter(flate, memory));
    EXPECT_NE(ErrorOf(ZDL_FilterAttachFilter(flate, other)).find("already has"), std::string::npos);
    ZDL_Filter second = nullptr;
    EXPECT_NE(ErrorOf(ZDL_FilterCreateFlateEncode(memory, 6, 0, &second)).find("already attached"), std::string::npos);
    EXPECT_EQ(second, nullptr);
    // Ends `a85`, `flate` and `memory` together. `other` was refused each time, so it is still on
    // its own and is destroyed apart.
    Ok(ZDL_FilterDestroy(a85));
    Ok(ZDL_FilterDestroy(other));
}

TEST(Readers, GetPeekAndTheEnd) {
    ZDL_Filter memory = Memory("ab");
    ZDL_FilterReader reader = nullptr;
    Ok(ZDL_FilterReaderCreate(memory, &reader));
    // Wider than a byte, so that -1 can mark the end without being mistaken for a byte's value.
    int32_t byte = 0;
    Ok(ZDL_FilterReaderPeek(reader, &byte));
    EXPECT_EQ(byte, 'a');
    Ok(ZDL_FilterReaderGet(reader, &byte));
    EXPECT_EQ(byte, 'a');
    Ok(ZDL_FilterReaderGet(reader, &byte));
    EXPECT_EQ(byte, 'b');
    Ok(ZDL_FilterReaderGet(reader, &byte));
    EXPECT_EQ(byte, -1);
    Ok(ZDL_FilterReaderPeek(reader, &byte));
    EXPECT_EQ(byte, -1);
    uint64_t count = 0;
    Ok(ZDL_FilterReaderCount(reader, &count));
    // Two bytes were got. Peeking adds nothing to the count, and neither does asking at the end.
    EXPECT_EQ(count, 2u);
    Ok(ZDL_FilterReaderSeek(reader, 1, ZDL_FilterSeekOrigin_Begin));
    Ok(ZDL_FilterReaderGet(reader, &byte));
    EXPECT_EQ(byte, 'b');
    ZDL_Filter attached = nullptr;
    Ok(ZDL_FilterReaderGetAttachedFilter(reader, &attached));
    EXPECT_EQ(attached, memory);
    // The filter goes before its reader. The reader's handle lives on, but its calls are refused,
    // and it still has to be destroyed.
    Ok(ZDL_FilterDestroy(memory));
    EXPECT_NE(ErrorOf(ZDL_FilterReaderGet(reader, &byte)).find("has been destroyed"), std::string::npos);
    Ok(ZDL_FilterReaderDestroy(reader));
}

TEST(Writers, NumbersGoMostSignificantByteFirst) {
    struct Case {
        ZDL_Exception (*write)(ZDL_FilterWriter);
        std::string bytes;
    };
    // Negative numbers are written in two's complement, so -2 in 16 bits is FF FE. A line end of 0
    // means `\n`, and a null line writes the line end alone. The value with zero bytes needs its
    // length spelled out, as the literal would otherwise stop at the first one.
    const Case cases[] = {
        {[](ZDL_FilterWriter w) { return ZDL_FilterWriterWriteUChar(w, 65); }, "A"},
        {[](ZDL_FilterWriter w) { return ZDL_FilterWriterWriteInt16(w, -2); }, "\xFF\xFE"},
        {[](ZDL_FilterWriter w) { return ZDL_FilterWriterWriteUInt16(w, 0x1234); }, "\x12\x34"},
        {[](ZDL_FilterWriter w) { return ZDL_FilterWriterWriteInt32(w, -1); }, "\xFF\xFF\xFF\xFF"},
        {[](ZDL_FilterWriter w) { return ZDL_FilterWriterWriteUInt32(w, 0x01020304); }, "\x01\x02\x03\x04"},
        {[](ZDL_FilterWriter w) { return ZDL_FilterWriterWriteInt64(w, 0x0102030405060708); },
         "\x01\x02\x03\x04\x05\x06\x07\x08"},
        {[](ZDL_FilterWriter w) { return ZDL_FilterWriterWriteUInt64(w, 0x8000000000000000u); },
         std::string("\x80\0\0\0\0\0\0\0", 8)},
        {[](ZDL_FilterWriter w) { return ZDL_FilterWriterWriteLine(w, "line", 0); }, "line\n"},
        {[](ZDL_FilterWriter w) { return ZDL_FilterWriterWriteLine(w, nullptr, '\r'); }, "\r"},
    };
    // A new memory filter for each case, so the buffer holds the bytes of that one call.
    for (const auto& c : cases) {
        ZDL_Filter memory = nullptr;
        ZDL_FilterWriter writer = nullptr;
        Ok(ZDL_FilterCreateMemoryFilter(0, false, &memory));
        Ok(ZDL_FilterWriterCreate(memory, &writer));
        Ok(c.write(writer));
        EXPECT_EQ(BufferOf(memory), c.bytes);
        Ok(ZDL_FilterWriterDestroy(writer));
        Ok(ZDL_FilterDestroy(memory));
    }
}

TEST(Writers, WriteWhatAReaderReads) {
    ZDL_Filter source = Memory(kText), memory = nullptr;
    ZDL_FilterReader reader = nullptr;
    ZDL_FilterWriter writer = nullptr;
    Ok(ZDL_FilterReaderCreate(source, &reader));
    // The writer copies from where the reader stands to the end, so the first 8 bytes are left
    // out.
    Ok(ZDL_FilterReaderSeek(reader, 8, ZDL_FilterSeekOrigin_Begin));
    Ok(ZDL_FilterCreateMemoryFilter(0, false, &memory));
    Ok(ZDL_FilterWriterCreate(memory, &writer));
    Ok(ZDL_FilterWriterWriteFilter(writer, reader));
    EXPECT_EQ(BufferOf(memory), kText.substr(8));
    Ok(ZDL_FilterWriterWriteFilter(writer, reader));
    EXPECT_EQ(BufferOf(memory), kText.substr(8)) << "an exhausted reader adds nothing";
    ZDL_FilterWriter into_input = nullptr;
    // Making a writer over an input filter succeeds; only the write itself is refused.
    Ok(ZDL_FilterWriterCreate(source, &into_input));
    EXPECT_NE(ErrorOf(ZDL_FilterWriterWriteString(into_input, "x")).find("input filter"), std::string::npos);
    for (auto* w : {writer, into_input}) Ok(ZDL_FilterWriterDestroy(w));
    Ok(ZDL_FilterReaderDestroy(reader));
    for (auto* f : {source, memory}) Ok(ZDL_FilterDestroy(f));
}

// Gives each test an empty folder of its own. The process number in its name keeps test programs
// running at the same time apart, and the folder goes away after the test even if a check failed.
class Files : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = std::filesystem::temp_directory_path() / ("filters_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }
    std::string Path(const std::string& name) const { return (m_folder / name).string(); }
    // Opened as binary so that line ends arrive unchanged. A file that can't be opened reads as an
    // empty string.
    static std::string Contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Counts everything directly in the folder, which also reveals a temporary file left behind.
    size_t Entries() const { return size_t(std::distance(std::filesystem::directory_iterator(m_folder), {})); }
    std::filesystem::path m_folder;
};

TEST_F(Files, WrittenWholeOrAppended) {
    // The space and the letter beyond ASCII check that the path arrives unharmed as UTF-8.
    const std::string path = Path("out é.bin");
    ZDL_Filter memory = Memory("first");
    Ok(ZDL_FilterWriteToFile(memory, Text(path), false));
    EXPECT_EQ(Contents(path), "first");
    ZDL_Filter more = Memory("0123456789");
    // From position 6 only `6789` is left to give, and it is added behind `first`.
    Ok(ZDL_FilterSeek(more, 6, ZDL_FilterSeekOrigin_Begin));
    Ok(ZDL_FilterWriteToFile(more, Text(path), true));
    EXPECT_EQ(Contents(path), "first6789") << "an input filter gives the rest of its data";
    EXPECT_EQ(Entries(), 1u) << "no temporary file is left";
    for (auto* f : {memory, more}) Ok(ZDL_FilterDestroy(f));
}

TEST_F(Files, AFailedWriteLeavesNothing) {
    ZDL_Filter memory = Memory("x");
    EXPECT_TRUE(FailsWith(ZDL_FilterWriteToFile(memory, Text(Path("missing/out")), false),
                          "Cannot write beside " + Path("missing/out") + ": No such file or directory"));
    // The explicit length keeps the zero byte and the `b` in the path; a plain literal would end
    // after `a`.
    EXPECT_NE(ErrorOf(ZDL_FilterWriteToFile(memory, Text(std::string("a\0b", 3)), false)).find("zero byte"),
              std::string::npos);
    EXPECT_NE(ErrorOf(ZDL_FilterWriteToFile(memory, Text(""), false)).find("empty"), std::string::npos);
    EXPECT_EQ(Entries(), 0u);
    Ok(ZDL_FilterDestroy(memory));
}

TEST_F(Files, ReadComparedAndMeasured) {
    const std::string one = Path("one"), two = Path("two"), three = Path("three");
    // The temporary stream closes at the end of the statement, so the content is in the file
    // before a filter opens it.
    std::ofstream(one) << kText;
    std::ofstream(two) << kText;
    // Drops the first letter and adds one at the end, so the file has the same size as the others
    // and only its content tells it apart.
    std::ofstream(three) << kText.substr(1) << "!";
    ZDL_Filter a = nullptr, b = nullptr, c = nullptr;
    Ok(ZDL_FilterCreateMappedFileFromUString(Text(one), &a));
    Ok(ZDL_FilterCreateMappedFileFromUString(Text(two), &b));
    Ok(ZDL_FilterCreateMappedFileFromUString(Text(three), &c));
    bool same = false;
    Ok(ZDL_FilterMappedFileCompare(a, b, &same));
    EXPECT_TRUE(same);
    Ok(ZDL_FilterMappedFileCompare(a, c, &same));
    EXPECT_FALSE(same);
    uint64_t size = 0;
    Ok(ZDL_FilterMappedFileFileSize(a, &size));
    EXPECT_EQ(size, kText.size());
    ZDL_UString path = nullptr;
    Ok(ZDL_FilterGetFilePath(a, &path));
    uint32_t length = 0;
    // With no buffer and a size of 0, the call only reports how many bytes the path needs.
    Ok(ZDL_UStringConvertToUtf8(path, nullptr, 0, false, &length));
    EXPECT_EQ(length, one.size());
    Ok(ZDL_UStringDestroy(path));
    Ok(ZDL_FilterSeek(a, -5, ZDL_FilterSeekOrigin_End));
    EXPECT_EQ(ReadAll(a), "ytes.");
    ZDL_Filter missing = nullptr, memory = Memory("m");
    EXPECT_NE(ErrorOf(ZDL_FilterCreateMappedFileFromUString(Text(Path("none")), &missing)).find("Cannot open"),
              std::string::npos);
    EXPECT_NE(ErrorOf(ZDL_FilterMappedFileCompare(a, memory, &same)).find("not a file filter"), std::string::npos);
    for (auto* f : {a, b, c, memory}) Ok(ZDL_FilterDestroy(f));
}

TEST(Handles, InventedDeadNullAndWrongClassAreRefused) {
    ZDL_Filter dead = Memory("d");
    Ok(ZDL_FilterDestroy(dead));
    ZDL_Filter memory = Memory("m");
    ZDL_FilterReader reader = nullptr;
    Ok(ZDL_FilterReaderCreate(memory, &reader));
    // A living handle of another class, so the refusal can only come from checking the class.
    const ZDL_Filter wrong = reinterpret_cast<ZDL_Filter>(reader);
    // Four ways for a handle to be bad, each with its own message: never given out, already
    // destroyed, null, and of the wrong class.
    const struct {
        ZDL_Filter handle;
        const char* message;
    } cases[] = {{reinterpret_cast<ZDL_Filter>(uintptr_t(0x5eed0badf00d)), "not one of the library's"},
                 {dead, "destroyed"},
                 {nullptr, "null"},
                 {wrong, "is a FilterReader where a Filter is needed"}};
    for (const auto& c : cases) {
        uint64_t count = 0;
        EXPECT_NE(ErrorOf(ZDL_FilterCount(c.handle, &count)).find(c.message), std::string::npos) << c.message;
        // Creating a reader checks its filter just as the plain call above does. `wrong` holds its
        // own copy of the handle, so using `reader` as the place for the result does not touch the
        // case.
        EXPECT_NE(ErrorOf(ZDL_FilterReaderCreate(c.handle, &reader)).find(c.message), std::string::npos);
    }
    Ok(ZDL_FilterDestroy(memory));
}

}  // namespace
