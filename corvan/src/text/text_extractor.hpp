// Extractors and the handles of one extraction's lines, words and styles.
#pragma once

#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "corvan/text.h"
#include "layers/layers.hpp"
#include "page/page.hpp"
#include "runtime/handles.hpp"
#include "text/text_model.hpp"

namespace corvan {

/// The result of one begin. Its lines, words and styles get handles when first handed out, owned by this one's
/// handle, so that they end together; asking twice gives the same handle.
class TextPage : public std::enable_shared_from_this<TextPage> {
public:
    TextPage(text::Model model, ZDL_TextExtractor extractor) : model(std::move(model)), extractor(extractor) {}

    const text::Model model;
    const ZDL_TextExtractor extractor;
    ZDL_TextPage handle = nullptr;
    /// The page that was read, for what the model does not keep: the fonts of its styles.
    std::weak_ptr<Document> document;
    int page_object = 0;

    /// Records of item `index`; one past the end gives the null record that ends a walk.
    ZDL_TextExtractorLine LineRecord(int index);
    ZDL_TextExtractorWord WordRecord(int index);
    ZDL_TextExtractorStyle StyleRecord(int index);

private:
    std::mutex m_mutex;
    std::vector<ZDL_TextLine> m_lines;
    std::unordered_map<int, ZDL_TextWord> m_words;
    std::vector<ZDL_TextStyle> m_styles;
};

/// What a line, word or style handle names.
struct TextItem {
    std::shared_ptr<TextPage> page;
    int index;
};
struct TextLineItem : TextItem {};
struct TextWordItem : TextItem {};
struct TextStyleItem : TextItem {};

/// The text of `page` in reading order, as an extraction with `flags` (ZDL_TextExtractorFlags) reads it.
text::Model ReadPageText(const Page& page, uint32_t flags, const std::optional<Box>& clip, bool right_to_left,
                         const std::shared_ptr<LayerContext>& layers);

class TextExtractor {
public:
    bool RightToLeft() const {
        std::lock_guard lock(m_mutex);
        return m_right_to_left;
    }
    void SetRightToLeft(bool value) {
        std::lock_guard lock(m_mutex);
        m_right_to_left = value;
    }
    /// The layers whose text the next begins read; the default configuration's when null.
    void SetLayers(std::shared_ptr<LayerContext> layers) {
        std::lock_guard lock(m_mutex);
        m_layers = std::move(layers);
    }
    std::shared_ptr<LayerContext> Layers() const {
        std::lock_guard lock(m_mutex);
        return m_layers;
    }
    /// Makes `page` the current result and ends the previous one with all its records.
    void Replace(const std::shared_ptr<TextPage>& page, ZDL_TextExtractor self);
    /// The current result; an error before the first begin.
    std::shared_ptr<TextPage> Current() const;

private:
    mutable std::mutex m_mutex;
    bool m_right_to_left = false;
    std::shared_ptr<LayerContext> m_layers;
    ZDL_TextPage m_current = nullptr;
};

template <>
struct HandleObject<ZDL_TextExtractor> {
    using type = TextExtractor;
};
template <>
struct HandleObject<ZDL_TextPage> {
    using type = TextPage;
};
template <>
struct HandleObject<ZDL_TextLine> {
    using type = TextLineItem;
};
template <>
struct HandleObject<ZDL_TextWord> {
    using type = TextWordItem;
};
template <>
struct HandleObject<ZDL_TextStyle> {
    using type = TextStyleItem;
};

}  // namespace corvan
