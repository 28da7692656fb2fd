// Shapes that several appearances share: line endings, cloudy borders, dashes of /BS and the icons of notes,
// attachments and sounds.
#pragma once

#include <string>
#include <vector>

#include "annotations/appearance.hpp"

namespace corvan::annotations {

struct Point {
    double x = 0, y = 0;
};

/// The line ending styles of ISO 32000, in its order.
enum class Ending { Square, Circle, Diamond, OpenArrow, ClosedArrow, None, Butt, ROpenArrow, RClosedArrow, Slash };
Ending EndingOfName(const std::string& name);
const char* EndingName(Ending ending);
constexpr int kEndingCount = 10;

/// Draws the ending at `tip`, for a line that arrives there from `from`; filled with the canvas's fill colour
/// when `filled` and the ending is closed.
void DrawEnding(Canvas& canvas, Ending ending, Point tip, Point from, double width, bool filled);
/// How far an ending reaches beyond its point, for /Rect.
double EndingReach(Ending ending, double width);

/// A closed path through `points`, with scallops of the cloudy border effect outwards when `intensity` > 0.
void PolygonPath(Canvas& canvas, const std::vector<Point>& points, double intensity, double width);
/// The points of an ellipse inscribed in `box`, for cloudy circles.
std::vector<Point> EllipsePoints(const Box& box, int count);

/// The icons of text, file attachment and sound annotations, drawn to fill `box`.
void DrawNoteIcon(Canvas& canvas, const std::string& name, const Box& box);
void DrawAttachmentIcon(Canvas& canvas, const std::string& name, const Box& box);
void DrawSoundIcon(Canvas& canvas, const std::string& name, const Box& box);

}  // namespace corvan::annotations
