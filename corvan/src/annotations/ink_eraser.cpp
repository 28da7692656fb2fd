/*
 * Cuts ink paths where a round-ended eraser stroke covers them. ErasePaths turns each path into
 * points, walks its segments looking for places where the distance to the stroke crosses the
 * radius, and collects the stretches that stay outside as separate pieces. DistanceToSegment
 * decides what is covered, and Along gives the positions between two stored points. The input
 * paths are left as they are, and `erased` is only ever set to true, so the caller must start it
 * at false.
 */
#include "annotations/ink_eraser.hpp"

#include <cmath>

namespace corvan::annotations {

namespace {

// Projects `p` onto the line through `a` and `b` and clamps the position to the segment, which
// gives the stroke its round ends. When `a` equals `b` the length is zero, so t stays 0 and the
// result is the distance to that one point.
double DistanceToSegment(Point p, Point a, Point b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

Point Along(Point p, Point q, double t) {
    return {p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t};
}

}  // namespace

std::vector<std::vector<double>> ErasePaths(const std::vector<std::vector<double>>& paths, Point a, Point b,
                                            double width, bool& erased) {
    const double radius = width / 2;
    // Strictly less, so a point exactly at the radius survives.
    auto inside = [&](Point p) { return DistanceToSegment(p, a, b) < radius; };
    std::vector<std::vector<double>> out;
    for (const auto& path : paths) {
        std::vector<Point> points;
        for (size_t i = 0; i + 1 < path.size(); i += 2) points.push_back({path[i], path[i + 1]});
        std::vector<double> piece;
        bool cut_here = false;  // whether the eraser touched this path
        std::vector<std::vector<double>> pieces;
        auto keep = [&](Point p) { piece.push_back(p.x), piece.push_back(p.y); };
        auto cut = [&] {
            if (!piece.empty()) pieces.push_back(std::move(piece));
            piece.clear();
        };
        // A lone point has no segment to walk; it is kept or dropped whole.
        if (points.size() == 1) {
            if (inside(points[0]))
                erased = true;
            else
                out.push_back(path);
            continue;
        }
        for (size_t i = 0; i < points.size(); ++i) {
            const bool in = inside(points[i]);
            if (i == 0) {
                if (!in)
                    keep(points[0]);
                else
                    erased = true;
                continue;
            }
            // Walk the segment in steps far smaller than the eraser, so that a crossing between two stored points
            // is found, and place each edge of the erased stretch by bisection.
            const Point p = points[i - 1], q = points[i];
            const double length = std::hypot(q.x - p.x, q.y - p.y);
            // For a width of 8 the radius is 4 and a step at most 1, so a segment of length 10
            // takes 10 steps. The minimum of 1 covers two equal points, whose length is zero.
            const int steps = std::max(1, int(std::ceil(length / (radius / 4))));
            bool was_in = inside(p);
            double last_t = 0;
            for (int s = 1; s <= steps; ++s) {
                const double t = double(s) / steps;
                const bool now_in = inside(Along(p, q, t));
                if (now_in != was_in) {
                    double lo = last_t, hi = t;
                    // `lo` stays on the side where the step began and `hi` on the other; 30
                    // halvings narrow the gap about a billionfold.
                    for (int k = 0; k < 30; ++k) {
                        const double mid = (lo + hi) / 2;
                        (inside(Along(p, q, mid)) == was_in ? lo : hi) = mid;
                    }
                    // Picks the end of the bracket that lies outside the eraser, whether the path
                    // is entering or leaving. A dab of radius 4 at (5, 0) on a path from (0, 0) to
                    // (10, 0) leaves pieces ending at about x = 1 and starting at about x = 9.
                    const Point edge = Along(p, q, was_in ? hi : lo);
                    if (now_in) {
                        // The edge closes the current piece, so it must be added before the cut;
                        // on leaving, it opens the next piece instead.
                        keep(edge);
                        cut();
                        cut_here = true;
                    } else {
                        keep(edge);
                    }
                    was_in = now_in;
                }
                last_t = t;
            }
            if (!in)
                keep(q);
            else
                cut_here = true;
        }
        cut();
        erased = erased || cut_here;
        // Pieces of one point that a cut left draw nothing.
        for (auto& kept : pieces) {
            // Four numbers are two points, the least that makes a line. A path that was not cut
            // passes through whatever its length.
            if (!cut_here || kept.size() >= 4) out.push_back(std::move(kept));
        }
    }
    return out;
}

}  // namespace corvan::annotations
