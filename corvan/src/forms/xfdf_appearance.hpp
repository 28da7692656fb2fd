// The appearance of an annotation in XFDF: its /AP dictionary written as XML of DICT, ARRAY, STREAM, NAME, STRING,
// INT, FIXED, BOOL and NULL elements, base64-encoded, with every object it refers to written in place.
#pragma once

#include <string>

#include "objects/node_access.hpp"

namespace corvan::forms {

/// The base64 text of the appearance dictionary `ap`.
std::string EncodeAppearance(ZDL_Obj ap);
/// Puts the appearance that `base64` holds under /AP of `annot`; malformed text is an error.
void DecodeAppearance(Document& document, ZDL_Obj annot, const std::string& base64);

}  // namespace corvan::forms
