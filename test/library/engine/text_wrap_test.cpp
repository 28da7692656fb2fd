// The one word wrapper of appearances, fields and text pages, with every character one unit wide.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/text_wrap.hpp"
#include "runtime/unicode.hpp"

namespace {

double Characters(const std::string& utf8) {
    return double(corvan::CodePointsOf(utf8).size());
}

TEST(TextWrap, BreaksBetweenWordsAtLineBreaksAndInsideIdeographsAndOverlongWords) {
    struct Case {
        const char* text;
        double width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"one two three", 7, {"one two", "three"}},
        {"a\r\nb\rc\nd", 10, {"a", "b", "c", "d"}},
        {"a\n\nb\n", 10, {"a", "", "b"}},
        {"", 10, {""}},
        // Spaces stay, but for those where a line breaks; a paragraph's first ones indent it.
        {"a  \t b", 10, {"a    b"}},
        {"  ab    cd", 5, {"  ab", "cd"}},
        {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
        {"to abcdefg", 4, {"to", "abcd", "efg"}},
        {"日本語テキスト", 3, {"日本語", "テキス", "ト"}},
        // No space is put between an ideograph and the word that follows it without one.
        {"日本abc def", 20, {"日本abc def"}},
        {"日本 abc", 20, {"日本 abc"}},
    };
    for (const auto& [text, width, lines] : cases) {
        EXPECT_EQ(corvan::WrapLines(text, width, Characters), lines) << text;
    }
}

}  // namespace
