// The document security store (/DSS, ISO 32000-2 12.8.4.3): certificates and revocation data kept in the
// document, so that its signatures can be verified later without asking anyone.
#pragma once

#include <string>
#include <vector>

#include "open_document/document.hpp"
#include "signatures/revocation.hpp"

namespace corvan::signatures {

struct Store {
    std::vector<std::string> certificates;  // DER
    Evidence evidence;
};

/// What the catalog's /DSS holds; empty when there is none.
Store ReadStore(Document& document);
/// Adds to the catalog's /DSS, made when missing, one stream for each item not there yet.
void AddToStore(Document& document, const Store& added);

}  // namespace corvan::signatures
