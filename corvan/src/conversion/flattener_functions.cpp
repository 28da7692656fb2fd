// The flattener and its flat interface.
#include <cmath>
#include <mutex>
#include <set>

#include "content/object_reading.hpp"
#include "conversion/flattener.hpp"
#include "corvan/conversion.h"
#include "engine/image_pixels.hpp"
#include "images/image_builder.hpp"
#include "images/jpeg_codec.hpp"
#include "objects/obj.hpp"
#include "page/page.hpp"
#include "runtime/handles.hpp"

namespace corvan::conversion {

// The object behind a flattener handle. The mutex guards the settings, which are changed in place
// by the setters and copied out before any drawing.
struct Flattener {
    std::mutex mutex;
    FlattenerSettings settings;
};

namespace {

using engine::ObjAddress;
using engine::ObjCursor;
using engine::ObjKind;
using engine::Value;

// Bounds the recursion through nested forms and patterns; whatever lies deeper counts as not
// transparent.
constexpr int kMaxDepth = 64;

// Only builds the address, one step longer than the parent's; nothing is looked up, so the result
// may lead to an entry that does not exist.
ObjAddress Child(const ObjAddress& parent, const std::string& key) {
    ObjAddress child = parent;
    child.steps.push_back({key});
    return child;
}

/// The keys of the dictionary at `address`, none when it is no dictionary.
std::vector<std::string> KeysAt(Document& document, const ObjAddress& address) {
    std::vector<std::string> keys;
    if (content::KindAt(document, address) == ObjKind::Dict || content::KindAt(document, address) == ObjKind::Stream)
        document.File().Visit(address, [&](ObjCursor& c) { keys = c.Keys(); });
    return keys;
}

/// Whether what the resources at `resources` use is transparent, as the threshold counts it; each indirect object
/// is looked at once.
class TransparencyScan {
public:
    TransparencyScan(Document& document, ZDL_FlattenerThreshold threshold)
        : m_document(document), m_threshold(threshold) {}

    // Goes through graphics states, XObjects and patterns and stops at the first transparent
    // thing. A resource counts by being listed, whether or not the page content draws with it.
    bool Resources(const ObjAddress& resources, int depth) {
        if (depth > kMaxDepth || !Enter(resources)) return false;
        for (const std::string& name : KeysAt(m_document, Child(resources, "ExtGState")))
            if (GraphicsState(Child(Child(resources, "ExtGState"), name))) return true;
        for (const std::string& name : KeysAt(m_document, Child(resources, "XObject")))
            if (XObject(Child(Child(resources, "XObject"), name), depth)) return true;
        for (const std::string& name : KeysAt(m_document, Child(resources, "Pattern"))) {
            const ObjAddress pattern = Child(Child(resources, "Pattern"), name);
            // A pattern without resources has no keys to go through and so counts as opaque.
            if (Resources(Child(pattern, "Resources"), depth + 1)) return true;
        }
        return false;
    }

private:
    /// False for an indirect object met before.
    bool Enter(const ObjAddress& address) {
        // The reference can only be seen from the container, so the last step is taken off and the
        // parent is asked for its child. A direct child has no number to remember and is always
        // entered, as is an address without steps.
        std::optional<engine::Child> child;
        if (!address.steps.empty()) {
            ObjAddress parent = address;
            const auto step = parent.steps.back();
            parent.steps.pop_back();
            if (!content::KindAt(m_document, parent)) return false;
            m_document.File().Visit(parent, [&](ObjCursor& c) { child = c.ChildAt(step); });
            // A second meeting may count as not transparent, because a find at the first would
            // have ended the whole scan. This also stops forms that refer to each other in a
            // circle.
            if (child && child->indirect) return m_seen.insert(child->number).second;
        }
        return true;
    }

    // A blend mode or a soft mask counts at every threshold; only constant opacity depends on it.
    bool GraphicsState(const ObjAddress& state) {
        const auto blend = content::NameAt(m_document, Child(state, "BM"));
        if (blend && *blend != "Normal" && *blend != "Compatible") return true;
        const auto mask = content::KindAt(m_document, Child(state, "SMask"));
        // A soft mask that is switched off is the name None, not a dictionary, and so does not
        // count.
        if (mask == ObjKind::Dict) return true;
        if (m_threshold == ZDL_FlattenerThreshold_Loose) return false;
        // An opacity of 0.995 is transparent under the strict threshold but not under the default
        // one, which passes over values from 0.99 up.
        const double below = m_threshold == ZDL_FlattenerThreshold_Strict ? 1 : 0.99;
        for (const char* key : {"ca", "CA"}) {
            const auto opacity = content::NumberAt(m_document, Child(state, key));
            if (opacity && *opacity < below) return true;
        }
        return false;
    }

    bool XObject(const ObjAddress& object, int depth) {
        if (!Enter(object)) return false;
        const auto subtype = content::NameAt(m_document, Child(object, "Subtype"));
        // An image is judged by its soft mask alone; it has no resources to go into.
        if (subtype == "Image") return content::KindAt(m_document, Child(object, "SMask")) == ObjKind::Stream;
        if (subtype != "Form") return false;
        // A transparency group counts by itself, without a look at what it holds; other forms are
        // judged by their resources.
        if (content::NameAt(m_document, Child(Child(object, "Group"), "S")) == "Transparency") return true;
        return Resources(Child(object, "Resources"), depth + 1);
    }

