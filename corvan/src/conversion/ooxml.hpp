// Documents out as Office Open XML packages made from the reflow of their pages: word-processor documents of
// paragraphs and pictures, spreadsheets of the pages' text lines cut into cells, presentations of text boxes and
// pictures where the page has them. The text is text that can be edited, in the styles of the page.
#pragma once

#include <string>

#include "objects/obj.hpp"
#include "open_document/document.hpp"

namespace corvan::conversion::ooxml {

/// A .docx package: the paragraphs and pictures of each page in reading order, a page break between pages, on
/// pages of the first page's size.
std::string WordDocument(Document& document, ZDL_Obj options);
/// A .xlsx package: a worksheet for each page, a row for each line of text, a cell for each run of words that a
/// wide gap parts from the next, in the column that its left edge falls in; numbers as numbers; pictures placed
/// over the sheet where the page has them.
std::string Workbook(Document& document, ZDL_Obj options);
/// A .pptx package: a slide for each page, of the first page's size, with a text box for each paragraph and each
/// picture where the page has it.
std::string Presentation(Document& document, ZDL_Obj options);

}  // namespace corvan::conversion::ooxml
