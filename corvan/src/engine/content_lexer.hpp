// Pulls the operators of a content stream, each with its operands, one at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace corvan::engine {

/// One operand of a content operator, or an element or a value inside one.
struct Operand {
    enum class Kind { Null, Bool, Number, Name, String, Array, Dict };
    Kind kind = Kind::Null;
    bool flag = false;
    double number = 0;
    bool integer = false;  // written without a fraction
    std::string text;      // a name without its slash, or the bytes of a string
    std::vector<Operand> items;
    struct Entry;
    std::vector<Entry> entries;

    static Operand Number(double value, bool whole);
    static Operand Name(std::string name);
    static Operand String(std::string bytes);
    bool IsNumber() const { return kind == Kind::Number; }
    bool IsName() const { return kind == Kind::Name; }
    /// The value of a dictionary entry, or null.
    const Operand* Find(const std::string& key) const;
};

/// A pair of a dictionary key and its value; a type of its own, since a pair needs both halves complete.
struct Operand::Entry {
    std::string key;
    Operand value;
};

// Defined once Entry is complete, since an Operand made here destroys its entries.
inline Operand Operand::Number(double value, bool whole) {
    Operand o;
    o.kind = Kind::Number;
    o.number = value;
    o.integer = whole;
    return o;
}

inline Operand Operand::Name(std::string name) {
    Operand o;
    o.kind = Kind::Name;
    o.text = std::move(name);
    return o;
}

inline Operand Operand::String(std::string bytes) {
    Operand o;
    o.kind = Kind::String;
    o.text = std::move(bytes);
    return o;
}

inline const Operand* Operand::Find(const std::string& key) const {
    for (const auto& entry : entries)
        if (entry.key == key) return &entry.value;
    return nullptr;
}

/// One operator and the operands before it.
struct Operation {
    std::string op;
    std::vector<Operand> operands;
    /// The image data between ID and EI of an inline image (op "BI", the dictionary as its one operand).
    std::string inline_data;
};

class ContentLexer {
public:
    explicit ContentLexer(std::string bytes);
    ~ContentLexer();
    ContentLexer(const ContentLexer&) = delete;
    ContentLexer& operator=(const ContentLexer&) = delete;

    /// The next operation; false at the end of the content. Damaged syntax is skipped, as readers do.
    bool Next(Operation& operation);
    /// How many stretches of damaged syntax were skipped.
    int Errors() const { return m_errors; }

private:
    enum class Token {
        End,
        Error,
        Number,
        Name,
        String,
        Keyword,
        Bool,
        Null,
        OpenArray,
        CloseArray,
        OpenDict,
        CloseDict
    };
    Token Lex();
    /// The value that starts with the token last read; false for a token that is none.
    bool Value(Token token, Operand& out, int depth);
    void ReadInlineImage(Operation& operation);
    /// The length of inline image data that begins at `start`, found by the image's size or by its end marker.
    size_t InlineDataLength(const Operand& dict, size_t start) const;

    std::string m_bytes;
    struct Engine;
    std::unique_ptr<Engine> m_engine;
    // What the token last read holds.
    std::string m_text;
    double m_number = 0;
    bool m_integer = false;
    int m_errors = 0;
};

}  // namespace corvan::engine
