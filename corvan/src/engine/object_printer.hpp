// Prints objects as a save writes them. The engine's own printer writes integers as 32 bits and reals from
// floats, so a save would change numbers that nothing touched.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.hpp"

namespace corvan::engine {

/// The numbers of an object as its file spells them, in the order in which they stand there (the integers of its
/// references left out).
class NumberTexts {
public:
    /// The numbers of the object whose value starts at `text`, up to its "endobj" or "stream".
    explicit NumberTexts(std::string_view text);
    NumberTexts() = default;

    /// The next number's text, taken, when it reads as the number the object holds (an integer as `whole`, a
    /// real as the engine's float `real`); nothing, and it stays next, when it does not: the object has a number
    /// that the file did not.
    std::string_view Next(bool integer, int64_t whole, float real);

private:
    std::vector<std::string_view> m_texts;
    size_t m_next = 0;
};

struct PrintSettings {
    bool hex_strings = false;    // every string in hexadecimal
    pdf_crypt* crypt = nullptr;  // encrypts strings, as object `number` `generation`
    int number = 0, generation = 0;
    NumberTexts* numbers = nullptr;                           // the file's own spelling of the object's numbers
    const std::map<pdf_obj*, double>* exact_reals = nullptr;  // the doubles of reals set, which floats would change
};

/// Appends `obj` in PDF syntax to `out`: integers to 64 bits, reals as they were set, as the file spelt them or
/// in the shortest form that reads back as stored, names and strings escaped as ISO 32000-1 7.3.4 and 7.3.5 ask. It
/// reads no object through a reference.
void AppendObject(fz_context* ctx, std::string& out, pdf_obj* obj, const PrintSettings& settings);

/// Prints `obj` as AppendObject spells it.
void PrintObject(fz_context* ctx, fz_output* out, pdf_obj* obj, const PrintSettings& settings);

}  // namespace corvan::engine
