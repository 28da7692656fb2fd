#include "text/text_extractor.hpp"

namespace corvan {

namespace {

/// The handle of item `index`, made on first use and kept in `handles`.
template <class Handle, class Item, class Cache>
Handle Intern(TextPage& page, Cache& handles, int index) {
    Handle& slot = handles[index];
    if (!slot) slot = Register<Handle>(std::make_shared<Item>(Item{{page.shared_from_this(), index}}), page.handle);
    return slot;
}

}  // namespace

ZDL_TextExtractorLine TextPage::LineRecord(int index) {
    if (index < 0 || index >= int(model.lines.size())) return {};
    std::lock_guard lock(m_mutex);
    if (m_lines.empty()) m_lines.resize(model.lines.size());
    const text::Line& line = model.lines[index];
    return {Intern<ZDL_TextLine, TextLineItem>(*this, m_lines, index),
            handle,
            line.word_count,
            index,
            line.direction,
            extractor};
}

ZDL_TextExtractorWord TextPage::WordRecord(int index) {
    if (index < 0 || index >= int(model.words.size())) return {};
    std::lock_guard lock(m_mutex);
    if (m_lines.empty()) m_lines.resize(model.lines.size());
    const text::Word& word = model.words[index];
    return {Intern<ZDL_TextLine, TextLineItem>(*this, m_lines, word.line),
            Intern<ZDL_TextWord, TextWordItem>(*this, m_words, index),
            handle,
            word.glyph_count,
            index,
            extractor};
}

ZDL_TextExtractorStyle TextPage::StyleRecord(int index) {
    if (index < 0 || index >= int(model.styles.size())) return {};
    std::lock_guard lock(m_mutex);
    if (m_styles.empty()) m_styles.resize(model.styles.size());
    return {Intern<ZDL_TextStyle, TextStyleItem>(*this, m_styles, index)};
}

void TextExtractor::Replace(const std::shared_ptr<TextPage>& page, ZDL_TextExtractor self) {
    std::lock_guard lock(m_mutex);
    page->handle = Register<ZDL_TextPage>(page, self);
    if (m_current) Unregister(m_current);
    m_current = page->handle;
}

std::shared_ptr<TextPage> TextExtractor::Current() const {
    std::lock_guard lock(m_mutex);
    if (!m_current) throw Error("The text extractor has not begun on a page");
    return Resolve(m_current);
}

}  // namespace corvan
