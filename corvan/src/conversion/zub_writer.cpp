/*
 * Turns a document into the bytes of a ZIP container, collecting the entries in memory a page at a
 * time. ReadZubOptions first turns the caller's dictionary into a ZubOptions and throws on what it
 * cannot honour. Each WriteNextPage then appends the entries of one page and a JSON record that
 * names them. Finish, allowed once every page is in, gathers the records into a description, and
 * CloseZub frames the entries with the mimetype and that description. WriteZub runs the sequence
 * in one go, while other callers may step the writer themselves.
 */
#include "conversion/zub_writer.hpp"

#include <algorithm>
#include <cmath>

#include "annotations/annot.hpp"
#include "content/object_reading.hpp"
#include "conversion/annotation_json.hpp"
#include "engine/appearance_svg.hpp"
#include "engine/document_conversion.hpp"
#include "images/jpeg_codec.hpp"
#include "images/png_codec.hpp"
#include "page/page.hpp"
#include "rendering/pdfdraw.hpp"
#include "text/text_extractor.hpp"
#include "text/text_output.hpp"

namespace corvan::conversion {

namespace {

using nlohmann::json;

constexpr int kFormatVersion = 1;
// The upper limit of both thumbnail sizes. A larger value is an error; it is not cut down to the
// limit.
constexpr int kMaxThumbSize = 4096;

/// Reads each entry of an options dictionary once.
class OptionReader {
public:
    explicit OptionReader(ZDL_Obj options) {
        // Without options there are no keys and m_node stays null. The reading methods dereference
        // m_node, so call them only with a key that came from Keys().
        if (!options) return;
        m_node = Resolve(options);
        if (content::KindAt(*m_node->Doc(), m_node->Address()) != engine::ObjKind::Dict)
            throw Error("The Zub options are a dictionary");
        m_node->Visit([&](engine::ObjCursor& c) { m_keys = c.Keys(); });
    }
    const std::vector<std::string>& Keys() const { return m_keys; }

