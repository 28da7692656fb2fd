// Finding pages of a file that is still downloading.
#pragma once

#include "engine/engine.hpp"

namespace corvan::engine {

/// The object number of page `index` (from 0) along the Kids arrays, loading a kid only where the counts leave open
/// whether it is a page; 0 when there is no such page.
int RemotePageNumber(fz_context* ctx, pdf_document* pdf, int index);

}  // namespace corvan::engine
