/*
 * Converts documents of other formats to PDF by running each page into the engine's PDF writer
 * over a memory buffer. ConvertToPdf does a whole document in one go, while PageConversion keeps
 * the document open and writes one page per call; both finish in WrittenFile, which reopens the
 * buffer as a PdfFile and repairs its CMYK JPEGs. PageToSvg goes the other way and replays a
 * page's display lists into an SVG device. Engine handles used across a conversion sit in structs
 * outside the lambdas given to Call, so their destructors release them on success and on error
 * alike.
 */
#include "engine/document_conversion.hpp"

#include <cstring>

#include "engine/pdf_file_impl.hpp"
#include "engine/svg_text.hpp"

namespace corvan::engine {

namespace {

/// What the conversion holds of the engine, dropped however it ends.
struct Conversion {
    fz_stream* input = nullptr;
    fz_document* document = nullptr;
    fz_page* page = nullptr;
    fz_buffer* output = nullptr;
    fz_document_writer* writer = nullptr;
    // Handles never reached are still null, which the engine's drop functions accept. Users go
    // before what they use: the writer before its output buffer, the page before its document, the
    // document before its stream.
    ~Conversion() {
        fz_context* ctx = Context();
        fz_drop_document_writer(ctx, writer);
        fz_drop_page(ctx, page);
        fz_drop_document(ctx, document);
        fz_drop_stream(ctx, input);
        fz_drop_buffer(ctx, output);
    }
};

/// Whether JPEG data has an Adobe APP14 marker among the headers before its first scan.
bool HasAdobeMarker(const unsigned char* data, size_t size) {
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8) return false;
    size_t at = 2;
    // Each step needs four readable bytes: 0xFF, the marker and a two-byte length.
    while (at + 4 <= size && data[at] == 0xFF) {
        const unsigned char marker = data[at + 1];
        if (marker == 0xFF) {  // a fill byte
            ++at;
            continue;
        }
        // 0xDA starts the scan and 0xD9 ends the image; compressed data follows the first, where
        // 0xFF no longer has to introduce a header.
        if (marker == 0xDA || marker == 0xD9) return false;
        // Big-endian, and it counts its own two bytes but not the marker: 00 0E gives 14, so the
        // next marker is 16 bytes on. A value below 2 cannot be right and stops the search.
        const size_t length = size_t(data[at + 2]) << 8 | data[at + 3];
        if (length < 2) return false;
        // Length 7 is the two length bytes plus the five letters, and at + 9 adds the two marker
        // bytes, so the comparison stays inside the data.
        if (marker == 0xEE && length >= 7 && at + 9 <= size && std::memcmp(data + at + 4, "Adobe", 5) == 0) return true;
        at += 2 + length;
    }
    return false;
}

bool IsCmykJpegImage(fz_context* ctx, pdf_obj* dict) {
    if (!pdf_name_eq(ctx, pdf_dict_get(ctx, dict, PDF_NAME(Subtype)), PDF_NAME(Image))) return false;
    // An image that has a /Decode already keeps it, so marking a file twice changes nothing more.
    if (pdf_dict_get(ctx, dict, PDF_NAME(Decode))) return false;
    pdf_obj* filter = pdf_dict_get(ctx, dict, PDF_NAME(Filter));
    // A lone filter may be written as an array of one. A longer chain does not match: its raw
    // bytes would not begin as a JPEG.
    if (pdf_is_array(ctx, filter) && pdf_array_len(ctx, filter) == 1) filter = pdf_array_get(ctx, filter, 0);
    return pdf_name_eq(ctx, filter, PDF_NAME(DCTDecode)) &&
           pdf_name_eq(ctx, pdf_dict_get(ctx, dict, PDF_NAME(ColorSpace)), PDF_NAME(DeviceCMYK));
}

/// The engine's writer copies the data of an Adobe CMYK JPEG, which holds its values inverted, without the
/// /Decode [1 0 1 0 1 0 1 0] that says so; each such image of `file` gets it.
void MarkInvertedJpegs(PdfFile& file) {
    file.impl().Use([](fz_context* ctx, pdf_document* pdf) {
        const int count = pdf_xref_len(ctx, pdf);
        // Object 0 heads the list of free entries and is never a real object.
        for (int number = 1; number < count; ++number) {
            if (!pdf_obj_num_is_stream(ctx, pdf, number)) continue;
            pdf_obj* dict = pdf_load_object(ctx, pdf, number);
            fz_buffer* data = nullptr;
            // `data` is assigned inside fz_try and read in fz_always; without fz_var its value
            // could be lost when an error jumps out.
            fz_var(data);
            fz_try(ctx) {
                if (IsCmykJpegImage(ctx, dict)) {
                    // The raw stream is needed, as decoding would remove the JPEG headers that
                    // HasAdobeMarker looks at.
                    data = pdf_load_raw_stream_number(ctx, pdf, number);
                    unsigned char* bytes = nullptr;
                    const size_t size = fz_buffer_storage(ctx, data, &bytes);
                    if (HasAdobeMarker(bytes, size)) {
                        pdf_obj* decode = pdf_dict_put_array(ctx, dict, PDF_NAME(Decode), 8);
                        // Yields 1 0 for each of the four inks, which maps the largest sample to 0
                        // and the smallest to 1.
                        for (int i = 0; i < 8; ++i) pdf_array_push_int(ctx, decode, i % 2 == 0 ? 1 : 0);
                    }
                }
            }
            fz_always(ctx) {
                fz_drop_buffer(ctx, data);
                pdf_drop_obj(ctx, dict);
            }
            fz_catch(ctx) {
                fz_rethrow(ctx);
            }
        }
    });
}

/// The file that the engine's writer wrote into `output`, with what the writer leaves out put right.
std::unique_ptr<PdfFile> WrittenFile(fz_buffer* output) {
    // `data` points into `output`, and both callers have closed the writer by now; closing is what
    // completes the PDF in the buffer.
    unsigned char* data = nullptr;
    const size_t size = fz_buffer_storage(Context(), output, &data);
    auto file = PdfFile::FromBuffer(data, size);
    MarkInvertedJpegs(*file);
    return file;
}

}  // namespace

