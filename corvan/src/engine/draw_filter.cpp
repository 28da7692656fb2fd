/*
 * Provides an engine device that passes drawing calls on to another device and changes some on the
 * way. Painting outside every layer is dropped when draw_non_oc is off, and CMYK colours and
 * images are turned into RGB when the options hold a conversion. Calls that open or close a clip,
 * mask, group, tile or layer are passed on even while painting is dropped, so the target sees them
 * balanced. BeginLayer and EndLayer keep the depth that Skipped reads, and Paint prepares the
 * colour for fills and strokes.
 */
#include "engine/draw_filter.hpp"

#include <algorithm>
#include <cmath>

namespace corvan::engine {

namespace {

struct Filter {
    // Must stay the first member: the engine handles a pointer to this base, and Of casts it back
    // to the whole Filter.
    fz_device base;
    // Borrowed: the filter neither closes nor drops it, so the caller does both.
    fz_device* target;
    // Points at the caller's object, which has to outlive the device.
    const FilterOptions* options;
    // Counts the layers open at the moment; 0 means outside all of them.
    int layer_depth;
};

Filter* Of(fz_device* dev) {
    return reinterpret_cast<Filter*>(dev);
}

/// Whether a painting call is left out: content outside every layer, when that is not drawn.
bool Skipped(fz_device* dev) {
    const Filter* f = Of(dev);
    return !f->options->draw_non_oc && f->layer_depth == 0;
}

/// The colour to paint with: DeviceCMYK goes through the caller's conversion.
struct Paint {
    // Not an owned reference: it is either the caller's space or the context's own RGB space, so
    // Paint has nothing to drop.
    fz_colorspace* space;
    float values[FZ_MAX_COLORS];
    Paint(fz_context* ctx, fz_device* dev, fz_colorspace* cs, const float* color) : space(cs) {
        const int n = cs ? fz_colorspace_n(ctx, cs) : 0;
        for (int i = 0; i < n && i < FZ_MAX_COLORS; ++i) values[i] = color[i];
        const auto& convert = Of(dev)->options->cmyk_to_rgb;
        // The test goes by the type of the space, so an ICC-based CMYK space is converted as well.
        // Without a conversion, or for other types, the colour copied above is used as it is.
        if (!cs || !convert || fz_colorspace_type(ctx, cs) != FZ_COLORSPACE_CMYK) return;
        uint8_t cmyk[4], rgb[3];
        // Rounded to the nearest step: 0.5 * 255 = 127.5 becomes 128. Clamping first keeps values
        // outside 0 to 1 from wrapping around in uint8_t.
        for (int i = 0; i < 4; ++i) cmyk[i] = uint8_t(std::lround(std::clamp(color[i], 0.0f, 1.0f) * 255));
        convert(cmyk, rgb, 1);
        space = fz_device_rgb(ctx);
        // The fourth ink's value stays in the array, but an RGB space reads three.
        for (int i = 0; i < 3; ++i) values[i] = rgb[i] / 255.0f;
    }
};

void FillPath(fz_context* ctx, fz_device* dev, const fz_path* path, int even_odd, fz_matrix ctm, fz_colorspace* cs,
              const float* color, float alpha, fz_color_params params) {
    if (Skipped(dev)) return;
    const Paint paint(ctx, dev, cs, color);
    fz_fill_path(ctx, Of(dev)->target, path, even_odd, ctm, paint.space, paint.values, alpha, params);
}

void StrokePath(fz_context* ctx, fz_device* dev, const fz_path* path, const fz_stroke_state* stroke, fz_matrix ctm,
                fz_colorspace* cs, const float* color, float alpha, fz_color_params params) {
    if (Skipped(dev)) return;
    const Paint paint(ctx, dev, cs, color);
    fz_stroke_path(ctx, Of(dev)->target, path, stroke, ctm, paint.space, paint.values, alpha, params);
}

// Not subject to Skipped: a matching PopClip follows and is always passed on, so leaving out the
// clip would make the target pop one that it never got. The other clip calls follow the same rule.
void ClipPath(fz_context* ctx, fz_device* dev, const fz_path* path, int even_odd, fz_matrix ctm, fz_rect scissor) {
    fz_clip_path(ctx, Of(dev)->target, path, even_odd, ctm, scissor);
}

void ClipStrokePath(fz_context* ctx, fz_device* dev, const fz_path* path, const fz_stroke_state* stroke, fz_matrix ctm,
                    fz_rect scissor) {
    fz_clip_stroke_path(ctx, Of(dev)->target, path, stroke, ctm, scissor);
}

void FillText(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm, fz_colorspace* cs,
              const float* color, float alpha, fz_color_params params) {
    if (Skipped(dev)) return;
    const Paint paint(ctx, dev, cs, color);
    fz_fill_text(ctx, Of(dev)->target, text, ctm, paint.space, paint.values, alpha, params);
}

void StrokeText(fz_context* ctx, fz_device* dev, const fz_text* text, const fz_stroke_state* stroke, fz_matrix ctm,
                fz_colorspace* cs, const float* color, float alpha, fz_color_params params) {
    if (Skipped(dev)) return;
    const Paint paint(ctx, dev, cs, color);
    fz_stroke_text(ctx, Of(dev)->target, text, stroke, ctm, paint.space, paint.values, alpha, params);
}

void ClipText(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm, fz_rect scissor) {
    fz_clip_text(ctx, Of(dev)->target, text, ctm, scissor);
}

void ClipStrokeText(fz_context* ctx, fz_device* dev, const fz_text* text, const fz_stroke_state* stroke, fz_matrix ctm,
                    fz_rect scissor) {
    fz_clip_stroke_text(ctx, Of(dev)->target, text, stroke, ctm, scissor);
}

// Text that is not painted, which a target may still collect, is left out outside layers like
// painted text.
void IgnoreText(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm) {
    if (Skipped(dev)) return;
    fz_ignore_text(ctx, Of(dev)->target, text, ctm);
}

// Just the layer rule applies here; the shade carries its own colours and goes on with them
// unconverted.
void FillShade(fz_context* ctx, fz_device* dev, fz_shade* shade, fz_matrix ctm, float alpha, fz_color_params params) {
    if (Skipped(dev)) return;
    fz_fill_shade(ctx, Of(dev)->target, shade, ctm, alpha, params);
}

/// A DeviceCMYK image as RGB through the caller's conversion, with its alpha, at the resolution that the device
/// draws it with; a new reference.
fz_image* ConvertedImage(fz_context* ctx, fz_device* dev, fz_image* image, fz_matrix ctm) {
    int width = 0, height = 0;
    // The filter's target may not work at final resolution, so to_device is added to the matrix.
    // The engine picks the size to decode from the result, and the pixmap can be smaller than the
    // image; the loops below therefore use the size of `source`.
    fz_matrix device = fz_concat(ctm, Of(dev)->options->to_device);
    fz_pixmap* source = fz_get_pixmap_from_image(ctx, image, nullptr, &device, &width, &height);
    fz_pixmap* rgb = nullptr;
    fz_image* result = nullptr;
    // `rgb` is set inside fz_try and dropped in fz_always, so its value must survive a jump.
    // `source` is obtained before the try and needs no such care.
    fz_var(rgb);
    fz_try(ctx) {
        const int alpha = source->alpha;
        rgb = fz_new_pixmap(ctx, fz_device_rgb(ctx), source->w, source->h, nullptr, alpha);
        const auto& convert = Of(dev)->options->cmyk_to_rgb;
        uint8_t cmyk[4];
        for (int y = 0; y < source->h; ++y) {
            // Rows are found by stride, which may be larger than width times components; size_t
            // keeps the product from overflowing int in a large image.
            const uint8_t* in = source->samples + size_t(y) * source->stride;
            uint8_t* out = rgb->samples + size_t(y) * rgb->stride;
            for (int x = 0; x < source->w; ++x, in += source->n, out += rgb->n) {
                // Samples with alpha are premultiplied; the conversion wants the colour itself.
                const int a = alpha ? in[4] : 255;
                // Undoes the premultiplication: sample 64 at alpha 128 gives 64 * 255 / 128 = 127.
                // Alpha 0 would divide by zero and has no colour to recover, and the cap covers
                // samples greater than their alpha.
                for (int k = 0; k < 4; ++k) cmyk[k] = a == 0 ? 0 : uint8_t(std::min(255, in[k] * 255 / a));
                convert(cmyk, out, 1);
                if (alpha) {
                    // Multiplies the alpha back in, as the RGB pixmap is premultiplied too: 200 at
                    // alpha 128 becomes 100.
                    for (int k = 0; k < 3; ++k) out[k] = uint8_t(out[k] * a / 255);
                    out[3] = uint8_t(a);
                }
            }
        }
        // The image keeps its own reference to the pixmap, so dropping `rgb` below does not take
        // its samples away.
        result = fz_new_image_from_pixmap(ctx, rgb, nullptr);
    }
    fz_always(ctx) {
        fz_drop_pixmap(ctx, rgb);
        fz_drop_pixmap(ctx, source);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
    return result;
}

void FillImage(fz_context* ctx, fz_device* dev, fz_image* image, fz_matrix ctm, float alpha, fz_color_params params) {
    if (Skipped(dev)) return;
    // An image may have no colour space, so that is tested before its type is asked for.
    const bool convert = Of(dev)->options->cmyk_to_rgb && image->colorspace &&
                         fz_colorspace_type(ctx, image->colorspace) == FZ_COLORSPACE_CMYK;
    if (!convert) return fz_fill_image(ctx, Of(dev)->target, image, ctm, alpha, params);
    // This reference belongs to this function, so it is dropped even when the target fails to draw
    // the image.
    fz_image* rgb = ConvertedImage(ctx, dev, image, ctm);
    fz_try(ctx) {
        fz_fill_image(ctx, Of(dev)->target, rgb, ctm, alpha, params);
    }
    fz_always(ctx) {
        fz_drop_image(ctx, rgb);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
}

// The image gives just the shape here, so converting the colour that is painted through it is
// enough.
void FillImageMask(fz_context* ctx, fz_device* dev, fz_image* image, fz_matrix ctm, fz_colorspace* cs,
                   const float* color, float alpha, fz_color_params params) {
    if (Skipped(dev)) return;
    const Paint paint(ctx, dev, cs, color);
    fz_fill_image_mask(ctx, Of(dev)->target, image, ctm, paint.space, paint.values, alpha, params);
}

void ClipImageMask(fz_context* ctx, fz_device* dev, fz_image* image, fz_matrix ctm, fz_rect scissor) {
    fz_clip_image_mask(ctx, Of(dev)->target, image, ctm, scissor);
}

void PopClip(fz_context* ctx, fz_device* dev) {
    fz_pop_clip(ctx, Of(dev)->target);
}

void BeginMask(fz_context* ctx, fz_device* dev, fz_rect area, int luminosity, fz_colorspace* cs, const float* bc,
               fz_color_params params) {
    fz_begin_mask(ctx, Of(dev)->target, area, luminosity, cs, bc, params);
}

void EndMask(fz_context* ctx, fz_device* dev) {
    fz_end_mask(ctx, Of(dev)->target);
}

void BeginGroup(fz_context* ctx, fz_device* dev, fz_rect area, fz_colorspace* cs, int isolated, int knockout,
                int blendmode, float alpha) {
    fz_begin_group(ctx, Of(dev)->target, area, cs, isolated, knockout, blendmode, alpha);
}

void EndGroup(fz_context* ctx, fz_device* dev) {
    fz_end_group(ctx, Of(dev)->target);
}

// The target's answer has to reach the caller: a value other than 0 says that the target already
// holds this tile and its content need not be drawn again.
int BeginTile(fz_context* ctx, fz_device* dev, fz_rect area, fz_rect view, float xstep, float ystep, fz_matrix ctm,
              int id) {
    return fz_begin_tile_id(ctx, Of(dev)->target, area, view, xstep, ystep, ctm, id);
}

void EndTile(fz_context* ctx, fz_device* dev) {
    fz_end_tile(ctx, Of(dev)->target);
}

void RenderFlags(fz_context* ctx, fz_device* dev, int set, int clear) {
    fz_render_flags(ctx, Of(dev)->target, set, clear);
}

void SetDefaultColorspaces(fz_context* ctx, fz_device* dev, fz_default_colorspaces* spaces) {
    fz_set_default_colorspaces(ctx, Of(dev)->target, spaces);
}

void BeginLayer(fz_context* ctx, fz_device* dev, const char* name) {
    // Layers nest, so a count is needed and not a flag: after two begins and one end the depth is
    // 1 and painting still goes through.
    ++Of(dev)->layer_depth;
    fz_begin_layer(ctx, Of(dev)->target, name);
}

void EndLayer(fz_context* ctx, fz_device* dev) {
    // An end without a begin must not take the depth below 0; at -1 Skipped would see a value
    // other than 0 and let outside content through.
    if (Of(dev)->layer_depth > 0) --Of(dev)->layer_depth;
    fz_end_layer(ctx, Of(dev)->target);
}

}  // namespace

fz_device* NewFilterDevice(fz_context* ctx, fz_device* target, const FilterOptions& options) {
    // Allocates zeroed memory and runs no C++ constructor, so Filter must keep to plain members,
    // each set here.
    Filter* f = fz_new_derived_device(ctx, Filter);
    f->target = target;
    f->options = &options;
    f->layer_depth = 0;
    // A slot left unset makes the engine skip that call. close_device and drop_device are among
    // them, so closing or dropping the filter does not touch the target. A new device call needs
    // both a forwarding function and a line here to reach it.
    f->base.fill_path = FillPath;
    f->base.stroke_path = StrokePath;
    f->base.clip_path = ClipPath;
    f->base.clip_stroke_path = ClipStrokePath;
    f->base.fill_text = FillText;
    f->base.stroke_text = StrokeText;
    f->base.clip_text = ClipText;
    f->base.clip_stroke_text = ClipStrokeText;
    f->base.ignore_text = IgnoreText;
    f->base.fill_shade = FillShade;
    f->base.fill_image = FillImage;
    f->base.fill_image_mask = FillImageMask;
    f->base.clip_image_mask = ClipImageMask;
    f->base.pop_clip = PopClip;
    f->base.begin_mask = BeginMask;
    f->base.end_mask = EndMask;
    f->base.begin_group = BeginGroup;
    f->base.end_group = EndGroup;
    f->base.begin_tile = BeginTile;
    f->base.end_tile = EndTile;
    f->base.render_flags = RenderFlags;
    f->base.set_default_colorspaces = SetDefaultColorspaces;
    f->base.begin_layer = BeginLayer;
    f->base.end_layer = EndLayer;
    return &f->base;
}

}  // namespace corvan::engine
