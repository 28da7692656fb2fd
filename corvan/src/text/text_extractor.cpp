/*
 * Turns a page into a text model and hands out handles for the lines, words and styles of that
 * model. ReadPageText does the reading; Replace then registers the finished TextPage under its
 * extractor and ends the one before. The record methods need that registration first, since each
 * item handle is owned by the page's handle. Handles are made on demand under the page's mutex.
 */
#include "text/text_extractor.hpp"

namespace corvan {

namespace {

/// The handle of item `index`, made on first use and kept in `handles`.
template <class Handle, class Item, class Cache>
Handle Intern(TextPage& page, Cache& handles, int index) {
    // The caller holds the page's mutex. A vector must already have its full size here, while a
    // map adds a null slot by itself.
    Handle& slot = handles[index];
    if (!slot) slot = Register<Handle>(std::make_shared<Item>(Item{{page.shared_from_this(), index}}), page.handle);
    return slot;
}

}  // namespace

text::Model ReadPageText(const Page& page, uint32_t flags, const std::optional<Box>& clip, bool right_to_left,
                         const std::shared_ptr<LayerContext>& layers) {
    text::BuildOptions options;
    options.right_to_left = right_to_left;
    options.content_order = flags & ZDL_TextExtractor_ContentOrder;
    options.clip = clip;
    const auto document = page.Doc();
    engine::TextOptions engine_options{bool(flags & ZDL_TextExtractor_NoLigatureExp),
                                       bool(flags & ZDL_TextExtractor_KeepWhitespace),
                                       bool(flags & ZDL_TextExtractor_NoInventedSpaces)};
    if (layers) engine_options.layers = layers->Snapshot(*document);
    const auto geometry = page.Geometry();
    // Reading order is judged as the page is shown: y downwards, turned by its /Rotate.
    const Matrix device = ViewMatrix(geometry.crop, geometry.rotation, true);
    // The rotation counts quarter turns, so an odd one swaps the sides: a 612 by 792 crop box
    // turned once is visible as 792 by 612.
    const bool sideways = geometry.rotation % 2 == 1;
    const Box visible{0, 0, sideways ? geometry.crop.Height() : geometry.crop.Width(),
                      sideways ? geometry.crop.Width() : geometry.crop.Height()};
    auto raw = engine::ExtractText(document->File(), page.ObjectNumber(), device, engine_options);
    text::Model model = text::Build(std::move(raw), device, visible, options);
    model.page_number = page.Index() + 1;
    model.crop = geometry.crop;
    return model;
}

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
    // A word's record also carries the handle of its line, so the line slots must exist even if no
    // line was asked for yet.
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
    // The handle is set before the page becomes current, so whoever gets it from Current can
    // already make records.
    page->handle = Register<ZDL_TextPage>(page, self);
    if (m_current) Unregister(m_current);
    m_current = page->handle;
}

std::shared_ptr<TextPage> TextExtractor::Current() const {
    std::lock_guard lock(m_mutex);
    if (!m_current) throw Error("The text extractor has not begun on a page");
    // The caller shares ownership of the page, so a later Replace does not destroy it during use.
    return Resolve(m_current);
}

}  // namespace corvan
