// The rules of a content replacer, applied page by page through the page rewriter of redaction.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "corvan/redaction.h"
#include "page/page.hpp"

namespace corvan::redaction {

// Rules are added first, in any order, and then applied to as many pages as wanted. The public
// methods each lock `m_mutex`, so calls from several threads take turns.
class ContentReplacer {
public:
    void AddImage(const Box& region, ZDL_Obj image);
    void AddText(const Box& region, std::string text);
    void AddString(std::string template_text, std::string replacement);
    void SetMatchStrings(std::string start, std::string end);
    void Process(const Page& page);

private:
    struct ImageRule {
        Box region;
        ZDL_Obj image;
    };
    struct TextRule {
        Box region;
        std::string text;
    };
    // `from` is the bare template, without the match strings.
    struct StringRule {
        std::string from, to;
    };
    std::mutex m_mutex;
    std::vector<ImageRule> m_images;
    std::vector<TextRule> m_texts;
    std::vector<StringRule> m_strings;
    // By default a rule for name replaces [name], brackets included.
    std::string m_start = "[", m_end = "]";
};

}  // namespace corvan::redaction

// Ties the C handle to the class, so that Register and Resolve work on a ContentReplacer.
template <>
struct corvan::HandleObject<ZDL_ContentReplacer> {
    using type = redaction::ContentReplacer;
};
