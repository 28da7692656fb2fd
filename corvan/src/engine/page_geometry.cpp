/*
 * Collects the lines and corner points of a page's paths by replaying its display list into a
 * small device. The device answers to fills, strokes and the two path clips; each passes its path
 * to Collect, which walks it with kWalker and appends to one shared Collected. Text, images and
 * shadings have no callback here and add nothing. ReadPageGeometry owns the run and copies the
 * result into C++ vectors once the engine is done.
 */
#include "engine/page_geometry.hpp"

#include "engine/pdf_file_impl.hpp"

namespace corvan::engine {

namespace {

// Pieces of a flattened curve.
constexpr int kCurvePieces = 8;

/// Growing arrays of the engine's own memory: the device's callbacks run where nothing may throw.
struct Collected {
    // The fifth float is 1 for a drawn line and 0 for a piece of a curve. Counts and rooms are in
    // items, not floats.
    float* segments = nullptr;  // x1 y1 x2 y2 straight, five floats each
    size_t segment_count = 0, segment_room = 0;
    float* vertices = nullptr;  // x y
    size_t vertex_count = 0, vertex_room = 0;
};

// Callers ask for one item more than they hold, so a single doubling is enough: the 257th segment
// takes the room from 256 to 512. `room` changes after the reallocation, so if that throws, the
// old block and its size still agree.
void Grow(fz_context* ctx, float*& items, size_t& room, size_t needed, size_t width) {
    if (needed <= room) return;
    const size_t grown = room ? room * 2 : 256;
    items = static_cast<float*>(fz_realloc(ctx, items, grown * width * sizeof(float)));
    room = grown;
}

// Both points are kept already transformed; `start` is where ClosePath returns to.
struct Walk {
    Collected* out;
    fz_matrix ctm;
    fz_point start, pen;
};

void AddVertex(fz_context* ctx, Collected& out, fz_point p) {
    Grow(ctx, out.vertices, out.vertex_room, out.vertex_count + 1, 2);
    out.vertices[out.vertex_count * 2] = p.x;
    out.vertices[out.vertex_count * 2 + 1] = p.y;
    ++out.vertex_count;
}

void AddSegment(fz_context* ctx, Collected& out, fz_point a, fz_point b, bool straight) {
    Grow(ctx, out.segments, out.segment_room, out.segment_count + 1, 5);
    float* s = out.segments + out.segment_count * 5;
    s[0] = a.x, s[1] = a.y, s[2] = b.x, s[3] = b.y, s[4] = straight ? 1 : 0;
    ++out.segment_count;
}

// A move adds a vertex but no segment, even when nothing is drawn from it.
void MoveTo(fz_context* ctx, void* arg, float x, float y) {
    auto* walk = static_cast<Walk*>(arg);
    walk->start = walk->pen = fz_transform_point_xy(x, y, walk->ctm);
    AddVertex(ctx, *walk->out, walk->pen);
}

void LineTo(fz_context* ctx, void* arg, float x, float y) {
    auto* walk = static_cast<Walk*>(arg);
    const fz_point to = fz_transform_point_xy(x, y, walk->ctm);
    AddSegment(ctx, *walk->out, walk->pen, to, true);
    AddVertex(ctx, *walk->out, to);
    walk->pen = to;
}

// Transforming the control points first gives the same curve as transforming its points, since the
// matrix is affine. The curve adds eight segments but just its end as a vertex.
void CurveTo(fz_context* ctx, void* arg, float x1, float y1, float x2, float y2, float x3, float y3) {
    auto* walk = static_cast<Walk*>(arg);
    const fz_point p0 = walk->pen, p1 = fz_transform_point_xy(x1, y1, walk->ctm),
                   p2 = fz_transform_point_xy(x2, y2, walk->ctm), p3 = fz_transform_point_xy(x3, y3, walk->ctm);
    fz_point previous = p0;
    for (int i = 1; i <= kCurvePieces; ++i) {
        const float t = float(i) / kCurvePieces, u = 1 - t;
        // From (0, 0) with controls (0, 8) and (8, 8) to (8, 0), the fourth piece has t = 0.5 and
        // ends at (4, 6). At t = 1 the other terms vanish, so the last piece ends on p3.
        const fz_point p = {u * u * u * p0.x + 3 * u * u * t * p1.x + 3 * u * t * t * p2.x + t * t * t * p3.x,
                            u * u * u * p0.y + 3 * u * u * t * p1.y + 3 * u * t * t * p2.y + t * t * t * p3.y};
        AddSegment(ctx, *walk->out, previous, p, false);
        previous = p;
    }
    AddVertex(ctx, *walk->out, p3);
    walk->pen = p3;
}

void ClosePath(fz_context* ctx, void* arg) {
    auto* walk = static_cast<Walk*>(arg);
    // A path already back at its start would give a segment of no length. No vertex is added,
    // because MoveTo has recorded the start.
    if (walk->pen.x != walk->start.x || walk->pen.y != walk->start.y)
        AddSegment(ctx, *walk->out, walk->pen, walk->start, true);
    walk->pen = walk->start;
}

// The empty entries are optional shorthands, which the engine then spells out through the first
// four. A rectangle so arrives as a move, three lines and a close: four vertices and four
// segments.
const fz_path_walker kWalker = {MoveTo, LineTo, CurveTo, ClosePath, nullptr, nullptr, nullptr, nullptr};

// The engine's device must come first, because Collect casts the fz_device pointer back to this
// type.
struct GeometryDevice {
    fz_device super;
    Collected* out;
};

void Collect(fz_context* ctx, fz_device* dev, const fz_path* path, fz_matrix ctm) {
    Walk walk{reinterpret_cast<GeometryDevice*>(dev)->out, ctm, {0, 0}, {0, 0}};
    fz_walk_path(ctx, path, &kWalker, &walk);
}

// Nothing here removes duplicates: a path both filled and stroked is recorded by each callback.
void FillPath(fz_context* ctx, fz_device* dev, const fz_path* path, int, fz_matrix ctm, fz_colorspace*, const float*,
              float, fz_color_params) {
    Collect(ctx, dev, path, ctm);
}

// The path itself is recorded, not the outline of the stroke, so width and dashes have no effect.
void StrokePath(fz_context* ctx, fz_device* dev, const fz_path* path, const fz_stroke_state*, fz_matrix ctm,
                fz_colorspace*, const float*, float, fz_color_params) {
    Collect(ctx, dev, path, ctm);
}

// Clip edges count as geometry, though they are not painted. The clip is not applied to later
// paths, which are kept whole.
void ClipPath(fz_context* ctx, fz_device* dev, const fz_path* path, int, fz_matrix ctm, fz_rect) {
    Collect(ctx, dev, path, ctm);
}

void ClipStrokePath(fz_context* ctx, fz_device* dev, const fz_path* path, const fz_stroke_state*, fz_matrix ctm,
                    fz_rect) {
    Collect(ctx, dev, path, ctm);
}

struct Run {
    fz_display_list* list = nullptr;
    Collected collected;
    // Frees the engine's memory on every way out, including a throw while the vectors are filled.
    ~Run() {
        fz_context* ctx = Context();
        fz_free(ctx, collected.segments);
        fz_free(ctx, collected.vertices);
        fz_drop_display_list(ctx, list);
    }
};

}  // namespace

PageGeometry2D ReadPageGeometry(PdfFile& file, int page_number) {
    if (file.NeedsPassword()) throw Error("The document needs a password");
    Run run;
    run.list = file.impl().List(page_number, Layer::Content, true, nullptr);
    // The list is recorded in the page's user space and holds everything it uses.
    Call([&](fz_context* ctx) {
        auto* dev = fz_new_derived_device(ctx, GeometryDevice);
        dev->out = &run.collected;
        dev->super.fill_path = FillPath;
        dev->super.stroke_path = StrokePath;
        dev->super.clip_path = ClipPath;
        dev->super.clip_stroke_path = ClipStrokePath;
        fz_try(ctx) {
            fz_run_display_list(ctx, run.list, &dev->super, fz_identity, fz_infinite_rect, nullptr);
            // Closing belongs to a completed run; after an error the device is just dropped.
            fz_close_device(ctx, &dev->super);
        }
        fz_always(ctx) {
            fz_drop_device(ctx, &dev->super);
        }
        fz_catch(ctx) {
            fz_rethrow(ctx);
        }
    });
    // Copied outside the engine call, since a vector may throw and a C++ exception must not cross
    // the engine's own error handling.
    PageGeometry2D geometry;
    const Collected& c = run.collected;
    geometry.segments.reserve(c.segment_count);
    for (size_t i = 0; i < c.segment_count; ++i) {
        const float* s = c.segments + i * 5;
        geometry.segments.push_back({s[0], s[1], s[2], s[3], s[4] != 0});
    }
    geometry.vertices.reserve(c.vertex_count);
    for (size_t i = 0; i < c.vertex_count; ++i)
        geometry.vertices.emplace_back(c.vertices[i * 2], c.vertices[i * 2 + 1]);
    return geometry;
}

}  // namespace corvan::engine
