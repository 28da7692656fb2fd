// Form data and annotations between a document and an FDF document.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "forms/fdf_document.hpp"

namespace corvan::forms {

/// What an extraction takes.
enum class Extract { Fields = 0, Annotations = 1, Both = 2 };

/// The fields with values and the annotations of `pages` (from 1; all pages when empty), as a new FDF document.
std::shared_ptr<FDFDocument> ExtractFDF(Document& document, const std::vector<int>& pages, Extract what);
/// A document whose first page is the appearance of the annotations whose /Name is `name`.
struct AppearanceDocument {
    std::shared_ptr<Document> document;
    std::string name;
};

/// Brings values and annotations in: values go to the fields of the same name, which are drawn anew; annotations
/// replace those of the same name (/NM) and are added otherwise; none that the FDF does not name goes. An annotation
/// that names one of `appearances` gets that document's first page, fitted into its rectangle, as its appearance.
void UpdateFromFDF(Document& document, const FDFDocument& fdf, const std::vector<AppearanceDocument>& appearances = {});
/// The name that an annotation goes by in FDF and XFDF: its /NM, or one made of its object number.
std::string AnnotationName(ZDL_Obj annot);

}  // namespace corvan::forms
