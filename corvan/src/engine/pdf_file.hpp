// A PDF file held by the engine. Every call takes the file's engine mutex, so a file is used by one thread at a time.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/geometry.hpp"

namespace corvan::engine {

struct PageGeometry {
    Box media;
    Box crop;          // clipped to the media box
    int rotation = 0;  // quarter turns clockwise, 0 to 3
};

struct LayerStates;

enum class ColorPostProcess { None = 0, Invert = 1, Grayscale = 2 };

/// What to draw and how; the drawing itself needs no lock of the file.
struct DrawSettings {
    bool annotations = true;
    bool printing = false;
    bool anti_aliasing = true;
    bool thin_line_grid_fit = false;
    /// Paths hinted to the pixel grid: as thin lines are fitted to it, none narrower than a pixel.
    bool path_hinting = false;
    bool thin_line_stroke_adjust = false;
    bool image_smoothing = true;
    bool image_high_quality = false;
    bool display_list_caching = true;
    bool resource_caching = true;
    double gamma = 1;
    /// The layers to show; the document's default configuration when null.
    std::shared_ptr<const LayerStates> layers;
    /// A light tint under the widgets of form fields.
    bool highlight_fields = false;
    /// Inks that overprint, and spot colours, are simulated on plates before they become RGB.
    bool overprint = false;
    ColorPostProcess post_process = ColorPostProcess::None;
    /// The appearance drawn for an annotation, by the object number of its dictionary: 'N', 'R' or 'D'.
    std::map<int, char> appearance_states;
    /// A copy of the file, under the same object numbers, whose annotations are drawn in place of the file's own:
    /// one in which the appearances that they lack were made for the drawing alone. Null draws the file's own.
    std::shared_ptr<class PdfFile> annotations_from;
    /// Converts `count` DeviceCMYK pixels (4 bytes each) to RGB (3 bytes each); the engine's formula when empty.
    std::function<void(const uint8_t* cmyk, uint8_t* rgb, size_t count)> cmyk_to_rgb;
    /// Told of damage that drawing met, on the drawing thread; drawings with one are never cached.
    std::function<void(const std::string& message)> report;
};

/// One ink of a page drawn as separations: a byte of coverage for each pixel, 0 for none.
struct Plate {
    std::string name;
    std::array<uint8_t, 4> cmyk{};  // how the ink looks, as process colours
    std::vector<uint8_t> coverage;
};

struct DrawTarget {
    uint8_t* pixels;
    int width, height, stride, components;  // components 4: B, G, R, A; 3: B, G, R
    bool demultiply;
};

struct WriteOptions {
    bool incremental = false;     // append a revision to the bytes last opened or saved
    bool remove_unused = false;   // leave out objects that nothing refers to
    bool hex_strings = false;     // strings in hexadecimal
    bool object_streams = false;  // pack objects into object streams, with a cross-reference stream
    bool linearize = false;       // fast web view
    std::string header;           // "%PDF-M.m" to write in place of the document's own version, or empty
    /// Bytes for elsewhere, not a save: the changes stay unsaved, and the next revision follows what it did before.
    bool keep_record = false;
};

/// The standard encryption that a file has, as the engine read it.
struct FileSecurity {
    std::string filter;  // the handler's name, "Standard"
    int version = 0, revision = 0, key_bits = 0;
    int32_t permissions = 0;  // the P entry
    bool encrypt_metadata = true;
    std::string method;       // of strings and streams, as the engine names it
    std::string owner_entry;  // the O entry
    /// The password that opened the file, as the bytes that its revision hashes; empty while none has.
    std::string opening_password;
};

/// What a full save writes in place of a file's own encryption.
struct FileEncryption {
    /// The /Encrypt dictionary as PDF syntax; empty to write the file unencrypted.
    std::string dictionary;
    /// Encrypts a string or stream of object (number, generation) into `out`; false when that failed. It runs
    /// inside the engine's error trap, so it must not throw.
    std::function<bool(int number, int generation, std::string_view data, std::string& out)> encrypt;
    bool encrypt_metadata = true;
    /// A password of the written bytes with every right, and their file key, for the tools that rewrite them.
    std::string password;
    std::string key;
};

/// Security that saves write in place of the file's own.
class SaveSecurity {
public:
    virtual ~SaveSecurity() = default;
    /// Whether saves write `Begin`'s encryption now; otherwise the file's own is kept.
    virtual bool Replaces() const = 0;
    /// The encryption of a written file whose first identifier is `first_id`.
    virtual FileEncryption Begin(const std::string& first_id) const = 0;
};

/// Saves without encryption.
class NoEncryption : public SaveSecurity {
public:
    bool Replaces() const override { return true; }
    FileEncryption Begin(const std::string&) const override { return {}; }
};

enum class PasswordAccess { None, User, Owner };

/// Makes a signature on a save, once the file is laid out.
class SaveSigner {
public:
    virtual ~SaveSigner() = default;
    /// The signature (DER bytes) of what the signature's byte range covers.
    virtual std::string Sign(std::string_view covered) const = 0;
};

class PdfFile {
public:
    /// Where a save's bytes go; a failure (a missing folder, a full disk) throws. It must not use the document.
    using Delivery = std::function<void(const std::string& bytes)>;

