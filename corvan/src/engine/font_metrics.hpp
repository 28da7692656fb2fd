// What a reader of content needs of a font: its codes, their advances and their text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/pdf_file.hpp"
#include "runtime/geometry.hpp"

namespace corvan::engine {

struct ObjAddress;

class FontMetrics {
public:
    /// Loads the font dictionary at `font`; a font that the engine cannot load is an error.
    static std::shared_ptr<FontMetrics> Load(PdfFile& file, const ObjAddress& font);
    ~FontMetrics();
    FontMetrics(const FontMetrics&) = delete;
    FontMetrics& operator=(const FontMetrics&) = delete;

    struct Code {
        uint32_t value;
        uint32_t length;  // in bytes
    };
    /// The character codes of a string, as the font's encoding splits it.
    std::vector<Code> Split(const std::string& bytes) const;
    /// How far a glyph moves the pen, in thousandths of the font size: along y for vertical fonts, where it is
    /// negative as the font gives it.
    double Advance(uint32_t code) const;
    bool Vertical() const;
    bool Type3() const;
    /// The CID that the font's CMap gives a code; 0 for a code that it maps to none.
    uint32_t Cid(uint32_t code) const;
    /// The text that the code stands for, as UTF-8; U+FFFD when the font does not say.
    std::string Unicode(uint32_t code) const;
    /// The box that holds every glyph, in text space units of a font size of 1.
    Box GlyphBox() const;

private:
    struct Desc;
    explicit FontMetrics(std::unique_ptr<Desc> desc);
    std::unique_ptr<Desc> m_font;
};

}  // namespace corvan::engine
