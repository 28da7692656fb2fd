/*
 * Takes content out of chosen regions of PDF pages and draws an overlay in its place. An Area
 * answers the geometric questions, and ReadLevel walks the page's elements and keeps, splits,
 * repaints, clips or drops them by its answers. Rewrite writes the remaining elements back with
 * fresh resources, appends the overlay and frees what is no longer used. Redact groups regions by
 * page for full redaction and RewriteRegions serves the replacement of content; both end in
 * Rewrite. A PageWork passes along where content went and which objects may be freed, so the
 * freeing has to come last.
 */
#include "redaction/redactor.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>

#include "content/element_reader.hpp"
#include "content/element_writer.hpp"
#include "filters/codec.hpp"
#include "objects/dict_entries.hpp"
#include "page/page.hpp"
#include "runtime/strings.hpp"
#include "text/text_lines.hpp"

namespace corvan::redaction {

namespace {

using content::Element;
using engine::ObjCursor;
using engine::ObjKind;
using engine::Value;
using text::FillColour;
using text::FittingSize;
using text::StandardFont;
using text::TextLine;
using text::TextWidth;

/// The part of one page that is redacted: the positive regions, and all that the negative ones leave out.
class Area {
public:
    // When kept regions are not joined, only the part common to them all stays: x from 0 to 100
    // and from 50 to 150 keeps 50 to 100. That part is worked out once here, starting from the
    // first box.
    Area(std::vector<Box> removed, std::vector<Box> kept, bool kept_union)
        : m_removed(std::move(removed)), m_kept(std::move(kept)), m_union(kept_union) {
        if (!m_kept.empty() && !m_union) {
            m_common = m_kept.front();
            for (const Box& box : m_kept) m_common = m_common.Intersect(box);
        }
    }
    bool Contains(double x, double y) const {
        for (const Box& box : m_removed) {
            if (box.Contains(x, y)) return true;
        }
        // Kept regions turn the test round: once there is one, points outside them are redacted
        // too. With none, only the removed regions count.
        return !m_kept.empty() && !Kept(x, y);
    }
    /// Whether the whole box is redacted.
    bool Covers(const Box& box) const {
        // Regions are tested one at a time, so a box that only two of them together cover is not
        // reported as covered and takes the partial way in ReadLevel.
        for (const Box& r : m_removed) {
            if (r.x1 <= box.x1 && r.y1 <= box.y1 && r.x2 >= box.x2 && r.y2 >= box.y2) return true;
        }
        if (m_kept.empty()) return false;
        // With kept regions, a box is covered when it does not overlap what is kept.
        if (!m_union) return !Overlap(m_common, box);
        return std::none_of(m_kept.begin(), m_kept.end(), [&](const Box& k) { return Overlap(k, box); });
    }
    /// Whether any of the box is redacted.
    bool Touches(const Box& box) const {
        for (const Box& r : m_removed) {
            if (Overlap(r, box)) return true;
        }
        if (m_kept.empty()) return false;
        const auto inside = [&](const Box& k) {
            return k.x1 <= box.x1 && k.y1 <= box.y1 && k.x2 >= box.x2 && k.y2 >= box.y2;
        };
        // True unless a single kept box holds the whole box. A box spread over two joined ones is
        // thus reported although none of it may be redacted; that costs only a closer look, as
        // glyphs and pixels are then judged by Contains.
        return m_union ? std::none_of(m_kept.begin(), m_kept.end(), inside) : !inside(m_common);
    }
    const std::vector<Box>& Removed() const { return m_removed; }
    const std::vector<Box>& KeptRegions() const { return m_kept; }
    /// Where content still shows besides the removed regions: the kept regions (their common part unless they
    /// are joined), or everywhere when there are none.
    std::vector<Box> Showing() const {
        if (m_kept.empty()) return {};
        return m_union ? m_kept : std::vector<Box>{m_common};
    }

private:
    // The comparisons are strict, so boxes that share only an edge do not overlap: 0 to 10 and 10
    // to 20 are apart. A box without height, as of a horizontal line, still overlaps a region that
    // it runs through.
    static bool Overlap(const Box& a, const Box& b) { return a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2; }
    bool Kept(double x, double y) const {
        if (!m_union) return m_common.Contains(x, y);
        return std::any_of(m_kept.begin(), m_kept.end(), [&](const Box& k) { return k.Contains(x, y); });
    }
    std::vector<Box> m_removed, m_kept;
    bool m_union;
    // Set only when there are kept regions and they are not joined.
    Box m_common;
};

/// What a rewriting removes from the area.
struct Removal {
    // By default everything goes, which is what Redact asks for; RewriteRegions narrows it.
    bool text = true, images = true, paths = true, annotations = true;
};

/// What redacting one page does besides its content: the places where content went, and the objects that may
/// now be used by nothing.
struct PageWork {
    // Boxes in the page's user space, which Overlay can fill to show where content was.
    std::vector<Box> removed;
    // Object numbers only proposed for freeing; one that is still used elsewhere stays.
    std::vector<int> candidates;
};

/// The bytes Flate-encoded, for a stream with /Filter /FlateDecode.
filters::Bytes Deflated(std::span<const uint8_t> bytes) {
    const auto encoder = filters::NewFlateEncoder(-1);
    filters::Bytes out;
    encoder->Feed(bytes, out);
    encoder->Finish(out);
    return out;
}

/// An image and its masks, which go with it where nothing else uses them.
void AddImage(ZDL_Obj image, PageWork& work) {
    const auto node = Resolve(image);
    work.candidates.push_back(node->Number());
    for (const char* mask : {"SMask", "Mask"}) {
        // A mask need not be an object of its own; only one with an object number can be freed by
        // number.
        if (const ZDL_Obj child = ObjNode::ChildOf(node, {mask}); child && Resolve(child)->Number() > 0) {
            work.candidates.push_back(Resolve(child)->Number());
        }
    }
}

// Cuts the glyphs `first` to `last`, both included, out of a run as a run that shows them where
// they were. The caller must give indices within `glyphs`.
std::shared_ptr<Element> TextSpan(const Element& run, const std::vector<Element::Glyph>& glyphs, size_t first,
                                  size_t last) {
    auto span = std::make_shared<Element>(ZDL_ElementType_Text);
    span->gs = run.gs;
    span->document = run.document;
    span->font = run.font;
    // Offsets count bytes, not glyphs: with two-byte codes, glyphs 2 to 3 take the bytes from 4 up
    // to 8.
    const size_t from = glyphs[first].offset, to = glyphs[last].offset + glyphs[last].length;
    span->text = run.text.substr(from, to - from);
    // The new run starts at its first glyph. The rise is taken off because the copied graphics
    // state adds it again when the text is shown; left in, it would count twice.
    span->text_matrix = Matrix::Translation(glyphs[first].x, glyphs[first].y - run.gs.rise).Then(run.text_matrix);
    // The run needs a position of its own, since the glyphs before it, whose advances would have
    // led there, may be gone.
    span->has_text_matrix = true;
    span->Measure();
    return span;
}

/// The glyphs of a text run that lie outside the area, as runs of their own.
void RedactText(const std::shared_ptr<Element>& run, const Area& area, std::vector<std::shared_ptr<Element>>& out,
                PageWork& work) {
    const auto glyphs = run->Glyphs();
    const Matrix to_user = run->text_matrix.Then(run->gs.ctm);
    const double size = run->gs.font_size;
    std::vector<bool> removed(glyphs.size(), false);
    bool any = false;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        // A glyph reaches to the start of the next, spacing included. The last one reaches to the
        // end of the run's advance, but never to before its own start.
        const double end = i + 1 < glyphs.size() ? glyphs[i + 1].x : std::max(run->advance, glyphs[i].x);
        // One point decides for the whole glyph: halfway along it and 0.35 of the size above its
        // baseline. A glyph from x = 10 to 16 on baseline 0 at size 10 is judged at (13, 3.5), so
        // one cut by the region's edge goes or stays entire.
        double x = (glyphs[i].x + end) / 2, y = glyphs[i].y + size * 0.35;
        to_user.Apply(x, y);
        removed[i] = area.Contains(x, y);
        if (!removed[i]) continue;
        any = true;
        // The place reported reaches from the baseline to 0.8 of the size, in text space until the
        // matrix takes it to the page.
        double x1 = glyphs[i].x, y1 = glyphs[i].y, x2 = end, y2 = glyphs[i].y + size * 0.8;
        to_user.Apply(x1, y1);
        to_user.Apply(x2, y2);
        work.removed.push_back(Box{x1, y1, x2, y2}.Normalized());
    }
    // An untouched run goes on as the same element, without being cut and measured again.
    if (!any) return out.push_back(run);
    for (size_t i = 0; i < glyphs.size();) {
        if (removed[i]) {
            ++i;
            continue;
        }
        // Extends the span over neighbours that stay. With only glyph 1 of four removed, the spans
        // are 0 to 0 and 2 to 3.
        size_t j = i;
        while (j + 1 < glyphs.size() && !removed[j + 1]) ++j;
        out.push_back(TextSpan(*run, glyphs, i, j));
        i = j + 1;
    }
}

/// A copy of an image whose pixels in the area are painted over; the original stays for its other uses.
void RedactImage(const std::shared_ptr<Element>& image, const Area& area, const Rgb& paint, Document& document,
                 PageWork& work) {
    // Works on decoded pixels and writes them to a new image object, which the element then draws
    // in place of the old one.
    engine::ImagePixels pixels = content::ImagePixelsOf(*image);
    const int n = pixels.Components();
    // A single-component image takes the brightness of the paint by the usual weights for red,
    // green and blue: pure red becomes 76.
    const uint8_t gray = uint8_t(std::lround(255 * (0.299 * paint[0] + 0.587 * paint[1] + 0.114 * paint[2])));
    for (int j = 0; j < pixels.height; ++j) {
        for (int i = 0; i < pixels.width; ++i) {
            // The pixel's centre in the unit square that the image fills. Rows run down from the
            // top while y runs up, hence the 1 minus: of two rows the first lies at 0.75. The
            // matrix then takes the point to the page, where the area is defined.
            double x = (i + 0.5) / pixels.width, y = 1 - (j + 0.5) / pixels.height;
            image->gs.ctm.Apply(x, y);
            if (!area.Contains(x, y)) continue;
            // Samples are packed row by row: with 4 pixels a row and 3 components, the pixel in
            // row 1, column 2 starts at (1 * 4 + 2) * 3 = 18.
            uint8_t* sample = pixels.samples.data() + (size_t(j) * size_t(pixels.width) + size_t(i)) * size_t(n);
            for (int k = 0; k < n; ++k) sample[k] = n == 1 ? gray : uint8_t(std::lround(255 * paint[size_t(k)]));
            // Painted pixels are made opaque, or what lies beneath the image would show through
            // the paint.
            if (!pixels.alpha.empty()) pixels.alpha[size_t(j) * size_t(pixels.width) + size_t(i)] = 255;
        }
    }
    auto& file = document.File();
    // Writes one plane of samples as an image XObject of the same size, 8 bits a component; it
    // serves for the colours and for the mask alike.
    const auto stream = [&](const std::vector<uint8_t>& bytes, const char* space) {
        const int number = file.CreateObject(Value::Dict());
        file.Visit({number, {}}, [&](ObjCursor& c) {
            c.Put("Type", Value::Name("XObject"));
            c.Put("Subtype", Value::Name("Image"));
            c.Put("Width", Value::Number(pixels.width));
            c.Put("Height", Value::Number(pixels.height));
            c.Put("ColorSpace", Value::Name(space));
            c.Put("BitsPerComponent", Value::Number(8));
            const auto packed = Deflated(bytes);
            c.SetStreamData(packed.data(), packed.size(), {"FlateDecode"});
        });
        return number;
    };
    const int number = stream(pixels.samples, n == 1 ? "DeviceGray" : "DeviceRGB");
    if (!pixels.alpha.empty()) {
        const int mask = stream(pixels.alpha, "DeviceGray");
        // Transparency goes back in as a soft mask, a gray image of its own that the new image
        // refers to.
        file.Visit({number, {}}, [&](ObjCursor& c) { c.Put("SMask", Value::Reference(mask)); });
    }
    // The old image must be recorded before the handle is replaced on the next line, since its
    // number and masks are read through that handle.
    AddImage(image->xobject, work);
    image->xobject = ObjNode::HandleOf(document, number);
}

/// A clipping path in the page's user space of `rects`, with the rule given, that `inside` is drawn within.
std::shared_ptr<Element> ClipOf(const std::vector<Box>& rects, bool even_odd, Element& inside, uint64_t id) {
    auto clip = std::make_shared<Element>(ZDL_ElementType_Path);
    clip->gs = inside.gs;
    // The boxes are already in the page's user space, so the matrix copied from the element must
    // not move them again.
    clip->gs.ctm = Matrix();
    clip->gs.soft_mask = nullptr;
    clip->document = inside.document;
    for (const Box& box : rects) {
        clip->segments.push_back(ZDL_PathSegment_Rect);
        // A rectangle segment takes a corner, the width and the height, not two corners.
        clip->points.insert(clip->points.end(), {box.x1, box.y1, box.Width(), box.Height()});
    }
    clip->clip = true;
    clip->clip_winding = !even_odd;
    // The new clip has the element's former clip as its parent and then becomes the element's own.
    // Repeated calls thus nest, and the element shows only where all its clips let it.
    clip->starts_clip = std::make_shared<const content::ClipNode>(content::ClipNode{id, inside.gs.clip, clip});
    inside.gs.clip = clip->starts_clip;
    return clip;
}

/// A path or shading that the area reaches into without covering it, drawn within clips that leave the area
/// out, so that nothing of it shows there.
void ClipOut(const std::shared_ptr<Element>& element, const Box& box, const Area& area,
             std::vector<std::shared_ptr<Element>>& out, PageWork& work) {
    // Numbers of clips of our own, apart from those that the reader gives.
    static std::atomic<uint64_t> next_id{uint64_t(1) << 62};
    std::vector<std::shared_ptr<Element>> clips;
    // With kept regions, the first clip confines the element to them. It uses the nonzero rule, so
    // joined regions that overlap add up instead of cancelling out.
    if (const std::vector<Box> showing = area.Showing(); !showing.empty()) {
        clips.push_back(ClipOf(showing, false, *element, next_id++));
    }
    // One clip for each removed region, each the region cut out of a box around both, by the even-odd rule: their
    // overlaps stay out too.
    for (const Box& removed : area.Removed()) {
        // A region that does not reach the element's box needs no clip.
        if (!(removed.x1 < box.x2 && box.x1 < removed.x2 && removed.y1 < box.y2 && box.y1 < removed.y2)) continue;
        // The margin of 1 puts the region wholly inside the outer box. For an element from 0 to 10
        // and a region from 5 to 15 the outer box runs from -1 to 16; points in the region lie in
        // both rectangles and so outside the clip.
        const Box around{std::min(box.x1, removed.x1) - 1, std::min(box.y1, removed.y1) - 1,
                         std::max(box.x2, removed.x2) + 1, std::max(box.y2, removed.y2) + 1};
        clips.push_back(ClipOf({around, removed}, true, *element, next_id++));
        work.removed.push_back(box.Intersect(removed));
    }
    // The clips must stand before the element, as a clipping path acts only on what is drawn after
    // it.
    out.insert(out.end(), clips.begin(), clips.end());
    out.push_back(element);
}

/// The box around `box` after `m`.
Box MapBox(const Box& box, const Matrix& m) {
    // All four corners are mapped, because two opposite ones do not bound a box that is turned: a
    // square turned by 45 degrees would shrink to a line.
    double xs[4] = {box.x1, box.x2, box.x2, box.x1}, ys[4] = {box.y1, box.y1, box.y2, box.y2};
    for (int i = 0; i < 4; ++i) m.Apply(xs[i], ys[i]);
    return {*std::min_element(xs, xs + 4), *std::min_element(ys, ys + 4), *std::max_element(xs, xs + 4),
            *std::max_element(ys, ys + 4)};
}

// An element that cannot be measured gives no box instead of ending the read. Text does not depend
// on one, as RedactText goes glyph by glyph.
std::optional<Box> BoxOf(const Element& element) {
    try {
        return element.BBox();
    } catch (const Error&) {
        return std::nullopt;
    }
}

/// Reads the level that the reader is on, keeping what lies outside the area; forms that reach into it are
/// opened, so that their parts are judged one by one.
void ReadLevel(content::ElementReader& reader, const Area& area, const Appearance& appearance, const Removal& what,
               Document& document, std::vector<std::shared_ptr<Element>>& out, PageWork& work, int depth) {
    // Elements go to `out` in the order they were drawn, which decides what lies on top of what.
    while (const ZDL_Element handle = reader.Next()) {
        const auto element = Resolve(handle);
        const auto box = BoxOf(*element);
        const bool covered = box && area.Covers(*box), touched = box && area.Touches(*box);
        // The kind of element picks the flag that applies. A form counts when any kind of content
        // in it is to go.
        const bool removes = element->type == ZDL_ElementType_Text ? what.text
                             : element->type == ZDL_ElementType_Path || element->type == ZDL_ElementType_Shading
                                 ? what.paths
                             : element->type == ZDL_ElementType_Form ? what.text || what.images || what.paths
                                                                     : what.images;
        if (!removes && element->type != ZDL_ElementType_Form) {
            out.push_back(element);
            continue;
        }
        switch (element->type) {
            case ZDL_ElementType_Text:
                RedactText(element, area, out, work);
                break;
            case ZDL_ElementType_Path:
            case ZDL_ElementType_Shading:
                // A path that sets a clip is kept even inside the area, because elements after it
                // are drawn within that clip. Others are dropped when covered, and cut by clips
                // when only touched and the clip already in force is known.
                if (covered && !element->clip) {
                    work.removed.push_back(*box);
                } else if (touched && !element->clip && element->gs.clip_known) {
                    ClipOut(element, *box, area, out, work);
                } else {
                    out.push_back(element);
                }
                break;
            case ZDL_ElementType_Image:
            case ZDL_ElementType_InlineImage:
                // An inline image goes entirely even when only touched: it is no object of its
                // own, while repainting works by exchanging the image object that an element
                // draws.
                if (covered || (touched && element->type == ZDL_ElementType_InlineImage)) {
                    work.removed.push_back(*box);
                    // Inline images have no XObject and leave nothing to free.
                    if (element->xobject) AddImage(element->xobject, work);
                    break;
                }
                if (touched) {
                    work.removed.push_back(*box);
                    // Exchanges the element's image for the repainted copy, so the same element is
                    // then kept below.
                    RedactImage(element, area, appearance.positive, document, work);
                }
                out.push_back(element);
                break;
            case ZDL_ElementType_Form:
                if (!touched) {
                    out.push_back(element);
                    break;
                }
                // Dropped or opened, the form is no longer drawn from here, so it may be freed if
                // nothing else uses it.
                work.candidates.push_back(Resolve(element->xobject)->Number());
                // Dropping it unopened is right only when text, images and paths are all to go;
                // otherwise it is opened, so that the kinds to be kept survive.
                if (covered && what.text && what.images && what.paths) {
                    work.removed.push_back(*box);
                } else if (depth < 32) {
                    // The parts are added to the same list and become content of the page itself.
                    // FormBegin and End must pair, or the caller's loop would go on at the wrong
                    // level. The depth limit ends the descent into forms nested in each other; a
                    // form beyond it is left out.
                    reader.FormBegin();
                    ReadLevel(reader, area, appearance, what, document, out, work, depth + 1);
                    reader.End();
                }
                break;
            default:
                out.push_back(element);
        }
    }
}

}  // namespace

