// Mends a document so that it keeps to a PDF/A level, as far as that can be done without changing how it looks:
// what cannot be mended (a document that is not tagged, for level A) stays for the check to report.
#pragma once

#include <memory>

#include "open_document/document.hpp"
#include "pdfa/level.hpp"

namespace corvan::pdfa {

/// Mends what `findings`, a check of `document` against `level`, found.
void Convert(const std::shared_ptr<Document>& document, const Level& level, const Findings& findings,
             const struct DeviceColours& colours);

/// Takes away the document's claim to a PDF/A level, keeping its metadata otherwise.
void WithdrawClaim(Document& document);

}  // namespace corvan::pdfa
