// The page tree of a file: finding, inserting and removing pages. Every object that an edit touches is recorded
// with Changed, so that appended revisions carry it and drawings are made again.
#pragma once

#include <vector>

#include "engine/pdf_file.hpp"

namespace corvan::engine {

/// The inheritable page attributes of ISO 32000, which a page takes from its ancestors when it lacks them.
inline constexpr const char* kInheritedKeys[] = {"Resources", "MediaBox", "CropBox", "Rotate"};

/// Puts page dictionary `page_number`, which must not be in the tree, into it so that it becomes page `at` (from 0;
/// the page count appends). Its /Parent is set, and /Count is raised on every ancestor.
void InsertPage(PdfFile& file, int at, int page_number);
/// Takes page `index` (from 0) out of the tree. What it inherited becomes its own first, so that it can be put back
/// anywhere; intermediate nodes left empty go too.
void RemovePage(PdfFile& file, int index);
/// A new page dictionary outside the tree, with `media` as its media box and empty resources.
int CreatePage(PdfFile& file, const Box& media);
/// The object number of the root of the page tree.
int PageTreeRoot(PdfFile& file);
/// Whether indirect object `number` is a page dictionary.
bool IsPageDictionary(PdfFile& file, int number);
/// The object numbers of the ancestors of page dictionary `number`, nearest first, along /Parent.
std::vector<int> Ancestors(PdfFile& file, int number);

}  // namespace corvan::engine
