// Documents out as XPS packages: each page a fixed page of paths, glyphs and images, drawn by the engine's page
// drawing, with the fonts and pictures it uses as parts of the package.
#pragma once

#include <string>

#include "objects/obj.hpp"
#include "open_document/document.hpp"

namespace corvan::conversion::xps {

/// The XPS package of every page of `document`. No options are defined: `options` is null or an empty dictionary.
std::string Package(Document& document, ZDL_Obj options);

}  // namespace corvan::conversion::xps