    Document& m_document;
    ZDL_FlattenerThreshold m_threshold;
    std::set<int> m_seen;
};

/// Replaces the content of `page` by an image of it.
void DrawAsImage(const Page& page, const FlattenerSettings& settings) {
    const auto document = page.Doc();
    auto& file = document->File();
    const Box crop = file.Geometry(page.ObjectNumber()).crop;
    double scale = settings.dpi / 72.0;
    const double area = crop.Width() * crop.Height();
    // A limit of zero means none. A 612 by 792 point page at 1200 dpi would have 10200 by 13200
    // pixels, about 134.6 million; under the default limit of 67108864 the scale falls from 16.67
    // to about 11.77, giving 7201 by 9319.
    if (settings.max_pixels && area * scale * scale > double(settings.max_pixels))
        scale = std::sqrt(double(settings.max_pixels) / area);
    const int width = std::max(1, int(std::lround(crop.Width() * scale)));
    const int height = std::max(1, int(std::lround(crop.Height() * scale)));
    // Starts white, so parts that the page leaves unpainted come out white.
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 3, 255);
    engine::DrawSettings draw;
    // Annotations stay on the page as objects of their own, so drawing them into the image would
    // show them twice.
    draw.annotations = false;
    draw.path_hinting = settings.hinting;
    const engine::DrawTarget target{pixels.data(), width, height, width * 3, 3, false};
    // From the page's own space onto the pixels, top row first, unturned: the image takes the page's place.
    const Matrix device{width / crop.Width(),
                        0,
                        0,
                        -height / crop.Height(),
                        -crop.x1 * width / crop.Width(),
                        crop.y2 * height / crop.Height()};
    file.Draw(page.ObjectNumber(), draw, target, device, nullptr, nullptr);
    engine::ImagePixels image;
    image.width = width;
    image.height = height;
    image.space = engine::PixelSpace::RGB;
    image.samples.resize(pixels.size());
    // The drawing comes out in the order blue, green, red, and the image wants red first.
    for (size_t i = 0; i < pixels.size(); i += 3) {
        image.samples[i] = pixels[i + 2], image.samples[i + 1] = pixels[i + 1], image.samples[i + 2] = pixels[i];
    }
    images::ImageBuilder builder(document, images::Encoding::Default);
    int number = 0;
    if (settings.jpg) {
        const std::string jpeg = images::WriteJpeg(image, int(settings.quality));
        // Only a view of the string above, which must outlive its use by the builder.
        const images::ByteView bytes(reinterpret_cast<const uint8_t*>(jpeg.data()), jpeg.size());
        number = builder.AddJpeg(bytes, images::ReadJpeg(bytes));
    } else {
        images::Raster raster;
        raster.width = width;
        raster.height = height;
        raster.samples = std::move(image.samples);
        number = builder.Add(raster);
    }
    char content[160];
    // The matrix stretches the unit square of an image over the crop box: a box from 10 20 to 622
    // 812 gives "612 0 0 792 10 20 cm".
    std::snprintf(content, sizeof content, "q %.6g 0 0 %.6g %.6g %.6g cm /Flat Do Q\n", crop.Width(), crop.Height(),
                  crop.x1, crop.y1);
    const int stream = file.CreateObject(Value::Dict());
    content::StoreCompressed(*document, stream, content);
    // The page is first changed here, after the image and the stream have been made, so a failure
    // in drawing or encoding leaves its content as it was.
    file.Visit({page.ObjectNumber(), {}}, [&](ObjCursor& c) {
        c.Put("Contents", Value::Reference(stream));
        // An own dictionary on the page also takes the place of resources it inherited.
        c.Put("Resources", Value::Dict());
        // The group must go, since Flatten would take the page for transparent by it alone.
        c.Erase("Group");
    });
    // Each dictionary must exist before something can be put in it, so the entries are made from
    // the outside in.
    file.Visit({page.ObjectNumber(), {{"Resources"}}}, [](ObjCursor& c) { c.Put("XObject", Value::Dict()); });
    file.Visit({page.ObjectNumber(), {{"Resources"}, {"XObject"}}},
               [&](ObjCursor& c) { c.Put("Flat", Value::Reference(number)); });
}

}  // namespace

// In the fast mode a page with neither a transparency group nor transparent resources is returned
// untouched. The group is tested first, since it settles the matter without a scan.
void Flatten(const Page& page, const FlattenerSettings& settings, ZDL_FlattenerMode mode) {
    if (mode != ZDL_FlattenerMode_Simple && mode != ZDL_FlattenerMode_Fast)
        throw Error("Unknown flattening mode " + std::to_string(int(mode)));
    if (mode == ZDL_FlattenerMode_Fast) {
        const auto document = page.Doc();
        const auto resources = content::PageResources(*document, page.ObjectNumber());
        const bool grouped = content::NameAt(*document, {page.ObjectNumber(), {{"Group"}, {"S"}}}) ==
                             std::optional<std::string>("Transparency");
        if (!grouped &&
            (!resources || !TransparencyScan(*document, settings.threshold).Resources(resources->Address(), 0)))
            return;
    }
    DrawAsImage(page, settings);
}

}  // namespace corvan::conversion

