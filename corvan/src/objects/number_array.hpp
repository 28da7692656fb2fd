// Arrays of numbers, as rectangles and matrices are stored in a document.
#pragma once

#include <vector>

#include "objects/obj.hpp"

namespace corvan {

/// The numbers of an array of exactly `count` numbers; an indirect element is followed. Anything else is an error.
std::vector<double> ReadNumbers(const ObjNode& array, size_t count);
/// Makes the array hold exactly `numbers`.
void WriteNumbers(const ObjNode& array, const std::vector<double>& numbers);

}  // namespace corvan
