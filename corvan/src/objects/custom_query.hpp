// Custom queries of a document's objects: a small JSON request that selects indirect objects by their kind and
// their dictionary entries, answered in JSON. The format is in docs/custom-queries.md.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "open_document/document.hpp"

namespace corvan {

/// The answer to `query` over the objects of `document`; a query that is not of the format is an error.
std::string AnswerQuery(const std::shared_ptr<Document>& document, std::string_view query);

}  // namespace corvan
