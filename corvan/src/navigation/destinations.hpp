// Destinations (ISO 32000 12.3.2): explicit arrays [page /Fit ...], and the names that the catalog's /Dests
// name tree and the older /Dests dictionary give to them.
#pragma once

#include <string>
#include <vector>

#include "corvan/navigation.h"
#include "objects/node_access.hpp"

namespace corvan::destinations {

/// A new explicit destination to `page` of the fit type and its numbers.
ZDL_Obj Make(ZDL_Page page, ZDL_DestinationFitType fit, const std::vector<double>& numbers);
/// The explicit array of a destination value: an array itself, the /D of a dictionary, or what a name or string
/// names; null when there is none.
ZDL_Obj Explicit(Document& document, ZDL_Obj dest);
/// The value registered under `key`, in the name tree or the old dictionary; null when there is none.
ZDL_Obj Named(Document& document, const std::string& key);
/// Registers `dest` under `key` in the catalog's /Names /Dests tree.
void Register(Document& document, const std::string& key, ZDL_Obj dest);
/// The fit type of an explicit array, or an error when its second element names none.
ZDL_DestinationFitType FitOf(ZDL_Obj array);
/// The page of an explicit array, or null when it names no page of the document.
ZDL_Page PageOf(ZDL_Obj array);
/// The explicit array of a destination handle, which must have one.
ZDL_Obj ArrayOf(ZDL_Destination dest);

}  // namespace corvan::destinations
