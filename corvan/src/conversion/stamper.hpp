// The stamper: one stamp, a text, an image or a page, placed on chosen pages as its settings say.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "corvan/conversion.h"
#include "open_document/document.hpp"
#include "page/page.hpp"
#include "runtime/geometry.hpp"
#include "runtime/handles.hpp"

namespace corvan::conversion {

struct StampSettings {
    ZDL_StamperSizeType size_type = ZDL_StamperSizeType_Relative;
    double a = 0, b = 0;
    /// The font of text stamps, an object of its document; none: Helvetica.
    std::weak_ptr<Document> font_document;
    int font_number = 0;
    std::vector<double> colour = {0};
    ZDL_StamperTextAlignment text_alignment = ZDL_StamperTextAlignment_Left;
    double opacity = 1, rotation = 0;
    bool background = false, annotation = false, on_screen = true, on_print = true;
    ZDL_StamperHorizontalAlignment horizontal = ZDL_StamperHorizontalAlignment_Center;
    ZDL_StamperVerticalAlignment vertical = ZDL_StamperVerticalAlignment_Center;
    double horizontal_distance = 0, vertical_distance = 0;
    bool percentage = false;
};

/// What a stamp draws: a form XObject of the destination document, and its box in the form's space.
struct StampForm {
    int number = 0;
    Box box;
    /// A text stamp laid out at its font size, which no size setting scales.
    bool text_at_size = false;
};

class Stamper {
public:
    std::mutex mutex;
    StampSettings settings;

    /// Places the form on the pages (from 1) of `document`.
    void Place(Document& document, const StampForm& form, const std::vector<int>& pages) const;
    /// The form of a text of lines parted by line feeds, in the settings' font and colour.
    StampForm TextForm(Document& document, const std::string& utf8) const;

private:
    Matrix Placement(const StampForm& form, const Box& crop, int quarter_turns) const;
    int VisibilityGroup(Document& document) const;
};

/// The form of an image object of `source`, one point a pixel.
StampForm ImageForm(Document& document, Document& source, int image);
/// The form of a page, of this document or another.
StampForm PageStampForm(Document& document, const Page& page);

/// Removes the stamps of this library from the pages (from 1); gives whether there were any.
bool DeleteStamps(Document& document, const std::vector<int>& pages, bool remove);

}  // namespace corvan::conversion

namespace corvan {
template <>
struct HandleObject<ZDL_Stamper> {
    using type = conversion::Stamper;
};
}  // namespace corvan
