// Searching the text of a document page by page, resumably, and the highlights that searches find.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "corvan/text.h"
#include "layers/layers.hpp"
#include "open_document/document.hpp"
#include "text/text_model.hpp"

namespace corvan {

/// The text of one page as a search reads it: words joined by spaces, lines too, each character with its glyph.
struct SearchText {
    std::u32string chars;
    std::vector<int> glyphs;  // for each character, its glyph, or -1 for a space between words or lines
    std::vector<int> lines;   // for each character, the line it belongs to
    text::Model model;
};
SearchText SearchTextOf(text::Model model);

/// One highlight: a run of characters of a page, and the quadrilaterals that cover it (one for each line).
struct Highlight {
    int page = 0;  // from 1
    int start = 0, length = 0;
    std::vector<text::Quad> quads;  // user space
};
/// The quadrilaterals of characters [start, start + length) of a page, one for each line they touch.
std::vector<text::Quad> QuadsOf(const SearchText& text, int start, int length);

class Highlights {
public:
    std::vector<Highlight> Items() const;
    void Add(const std::vector<Highlight>& items);
    void Clear();
    /// Starts a walk over the highlights of `document`'s pages.
    void Begin(const std::shared_ptr<Document>& document);
    bool HasNext() const;
    void Next();
    const Highlight& Current() const;
    /// The quadrilaterals of the current highlight, kept until the walk moves.
    const std::vector<double>& CurrentQuads();
    std::string Save() const;
    /// Replaces the highlights with those of a saved text.
    void Load(const std::string& saved);

private:
    mutable std::mutex m_mutex;
    std::vector<Highlight> m_items;
    size_t m_at = 0;
    bool m_walking = false;
    std::vector<double> m_quads;
};

/// The search modes of ZDL_TextSearchModes.
class TextSearch {
public:
    struct Step {
        ZDL_TextSearchResultCode code = ZDL_TextSearch_Done;
        int page = 0;
        std::string found, ambient;
        std::vector<Highlight> highlights;
    };

    /// Starts a search of `document` from `start_page` to `end_page` (from 1; -1 the last page).
    bool Begin(std::shared_ptr<Document> document, std::string pattern, uint32_t mode, int start_page, int end_page);
    bool SetPattern(std::string pattern);
    uint32_t Mode() const;
    void SetMode(uint32_t mode);
    void SetRightToLeft(bool rtl);
    int CurrentPage() const;
    void SetLayers(std::shared_ptr<LayerContext> layers);
    /// The next match, or the end of a page when pages stop the search, or the end.
    Step Run();

private:
    struct Match {
        int start, length;
    };
    void RequirePattern(const std::string& pattern, uint32_t mode) const;
    std::vector<Match> Matches(const SearchText& text) const;
    /// Makes `change` to the pattern or the mode, and finds the matches of the page being searched again, from
    /// where the search stands.
    template <class Change>
    void Rematch(Change&& change);

    mutable std::mutex m_mutex;
    std::shared_ptr<Document> m_document;
    std::string m_pattern;
    uint32_t m_mode = 0;
    bool m_rtl = false;
    std::shared_ptr<LayerContext> m_layers;
    int m_first = 0, m_last = 0;  // pages, from 1
    int m_page = 0;               // the page being searched, 0 before the start
    std::optional<SearchText> m_text;
    std::vector<Match> m_matches;
    size_t m_next = 0;                  // the next match of the page
    std::optional<Match> m_last_match;  // the last match given on the page
    bool m_active = false;              // begun and not done
};

template <>
struct HandleObject<ZDL_TextSearch> {
    using type = TextSearch;
};
template <>
struct HandleObject<ZDL_Highlights> {
    using type = Highlights;
};

}  // namespace corvan
