// Annotation appearances drawn as SVG, for the viewer formats that carry annotations apart from their pages.
#pragma once

#include <optional>
#include <string>

#include "engine/pdf_file.hpp"

namespace corvan::engine {

/// The appearance `state` ('N', 'R' or 'D'; a missing R or D falls back to N, ISO 32000 12.5.5) of the annotation
/// dictionary `annot_number`, taking from a set of sub-appearances `sub_state` (none: the annotation's /AS), as an
/// SVG document as large as the form's BBox through its Matrix, its text kept as text. With `generation` not -1,
/// the object must have that generation. Null when the annotation has no such appearance; an object that is not
/// an annotation is an error.
struct AppearanceSvg {
    std::string svg;
    double width, height;
};

std::optional<AppearanceSvg> AppearanceToSvg(PdfFile& file, int annot_number, int generation, char state,
                                             const std::optional<std::string>& sub_state);

}  // namespace corvan::engine
