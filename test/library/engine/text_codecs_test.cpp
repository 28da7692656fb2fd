// The text forms of bytes that several formats share: Base64, hexadecimal, percent-encoding and XML text.
#include <gtest/gtest.h>

#include <string>

#include "../calls.hpp"
#include "runtime/errors.hpp"
#include "runtime/strings.hpp"
#include "runtime/unicode.hpp"

namespace {

TEST(TextCodecs, Base64RoundTripsEveryLengthAndSkipsWhiteSpace) {
    const std::string bytes("\x00\xff\x10 PDF\x80", 8);
    for (size_t length = 0; length <= bytes.size(); ++length) {
        const std::string part = bytes.substr(0, length);
        EXPECT_EQ(corvan::FromBase64(corvan::Base64(part), "test"), part) << length;
    }
    EXPECT_EQ(corvan::Base64("PDF"), "UERG");
    EXPECT_EQ(corvan::FromBase64("UE\r\nRG\n", "test"), "PDF");
    EXPECT_EQ(corvan::FromBase64("UA==\n", "test"), "P");
    EXPECT_TRUE(ThrowsWith([&] { corvan::FromBase64("UE*G", "test"); }, "test is not Base64"));
}

TEST(TextCodecs, HexReadsAsPdfDoes) {
    EXPECT_EQ(corvan::Hex(std::string("\x01\xab\xff", 3)), "01ABFF");
    EXPECT_EQ(corvan::Hex(std::string("\x01\xab", 2), ":"), "01:AB");
    EXPECT_EQ(corvan::Hex(""), "");
    EXPECT_EQ(corvan::FromHex("01 ab\nFF", "test"), std::string("\x01\xab\xff", 3));
    EXPECT_EQ(corvan::FromHex("901", "test"), std::string("\x90\x10", 2));  // an odd last digit is followed by 0
    EXPECT_TRUE(ThrowsWith([&] { corvan::FromHex("0g", "test"); }, "test is not hexadecimal"));
}

TEST(TextCodecs, PercentEncodingKeepsLettersDigitsAndTheChosenBytes) {
    EXPECT_EQ(corvan::PercentEncoded("/tmp/a b~é.pdf", "/-_.~"), "/tmp/a%20b~%C3%A9.pdf");
    EXPECT_EQ(corvan::PercentEncoded("a/b", "-_."), "a%2Fb");
}

TEST(TextCodecs, XmlTextEscapesMarkupAndReplacesWhatXmlCannotHold) {
    EXPECT_EQ(corvan::XmlEscaped("a<b & \"c\" 'd'>"), "a&lt;b &amp; &quot;c&quot; &apos;d&apos;&gt;");
    // Control characters and a malformed byte become U+FFFD; tabs, line ends and letters beyond ASCII stay.
    EXPECT_EQ(corvan::XmlEscaped("\x01\t\n\xff\xd0\x96"), "\xef\xbf\xbd\t\n\xef\xbf\xbd\xd0\x96");
}

}  // namespace
