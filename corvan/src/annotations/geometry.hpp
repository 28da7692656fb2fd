// The geometry of annotations beyond /Rect: the box they draw in, and moving all of it at once.
#pragma once

#include "annotations/annot.hpp"

namespace corvan::annotations {

/// /Rect within the insets of /RD.
Box ContentBox(const Annot& annot);
/// Applies `m` to every point that the dictionary holds: /L, /Vertices, /QuadPoints, /CL and /InkList.
void TransformPoints(const Annot& annot, const Matrix& m);
/// Moves and scales the annotation from its /Rect onto `box`, its points and insets with it.
void Resize(const Annot& annot, const Box& box);

}  // namespace corvan::annotations