    static std::unique_ptr<PdfFile> FromBuffer(const uint8_t* bytes, size_t size);
    static std::unique_ptr<PdfFile> FromPath(const std::string& path);
    static std::unique_ptr<PdfFile> Empty();
    /// Opens a file whose bytes may still be arriving (engine/remote_file.cpp).
    static std::unique_ptr<PdfFile> FromSource(std::shared_ptr<class ByteSource> source);
    ~PdfFile();

    bool NeedsPassword();
    bool IsEncrypted();
    /// The file's own encryption; the file must be encrypted.
    FileSecurity Security();
    /// What `password` (the bytes that the file's revision hashes, as they are) opens, without changing what is
    /// open.
    PasswordAccess AccessOf(const std::string& password);
    /// What the password that opened the file grants.
    PasswordAccess Access();
    /// From the next save on, `security` decides the written encryption; null gives the file's own back.
    /// `changed` counts it as an edit.
    void SetSaveSecurity(std::shared_ptr<const SaveSecurity> security, bool changed);
    std::shared_ptr<const SaveSecurity> GetSaveSecurity();
    /// The next save signs with the signature dictionary `dictionary`, whose /Contents holds the room reserved and
    /// whose /ByteRange is a placeholder; null forgets the signing. One save signs one dictionary.
    void SignOnSave(int dictionary, std::shared_ptr<const SaveSigner> signer);
    bool SignsOnSave(int dictionary);
    /// How many signatures the next save makes.
    size_t PendingSignatures();
    /// Lays the file out for a signature made elsewhere in the signature dictionary `dictionary`: its next
    /// revision (or the whole file, for a document never saved) with /ByteRange filled in. Gives the bytes that the
    /// signature covers. The document does not count as saved.
    std::string LayOutSignature(int dictionary);
    /// The layout of `dictionary` with `signature` (DER bytes) in its reserved room, saved: the document counts as
    /// saved as these bytes. A layout older than the document's last edit, or none, is an error.
    std::string SaveLayoutWith(int dictionary, std::string_view signature, const Delivery& deliver = {});
    /// Tries a password of bytes, checked as they are; true when it opens the file. A wrong one changes nothing.
    bool Authenticate(const std::string& password);
    /// Tries a password of UTF-8 text, encoded as the file's revision asks (PDFDocEncoding up to revision 4).
    bool AuthenticateText(const std::string& utf8);
    /// Whether anything changed since the file was opened or last saved, by a save that succeeded.
    bool IsModified();
    /// How many edits the file has had since it was opened: a drawing made before the count moved may be stale.
    uint64_t EditCount();
    /// Whether the cross-reference table was damaged and had to be rebuilt.
    bool WasRepaired();
    /// Whether the file was opened linearized.
    bool WasLinearized();
    /// The first line of the file as the writer writes it, "%PDF-1.7" for example.
    std::string Header();
    int PageCount();
    /// The object number of the dictionary of page `index` (from 0).
    int PageObjectNumber(int index);
    /// The index of the page whose dictionary is object `number`, or -1.
    int PageIndexOf(int number);
    PageGeometry Geometry(int page_number);
    /// The box in default user space of what the page's content draws (paths, text, images and forms, each cut by
    /// the clips in force; layers hidden by the default configuration left out); empty when it draws nothing.
    Box ContentBounds(int page_number);
    int Generation(int number);

