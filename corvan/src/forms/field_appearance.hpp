// The appearances of form fields' widgets, drawn on the annotations' canvas from the field's value and its
// widget's entries: variable text in the font that /DA names from /DR (system fonts for text that font cannot
// show), check marks and radio dots with on and off states, captions and icons of push buttons, signature images.
#pragma once

#include "objects/node_access.hpp"

namespace corvan::forms {

/// Draws every widget of the field anew.
void RefreshAppearance(ZDL_Obj field);
/// Draws one widget of `field` anew.
void RefreshWidget(ZDL_Obj field, ZDL_Obj widget);
/// The normal appearance of a signature widget: `image`, of that many pixels, centred and in its proportions.
void DrawSignatureImage(ZDL_Obj widget, ZDL_Obj image, double image_width, double image_height);
/// A new form XObject of `content` in a box of `width` by `height`, with `resources` (a dictionary, or null).
ZDL_Obj MakeForm(Document& document, double width, double height, const std::string& content, ZDL_Obj resources);

}  // namespace corvan::forms
