#include "optimizer/placement.hpp"

#include <algorithm>
#include <cmath>

#include "content/element.hpp"
#include "content/element_reader.hpp"
#include "engine/image_pixels.hpp"
#include "page/page.hpp"

namespace corvan::optimizer {

namespace {

void Record(std::map<int, double>& resolutions, int number, double dpi) {
    const auto found = resolutions.find(number);
    resolutions[number] = found == resolutions.end() ? dpi : std::min(found->second, dpi);
}

void PagePlacements(Document& document, int page_number, std::map<int, double>& resolutions) {
    content::ElementReader reader;
    reader.BeginOnPage(*Resolve(Page::HandleOf(document, uint32_t(page_number))));
    for (;;) {
        const ZDL_Element handle = reader.Next();
        if (!handle) {
            if (!reader.End()) return;
            continue;
        }
        const auto element = Resolve(handle);
        // The reader's elements would stay in the table while the document lives.
        Unregister(handle);
        if (element->type == ZDL_ElementType_Form) {
            try {
                reader.FormBegin();
            } catch (const Error&) {
                // A form that holds itself is drawn by no viewer either; what it places does not count.
            }
            continue;
        }
        if (element->type != ZDL_ElementType_Image || !element->xobject) continue;
        const int number = Resolve(element->xobject)->Number();
        if (!number) continue;
        const engine::ImageInfo info = engine::DescribeImage(document.File(), number);
        const Matrix& ctm = element->gs.ctm;
        const double across = std::hypot(ctm.a, ctm.b), down = std::hypot(ctm.c, ctm.d);
        if (across > 0 && down > 0)
            Record(resolutions, number, std::min(info.width * 72.0 / across, info.height * 72.0 / down));
    }
}

}  // namespace

std::map<int, double> PlacedResolutions(Document& document) {
    std::map<int, double> resolutions;
    for (int i = 1, count = document.File().PageCount(); i <= count; ++i) {
        try {
            PagePlacements(document, i, resolutions);
        } catch (const Error&) {
            // A page whose content cannot be read places nothing that counts; its images keep their pixels.
        }
    }
    return resolutions;
}

}  // namespace corvan::optimizer