namespace {

// The re operator takes a corner and a size: the box from (10, 20) to (30, 50) has the corner 10
// 20, width 20 and height 30.
std::string Rect(const Box& box) {
    return DecimalText(box.x1, 4) + " " + DecimalText(box.y1, 4) + " " + DecimalText(box.Width(), 4) + " " +
           DecimalText(box.Height(), 4) + " re";
}

/// The overlay of one page: the places where content went, the regions filled, their borders and their text.
std::string Overlay(Document& document, const Area& area, const std::vector<const Redaction*>& redactions,
                    const Box& page_box, const Appearance& look, const PageWork& work, int font,
                    const std::string& font_name) {
    std::string out = "q\n";
    // Drawn first, so that the region fills below lie on top of these marks where both are asked
    // for.
    if (look.show_regions && !work.removed.empty()) {
        out += FillColour(look.content);
        for (const Box& box : work.removed) out += Rect(box) + "\n";
        out += "f\n";
    }
    if (look.overlay) {
        if (!area.Removed().empty()) {
            out += FillColour(look.positive);
            for (const Box& box : area.Removed()) out += Rect(box) + "\n";
            out += "f\n";
        }
        if (!area.KeptRegions().empty()) {
            // The page without the kept regions, by the even-odd rule.
            out += FillColour(look.negative) + Rect(page_box) + "\n";
            for (const Box& box : area.KeptRegions()) out += Rect(box) + "\n";
            out += "f*\n";
        }
    }
    if (look.border) {
        out += "0 0 0 RG 1 w\n";
        // Borders go round negative regions too, unlike the text below.
        for (const Redaction* r : redactions) out += Rect(r->box) + " S\n";
    }
    for (const Redaction* r : redactions) {
        if (!look.use_text || r->text.empty() || r->negative) continue;
        // The text takes the largest size that fits, by the widths of the font it is set in.
        const double fit = FittingSize(document, font, r->text, r->box);
        double size = look.max_size > 0 ? std::min(fit, look.max_size) : fit;
        // The lower limit has the last word: a fit of 6 with limits 8 and 12 gives 8, and the text
        // may then run out of its region. An upper limit of 0 or less means none.
        size = std::max(size, look.min_size);
        if (size <= 0) continue;
        const double width = TextWidth(document, font, r->text, size);
        // 1 centres, 2 sets to the right, other values to the left: text 40 wide in a box from 100
        // to 200 starts at 130, 160 or 100.
        const double x = look.horizontal == 1   ? r->box.x1 + (r->box.Width() - width) / 2
                         : look.horizontal == 2 ? r->box.x2 - width
                                                : r->box.x1;
        // 1 centres, taking the letters as 0.7 of the size high, 2 sets at the bottom, other
        // values at the top. In a box from 0 to 30 at size 10 the baselines are 11.5, 2 and 22.
        const double y = look.vertical == 1   ? r->box.y1 + (r->box.Height() - size * 0.7) / 2
                         : look.vertical == 2 ? r->box.y1 + size * 0.2
                                              : r->box.y2 - size * 0.8;
        out += TextLine(r->text, font_name, size, x, y, look.text);
    }
    return out + "Q\n";
}

/// The numbers of the page's content streams.
std::vector<int> ContentNumbers(Document& document, int page) {
    std::vector<int> numbers;
    const ZDL_Obj contents = ObjNode::ChildOf(Resolve(ObjNode::HandleOf(document, page)), {"Contents"});
    if (!contents) return numbers;
    const auto node = Resolve(contents);
    // /Contents may be a single stream or an array of them, and the array may be an object too.
    // Its own number and those of its entries are both collected.
    if (node->Number() > 0) numbers.push_back(node->Number());
    node->Visit([&](ObjCursor& c) {
        if (c.Kind() != ObjKind::Array) return;
        for (size_t i = 0; i < c.Size(); ++i) {
            const auto child = c.ChildAt({"", int(i)});
            if (child && child->indirect) numbers.push_back(child->number);
        }
    });
    return numbers;
}

/// Removes the annotations that reach into the area; their dictionaries become candidates.
void RedactAnnotations(Document& document, int page, const Area& area, PageWork& work) {
    const ZDL_Obj annots = ObjNode::ChildOf(Resolve(ObjNode::HandleOf(document, page)), {"Annots"});
    if (!annots) return;
    const auto list = Resolve(annots);
    size_t count = 0;
    list->Visit([&](ObjCursor& c) { count = c.Kind() == ObjKind::Array ? c.Size() : 0; });
    // Runs from the last entry to the first, so that erasing one does not move those still to be
    // looked at.
    for (size_t i = count; i-- > 0;) {
        const ZDL_Obj annot = ObjNode::ChildOf(list, {"", int(i)});
        if (!annot) continue;
        const ZDL_Obj rect = ObjNode::ChildOf(Resolve(annot), {"Rect"});
        std::vector<double> numbers;
        if (rect) {
            const auto rect_node = Resolve(rect);
            size_t size = 0;
            rect_node->Visit([&](ObjCursor& r) { size = r.Kind() == ObjKind::Array ? r.Size() : 0; });
            for (size_t k = 0; k < size && k < 4; ++k) {
                // Each number is fetched as a child of the array, so one given by reference is
                // read like one written in place.
                const ZDL_Obj value = ObjNode::ChildOf(rect_node, {"", int(k)});
                if (value)
                    Resolve(value)->Visit([&](ObjCursor& v) {
                        if (v.Kind() == ObjKind::Number) numbers.push_back(v.Number());
                    });
            }
        }
        if (numbers.size() != 4) continue;
        const Box box = Box{numbers[0], numbers[1], numbers[2], numbers[3]}.Normalized();
        // An annotation that is only partly in the area goes as a whole; it is not cut as page
        // content is.
        if (!area.Touches(box)) continue;
        // Taken before the erasing, since afterwards index i belongs to another entry.
        const int number = Resolve(annot)->Number();
        list->Visit([&](ObjCursor& c) { c.EraseAt(i); });
        // The entries behind the erased one have moved down by one, and nodes that address them by
        // index have to follow.
        list->Shift(int(i), -1);
        if (number > 0) work.candidates.push_back(number);
    }
}

/// Rewrites the content of a page without what `what` names in the area, then appends `overlay` (made once the
/// removal is known) with the fonts and XObjects it names, and frees what only the removed content used.
void Rewrite(Document& document, int page_number, const Area& area, const Removal& what, const Appearance& look,
             const std::function<std::string(const PageWork&)>& overlay,
             const std::vector<std::pair<std::string, std::pair<const char*, int>>>& resources_used) {
    const int number = document.File().PageObjectNumber(page_number - 1);
    const Page page(document.shared_from_this(), number);
    PageWork work;
    // The old stream numbers are noted now, as the writer replaces /Contents and they could not be
    // found through the page afterwards.
    work.candidates = ContentNumbers(document, number);
    std::vector<std::shared_ptr<Element>> elements;
    {
        // The scope ends the reader before the writer opens the same page; the elements it gave
        // live on in the list.
        content::ElementReader reader;
        reader.BeginOnPage(page);
        ReadLevel(reader, area, look, what, document, elements, work, 0);
    }
    // The old resources go with what only they named; the writer names what the kept content uses afresh.
    const auto page_node = Resolve(ObjNode::HandleOf(document, number));
    if (const ZDL_Obj old = ObjNode::ChildOf(page_node, {"Resources"})) {
        if (const int old_number = Resolve(old)->Number(); old_number > 0) work.candidates.push_back(old_number);
    }
    const int resources = document.File().CreateObject(Value::Dict());
    content::ElementWriter writer;
    writer.BeginOnPage(page, ZDL_WriterPlacement_Replacement, false, true,
                       Resolve(ObjNode::HandleOf(document, resources)));
    for (const auto& element : elements) writer.Write(*element, false);
    writer.End();
    // Done after the reading, which still needed the old dictionary to look up the names in the
    // content.
    page_node->Visit([&](ObjCursor& c) { c.Put("Resources", Value::Reference(resources)); });
    if (what.annotations) RedactAnnotations(document, number, area, work);

    // The overlay, in a stream of its own after the content.
    const ZDL_Obj resource_dict = ObjNode::HandleOf(document, resources);
    // The overlay's names go into the dictionary that the writer has filled, each under its
    // category, such as Font or XObject.
    for (const auto& [name, entry] : resources_used) {
        PutEntry(DictUnder(Resolve(resource_dict), entry.first, MakeDict::Direct), name,
                 Value::Reference(entry.second));
    }
    // The overlay can be made only now: it may mark the places in `work.removed`, which are
    // complete once all levels are read.
    const std::string text = overlay(work);
    const int stream = document.File().CreateObject(Value::Dict());
    document.File().Visit({stream, {}}, [&](ObjCursor& c) {
        c.SetStreamData(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    });
    const ZDL_Obj contents = ObjNode::ChildOf(page_node, {"Contents"});
    // Added as the last entry, so it is painted over the rewritten content. This relies on
    // /Contents being an array once the writer is done.
    Resolve(contents)->Visit([&](ObjCursor& c) { c.Insert(c.Size(), Value::Reference(stream)); });

    // A form that went may have been all that drew an image: each round frees what the one before left undrawn.
    document.File().DeleteUnreachable(work.candidates);
    // Ends at the first round that drops nothing, and after eight at the latest.
    for (int round = 0; round < 8 && document.File().DropUndrawnXObjects(work.candidates); ++round) {
        document.File().DeleteUnreachable(work.candidates);
    }
}

}  // namespace

void RewriteRegions(Document& document, int page_number, const std::vector<Box>& regions, bool text, bool images,
                    const std::string& overlay,
                    const std::vector<std::pair<std::string, std::pair<const char*, int>>>& used) {
    // With no kept regions, nothing outside `regions` is touched. An empty list removes nothing,
    // and the page is still rewritten to take the overlay.
    const Area area(regions, {}, false);
    // Paths and annotations stay. A form that holds some is therefore opened rather than dropped,
    // even when it lies wholly inside a region.
    Removal what{text, images, false, false};
    Rewrite(
        document, page_number, area, what, Appearance{}, [&](const PageWork&) { return overlay; }, used);
}

namespace {

void RedactPage(Document& document, int page_number, const std::vector<const Redaction*>& redactions,
                const Appearance& appearance, bool extended_negative, bool page_coordinates) {
    const int number = document.File().PageObjectNumber(page_number - 1);
    const Page page(document.shared_from_this(), number);
    const auto geometry = page.Geometry();
    // Regions in page coordinates are relative to the page as viewed, with its crop box and
    // rotation. The inverse of the view matrix takes them back to user space, in which elements
    // are measured.
    const Matrix to_user = page_coordinates ? ViewMatrix(geometry.crop, geometry.rotation, false).Inverse() : Matrix();
    std::vector<Box> removed, kept;
    std::vector<Redaction> mapped;
    for (const Redaction* r : redactions) {
        (r->negative ? kept : removed).push_back(MapBox(r->box, to_user));
        // Overlay gets copies with the boxes in user space, since it draws there; the caller's
        // redactions are left as they are.
        mapped.push_back({r->page, MapBox(r->box, to_user), r->negative, r->text});
    }
    std::vector<const Redaction*> mapped_pointers;
    mapped_pointers.reserve(mapped.size());
    // The pointers are taken only once `mapped` is complete, because a vector that grows moves its
    // elements and would leave them dangling.
    for (const Redaction& r : mapped) mapped_pointers.push_back(&r);
    const Area area(removed, kept, extended_negative);
    const std::string font_name = "RedactionFont";
    std::vector<std::pair<std::string, std::pair<const char*, int>>> used;
    // A font of 0 means that no text is asked for; the standard font is then not fetched and no
    // font resource is added.
    const int font = appearance.use_text ? (appearance.font ? appearance.font : StandardFont(document)) : 0;
    if (font) used.push_back({font_name, {"Font", font}});
    Rewrite(
        document, page_number, area, Removal{}, appearance,
        [&](const PageWork& work) {
            // The lambda holds references to locals of this function, which is enough because
            // Rewrite calls it before returning.
            return Overlay(document, area, mapped_pointers, geometry.media, appearance, work, font, font_name);
        },
        used);
}

}  // namespace

void Redact(Document& document, const std::vector<Redaction>& redactions, const Appearance& appearance,
            bool extended_negative, bool page_coordinates) {
    const int pages = document.File().PageCount();
    // Grouped by page so that each page is rewritten once with all its regions together; kept
    // regions in particular have a meaning only as a set. The pointers lead into `redactions`,
    // which must stay unchanged during the call.
    std::map<int, std::vector<const Redaction*>> by_page;
    // The whole list is checked before the first page is rewritten, so a bad page number or an
    // empty region leaves the document as it was.
    for (const Redaction& r : redactions) {
        if (r.page < 1 || r.page > pages) {
            throw Error("A redaction names page " + std::to_string(r.page) + " of a document of " +
                        std::to_string(pages) + " pages");
        }
        if (r.box.Empty() || !r.box.Finite()) throw Error("A redaction's region is empty");
        by_page[r.page].push_back(&r);
    }
    for (const auto& [page, list] : by_page)
        RedactPage(document, page, list, appearance, extended_negative, page_coordinates);
}

}  // namespace corvan::redaction
