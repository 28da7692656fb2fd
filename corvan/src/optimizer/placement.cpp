#include "optimizer/placement.hpp"

#include <algorithm>
#include <cmath>

#include "content/element.hpp"
#include "content/element_reader.hpp"
#include "engine/image_pixels.hpp"
#include "page/page.hpp"

namespace corvan::optimizer {

std::map<int, double> PlacedResolutions(Document& document) {
    std::map<int, double> resolutions;
    auto& file = document.File();
    for (int i = 1, count = file.PageCount(); i <= count; ++i) {
        content::ElementReader reader;
        reader.BeginOnPage(*Resolve(Page::HandleOf(document, uint32_t(i))));
        for (;;) {
            const ZDL_Element handle = reader.Next();
            if (!handle) {
                if (!reader.End()) break;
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
            const engine::ImageInfo info = engine::DescribeImage(file, number);
            const Matrix& ctm = element->gs.ctm;
            const double across = std::hypot(ctm.a, ctm.b), down = std::hypot(ctm.c, ctm.d);
            if (across <= 0 || down <= 0) continue;
            const double dpi = std::min(info.width * 72.0 / across, info.height * 72.0 / down);
            const auto found = resolutions.find(number);
            resolutions[number] = found == resolutions.end() ? dpi : std::min(found->second, dpi);
        }
    }
    return resolutions;
}

}  // namespace corvan::optimizer