// Looks at the name of the kind alone, so a damaged document passes here and fails when it is
// opened.
bool CanConvertToPdf(const std::string& kind) {
    bool known = false;
    Call([&](fz_context* ctx) { known = fz_recognize_document(ctx, kind.c_str()) != nullptr; });
    return known;
}

std::unique_ptr<PdfFile> ConvertToPdf(const std::string& bytes, const std::string& kind) {
    if (!CanConvertToPdf(kind)) throw Error("Documents of the kind \"" + kind + "\" cannot be read");
    Conversion c;
    int pages = 0;
    Call([&](fz_context* ctx) {
        c.input = fz_open_memory(ctx, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        c.document = fz_open_document_with_stream(ctx, kind.c_str(), c.input);
        if (fz_needs_password(ctx, c.document)) fz_throw(ctx, FZ_ERROR_GENERIC, "The document needs a password");
        c.output = fz_new_buffer(ctx, bytes.size() + 1024);
        // The writer owns the output from the call on, even when it fails.
        c.writer = fz_new_pdf_writer_with_output(ctx, fz_new_output_with_buffer(ctx, c.output), "compress");
        pages = fz_count_pages(ctx, c.document);
        for (int i = 0; i < pages; ++i) {
            c.page = fz_load_page(ctx, c.document, i);
            const fz_rect box = fz_bound_page(ctx, c.page);
            // The writer owns this device, so it is not dropped here; fz_end_page finishes it.
            fz_device* dev = fz_begin_page(ctx, c.writer, box);
            fz_run_page(ctx, c.page, dev, fz_identity, nullptr);
            fz_end_page(ctx, c.writer);
            fz_drop_page(ctx, c.page);
            // Cleared so that the destructor of `c` does not drop the page a second time if a
            // later step fails. Dropping inside the loop also keeps one page loaded at a time.
            c.page = nullptr;
        }
        fz_close_document_writer(ctx, c.writer);
    });
    if (pages == 0) throw Error("The document has no pages");
    return WrittenFile(c.output);
}

struct PageConversion::Engine {
    fz_stream* input = nullptr;
    fz_document* document = nullptr;
    // m_bytes is declared before m_engine, so it is destroyed after it and the stream never
    // outlives the bytes it reads. When the constructor throws, this still runs, as m_engine is
    // complete by then.
    ~Engine() {
        fz_context* ctx = Context();
        fz_drop_document(ctx, document);
        fz_drop_stream(ctx, input);
    }
};

PageConversion::PageConversion(std::string bytes, const std::string& kind)
    : m_bytes(std::move(bytes)), m_engine(std::make_unique<Engine>()) {
    if (!CanConvertToPdf(kind)) throw Error("Documents of the kind \"" + kind + "\" cannot be read");
    Call([&](fz_context* ctx) {
        m_engine->input = fz_open_memory(ctx, reinterpret_cast<const unsigned char*>(m_bytes.data()), m_bytes.size());
        m_engine->document = fz_open_document_with_stream(ctx, kind.c_str(), m_engine->input);
        if (fz_needs_password(ctx, m_engine->document))
            fz_throw(ctx, FZ_ERROR_GENERIC, "The document needs a password");
        m_pages = fz_count_pages(ctx, m_engine->document);
    });
}

// Defaulted here because unique_ptr needs the complete Engine to delete it.
PageConversion::~PageConversion() = default;

// Indexes count from 0 but the message counts from 1: index 4 is reported as page 5. Each call
// makes a new writer and buffer, while the opened document is shared by all calls.
std::unique_ptr<PdfFile> PageConversion::Page(int index, std::vector<std::string>& warnings) {
    if (index < 0 || index >= m_pages) throw Error("There is no page " + std::to_string(index + 1) + " to convert");
    Conversion c;
    // Created before the drawing so that it catches the warnings raised there. They are copied
    // after Call returns, so a page that fails adds nothing to `warnings`.
    const WarningCapture capture;
    Call([&](fz_context* ctx) {
        c.output = fz_new_buffer(ctx, 1 << 16);
        // The writer owns the output from the call on, even when it fails.
        c.writer = fz_new_pdf_writer_with_output(ctx, fz_new_output_with_buffer(ctx, c.output), "compress");
        c.page = fz_load_page(ctx, m_engine->document, index);
        const fz_rect box = fz_bound_page(ctx, c.page);
        fz_device* dev = fz_begin_page(ctx, c.writer, box);
        fz_run_page(ctx, c.page, dev, fz_identity, nullptr);
        fz_end_page(ctx, c.writer);
        fz_close_document_writer(ctx, c.writer);
    });
    warnings.insert(warnings.end(), capture.Messages().begin(), capture.Messages().end());
    return WrittenFile(c.output);
}

std::string KindOfContent(std::string_view bytes) {
    const auto starts = [&](std::string_view prefix) { return bytes.substr(0, prefix.size()) == prefix; };
    // A PDF header may follow other bytes, so it is searched for within the first 1024 instead of
    // expected at the start. substr cuts short input down, so an empty view passes every test and
    // ends as "".
    if (bytes.substr(0, 1024).find("%PDF-") != std::string_view::npos) return "pdf";
    if (starts("\x89PNG")) return "png";
    if (starts("\xff\xd8\xff")) return "jpg";
    if (starts("II*") || starts("MM\0*")) return "tiff";
    if (starts("GIF8")) return "gif";
    if (starts("BM")) return "bmp";
    if (starts("PK\x03\x04")) {
        // Of the packages, an EPUB names its kind first; an XPS has its parts.
        if (bytes.substr(0, 200).find("application/epub+zip") != std::string_view::npos) return "epub";
        // A ZIP file stores the names of its parts uncompressed, so they can be found without
        // unpacking. A package with none of these names is taken for a comic book archive.
        if (bytes.find("FixedDocumentSequence") != std::string_view::npos ||
            bytes.find(".fdseq") != std::string_view::npos || bytes.find(".fpage") != std::string_view::npos)
            return "xps";
        return "cbz";
    }
    const std::string_view head = bytes.substr(0, 512);
    if (head.find("<svg") != std::string_view::npos) return "svg";
    if (head.find("<FictionBook") != std::string_view::npos) return "fb2";
    if (head.find("<html") != std::string_view::npos || head.find("<HTML") != std::string_view::npos) return "html";
    return "";
}

namespace {

struct SvgWriting {
    fz_display_list* list = nullptr;
    fz_display_list* annotations = nullptr;
    fz_buffer* buffer = nullptr;
    fz_output* out = nullptr;
    ~SvgWriting() {
        fz_context* ctx = Context();
        fz_drop_output(ctx, out);
        fz_drop_buffer(ctx, buffer);
        fz_drop_display_list(ctx, annotations);
        fz_drop_display_list(ctx, list);
    }
};

}  // namespace

std::string PageToSvg(PdfFile& file, int page_number, const Matrix& view, double width, double height,
                      bool text_as_paths, bool annotations) {
    if (file.NeedsPassword()) throw Error("The document needs a password");
    const fz_matrix ctm{float(view.a), float(view.b), float(view.c), float(view.d), float(view.h), float(view.v)};
    SvgWriting w;
    w.list = file.impl().List(page_number, Layer::Content, true, nullptr);
    // Without annotations this stays null, and the replay below leaves it out.
    if (annotations) w.annotations = file.impl().List(page_number, Layer::ViewAnnotations, true, nullptr);
    Call([&](fz_context* ctx) {
        w.buffer = fz_new_buffer(ctx, 1 << 16);
        w.out = fz_new_output_with_buffer(ctx, w.buffer);
        fz_device* dev = fz_new_svg_device(ctx, w.out, float(width), float(height),
                                           text_as_paths ? FZ_SVG_TEXT_AS_PATH : FZ_SVG_TEXT_AS_TEXT, 1);
        // The device is a local of this lambda and not part of `w`, so it needs its own fz_always
        // to be dropped on an error.
        fz_try(ctx) {
            fz_run_display_list(ctx, w.list, dev, ctm, fz_infinite_rect, nullptr);
            // Replayed second, so that the annotations cover the content.
            if (w.annotations) fz_run_display_list(ctx, w.annotations, dev, ctm, fz_infinite_rect, nullptr);
            // Closing writes the end of the SVG; a device that is just dropped would leave the
            // document without it.
            fz_close_device(ctx, dev);
        }
        fz_always(ctx) {
            fz_drop_device(ctx, dev);
        }
        fz_catch(ctx) {
            fz_rethrow(ctx);
        }
        // Flushes what the output still holds, which must happen before the buffer is read.
        fz_close_output(ctx, w.out);
    });
    unsigned char* data = nullptr;
    const size_t size = fz_buffer_storage(Context(), w.buffer, &data);
    // The view points into w.buffer, so the text has to be processed before `w` goes out of scope.
    return WellFormedCharacters({reinterpret_cast<const char*>(data), size});
}

}  // namespace corvan::engine
