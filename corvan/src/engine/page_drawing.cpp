/*
 * Replays a page's display lists through a device of its own and hands each drawing operation to a
 * DrawingSink. DrawPage fetches the lists for content and annotations, fills in the device's
 * callbacks and runs both lists under the view matrix. The callbacks turn the engine's paths,
 * text, images and shadings into plain values in device space, then pass them on through Hand.
 * They share the Device, which holds the sink, the first exception it threw, the depth of soft
 * masks and the font numbers. That exception is rethrown once the engine has returned.
 */
#include "engine/page_drawing.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>

#include "engine/pdf_file_impl.hpp"

namespace corvan::engine {

namespace {

// `base` must stay first: the engine allocates the block and passes it around as an fz_device, and
// Of casts it back. No constructor runs for the whole struct, so a new member must either be right
// when zeroed or be constructed and destroyed by hand in DrawPage.
struct Device {
    fz_device base;
    DrawingSink* sink;
    fz_rect area;  // the page's crop box in device space, where shadings are drawn
    std::exception_ptr failure;
    int mask_depth = 0;  // inside the drawing of a soft mask, which no exporter shows
    std::map<const fz_font*, int> font_ids;
};

Device& Of(fz_device* dev) {
    return *reinterpret_cast<Device*>(dev);
}

/// Runs a call of the sink unless one failed already or a mask is being drawn; keeps what it throws, since nothing
/// may unwind through the engine.
template <class Body>
void Hand(fz_device* dev, Body&& body) {
    Device& d = Of(dev);
    // After a failure the list still plays to its end, but the sink hears no more, so the first
    // exception is the one kept.
    if (d.failure || d.mask_depth > 0) return;
    try {
        body(*d.sink);
    } catch (...) {
        d.failure = std::current_exception();
    }
}

// Points are transformed here, so the sink gets device coordinates and needs no matrix for a path.
DrawnPath PathOf(fz_context* ctx, const fz_path* path, fz_matrix ctm) {
    struct Walk {
        DrawnPath parts;
        fz_matrix ctm;
        void Add(PathPart::Kind kind, std::initializer_list<fz_point> points) {
            PathPart part{kind};
            size_t i = 0;
            for (fz_point p : points) {
                p = fz_transform_point(p, ctm);
                part.x[i] = p.x;
                part.y[i] = p.y;
                ++i;
            }
            parts.push_back(part);
        }
    } walk{{}, ctm};
    // The null entries are optional shorthands (quadratic curves, curves with a shared control
    // point, rectangles). The engine breaks them down into the four operations above.
    static const fz_path_walker walker = {
        [](fz_context*, void* arg, float x, float y) {
            static_cast<Walk*>(arg)->Add(PathPart::Move, {{x, y}});
        },
        [](fz_context*, void* arg, float x, float y) {
            static_cast<Walk*>(arg)->Add(PathPart::Line, {{x, y}});
        },
        [](fz_context*, void* arg, float x1, float y1, float x2, float y2, float x3, float y3) {
            static_cast<Walk*>(arg)->Add(PathPart::Curve, {{x1, y1}, {x2, y2}, {x3, y3}});
        },
        [](fz_context*, void* arg) { static_cast<Walk*>(arg)->parts.push_back({PathPart::Close}); },
        nullptr,
        nullptr,
        nullptr,
        nullptr};
    fz_walk_path(ctx, path, &walker, &walk);
    return walk.parts;
}

Paint PaintOf(fz_context* ctx, fz_colorspace* space, const float* color, float alpha, fz_color_params params) {
    Paint paint;
    paint.alpha = alpha;
    // Without a colour only the alpha is set, and the colour stays at Paint's default.
    if (!space || !color) return paint;
    float rgb[3] = {0, 0, 0};
    fz_convert_color(ctx, space, color, fz_device_rgb(ctx), rgb, nullptr, params);
    // Conversion can leave the range 0 to 1, and casting such a value to a byte would wrap or be
    // undefined. A component of 0.5 becomes 127.5 and rounds to 128.
    for (int i = 0; i < 3; ++i) paint.rgb[size_t(i)] = uint8_t(std::lround(std::clamp(rgb[i], 0.0f, 1.0f) * 255));
    return paint;
}

Matrix MatrixOf(fz_matrix m) {
    return {m.a, m.b, m.c, m.d, m.e, m.f};
}

/// The font program when the engine holds it as TrueType or OpenType.
std::string OpenTypeOf(fz_context* ctx, fz_font* font) {
    if (!font->buffer) return "";
    unsigned char* data = nullptr;
    const size_t size = fz_buffer_storage(ctx, font->buffer, &data);
    // An OpenType file begins with a table directory header of 12 bytes; anything shorter cannot
    // be one.
    if (size < 12) return "";
    const std::string_view head(reinterpret_cast<const char*>(data), 4);
    // The length is given because the tag contains zero bytes, at which a plain literal would end.
    // Programs in other formats, such as Type 1, yield an empty string.
    if (head != std::string_view("\0\1\0\0", 4) && head != "true" && head != "OTTO") return "";
    return std::string(reinterpret_cast<const char*>(data), size);
}

DrawnFont FontOf(fz_context* ctx, Device& d, fz_font* font) {
    DrawnFont out;
    // Numbers fonts from 1 in order of first use within this drawing. Emplacing a known font
    // changes nothing and finds its old number, so runs of the same font share an id.
    const auto [at, added] = d.font_ids.emplace(font, int(d.font_ids.size()) + 1);
    out.id = at->second;
    std::string name = fz_font_name(ctx, font);
    // Drops a subset tag of six characters and a plus: "ABCDEF+Times-Bold" becomes "Times-Bold".
    if (name.size() > 7 && name[6] == '+') name.erase(0, 7);
    out.name = name;
    // The flags of many embedded fonts say less than their names.
    const auto named = [&](std::initializer_list<const char*> words) {
        return std::any_of(words.begin(), words.end(),
                           [&](const char* w) { return name.find(w) != std::string::npos; });
    };
    // The words are matched anywhere in the name and with their case, so "Medi" also finds
    // "Medium".
    out.bold = fz_font_is_bold(ctx, font) || named({"Bold", "Medi", "Semibold", "Black", "Heavy"});
    out.italic = fz_font_is_italic(ctx, font) || named({"Ital", "Oblique", "Slant"});
    out.serif = fz_font_is_serif(ctx, font) || named({"Rom", "Times", "Serif", "Georgia", "Garamond", "CMR"});
    out.monospaced = fz_font_is_monospaced(ctx, font);
    out.open_type = OpenTypeOf(ctx, font);
    return out;
}

void HandText(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm, const Paint& paint, bool invisible) {
    for (const fz_text_span* span = text->head; span; span = span->next) {
        DrawnText run;
        run.font = FontOf(ctx, Of(dev), span->font);
        fz_matrix trm = span->trm;
        // The translations are cleared because each glyph carries its own origin, already in
        // device space. Left in, they would move the glyphs a second time.
        trm.e = trm.f = 0;
        fz_matrix linear = ctm;
        linear.e = linear.f = 0;
        run.matrix = MatrixOf(fz_concat(trm, linear));
        run.paint = paint;
        run.invisible = invisible;
        for (int i = 0; i < span->len; ++i) {
            const fz_text_item& item = span->items[i];
            const fz_point origin = fz_transform_point(fz_make_point(item.x, item.y), ctm);
            // A negative glyph id marks a character with no glyph of its own, such as the later
            // letters of a ligature. It is kept for its text, with no advance. Other advances are
            // in ems, before the run's matrix applies.
            const double advance = item.gid >= 0 ? fz_advance_glyph(ctx, span->font, item.gid, span->wmode) : 0;
            run.glyphs.push_back({item.ucs > 0 ? char32_t(item.ucs) : 0, item.gid, origin.x, origin.y, advance});
        }
        if (!run.glyphs.empty()) Hand(dev, [&](DrawingSink& sink) { sink.Text(run); });
    }
}

/// The pixels of `pixmap` as RGBA, not premultiplied; `paint` colours a mask of one component.
DrawnImage PixelsOf(fz_context* ctx, fz_pixmap* pixmap, fz_matrix ctm, const Paint* paint) {
    DrawnImage image;
    image.width = fz_pixmap_width(ctx, pixmap);
    image.height = fz_pixmap_height(ctx, pixmap);
    image.matrix = MatrixOf(ctm);
    image.rgba.resize(size_t(image.width) * size_t(image.height) * 4);
    const int n = fz_pixmap_components(ctx, pixmap);
    const bool alpha = fz_pixmap_alpha(ctx, pixmap);
    // Rows are stepped by the stride, which may be larger than width times components.
    const ptrdiff_t stride = fz_pixmap_stride(ctx, pixmap);
    const unsigned char* samples = fz_pixmap_samples(ctx, pixmap);
    for (int y = 0; y < image.height; ++y) {
        const unsigned char* row = samples + y * stride;
        for (int x = 0; x < image.width; ++x) {
            const unsigned char* p = row + x * n;
            uint8_t* out = &image.rgba[(size_t(y) * size_t(image.width) + size_t(x)) * 4];
            if (paint) {
                out[0] = paint->rgb[0];
                out[1] = paint->rgb[1];
                out[2] = paint->rgb[2];
                // The last component is the mask's coverage and becomes the alpha. The paint's own
                // alpha is not multiplied in; the caller gives it to the sink separately.
                out[3] = p[n - 1];
                continue;
            }
            const int a = alpha ? p[n - 1] : 255;
            // Undoes premultiplication: a sample of 64 under alpha 128 becomes 64 * 255 / 128 =
            // 127. Alpha 0 would divide by zero, and the minimum holds back a sample larger than
            // its alpha.
            for (int c = 0; c < 3; ++c) out[c] = uint8_t(a == 0 ? 0 : std::min(255, p[c] * 255 / a));
            out[3] = uint8_t(a);
        }
    }
    return image;
}

void FillPath(fz_context* ctx, fz_device* dev, const fz_path* path, int even_odd, fz_matrix ctm, fz_colorspace* space,
              const float* color, float alpha, fz_color_params params) {
    const DrawnPath parts = PathOf(ctx, path, ctm);
    const Paint paint = PaintOf(ctx, space, color, alpha, params);
    Hand(dev, [&](DrawingSink& sink) { sink.Fill(parts, even_odd != 0, paint); });
}

StrokeLook LookOf(const fz_stroke_state* stroke, fz_matrix ctm) {
    // One factor for both directions, the square root of the determinant's size. A matrix that
    // scales by 2 across and 8 down gives 4, so a width of 1.5 becomes 6. Dashes and their phase
    // scale alike; the miter limit is a ratio and does not.
    const double scale = fz_matrix_expansion(ctm);
    StrokeLook look;
    look.width = stroke->linewidth * scale;
    // Round is 1 and square is 2; the engine's other caps, butt and triangle, become 0. Joins are
    // reduced in the same way, to round, bevel or miter.
    look.cap = int(stroke->start_cap) == 1 ? 1 : int(stroke->start_cap) == 2 ? 2 : 0;
    look.join = int(stroke->linejoin) == 1 ? 1 : int(stroke->linejoin) == 2 ? 2 : 0;
    look.miter_limit = stroke->miterlimit;
    for (int i = 0; i < stroke->dash_len; ++i) look.dashes.push_back(stroke->dash_list[i] * scale);
    look.dash_phase = stroke->dash_phase * scale;
    return look;
}

void StrokePath(fz_context* ctx, fz_device* dev, const fz_path* path, const fz_stroke_state* stroke, fz_matrix ctm,
                fz_colorspace* space, const float* color, float alpha, fz_color_params params) {
    const DrawnPath parts = PathOf(ctx, path, ctm);
    const StrokeLook look = LookOf(stroke, ctm);
    const Paint paint = PaintOf(ctx, space, color, alpha, params);
    Hand(dev, [&](DrawingSink& sink) { sink.Stroke(parts, look, paint); });
}

void ClipPath(fz_context* ctx, fz_device* dev, const fz_path* path, int even_odd, fz_matrix ctm, fz_rect) {
    const DrawnPath parts = PathOf(ctx, path, ctm);
    Hand(dev, [&](DrawingSink& sink) { sink.PushClip(parts, even_odd != 0); });
}

/// A clip that the exporters cannot show (by a stroke, text or a mask) still opens a level for its pop.
void UnshownClip(fz_device* dev) {
    // Without this push, the pop that the engine sends later would close a level belonging to
    // another clip.
    Hand(dev, [](DrawingSink& sink) { sink.PushClip({}, false); });
}

void PopClip(fz_context*, fz_device* dev) {
    Device& d = Of(dev);
    // Pushes inside a mask are dropped by Hand, so their pops must be dropped too, or the sink's
    // levels would no longer match.
    if (d.mask_depth > 0) return;
    Hand(dev, [](DrawingSink& sink) { sink.PopClip(); });
}

void FillText(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm, fz_colorspace* space,
              const float* color, float alpha, fz_color_params params) {
    HandText(ctx, dev, text, ctm, PaintOf(ctx, space, color, alpha, params), false);
}

void StrokeText(fz_context* ctx, fz_device* dev, const fz_text* text, const fz_stroke_state*, fz_matrix ctm,
                fz_colorspace* space, const float* color, float alpha, fz_color_params params) {
    // Stroked text reaches the sink as ordinary text in the stroke's colour; the line style is not
    // passed on.
    HandText(ctx, dev, text, ctm, PaintOf(ctx, space, color, alpha, params), false);
}

void IgnoreText(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm) {
    // Text drawn with no visible marks, such as a recognised layer over a scan, is still handed
    // over, flagged as invisible.
    HandText(ctx, dev, text, ctm, Paint{}, true);
}

void FillImage(fz_context* ctx, fz_device* dev, fz_image* image, fz_matrix ctm, float alpha, fz_color_params) {
    // Hand would drop the image anyway; testing first saves decoding it.
    if (Of(dev).failure || Of(dev).mask_depth > 0) return;
    // Given the matrix, the engine may decode at a reduced size that suits the output. The
    // placement stays right, since the matrix maps the unit square whatever the number of pixels.
    fz_pixmap* pixmap = fz_get_pixmap_from_image(ctx, image, nullptr, &ctm, nullptr, nullptr);
    fz_pixmap* rgb = nullptr;
    fz_try(ctx) {
        rgb = fz_convert_pixmap(ctx, pixmap, fz_device_rgb(ctx), nullptr, nullptr, fz_default_color_params, 1);
    }
    fz_always(ctx) {
        fz_drop_pixmap(ctx, pixmap);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
    const DrawnImage drawn = PixelsOf(ctx, rgb, ctm, nullptr);
    fz_drop_pixmap(ctx, rgb);
    Hand(dev, [&](DrawingSink& sink) { sink.Image(drawn, alpha); });
}

void FillImageMask(fz_context* ctx, fz_device* dev, fz_image* image, fz_matrix ctm, fz_colorspace* space,
                   const float* color, float alpha, fz_color_params params) {
    if (Of(dev).failure || Of(dev).mask_depth > 0) return;
    const Paint paint = PaintOf(ctx, space, color, alpha, params);
    fz_pixmap* pixmap = fz_get_pixmap_from_image(ctx, image, nullptr, &ctm, nullptr, nullptr);
    const DrawnImage drawn = PixelsOf(ctx, pixmap, ctm, &paint);
    fz_drop_pixmap(ctx, pixmap);
    Hand(dev, [&](DrawingSink& sink) { sink.Image(drawn, alpha); });
}

/// A shading drawn into an image of itself, at twice the device's resolution, over the part of the page it covers.
void FillShade(fz_context* ctx, fz_device* dev, fz_shade* shade, fz_matrix ctm, float alpha, fz_color_params params) {
    Device& d = Of(dev);
    if (d.failure || d.mask_depth > 0) return;
    // A shading's bounds can be infinite, so they are cut to the page before a pixmap is sized
    // from them.
    const fz_rect area = fz_intersect_rect(fz_bound_shade(ctx, shade, ctm), d.area);
    if (fz_is_empty_rect(area)) return;
    const fz_matrix scale = fz_scale(2, 2);
    // An area from (10, 20) to (110, 70) gives a box from (20, 40) to (220, 140), a pixmap of 200
    // by 100.
    const fz_irect box = fz_round_rect(fz_transform_rect(area, scale));
    fz_pixmap* pixmap = fz_new_pixmap_with_bbox(ctx, fz_device_rgb(ctx), box, nullptr, 1);
    fz_device* draw = nullptr;
    fz_var(draw);
    fz_try(ctx) {
        // Starts fully transparent, so what the shading does not cover stays clear in the image.
        fz_clear_pixmap(ctx, pixmap);
        draw = fz_new_draw_device(ctx, scale, pixmap);
        // Drawn at full opacity, because `alpha` goes to the sink with the image and would
        // otherwise count twice.
        fz_fill_shade(ctx, draw, shade, ctm, 1, params);
        fz_close_device(ctx, draw);
    }
    fz_always(ctx) {
        fz_drop_device(ctx, draw);
    }
    fz_catch(ctx) {
        fz_drop_pixmap(ctx, pixmap);
        fz_rethrow(ctx);
    }
    // Halves the rounded box back to device units: the box above becomes 100 by 50 at (10, 20).
    // Using the box rather than `area` keeps pixels and placement in step after rounding.
    const fz_matrix placed = {float(box.x1 - box.x0) / 2, 0, 0, float(box.y1 - box.y0) / 2, float(box.x0) / 2,
                              float(box.y0) / 2};
    const DrawnImage drawn = PixelsOf(ctx, pixmap, placed, nullptr);
    fz_drop_pixmap(ctx, pixmap);
    Hand(dev, [&](DrawingSink& sink) { sink.Image(drawn, alpha); });
}

void BeginMask(fz_context*, fz_device* dev, fz_rect, int, fz_colorspace*, const float*, fz_color_params) {
    ++Of(dev).mask_depth;
}

void EndMask(fz_context*, fz_device* dev) {
    // The depth must fall before the push, or Hand would drop it. Where masks nest, the inner
    // one's push is still dropped, and so is its pop, as both happen inside the outer mask.
    --Of(dev).mask_depth;
    UnshownClip(dev);  // what the mask covers is drawn unmasked, up to the mask's pop
}

// Owns the lists and the device, and releases them also when a later step of DrawPage throws.
struct Drawing {
    fz_display_list* content = nullptr;
    fz_display_list* annotations = nullptr;
    fz_device* device = nullptr;
    ~Drawing() {
        fz_context* ctx = Context();
        fz_drop_device(ctx, device);
        fz_drop_display_list(ctx, annotations);
        fz_drop_display_list(ctx, content);
    }
};

}  // namespace

void DrawPage(PdfFile& file, int page_number, const Matrix& view, DrawingSink& sink) {
    if (file.NeedsPassword()) throw Error("The document needs a password");
    const fz_matrix ctm{float(view.a), float(view.b), float(view.c), float(view.d), float(view.h), float(view.v)};
    Drawing w;
    w.content = file.impl().List(page_number, Layer::Content, true, nullptr);
    w.annotations = file.impl().List(page_number, Layer::ViewAnnotations, true, nullptr);
    Device* d = nullptr;
    Call([&](fz_context* ctx) {
        d = reinterpret_cast<Device*>(fz_new_device_of_size(ctx, sizeof(Device)));
        w.device = &d->base;
    });
    // The engine zeroed the device; the members that are not plain are made in place.
    new (&d->failure) std::exception_ptr();
    new (&d->font_ids) std::map<const fz_font*, int>();
    // Declared after `w` and so destroyed before it: these two members must be gone when `w` drops
    // the device and its memory is freed.
    struct Members {
        Device* d;
        ~Members() {
            d->font_ids.~map();
            d->failure.~exception_ptr();
        }
    } members{d};
    d->sink = &sink;
    // The crop box, not the content's bounds: a shading painted with no clip reaches without end.
    const Box crop = file.Geometry(page_number).crop;
    d->area = fz_transform_rect(fz_make_rect(float(crop.x1), float(crop.y1), float(crop.x2), float(crop.y2)), ctm);
    // Callbacks not set here stay null from the allocation and the engine skips them, so the
    // contents of a transparency group arrive as if ungrouped.
    fz_device& dev = d->base;
    dev.fill_path = FillPath;
    dev.stroke_path = StrokePath;
    dev.clip_path = ClipPath;
    dev.clip_stroke_path = [](fz_context*, fz_device* dev, const fz_path*, const fz_stroke_state*, fz_matrix, fz_rect) {
        UnshownClip(dev);
    };
    dev.fill_text = FillText;
    dev.stroke_text = StrokeText;
    dev.clip_text = [](fz_context*, fz_device* dev, const fz_text*, fz_matrix, fz_rect) { UnshownClip(dev); };
    dev.clip_stroke_text = [](fz_context*, fz_device* dev, const fz_text*, const fz_stroke_state*, fz_matrix, fz_rect) {
        UnshownClip(dev);
    };
    dev.ignore_text = IgnoreText;
    dev.fill_shade = FillShade;
    dev.fill_image = FillImage;
    dev.fill_image_mask = FillImageMask;
    dev.clip_image_mask = [](fz_context*, fz_device* dev, fz_image*, fz_matrix, fz_rect) { UnshownClip(dev); };
    dev.pop_clip = PopClip;
    dev.begin_mask = BeginMask;
    dev.end_mask = EndMask;
    Call([&](fz_context* ctx) {
        fz_run_display_list(ctx, w.content, &dev, ctm, fz_infinite_rect, nullptr);
        // Run second so that annotations lie on top of the content, with the same device and
        // therefore the same font numbers.
        fz_run_display_list(ctx, w.annotations, &dev, ctm, fz_infinite_rect, nullptr);
        fz_close_device(ctx, &dev);
    });
    // Thrown only now, with no engine frame left on the stack to unwind through.
    if (d->failure) std::rethrow_exception(d->failure);
}

}  // namespace corvan::engine
