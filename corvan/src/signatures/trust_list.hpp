// Trust lists that arrive as FDF documents: the certificates that one holds become trusted for verification.
#pragma once

#include <vector>

#include "forms/fdf_document.hpp"
#include "security/certificate.hpp"

namespace corvan::signatures {

/// Every X.509 certificate (DER or PEM) that a string or stream of the FDF document holds, each once, in the order
/// a walk from its catalog meets them; an FDF document without one is an error.
std::vector<security::Certificate> TrustListCertificates(const forms::FDFDocument& fdf);

}  // namespace corvan::signatures
