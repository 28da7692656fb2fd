// Flattening a field: its widgets' appearances drawn into the page's content, then widgets and field removed.
#pragma once

#include "objects/node_access.hpp"
#include "page/page.hpp"

namespace corvan::forms {

/// Draws the normal appearance of `widget` over `page`'s content and takes it off the page.
void FlattenWidget(ZDL_Obj widget, const Page& page);
/// Flattens every widget of `field` that lies on `page`; the field leaves the form once it has no widget left.
void FlattenField(ZDL_Obj field, const Page& page);

}  // namespace corvan::forms