    /// Draws the page whose dictionary is object `page_number` over the target's pixels; stops early once `cancel`
    /// reads true.
    void Draw(int page_number, const DrawSettings& settings, const DrawTarget& target, const Matrix& device,
              const Box* clip, const volatile bool* cancel);
    /// Draws the page on a plate for each process ink (Cyan, Magenta, Yellow, Black) and each spot colour.
    std::vector<Plate> DrawSeparations(int page_number, const DrawSettings& settings, int width, int height,
                                       const Matrix& device, const Box* clip, const volatile bool* cancel);
    /// Draws the appearance of one annotation, its Rect mapped by `device`, on a page-sized transparent canvas
    /// cut to the annotation.
    void DrawAnnotation(int page_number, int annotation_number, const DrawSettings& settings, const DrawTarget& target,
                        const Matrix& device, const volatile bool* cancel);

    /// Runs `body` with a cursor on each address, under the file's mutex.
    void Visit(const struct ObjAddress& address, const std::function<void(class ObjCursor&)>& body);
    /// As Visit, but where nothing is at the address, `body` does not run and the result is false: a missing key
    /// is common and no fault, and an exception for it costs more than the look-up.
    bool VisitIfPresent(const struct ObjAddress& address, const std::function<void(class ObjCursor&)>& body);
    void Visit(const struct ObjAddress& first, const struct ObjAddress& second,
               const std::function<void(class ObjCursor&, class ObjCursor&)>& body);
    /// A new indirect object holding `value`; its number.
    int CreateObject(const struct Value& value);
    /// The number one above the highest object number.
    int ObjectCount();
    /// How indirect object `number` is kept, without loading it.
    struct StoredObject Stored(int number);

    /// The bytes that the file was opened from or last saved as; empty for a new document never saved.
    std::string SavedBytes();

    /// Takes the XObjects among `candidates` out of every resource dictionary whose name of them no stream draws;
    /// true when it took any.
    bool DropUndrawnXObjects(const std::vector<int>& candidates);
    /// Deletes those of `candidates`, and what they refer to, that nothing reaches from the trailer any more, so
    /// that no save keeps them.
    void DeleteUnreachable(const std::vector<int>& candidates);

    /// Loads everything that drawing page `index` (from 0) reads: its dictionary, what it inherits and every object
    /// it reaches, stream data included, but no other page. Missing bytes of a remote file throw BytesMissing
    /// inside a NoWaitScope.
    void LoadPageClosure(int index);
    /// As LoadPageClosure, for the document outline.
    void LoadOutlineClosure();
    /// The byte source of a file opened with FromSource, or null.
    std::shared_ptr<class ByteSource> Source();

    /// The file's bytes as `options` ask, counted as saved; the open document does not change.
    std::string Write(const struct WriteOptions& options);
    /// As Write, with the bytes handed to `deliver` first: they count as saved (the next revision follows them, and
    /// the document is no longer modified) only once it returns.
    std::string Save(const struct WriteOptions& options, const Delivery& deliver);

    class Impl;
    Impl& impl() { return *m_impl; }

private:
    void DrawPage(int page_number, int only_annotation, const DrawSettings& settings, const DrawTarget& target,
                  const Matrix& device, const Box* clip, const volatile bool* cancel);
    explicit PdfFile(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

}  // namespace corvan::engine
