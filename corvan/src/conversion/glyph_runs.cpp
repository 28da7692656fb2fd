/*
 * Walks the glyphs once, measuring each in the text's own rotated axes, and closes a run where the
 * next glyph leaves the baseline.
 */
#include "conversion/glyph_runs.hpp"

#include <cmath>

namespace corvan::conversion {

namespace {

/// A gap between glyphs wider than this share of the size parts two words.
constexpr double kWordGap = 0.15;

}  // namespace

std::vector<BaselineRun> BaselineRuns(const engine::DrawnText& text) {
    std::vector<BaselineRun> runs;
    const double size = std::hypot(text.matrix.a, text.matrix.b);
    if (!(size > 0) || text.glyphs.empty()) return runs;
    // Dividing by the size leaves direction and skew; c and d change sign because y runs downwards
    // here. A flattened matrix has no inverse, so it yields no runs.
    const Matrix local{text.matrix.a / size, text.matrix.b / size, -text.matrix.c / size, -text.matrix.d / size, 0, 0};
    if (std::abs(local.a * local.d - local.b * local.c) < 1e-9) return runs;
    const Matrix to_local = local.Inverse();
    const auto& glyphs = text.glyphs;
    // Where glyph i stands, in the run's own space, from `origin`.
    const auto place = [&](size_t origin, size_t i) {
        double x = glyphs[i].x - glyphs[origin].x, y = glyphs[i].y - glyphs[origin].y;
        to_local.Apply(x, y);
        return std::pair{x, y};
    };
    size_t start = 0;
    while (start < glyphs.size()) {
        BaselineRun run{glyphs[start].x, glyphs[start].y, local, size, {}};
        size_t i = start;
        while (i < glyphs.size()) {
            size_t next = i + 1;
            while (next < glyphs.size() && glyphs[next].glyph < 0) ++next;
            Cluster cluster;
            cluster.glyph = std::max(0, glyphs[i].glyph);
            for (size_t c = i; c < next; ++c) cluster.characters += glyphs[c].code ? glyphs[c].code : U'\uFFFD';
            // Offsets are taken from the run's first glyph, so small drifts add up. At size 12 the
            // limit is 0.12 units.
            const bool continues = next < glyphs.size() && std::abs(place(start, next).second) < 0.01 * size;
            if (continues) {
                cluster.advance = place(start, next).first - place(start, i).first;
                const double gap = cluster.advance - glyphs[i].advance * size;
                const bool spaced = cluster.characters.back() == U' ' || glyphs[next].code == U' ';
                // At size 12, a glyph of advance 0.5 whose successor stands 8.5 away leaves 8.5 -
                // 6 = 2.5, above 1.8, so a space is added.
                if (gap > kWordGap * size && !spaced) cluster.characters += U' ';
            }
            run.clusters.push_back(std::move(cluster));
            i = next;
            if (!continues) break;
        }
        runs.push_back(std::move(run));
        start = i;
    }
    return runs;
}

}  // namespace corvan::conversion
