// Layer trees for the viewer, and layer contexts made from the states it sends back.
#pragma once

#include <memory>

#include "corvan/layers.h"
#include "node.js/packaging/headers/common/owners.h"
#include "workervar/workervar.h"

namespace zandrel {

using LayerContextOwner = Common::ScopeOwner<ZDL_OCGContext, ZDL_OCGContextDestroy>;

/// A context with the default configuration's states and those that `layers` names; none when `layers` is empty
/// or the document has no optional content.
LayerContextOwner CreateLayerContext(ZDL_PDFDoc document, const WorkerArray& layers);

}  // namespace zandrel