namespace corvan {
// Ties the handle type to its object; it must stand before the functions below, which use handles
// of this type.
template <>
struct HandleObject<ZDL_Flattener> {
    using type = conversion::Flattener;
};
}  // namespace corvan

using corvan::Error;
using corvan::Guard;
using corvan::Resolve;
using corvan::conversion::FlattenerSettings;

namespace {

// Runs `body` on the settings with the lock held. The setters check their value inside the body
// before they assign, so a refused value leaves the settings as they were.
template <class Body>
ZDL_Exception Change(ZDL_Flattener flattener, Body&& body) {
    return Guard([&] {
        const auto f = Resolve(flattener);
        std::lock_guard lock(f->mutex);
        body(f->settings);
    });
}

// Returns a copy, so the lock is not held while pages are drawn, and a setter called meanwhile
// affects only later runs.
FlattenerSettings SettingsOf(ZDL_Flattener flattener) {
    const auto f = Resolve(flattener);
    std::lock_guard lock(f->mutex);
    return f->settings;
}

}  // namespace

ZDL_Exception ZDL_FlattenerCreate(ZDL_Flattener* result) {
    return Guard([&] {
        // The place for the result is taken first, so if that throws, no handle has been
        // registered.
        auto& out = corvan::Out(result, "result");
        out = corvan::Register<ZDL_Flattener>(std::make_shared<corvan::conversion::Flattener>());
    });
}

ZDL_Exception ZDL_FlattenerDestroy(ZDL_Flattener flattener) {
    return Guard([&] { corvan::Unregister(flattener); });
}

ZDL_Exception ZDL_FlattenerSetDPI(ZDL_Flattener flattener, uint32_t dpi) {
    return Change(flattener, [&](FlattenerSettings& s) {
        // Zero would make the scale in DrawAsImage zero. The pixel limit can still lower the
        // resolution actually used.
        if (dpi < 1 || dpi > 2400) throw Error("The resolution lies from 1 to 2400 dpi, not " + std::to_string(dpi));
        s.dpi = dpi;
    });
}

ZDL_Exception ZDL_FlattenerSetThreshold(ZDL_Flattener flattener, ZDL_FlattenerThreshold threshold) {
    return Change(flattener, [&](FlattenerSettings& s) {
        // The range test relies on Strict being the lowest enumerator and Loose the highest.
        if (threshold < ZDL_FlattenerThreshold_Strict || threshold > ZDL_FlattenerThreshold_Loose)
            throw Error("Unknown threshold " + std::to_string(int(threshold)));
        s.threshold = threshold;
    });
}

ZDL_Exception ZDL_FlattenerSetMaximumImagePixels(ZDL_Flattener flattener, uint32_t max_pixels) {
    // Any value is taken; zero lifts the limit.
    return Change(flattener, [&](FlattenerSettings& s) { s.max_pixels = max_pixels; });
}

ZDL_Exception ZDL_FlattenerSetPreferJPG(ZDL_Flattener flattener, bool jpg) {
    return Change(flattener, [&](FlattenerSettings& s) { s.jpg = jpg; });
}

ZDL_Exception ZDL_FlattenerSetJPGQuality(ZDL_Flattener flattener, uint32_t quality) {
    return Change(flattener, [&](FlattenerSettings& s) {
        // Checked even while JPEG is not preferred, though the quality is used only for JPEG
        // images.
        if (quality < 1 || quality > 100)
            throw Error("The JPEG quality lies from 1 to 100, not " + std::to_string(quality));
        s.quality = quality;
    });
}

ZDL_Exception ZDL_FlattenerSetPathHinting(ZDL_Flattener flattener, bool hinting) {
    return Change(flattener, [&](FlattenerSettings& s) { s.hinting = hinting; });
}

ZDL_Exception ZDL_FlattenerProcess(ZDL_Flattener flattener, ZDL_PDFDoc doc, ZDL_FlattenerMode mode) {
    return Guard([&] {
        // One copy serves the whole document, so all its pages are flattened with the same
        // settings.
        const FlattenerSettings settings = SettingsOf(flattener);
        const auto document = Resolve(doc);
        // Page handles count from 1. An error ends the loop, and the pages before it stay
        // flattened.
        for (int i = 1, count = document->File().PageCount(); i <= count; ++i) {
            corvan::conversion::Flatten(*Resolve(corvan::Page::HandleOf(*document, uint32_t(i))), settings, mode);
        }
    });
}

ZDL_Exception ZDL_FlattenerProcessPage(ZDL_Flattener flattener, ZDL_Page page, ZDL_FlattenerMode mode) {
    return Guard([&] { corvan::conversion::Flatten(*Resolve(page), SettingsOf(flattener), mode); });
}