    bool Bool(const std::string& key) const {
        const auto value = content::BoolAt(*m_node->Doc(), content::Below(*m_node, {{key}}));
        if (!value) throw Error("The Zub option " + key + " is a bool");
        return *value;
    }
    int Whole(const std::string& key, int low, int high) const {
        const auto value = content::NumberAt(*m_node->Doc(), content::Below(*m_node, {{key}}));
        // The range is tested on the double, before the cast, so the cast cannot overflow. For a
        // range of 1 to 100, 85.0 passes, while 85.5 and 101 are errors.
        if (!value || *value != std::trunc(*value) || *value < low || *value > high)
            throw Error("The Zub option " + key + " is a whole number from " + std::to_string(low) + " to " +
                        std::to_string(high));
        return int(*value);
    }
    std::string Name(const std::string& key) const {
        const auto value = content::NameAt(*m_node->Doc(), content::Below(*m_node, {{key}}));
        if (!value) throw Error("The Zub option " + key + " is a name");
        return *value;
    }
    /// A name or a string.
    std::string Text(const std::string& key) const {
        // Stays empty when the value is of neither kind, and that becomes the error below.
        std::optional<std::string> text;
        m_node->Doc()->File().Visit(content::Below(*m_node, {{key}}), [&](engine::ObjCursor& c) {
            if (c.Kind() == engine::ObjKind::Name) text = c.Name();
            if (c.Kind() == engine::ObjKind::String) text = c.Bytes();
        });
        if (!text) throw Error("The Zub option " + key + " is a name or a string");
        return *text;
    }

private:
    std::shared_ptr<ObjNode> m_node;
    std::vector<std::string> m_keys;
};

/// The options that the library does not carry out, each with the test of the one value that leaves the
/// container as it is.
void RequireDefault(const OptionReader& reader, const std::string& key) {
    bool plain = false;
    // Both limits are read as whole numbers first, so a value of the wrong kind gets the message
    // about its kind, and a number other than 0 the message about defaults.
    if (key == "ELEMENTLIMIT" || key == "MAX_IMAGE_PIXELS") {
        plain = reader.Whole(key, 0, INT32_MAX) == 0;
    } else if (key == "MASKRENDER" || key == "REMOVE_ROTATED_TEXT" || key == "EXTERNAL_PARTS" ||
               key == "COMPATIBLE_ZUB") {
        plain = !reader.Bool(key);
    } else if (key == "FLATTEN_CONTENT") {
        plain = reader.Name(key) == "OFF";
    } else if (key == "FLATTEN_THRESHOLD") {
        // All five names pass, because FLATTEN_CONTENT is accepted only as OFF and the threshold
        // then has nothing to act on. Any other name is refused.
        const std::string name = reader.Name(key);
        plain =
            name == "VERY_STRICT" || name == "STRICT" || name == "DEFAULT" || name == "KEEP_MOST" || name == "KEEP_ALL";
    } else {
        // An unknown key is an error, so that a misspelt option is reported instead of being
        // silently ignored.
        throw Error("There is no Zub option " + key);
    }
    if (!plain) throw Error("The Zub option " + key + " is not carried out: only its default value is accepted");
}

struct Shown {
    Matrix view;
    double width, height;
};

/// The page as it is shown: its crop box turned by its rotation, y downwards.
Shown ShownOf(const Page& page) {
    const auto geometry = page.Geometry();
    // The rotation counts quarter turns, and an odd number of them swaps the sides: a crop box of
    // 612 by 792 with rotation 1 is shown as 792 by 612.
    const bool sideways = geometry.rotation % 2 == 1;
    return {ViewMatrix(geometry.crop, geometry.rotation, true),
            sideways ? geometry.crop.Height() : geometry.crop.Width(),
            sideways ? geometry.crop.Width() : geometry.crop.Height()};
}

}  // namespace

ZubOptions ReadZubOptions(ZDL_Obj options) {
    const OptionReader reader(options);
    ZubOptions out;
    for (const std::string& key : reader.Keys()) {
        if (key == "NOTHUMBS") {
            out.thumbnails = reader.Bool(key);
        } else if (key == "THUMB_SIZE") {
            out.thumb_size = reader.Whole(key, 1, kMaxThumbSize);
        } else if (key == "LARGE_THUMB_SIZE") {
            out.large_thumb_size = reader.Whole(key, 1, kMaxThumbSize);
        } else if (key == "PREFER_JPEG") {
            out.prefer_jpeg = reader.Bool(key);
        } else if (key == "JPEG_QUALITY") {
            out.jpeg_quality = reader.Whole(key, 1, 100);
        } else if (key == "ANNOTATION_OUTPUT") {
            const std::string name = reader.Name(key);
            if (name == "INTERNAL") {
                out.annotations = AnnotationOutput::Internal;
            } else if (name == "EXTERNAL") {
                out.annotations = AnnotationOutput::External;
            } else if (name == "FLATTEN") {
                out.annotations = AnnotationOutput::Flatten;
            } else {
                throw Error("The Zub option ANNOTATION_OUTPUT is /INTERNAL, /EXTERNAL or /FLATTEN");
            }
        } else if (key == "ENCRYPT_PASSWORD") {
            out.password = reader.Text(key);
            // The writer takes an empty password to mean no encryption, so accepting one here
            // would give a caller who asked for encryption a readable container.
            if (out.password.empty()) throw Error("The Zub option ENCRYPT_PASSWORD is empty");
        } else {
            RequireDefault(reader, key);
        }
    }
    // An equal size would only draw the same image twice. The test waits until the loop is over
    // because the keys may come in any order, and because the other size may be the default:
    // LARGE_THUMB_SIZE 256 alone is dropped too.
    if (out.large_thumb_size == out.thumb_size) out.large_thumb_size.reset();
    return out;
}

ZubWriter::ZubWriter(std::shared_ptr<Document> document, ZubOptions options)
    : m_document(std::move(document)), m_options(std::move(options)) {
    // Counted once. The document must keep its pages while the writer is in use, since
    // WriteNextPage and Finish both go by this number.
    m_page_count = m_document->File().PageCount();
}

void ZubWriter::WriteNextPage() {
    if (m_written >= m_page_count) throw Error("Every page is in the container");
    // Pages are numbered from 1, in the names of the entries as well as in the description.
    const int number = m_written + 1;
    const auto page = Resolve(Page::HandleOf(*m_document, uint32_t(number)));
    const Shown shown = ShownOf(*page);
    const std::string stem = std::to_string(number);
    const bool encrypt = !m_options.password.empty();
    // Entries are kept in the order of these calls, and each one is encrypted as soon as there is
    // a password.
    const auto add = [&](std::string name, std::string data, bool compress = true) {
        m_entries.push_back({std::move(name), std::move(data), compress, encrypt});
    };
    json entry = {{"number", number}, {"width", shown.width}, {"height", shown.height}};

    // Only FLATTEN passes true as the last argument, and only INTERNAL reaches the annotation
    // block further down, so EXTERNAL adds no annotation entries at all.
    add("pages/" + stem + ".svg",
        engine::PageToSvg(m_document->File(), page->ObjectNumber(), shown.view, shown.width, shown.height, false,
                          m_options.annotations == AnnotationOutput::Flatten));
    entry["content"] = "pages/" + stem + ".svg";
    add("pages/" + stem + ".txt", text::PlainText(ReadPageText(*page, 0, std::nullopt, false, nullptr), false));
    entry["text"] = "pages/" + stem + ".txt";

    if (m_options.thumbnails) {
        // Draws the page at one size, adds the image as an entry and returns the entry's name for
        // the page's record.
        const auto thumbnail = [&](int size, const std::string& name) {
            PDFDraw draw(72);
            draw.SetImageSize(size, size, true);
            const auto pixels = PixelsOf(draw.Draw(*page, true), engine::PixelSpace::RGB);
            const bool jpeg = m_options.prefer_jpeg;
            const std::string file = "thumbnails/" + name + (jpeg ? ".jpg" : ".png");
            // Compressed images gain nothing from deflating again.
            add(file, jpeg ? images::WriteJpeg(pixels, m_options.jpeg_quality) : images::WritePng(pixels), false);
            return file;
        };
        entry["thumbnail"] = thumbnail(m_options.thumb_size, stem);
        if (m_options.large_thumb_size)
            entry["largeThumbnail"] = thumbnail(*m_options.large_thumb_size, stem + "-large");
    }

    if (m_options.annotations == AnnotationOutput::Internal) {
        json annotations = json::array();
        for (const ZDL_Obj dict : AnnotsOf(*page)) {
            const auto annot = annotations::AnnotOf(annotations::Annot::HandleOf(dict));
            json item = JsonOf(*annot);
            // An annotation written straight into /Annots, which no viewer can name, gets no appearance part.
            const auto address = Resolve(dict)->Address();
            const auto svg = address.steps.empty()
                                 ? engine::AppearanceToSvg(m_document->File(), address.number, -1, 'N', std::nullopt)
                                 : std::nullopt;
            if (svg) {
                // The item is not in the array yet, hence the + 1: the second annotation of page 3
                // becomes annotations/3-2.svg. Annotations without an appearance use up a number
                // too, so the number is always the item's place in the JSON array, counted from 1.
                const std::string name = "annotations/" + stem + "-" + std::to_string(annotations.size() + 1) + ".svg";
                add(name, svg->svg);
                item["appearance"] = name;
            }
            annotations.push_back(std::move(item));
        }
        // A page without annotations gets neither the file nor the key in its record.
        if (!annotations.empty()) {
            add("annotations/" + stem + ".json", annotations.dump());
            entry["annotations"] = "annotations/" + stem + ".json";
        }
    }
    // The record and the count come last, so they grow together, and only for a page whose entries
    // were all made.
    m_pages.push_back(std::move(entry));
    ++m_written;
}

std::string ZubWriter::Finish() {
    if (m_written < m_page_count) throw Error("Pages are left to convert");
    json description = {
        {"format", "zub"}, {"version", kFormatVersion}, {"pageCount", m_page_count}, {"pages", m_pages}};
    return CloseZub(m_entries, description, m_options.password);
}

std::string CloseZub(std::vector<ZipEntry> entries, const json& description, const std::string& password) {
    const bool encrypt = !password.empty();
    // Goes in front of all other entries and stays unencrypted even when there is a password, so
    // that the kind of the file can be read without it.
    entries.insert(entries.begin(), {"mimetype", kZubMimeType, false, false});
    // The description is encrypted like the pages, so page sizes and entry lists are not readable
    // from it without the password.
    entries.push_back({"document.json", description.dump(), true, encrypt});
    return WriteZip(entries, password);
}

std::string WriteZub(std::shared_ptr<Document> document, const ZubOptions& options) {
    // A document without pages skips the loop and gives a container that holds just the mimetype
    // and a description with an empty list of pages.
    ZubWriter writer(std::move(document), options);
    while (writer.PagesWritten() < writer.PageCount()) writer.WriteNextPage();
    return writer.Finish();
}

}  // namespace corvan::conversion
