// Redaction: the content of regions of pages removed from the page's content, its images, its annotations and
// the file, then the regions drawn over as the appearance asks.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "corvan/redaction.h"
#include "open_document/document.hpp"
#include "runtime/geometry.hpp"
#include "runtime/handles.hpp"
#include "text/text_lines.hpp"

namespace corvan::redaction {

using Rgb = text::Rgb;

struct Redaction {
    int page = 0;  // from 1
    Box box;
    bool negative = false;
    std::string text;
};

struct Appearance {
    bool overlay = false;
    Rgb positive{1, 1, 1}, negative{1, 1, 1};
    bool border = false;
    bool use_text = false;
    int font = 0;  // the object number of the font dictionary; 0 for Helvetica
    double min_size = 0, max_size = 0;
    Rgb text{0, 0, 0};
    int horizontal = 0, vertical = 0;
    bool show_regions = false;
    Rgb content{0.3, 0.3, 0.3};
};

/// Redacts `redactions` from `document`. Every redaction is checked before anything changes.
void Redact(Document& document, const std::vector<Redaction>& redactions, const Appearance& appearance,
            bool extended_negative, bool page_coordinates);

/// Removes the text (with `text`) and the images (with `images`) of page `page_number` (from 1) that lie in
/// `regions` (user space), appends `overlay`, which names the resources `used` ({name, {category, number}}), and
/// frees what only the removed content used.
void RewriteRegions(Document& document, int page_number, const std::vector<Box>& regions, bool text, bool images,
                    const std::string& overlay,
                    const std::vector<std::pair<std::string, std::pair<const char*, int>>>& used);

}  // namespace corvan::redaction

template <>
struct corvan::HandleObject<ZDL_Redaction> {
    using type = redaction::Redaction;
};
template <>
struct corvan::HandleObject<ZDL_RedactionAppearance> {
    using type = redaction::Appearance;
};
