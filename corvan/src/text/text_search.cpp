/*
 * Finds a pattern in the text of a document one page at a time and keeps the highlights that
 * result. SearchTextOf flattens a page model into parallel arrays of characters, glyphs and lines,
 * on which Matches runs PCRE2 and from which QuadsOf gets the boxes. TextSearch::Begin must
 * succeed before Run yields anything; each Run then resumes from the stored page and match
 * position until the range is used up. Highlights is a separate list with its own walk, which
 * Begin starts and Next moves. Both classes guard their state with a mutex that is not recursive,
 * so code holding it must not call another locking method.
 */
#include "text/text_search.hpp"

// This must stand before the include. It makes the generic PCRE2 names work on 32-bit units, so
// that match offsets are direct indexes into SearchText::chars, glyphs and lines.
#define PCRE2_CODE_UNIT_WIDTH 32
#include <pcre2.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "page/page.hpp"
#include "runtime/strings.hpp"
#include "runtime/unicode.hpp"
#include "text/text_extractor.hpp"

namespace corvan {

namespace {

constexpr uint32_t kModes = ZDL_TextSearch_RegExpression | ZDL_TextSearch_CaseSensitive | ZDL_TextSearch_WholeWord |
                            ZDL_TextSearch_SearchUp | ZDL_TextSearch_PageStop | ZDL_TextSearch_Highlight |
                            ZDL_TextSearch_AmbientString;
// Patterns that backtrack without end are cut off, and the page counts as without a match.
constexpr uint32_t kMatchLimit = 10'000'000;
// Bounds how deeply backtracking may nest. Reaching either limit makes pcre2_match return a
// negative code, at which Matches stops looking on that page.
constexpr uint32_t kDepthLimit = 10'000;

// A range that runs past the end of the text is cut there.
std::string Utf8(const std::u32string& text, size_t start, size_t length) {
    std::string out;
    for (size_t i = start; i < start + length && i < text.size(); ++i) text::AppendUtf8(out, text[i]);
    return out;
}

// Decides the borders for whole word searches: with the digits included, "page" is not a whole
// word in "page2".
bool IsWordCharacter(char32_t code) {
    return text::IsLetter(code) || (code >= '0' && code <= '9');
}

/// A compiled pattern, freed with it.
class Pattern {
public:
    // A pattern that does not compile throws nothing here; it leaves Code() null, which callers
    // must test before matching.
    Pattern(const std::string& pattern, uint32_t mode) {
        const std::u32string code = CodePointsOf(pattern);
        // Without PCRE2_UCP, which a literal pattern does not take, UTF mode still folds the case of all of Unicode.
        uint32_t options = PCRE2_UTF;
        // A literal pattern has no special characters, so "a.b" does not find "axb". For an
        // expression, PCRE2_UCP makes classes such as \w and \d follow Unicode properties.
        options |= mode & ZDL_TextSearch_RegExpression ? PCRE2_UCP : PCRE2_LITERAL;
        if (!(mode & ZDL_TextSearch_CaseSensitive)) options |= PCRE2_CASELESS;
        int error = 0;
        PCRE2_SIZE offset = 0;
        m_code =
            pcre2_compile(reinterpret_cast<PCRE2_SPTR>(code.data()), code.size(), options, &error, &offset, nullptr);
        if (!m_code) {
            PCRE2_UCHAR message[256];
            pcre2_get_error_message(error, message, 256);
            std::string text;
            // The message comes in 32-bit units ended by a zero, so it is converted unit by unit.
            for (PCRE2_UCHAR* c = message; *c; ++c) text::AppendUtf8(text, char32_t(*c));
            m_error = text;
        }
    }
    // pcre2_code_free accepts null, so a pattern that failed to compile needs no special case.
    ~Pattern() { pcre2_code_free(m_code); }
    // A copy would free the same compiled code twice.
    Pattern(const Pattern&) = delete;
    Pattern& operator=(const Pattern&) = delete;
    pcre2_code* Code() const { return m_code; }
    const std::string& Error() const { return m_error; }

private:
    pcre2_code* m_code = nullptr;
    std::string m_error;
};

nlohmann::json QuadJson(const text::Quad& q) {
    return {q.x[0], q.y[0], q.x[1], q.y[1], q.x[2], q.y[2], q.x[3], q.y[3]};
}

}  // namespace

SearchText SearchTextOf(text::Model model) {
    SearchText out;
    for (size_t l = 0; l < model.lines.size(); ++l) {
        const text::Line& line = model.lines[l];
        for (int w = line.first_word; w < line.first_word + line.word_count; ++w) {
            const text::Word& word = model.words[size_t(w)];
            for (int g = word.first_glyph; g < word.first_glyph + word.glyph_count; ++g) {
                out.chars.push_back(model.glyphs[size_t(g)].code);
                out.glyphs.push_back(g);
                out.lines.push_back(int(l));
            }
            // The last word of a line gets its space too, under the number of the line it ends.
            // This lets a pattern with a space match across a line break.
            out.chars.push_back(' ');
            out.glyphs.push_back(-1);
            out.lines.push_back(int(l));
        }
    }
    // The model is moved only now, since the loops above still read it.
    out.model = std::move(model);
    return out;
}

std::vector<text::Quad> QuadsOf(const SearchText& text, int start, int length) {
    std::vector<text::Quad> quads;
    // With last below first, the first flush pushes nothing, and a range of spaces alone yields no
    // quadrilateral.
    int line = -1, first = 0, last = -1;
    const auto flush = [&] {
        if (last >= first) quads.push_back(text::Span(text.model, first, last - first + 1));
    };
    for (int i = start; i < start + length && i < int(text.chars.size()); ++i) {
        const int glyph = text.glyphs[size_t(i)];
        if (glyph < 0) continue;
        if (text.lines[size_t(i)] != line) {
            flush();
            line = text.lines[size_t(i)];
            first = glyph, last = glyph;
        }
        first = std::min(first, glyph), last = std::max(last, glyph);
    }
    // The loop flushes only when the line changes, so the last run is still open here.
    flush();
    return quads;
}

// Returns a copy, so callers can go through it without holding the lock.
std::vector<Highlight> Highlights::Items() const {
    std::lock_guard lock(m_mutex);
    return m_items;
}

// The walk keeps its position, and one under way will also reach the items appended here.
void Highlights::Add(const std::vector<Highlight>& items) {
    std::lock_guard lock(m_mutex);
    m_items.insert(m_items.end(), items.begin(), items.end());
}

void Highlights::Clear() {
    std::lock_guard lock(m_mutex);
    m_items.clear();
    m_at = 0;
    m_walking = false;
}

// One highlight beyond the last page refuses the whole walk, and a walk already under way then
// stays as it was. The document serves only for its page count and is not kept.
void Highlights::Begin(const std::shared_ptr<Document>& document) {
    const int pages = document->File().PageCount();
    std::lock_guard lock(m_mutex);
    for (const Highlight& item : m_items) {
        if (item.page > pages)
            throw Error("A highlight lies on page " + std::to_string(item.page) + " of a document of " +
                        std::to_string(pages) + " pages");
    }
    m_at = 0;
    m_walking = true;
}

// True while Current has an item to give, not only when another follows it. With two items it
// holds at positions 0 and 1 and fails at 2, so a loop tests HasNext, reads Current, then calls
// Next.
bool Highlights::HasNext() const {
    std::lock_guard lock(m_mutex);
    return m_walking && m_at < m_items.size();
}

void Highlights::Next() {
    std::lock_guard lock(m_mutex);
    if (!m_walking || m_at >= m_items.size()) throw Error("The walk over the highlights is at its end");
    ++m_at;
}

const Highlight& Highlights::Current() const {
    std::lock_guard lock(m_mutex);
    if (!m_walking) throw Error("The walk over the highlights has not begun");
    if (m_at >= m_items.size()) throw Error("The walk over the highlights is at its end");
    return m_items[m_at];
}

const std::vector<double>& Highlights::CurrentQuads() {
    // Current takes the lock itself, so it has to return before the lock below is taken. The copy
    // keeps the quads independent of later changes to the list.
    const Highlight current = Current();
    std::lock_guard lock(m_mutex);
    // The numbers live in a member because the flat interface hands out a pointer to them. Each
    // call refills it, which invalidates what an earlier call gave.
    m_quads.clear();
    for (const text::Quad& q : current.quads) {
        for (int k = 0; k < 4; ++k) m_quads.insert(m_quads.end(), {q.x[size_t(k)], q.y[size_t(k)]});
    }
    return m_quads;
}

// Builds the JSON from a copy of the items, so the lock is not held meanwhile. The position of the
// walk is not saved.
std::string Highlights::Save() const {
    nlohmann::json list = nlohmann::json::array();
    for (const Highlight& item : Items()) {
        nlohmann::json quads = nlohmann::json::array();
        for (const text::Quad& q : item.quads) quads.push_back(QuadJson(q));
        list.push_back({{"page", item.page}, {"start", item.start}, {"length", item.length}, {"quads", quads}});
    }
    return nlohmann::json{{"highlights", list}}.dump();
}

// Everything is checked into a local list first and swapped in at the end, so a bad entry leaves
// the present highlights and their walk untouched.
void Highlights::Load(const std::string& saved) {
    // The last argument turns off parse exceptions; malformed text comes back as a discarded value
    // and gets the error below.
    const nlohmann::json json = nlohmann::json::parse(saved, nullptr, false);
    if (json.is_discarded() || !json.is_object() || !json.contains("highlights") || !json["highlights"].is_array()) {
        throw Error("The text holds no saved highlights");
    }
    std::vector<Highlight> items;
    for (const auto& entry : json["highlights"]) {
        const auto number = [&](const char* key) {
            // A number written with a fraction, such as 3.0, is refused as well.
            if (!entry.is_object() || !entry.contains(key) || !entry[key].is_number_integer()) {
                throw Error(std::string("A saved highlight has no whole number \"") + key + "\"");
            }
            return entry[key].get<int>();
        };
        Highlight item{number("page"), number("start"), number("length"), {}};
        // Pages count from 1 and characters from 0; a length of 0 is accepted.
        if (item.page < 1 || item.start < 0 || item.length < 0) throw Error("A saved highlight is out of range");
        // The calls of `number` above have already proved that the entry is an object.
        if (!entry.contains("quads") || !entry["quads"].is_array()) throw Error("A saved highlight has no quads");
        for (const auto& q : entry["quads"]) {
            if (!q.is_array() || q.size() != 8) throw Error("A saved quadrilateral has not 8 numbers");
            text::Quad quad;
            for (size_t k = 0; k < 4; ++k) {
                if (!q[2 * k].is_number() || !q[2 * k + 1].is_number())
                    throw Error("A saved quadrilateral is no numbers");
                quad.x[k] = q[2 * k].get<double>();
                quad.y[k] = q[2 * k + 1].get<double>();
            }
            item.quads.push_back(quad);
        }
        items.push_back(std::move(item));
    }
    std::lock_guard lock(m_mutex);
    m_items = std::move(items);
    m_at = 0;
    m_walking = false;
}

// Reads no members, so it can run without the lock, as in Begin, or under it, as in SetPattern.
void TextSearch::RequirePattern(const std::string& pattern, uint32_t mode) const {
    if (mode & ~kModes) throw Error("Unknown bits in the search mode " + std::to_string(mode));
    RequireUtf8(pattern, "The pattern");
}

// Unknown mode bits, invalid UTF-8 or an empty page range throw, while an empty or uncompilable
// pattern returns false. In each case a search already under way goes on unchanged, since members
// are set only after the checks.
bool TextSearch::Begin(std::shared_ptr<Document> document, std::string pattern, uint32_t mode, int start_page,
                       int end_page) {
    RequirePattern(pattern, mode);
    const int pages = document->File().PageCount();
    // In a document of 10 pages, 0 to -1 becomes 1 to 10, and 4 to 99 becomes 4 to 10.
    const int first = start_page <= 0 ? 1 : start_page;
    const int last = end_page < 0 || end_page > pages ? pages : end_page;
    // The last page is -1, never 0: a range that ends at 0 would search nothing and still report success.
    if (first > pages || end_page == 0 || (end_page > 0 && end_page < first)) {
        throw Error("The page range holds no page");
    }
    {
        // This compilation is only a trial. Matches compiles again from m_pattern and m_mode.
        const Pattern compiled(pattern, mode);
        if (!compiled.Code() || pattern.empty()) return false;
    }
    std::lock_guard lock(m_mutex);
    m_document = std::move(document);
    m_pattern = std::move(pattern);
    m_mode = mode;
    m_first = first, m_last = last;
    m_page = mode & ZDL_TextSearch_SearchUp ? last : first;
    // Without a text, the next Run reads the page afresh. The reading direction and the layers set
    // earlier carry over to the new search.
    m_text.reset();
    m_last_match.reset();
    m_active = true;
    return true;
}

// The caller must hold m_mutex.
template <class Change>
void TextSearch::Rematch(Change&& change) {
    // With no page loaded there is nothing to match again; Run uses the changed values when it
    // reads the next one.
    if (!m_text) return change();
    change();
    // The search goes on past the last match it gave on the page, in the direction it now has.
    const bool up = m_mode & ZDL_TextSearch_SearchUp;
    // Matches reads m_pattern and m_mode, so it has to follow the change.
    m_matches = Matches(*m_text);
    if (m_last_match) {
        // After a match at 10 of length 4, a downward search keeps matches from 14 on, and an
        // upward one those that end at 10 or before.
        std::erase_if(m_matches, [&](const Match& m) {
            return up ? m.start + m.length > m_last_match->start : m.start < m_last_match->start + m_last_match->length;
        });
    }
    m_next = 0;
}

// The lock comes first because the check and the trial compilation depend on m_mode. On false the
// old pattern stays in force.
bool TextSearch::SetPattern(std::string pattern) {
    std::lock_guard lock(m_mutex);
    RequirePattern(pattern, m_mode);
    const Pattern compiled(pattern, m_mode);
    if (!compiled.Code() || pattern.empty()) return false;
    Rematch([&] { m_pattern = std::move(pattern); });
    return true;
}

uint32_t TextSearch::Mode() const {
    std::lock_guard lock(m_mutex);
    return m_mode;
}

// Run reads the direction at each call, so switching ZDL_TextSearch_SearchUp also turns the order
// of the pages from the current one.
void TextSearch::SetMode(uint32_t mode) {
    if (mode & ~kModes) throw Error("Unknown bits in the search mode " + std::to_string(mode));
    std::lock_guard lock(m_mutex);
    // The matches of the page being searched follow the new mode from where the search stands.
    Rematch([&] { m_mode = mode; });
}

// Takes effect when a page is next read; a page already loaded keeps its text. The same holds for
// SetLayers.
void TextSearch::SetRightToLeft(bool rtl) {
    std::lock_guard lock(m_mutex);
    m_rtl = rtl;
}

// Gives 0 before a search begins and again once Run has found the range used up.
int TextSearch::CurrentPage() const {
    std::lock_guard lock(m_mutex);
    return m_active ? m_page : 0;
}

void TextSearch::SetLayers(std::shared_ptr<LayerContext> layers) {
    std::lock_guard lock(m_mutex);
    m_layers = std::move(layers);
}

// The caller must hold m_mutex, as the pattern and mode are read here. The result is in the order
// in which Run gives it out.
std::vector<TextSearch::Match> TextSearch::Matches(const SearchText& text) const {
    const Pattern pattern(m_pattern, m_mode);
    std::vector<Match> found;
    if (!pattern.Code()) return found;
    pcre2_match_data* data = pcre2_match_data_create_from_pattern(pattern.Code(), nullptr);
    pcre2_match_context* context = pcre2_match_context_create(nullptr);
    pcre2_set_match_limit(context, kMatchLimit);
    pcre2_set_depth_limit(context, kDepthLimit);
    const auto* subject = reinterpret_cast<PCRE2_SPTR>(text.chars.data());
    for (size_t at = 0; at <= text.chars.size();) {
        // The whole subject is passed with an offset, not a shortened one, so that lookbehind and
        // \b still see the characters before `at`.
        const int rc = pcre2_match(pattern.Code(), subject, text.chars.size(), at, 0, data, context);
        // Negative covers no match as well as a limit reached or another error; matches found
        // before are kept.
        if (rc < 0) break;
        const PCRE2_SIZE* span = pcre2_get_ovector_pointer(data);
        const int start = int(span[0]), end = int(span[1]);
        // An empty match moves on by one character, or the loop would stand still: x* on "ab" is
        // tried at 0, 1 and 2 and then ends.
        at = end > start ? size_t(end) : size_t(start) + 1;
        if (end == start) continue;
        if (m_mode & ZDL_TextSearch_WholeWord) {
            // The start and end of the page count as borders. "art" in "part" is refused because
            // of the p before it.
            const bool open = start == 0 || !IsWordCharacter(text.chars[size_t(start) - 1]);
            const bool closed = size_t(end) == text.chars.size() || !IsWordCharacter(text.chars[size_t(end)]);
            if (!open || !closed) continue;
        }
        // A match may end on the space that joins two lines; that space is no part of it.
        int length = end - start;
        while (length > 0 && text.glyphs[size_t(start + length - 1)] < 0) --length;
        // A match of joining spaces alone shrinks to nothing and is dropped, so the last character
        // of each kept match has a glyph.
        if (length > 0) found.push_back({start, length});
    }
    pcre2_match_context_free(context);
    pcre2_match_data_free(data);
    if (m_mode & ZDL_TextSearch_SearchUp) std::reverse(found.begin(), found.end());
    return found;
}

// The lock is held throughout, including the reading of pages, so other calls on this search wait
// until it returns.
TextSearch::Step TextSearch::Run() {
    std::lock_guard lock(m_mutex);
    Step step;
    const bool up = m_mode & ZDL_TextSearch_SearchUp;
    while (m_active) {
        // Reached when the previous page was the last of the range in the current direction; it
        // ends the search.
        if (m_page < m_first || m_page > m_last) {
            m_active = false;
            break;
        }
        if (!m_text) {
            // PageObjectNumber is given an index from 0, while m_page counts from 1.
            const Page page(m_document, m_document->File().PageObjectNumber(m_page - 1));
            m_text = SearchTextOf(ReadPageText(page, 0, std::nullopt, m_rtl, m_layers));
            m_matches = Matches(*m_text);
            m_next = 0;
        }
        if (m_next < m_matches.size()) {
            const Match match = m_matches[m_next++];
            // Kept so that Rematch knows where to go on if the pattern or mode changes before the
            // next call.
            m_last_match = match;
            step.code = ZDL_TextSearch_Found;
            step.page = m_page;
            step.found = Utf8(m_text->chars, size_t(match.start), size_t(match.length));
            if (m_mode & ZDL_TextSearch_AmbientString) {
                const int first = m_text->lines[size_t(match.start)];
                const int last = m_text->lines[size_t(match.start + match.length - 1)];
                // Widens the match to the full lines it touches, then trims the joining space at
                // the end. A match "d e" in "ab cd ef " gives "ab cd ef".
                size_t from = size_t(match.start), to = size_t(match.start + match.length);
                while (from > 0 && m_text->lines[from - 1] >= first) --from;
                while (to < m_text->chars.size() && m_text->lines[to] <= last) ++to;
                while (to > from && m_text->glyphs[to - 1] < 0) --to;
                step.ambient = Utf8(m_text->chars, from, to - from);
            }
            if (m_mode & ZDL_TextSearch_Highlight) {
                step.highlights.push_back(
                    {m_page, match.start, match.length, QuadsOf(*m_text, match.start, match.length)});
            }
            return step;
        }
        // The page moves on before the stop is reported, so the next call continues there.
        // Stopping after page 3 reports 3 and goes on with 4, or with 2 when searching up.
        const int finished = m_page;
        m_page += up ? -1 : 1;
        m_text.reset();
        // Match positions count within one page and mean nothing on the next.
        m_last_match.reset();
        if (m_mode & ZDL_TextSearch_PageStop) {
            step.code = ZDL_TextSearch_Page;
            step.page = finished;
            return step;
        }
    }
    // The code is still ZDL_TextSearch_Done here. A finished search stands one page outside its
    // range, so 2 to 5 leaves 6, or 1 when searching up, clamped to 5 or 2. The page is 0 if no
    // search was ever begun.
    step.page = m_first > 0 ? std::clamp(m_page, m_first, m_last) : 0;
    return step;
}

}  // namespace corvan
