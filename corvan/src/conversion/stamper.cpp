/*
 * Builds stamps from text, an image or a page, puts them on pages and takes them off again.
 * TextForm, ImageForm and PageStampForm each turn their source into one form XObject with a known
 * box. Place then draws that shared form on the pages, using a matrix that Placement works out for
 * each page's crop box and rotation. A stamp becomes either page content or an annotation, and in
 * both cases gets the same private key. DeleteStamps finds stamps by that key alone, so Place and
 * Marked must agree on it.
 */
#include "conversion/stamper.hpp"

#include <cmath>
#include <numbers>

#include "content/content_syntax.hpp"
#include "content/element_builder.hpp"
#include "content/element_writer.hpp"
#include "content/object_reading.hpp"
#include "engine/image_pixels.hpp"
#include "engine/object_import.hpp"
#include "fonts/font.hpp"
#include "fonts/font_builder.hpp"
#include "objects/obj.hpp"
#include "page/page.hpp"
#include "runtime/unicode.hpp"

namespace corvan::conversion {

namespace {

using engine::ObjAddress;
using engine::ObjCursor;
using engine::ObjKind;
using engine::Value;

// The mark that tells this library's stamps from everything else, in content streams and annotations.
constexpr const char* kMark = "CorvanStamp";
// Used when the size is not given as a font size, or is not positive. Placement may still scale
// the result.
constexpr double kDefaultFontSize = 12;
// Also the height allowed for a single line, so n lines take n * 1.2 * size.
constexpr double kLeading = 1.2;     // of the font size, from baseline to baseline
// Lifts the lowest baseline off the bottom of the form's box, because a form is clipped to its
// BBox and descenders would be cut.
constexpr double kDescent = 0.25;    // below the baseline, of the font size
constexpr int kAnnotPrint = 1 << 2;  // ISO 32000 Table 167
// Hides the annotation on screen but does not stop it from printing, which the flag above decides.
constexpr int kAnnotNoView = 1 << 5;

using content::Number;

/// A new form XObject of `document` with `box`, drawing `content` with one resource.
int NewForm(Document& document, const Box& box, const char* category, const std::string& name, int resource,
            const std::string& content) {
    // The dictionaries are made from the outside in, because a visit needs its address to exist:
    // first Resources, then the category in it, then the name that `content` uses for the
    // resource.
    auto& file = document.File();
    const int number = file.CreateObject(Value::Dict());
    file.Visit({number, {}}, [&](ObjCursor& c) {
        c.Put("Type", Value::Name("XObject"));
        c.Put("Subtype", Value::Name("Form"));
        c.Put("BBox", Value::Numbers({box.x1, box.y1, box.x2, box.y2}));
        c.Put("Resources", Value::Dict());
    });
    file.Visit({number, {{"Resources"}}}, [&](ObjCursor& c) { c.Put(category, Value::Dict()); });
    file.Visit({number, {{"Resources"}, {category}}}, [&](ObjCursor& c) { c.Put(name, Value::Reference(resource)); });
    content::StoreCompressed(document, number, content);
    return number;
}

/// The object `number` of `source` as an object of `target`: itself, or a copy with what it uses.
int LocalObject(Document& target, Document& source, int number) {
    // The import has a single root, so the copy's number is the first in the result.
    if (&target == &source) return number;
    engine::ImportRequest request;
    request.roots = {{number, {}}};
    return engine::Import(target.File(), source.File(), request).at(0);
}

// The number of components picks the fill operator: 1 for grey, 3 for RGB, otherwise CMYK. Red as
// {1, 0, 0} ends in "rg". The operands come first, as content streams require.
std::string ColourOperator(const std::vector<double>& colour) {
    std::string out;
    for (double value : colour) out += Number(value) + " ";
    return out + (colour.size() == 1 ? "g" : colour.size() == 3 ? "rg" : "k");
}

/// The bounds of `box` under `m`.
Box Bounds(const Box& box, const Matrix& m) {
    // Starts inside out so that the first corner replaces all four values. All four corners are
    // needed because a rotation can make any of them the extreme: a box of 100 by 20 turned by 90
    // degrees has bounds of 20 by 100.
    Box out{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (auto [x, y] : {std::pair{box.x1, box.y1}, {box.x2, box.y1}, {box.x1, box.y2}, {box.x2, box.y2}}) {
        m.Apply(x, y);
        out = {std::min(out.x1, x), std::min(out.y1, y), std::max(out.x2, x), std::max(out.y2, y)};
    }
    return out;
}

/// The entries of an array at `address` that `drop` picks, taken out; whether it picked any.
template <class Pick>
bool TakeOut(Document& document, const ObjAddress& array, bool remove, Pick&& drop) {
    // A missing entry or one that is not an array counts as nothing found.
    if (content::KindAt(document, array) != ObjKind::Array) return false;
    auto& file = document.File();
    size_t size = 0;
    file.Visit(array, [&](ObjCursor& c) { size = c.Size(); });
    bool found = false;
    // Runs backwards so that erasing an entry does not shift the ones still to be looked at.
    // Without `remove` the first hit is enough.
    for (size_t i = size; i-- > 0;) {
        ObjAddress item = array;
        item.steps.push_back({"", int(i)});
        if (!drop(item)) continue;
        found = true;
        if (!remove) return true;
        file.Visit(array, [&](ObjCursor& c) { c.EraseAt(i); });
    }
    return found;
}

// Takes the address by value because it appends a step. It tests that the key holds a boolean, not
// which one; Place writes true on the content stream or the annotation.
bool Marked(Document& document, ObjAddress item) {
    item.steps.push_back({kMark});
    return content::KindAt(document, item) == ObjKind::Bool;
}

}  // namespace

StampForm Stamper::TextForm(Document& document, const std::string& utf8) const {
    int font_number = 0;
    if (settings.font_number) {
        // The font's document is held weakly, so it may be gone by now. A font from another
        // document is copied into this one.
        const auto source = settings.font_document.lock();
        if (!source) throw Error("The stamp's font belongs to a document that has been destroyed");
        font_number = LocalObject(document, *source, settings.font_number);
    } else {
        font_number = fonts::CreateStandardFont(document, ZDL_StandardType1Font_Helvetica, false);
    }
    const fonts::Font font(document.shared_from_this(), font_number);
    // With the other size types the text is laid out at the default size, and Placement scales the
    // finished form to its target.
    const double size =
        settings.size_type == ZDL_StamperSizeType_FontSize && settings.a > 0 ? settings.a : kDefaultFontSize;
    std::vector<std::pair<std::string, double>> lines;
    double widest = 0;
    // Splits at line feeds. The end is tested after the line is added, so empty text still gives
    // one line and a trailing line feed gives an empty last one.
    for (size_t start = 0;;) {
        const size_t end = utf8.find('\n', start);
        const std::string line = utf8.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::string bytes = font.Encode(CodePointsOf(line));
        // Advances are in thousandths of the font size: 2500 at size 12 is 30 points.
        const double width = font.Advance(bytes) / 1000 * size;
        widest = std::max(widest, width);
        lines.emplace_back(std::move(bytes), width);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    const double leading = size * kLeading;
    // The width is at least 1, so that Placement does not divide by zero for text without width.
    const Box box{0, 0, std::max(widest, 1.0), (double(lines.size()) - 1) * leading + size * kLeading};
    std::string content = "BT /F0 " + Number(size) + " Tf " + ColourOperator(settings.colour) + "\n";
    for (size_t i = 0; i < lines.size(); ++i) {
        // The space a line leaves beside the widest one. A line of 80 next to one of 100 has 20 to
        // spare, so it starts at 10 when centred and at 20 when aligned right.
        const double room = widest - lines[i].second;
        const double x = settings.text_alignment == ZDL_StamperTextAlignment_Center  ? room / 2
                         : settings.text_alignment == ZDL_StamperTextAlignment_Right ? room
                                                                                     : 0;
        // The first line is the highest. Two lines at size 10 have a leading of 12 and baselines
        // at 14.5 and 2.5 in a box 24 high. Tm sets an absolute position, so no line depends on
        // the one before.
        const double y = (double(lines.size()) - 1 - double(i)) * leading + size * kDescent;
        content += "1 0 0 1 " + Number(x) + " " + Number(y) + " Tm " + content::StringToken(lines[i].first) + " Tj\n";
    }
    content += "ET\n";
    return {NewForm(document, box, "Font", "F0", font_number, content), box,
            settings.size_type == ZDL_StamperSizeType_FontSize};
}

Matrix Stamper::Placement(const StampForm& form, const Box& crop, int quarter_turns) const {
    // With an odd number of quarter turns the page is shown on its side: a crop box of 600 by 800
    // is treated as 800 wide and 600 high.
    const bool sideways = quarter_turns % 2 == 1;
    const double page_width = sideways ? crop.Height() : crop.Width();
    const double page_height = sideways ? crop.Width() : crop.Height();
    const double width = form.box.Width(), height = form.box.Height();
    double target_width = 0, target_height = 0;
    if (settings.size_type == ZDL_StamperSizeType_Relative) {
        target_width = settings.a * page_width;
        target_height = settings.b * page_height;
    } else if (settings.size_type == ZDL_StamperSizeType_Absolute) {
        target_width = settings.a;
        target_height = settings.b;
    }
    // Two target sizes stretch the form to fit both; one alone scales it evenly. With neither, the
    // form keeps its own size, as does text given by font size.
    double sx = 1, sy = 1;
    if (!form.text_at_size) {
        if (target_width > 0 && target_height > 0) {
            sx = target_width / width;
            sy = target_height / height;
        } else if (target_width > 0) {
            sx = sy = target_width / width;
        } else if (target_height > 0) {
            sx = sy = target_height / height;
        }
    }
    // Moves the centre of the form's box to the origin first, so that scaling and rotation happen
    // about the centre. This also takes care of boxes that do not start at 0, such as a page's
    // crop box.
    const Matrix shaped = Matrix::Translation(-form.box.x1 - width / 2, -form.box.y1 - height / 2)
                              .Then(Matrix::Scaling(sx, sy))
                              .Then(Matrix::Rotation(settings.rotation * std::numbers::pi / 180));
    // The alignment uses the extent after rotation, so a slanted stamp's outer corners meet the
    // margin.
    const Box bounds = Bounds(form.box, Matrix::Translation(0, 0).Then(shaped));
    const double dx =
        settings.percentage ? settings.horizontal_distance / 100 * page_width : settings.horizontal_distance;
    const double dy = settings.percentage ? settings.vertical_distance / 100 * page_height : settings.vertical_distance;
    const double half_w = bounds.Width() / 2, half_h = bounds.Height() / 2;
    // x and y are where the stamp's centre goes. Distances point inwards from the left, right, top
    // and bottom edges: on a page 600 wide, a stamp 100 wide, aligned right at distance 30, has
    // its centre at 520 and its right edge at 570. Centred stamps move right or up.
    const double x = settings.horizontal == ZDL_StamperHorizontalAlignment_Left    ? half_w + dx
                     : settings.horizontal == ZDL_StamperHorizontalAlignment_Right ? page_width - half_w - dx
                                                                                   : page_width / 2 + dx;
    const double y = settings.vertical == ZDL_StamperVerticalAlignment_Bottom ? half_h + dy
                     : settings.vertical == ZDL_StamperVerticalAlignment_Top  ? page_height - half_h - dy
                                                                              : page_height / 2 + dy;
    // Placed as the page is shown, then taken into the page's own space.
    return shaped.Then(Matrix::Translation(x, y)).Then(ViewMatrix(crop, quarter_turns, false).Inverse());
}

int Stamper::VisibilityGroup(Document& document) const {
    // 0 means that no group is needed; Place tests for it.
    if (settings.on_screen && settings.on_print) return 0;
    auto& file = document.File();
    const int group = file.CreateObject(Value::Dict());
    file.Visit({group, {}}, [&](ObjCursor& c) {
        c.Put("Type", Value::Name("OCG"));
        c.Put("Name", Value::TextString("Stamp"));
        c.Put("Usage", Value::Dict());
    });
    file.Visit({group, {{"Usage"}}}, [&](ObjCursor& c) {
        c.Put("View", Value::Dict());
        c.Put("Print", Value::Dict());
    });
    file.Visit({group, {{"Usage"}, {"View"}}},
               [&](ObjCursor& c) { c.Put("ViewState", Value::Name(settings.on_screen ? "ON" : "OFF")); });
    file.Visit({group, {{"Usage"}, {"Print"}}},
               [&](ObjCursor& c) { c.Put("PrintState", Value::Name(settings.on_print ? "ON" : "OFF")); });
    // The catalog lists the group, and its default configuration applies the usage to viewing and printing.
    const ObjAddress properties{0, {{"Root"}, {"OCProperties"}}};
    // Existing optional content settings are kept; the entry is created when it is not a
    // dictionary.
    if (content::KindAt(document, properties) != ObjKind::Dict)
        file.Visit({0, {{"Root"}}}, [](ObjCursor& c) { c.Put("OCProperties", Value::Dict()); });
    // Creates an entry when it is absent and leaves a present one alone. It visits the parent,
    // which must exist already, so the calls below go from the outside in.
    auto ensure = [&](const ObjAddress& address, const Value& empty) {
        if (content::KindAt(document, address)) return;
        ObjAddress parent = address;
        const std::string key = parent.steps.back().key;
        parent.steps.pop_back();
        file.Visit(parent, [&](ObjCursor& c) { c.Put(key, empty); });
    };
    auto append = [&](const ObjAddress& array, const Value& value) {
        file.Visit(array, [&](ObjCursor& c) { c.Insert(c.Size(), value); });
    };
    ObjAddress groups = properties, config = properties;
    groups.steps.push_back({"OCGs"});
    config.steps.push_back({"D"});
    ensure(groups, Value::Array());
    append(groups, Value::Reference(group));
    ensure(config, Value::Dict());
    // The OFF list gives the state the group starts in, so it is hidden even before a viewer
    // applies the usage entries below.
    if (!settings.on_screen) {
        ObjAddress off = config;
        off.steps.push_back({"OFF"});
        ensure(off, Value::Array());
        append(off, Value::Reference(group));
    }
    ObjAddress automatic = config;
    automatic.steps.push_back({"AS"});
    ensure(automatic, Value::Array());
    // One usage entry for each event. It tells a viewer to set the group from the ViewState or
    // PrintState stored above, which is how a stamp can differ between screen and paper.
    for (const char* event : {"View", "Print"}) {
        size_t at = 0;
        file.Visit(automatic, [&](ObjCursor& c) {
            // The size before the insertion is the new entry's index, needed below to address it.
            at = c.Size();
            c.Insert(at, Value::Dict());
        });
        ObjAddress entry = automatic;
        entry.steps.push_back({"", int(at)});
        file.Visit(entry, [&](ObjCursor& c) {
            c.Put("Event", Value::Name(event));
            c.Put("OCGs", Value::Array());
            c.Put("Category", Value::Array());
        });
        ObjAddress listed = entry, category = entry;
        listed.steps.push_back({"OCGs"});
        category.steps.push_back({"Category"});
        append(listed, Value::Reference(group));
        append(category, Value::Name(event));
    }
    return group;
}

void Stamper::Place(Document& document, const StampForm& form, const std::vector<int>& pages) const {
    const auto shared = document.shared_from_this();
    // One group serves the whole call. Annotations need none, since their flags carry the
    // visibility.
    const int group = settings.annotation ? 0 : VisibilityGroup(document);
    auto& file = document.File();
    for (int number : pages) {
        const auto page = Resolve(Page::HandleOf(document, uint32_t(number)));
        const auto geometry = page->Geometry();
        const Matrix placement = Placement(form, geometry.crop, geometry.rotation);
        if (settings.annotation) {
            // The appearance maps the stamp's box by its matrix onto the rectangle, which is where that lands.
            const int appearance = NewForm(document, form.box, "XObject", "S", form.number, "/S Do\n");
            file.Visit({appearance, {}}, [&](ObjCursor& c) {
                c.Put("Matrix",
                      Value::Numbers({placement.a, placement.b, placement.c, placement.d, placement.h, placement.v}));
            });
            const Box rect = Bounds(form.box, placement);
            const int annot = file.CreateObject(Value::Dict());
            file.Visit({annot, {}}, [&](ObjCursor& c) {
                c.Put("Type", Value::Name("Annot"));
                c.Put("Subtype", Value::Name("Stamp"));
                c.Put("Rect", Value::Numbers({rect.x1, rect.y1, rect.x2, rect.y2}));
                c.Put("F",
                      Value::Number((settings.on_print ? kAnnotPrint : 0) | (settings.on_screen ? 0 : kAnnotNoView)));
                c.Put("CA", Value::Number(settings.opacity));
                c.Put("P", Value::Reference(page->ObjectNumber()));
                c.Put(kMark, Value::Bool(true));
                c.Put("AP", Value::Dict());
            });
            file.Visit({annot, {{"AP"}}}, [&](ObjCursor& c) { c.Put("N", Value::Reference(appearance)); });
            const ObjAddress annots{page->ObjectNumber(), {{"Annots"}}};
            // The array must exist before the annotation can be appended to it.
            if (content::KindAt(document, annots) != ObjKind::Array)
                file.Visit({page->ObjectNumber(), {}}, [](ObjCursor& c) { c.Put("Annots", Value::Array()); });
            file.Visit(annots, [&](ObjCursor& c) { c.Insert(c.Size(), Value::Reference(annot)); });
            continue;
        }
        content::ElementWriter writer;
        writer.BeginOnPage(*page, settings.background ? ZDL_WriterPlacement_Underlay : ZDL_WriterPlacement_Overlay,
                           false, true, nullptr);
        auto make = [&](ZDL_ElementType type) {
            auto element = std::make_shared<content::Element>(type);
            element->document = shared;
            return element;
        };
        // Opens marked content that ties the stamp to the group. The matching end below depends on
        // the same condition, so that the two stay balanced.
        if (group) {
            auto begin = make(ZDL_ElementType_MarkedContentBegin);
            begin->tag = "OC";
            begin->properties = ObjNode::HandleOf(document, group);
            writer.Write(*begin, false);
        }
        auto stamp = make(ZDL_ElementType_Form);
        stamp->xobject = ObjNode::HandleOf(document, form.number);
        // The form is drawn through the placement matrix, while the form itself stays the same for
        // every page.
        stamp->gs.ctm = placement;
        stamp->gs.fill_opacity = stamp->gs.stroke_opacity = settings.opacity;
        writer.Write(*stamp, true);
        if (group) writer.Write(*make(ZDL_ElementType_MarkedContentEnd), false);
        // The stream is available once the writer has ended, so the mark is added afterwards, to
        // its dictionary.
        const auto stream = Resolve(writer.End());
        stream->Visit([](ObjCursor& c) { c.Put(kMark, Value::Bool(true)); });
    }
}

StampForm ImageForm(Document& document, Document& source, int image) {
    const int number = LocalObject(document, source, image);
    const auto info = engine::DescribeImage(document.File(), number);
    const Box box{0, 0, double(info.width), double(info.height)};
    // PDF draws an image in a unit square, so the matrix scales it to one unit a pixel. An image
    // of 200 by 100 gets a box of that size, and a target width of 50 alone later shrinks it to 50
    // by 25.
    const std::string content = "q " + Number(box.x2) + " 0 0 " + Number(box.y2) + " 0 0 cm /Im0 Do Q\n";
    return {NewForm(document, box, "XObject", "Im0", number, content), box, false};
}

StampForm PageStampForm(Document& document, const Page& page) {
    const int number = Resolve(content::PageForm(page, document))->Number();
    // The box is the crop box in the source page's own coordinates and need not start at the
    // origin; Placement allows for that.
    return {number, page.Geometry().crop, false};
}

bool DeleteStamps(Document& document, const std::vector<int>& pages, bool remove) {
    bool found = false;
    for (int number : pages) {
        const int page = Resolve(Page::HandleOf(document, uint32_t(number)))->ObjectNumber();
        const auto marked = [&](const ObjAddress& item) { return Marked(document, item); };
        // TakeOut stands before `|| found` so that it runs even when something was found already;
        // the other way round, later stamps would stay.
        found = TakeOut(document, {page, {{"Contents"}}}, remove, marked) || found;
        found = TakeOut(document, {page, {{"Annots"}}}, remove, marked) || found;
        // When asked only whether there are stamps, the first page that has one settles it.
        if (found && !remove) return true;
    }
    return found;
}

}  // namespace corvan::conversion
