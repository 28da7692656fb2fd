// Objects of a file, named by where they are: an indirect object, or a key or an index under another object.
// A cursor is valid only inside PdfFile::Visit, under the file's engine mutex.
#pragma once

#include <new>
#include <optional>
#include <string>
#include <vector>

#include "engine/pdf_file.hpp"

struct fz_context;
struct pdf_document;
struct pdf_obj;

namespace corvan::engine {

/// One step down from a container: a dictionary key, or an array index when `index` is not negative.
struct ObjStep {
    std::string key;
    int index = -1;
    /// The name object of the key itself rather than its value; it can be read, not set.
    bool key_name = false;
};

/// Where an object is: indirect object `number` (0: the trailer), then `steps` down through direct containers.
struct ObjAddress {
    int number = 0;
    std::vector<ObjStep> steps;
    /// The object numbered `number` is a free-standing value, direct and of no document.
    bool detached = false;
};

/// The kinds of ISO 32000, in its order.
enum class ObjKind { Bool, Number, String, Name, Array, Dict, Stream, Null };

/// A value to store: a scalar, a new empty container, or a reference to indirect object `reference`.
struct Value {
    ObjKind kind = ObjKind::Null;
    bool flag = false;
    double number = 0;
    std::string text;  // the bytes of a string, or a name
    int reference = 0;
    /// A text string, stored as PDFDocEncoding or UTF-16BE as ISO 32000 asks.
    bool text_string = false;
    /// The elements of an array of numbers (a rectangle, a matrix).
    std::vector<double> numbers;

    static Value Bool(bool b) { return {ObjKind::Bool, b}; }
    static Value Number(double n) { return {ObjKind::Number, false, n}; }
    static Value String(std::string bytes) { return {ObjKind::String, false, 0, std::move(bytes)}; }
    static Value TextString(std::string utf8) { return {ObjKind::String, false, 0, std::move(utf8), 0, true}; }
    static Value Name(std::string name) { return {ObjKind::Name, false, 0, std::move(name)}; }
    static Value Dict() { return {ObjKind::Dict}; }
    static Value Array() { return {ObjKind::Array}; }
    static Value Null() { return {}; }
    static Value Reference(int number) { return {ObjKind::Null, false, 0, {}, number}; }
    static Value Numbers(std::vector<double> numbers) {
        return {ObjKind::Array, false, 0, {}, 0, false, std::move(numbers)};
    }
};

/// Refuses a number that a saved file cannot hold: one not finite, or one whose stored form (a float) reaches 2^63,
/// which the engine writes as a run of digits that readers take for an integer too large, losing its object.
void RequireStorable(double number);

/// How an indirect object is kept in the file's cross-reference table.
struct StoredObject {
    bool in_use = false;  // neither free nor beyond the table
    bool loaded = false;  // parsed from the file already
    int64_t offset = 0;   // where it begins in the bytes opened; 0 inside an object stream, or made since
    bool in_object_stream = false;
};

/// What lies under a key or index: an indirect object, or a direct one reached by that step.
struct Child {
    bool indirect = false;
    int number = 0;
};

class ObjCursor {
public:
    ObjKind Kind() const;
    bool IsIndirect() const { return !m_address.detached && m_address.steps.empty() && m_address.number > 0; }
    bool Bool() const;
    double Number() const;
    std::string Bytes() const;  // of a string
    /// A text string as UTF-8, decoded from PDFDocEncoding or UTF-16.
    std::string Text() const;
    std::string Name() const;
    size_t Size() const;  // entries of a dictionary, elements of an array
    bool Equals(const ObjCursor& other) const;

    /// The child under `step`, if there is one.
    std::optional<Child> ChildAt(const ObjStep& step) const;
    /// The index of the first element of an array that refers to object `number`, if one does.
    std::optional<size_t> FindReference(int number) const;
    /// The key of entry `index` of a dictionary.
    std::string KeyAt(size_t index) const;
    /// The keys of a dictionary, in its order.
    std::vector<std::string> Keys() const;
    /// The object written as PDF syntax, a stream as its dictionary.
    std::string PdfText() const;
    /// As PdfText, in the syntax that a save writes: integers to 64 bits, reals as they were set.
    std::string SavedText() const;
    /// The length of a stream's data as stored, before its filters are undone.
    size_t RawStreamLength() const;
    /// A stream's data with its filters undone, or as stored: encrypted as the file is unless `decrypted`.
    std::string StreamData(bool decoded, bool decrypted) const;

    /// Replaces this object's value where it is stored: in its parent, or as the indirect object itself.
    void Replace(const Value& value);
    void Put(const std::string& key, const Value& value);
    /// Stores a copy of `source` (or a reference, when it is indirect) under `key`.
    void PutCopy(const std::string& key, const ObjCursor& source);
    void Erase(const std::string& key);
    void Insert(size_t index, const Value& value);
    void InsertCopy(size_t index, const ObjCursor& source);
    /// Refuses, as the copying edits would, a `source` that cannot be copied into this file; changes nothing.
    void RequireCopyable(const ObjCursor& source) const;
    void EraseAt(size_t index);
    /// Moves the value under `from` to `to`; false, and nothing changed, when `from` is missing or `to` is taken.
    bool Rename(const std::string& from, const std::string& to);
    /// Makes an indirect dictionary or stream hold `bytes` as its data, encoded by `filters` (the /Filter names, in
    /// the order of decoding); /DecodeParms goes.
    void SetStreamData(const uint8_t* bytes, size_t size, const std::vector<std::string>& filters = {});

    /// Throws when nothing is at the address.
    ObjCursor(fz_context* ctx, pdf_document* pdf, PdfFile::Impl& file, ObjAddress address);
    /// Marks the cursor absent when nothing is at the address.
    ObjCursor(fz_context* ctx, pdf_document* pdf, PdfFile::Impl& file, ObjAddress address, std::nothrow_t);
    bool Present() const { return m_present; }
    /// The object itself, borrowed, for the engine's own files.
    pdf_obj* Object() const { return m_obj; }
    const ObjAddress& Address() const { return m_address; }
    /// The object's document, for the engine's own files.
    pdf_document* Document() const { return m_pdf; }

private:
    /// Finds the object; false when nothing is at the address.
    bool Resolve();
    pdf_obj* Made(const Value& value) const;  // a new reference
    pdf_obj* CopyOf(const ObjCursor& source) const;
    void Changed();
    void RequireKind(ObjKind kind, const char* what) const;

    fz_context* m_ctx;
    pdf_document* m_pdf;
    PdfFile::Impl& m_file;
    ObjAddress m_address;
    bool m_present = true;
    pdf_obj* m_obj = nullptr;     // the object, borrowed
    pdf_obj* m_parent = nullptr;  // its container, when it is direct
    // The indirect objects (0: the trailer) whose values hold the object and its container: an address may pass
    // through references, and an edit is an edit of the indirect object that holds what changed.
    int m_holder = 0;
    int m_parent_holder = 0;
};

/// The bytes of a PDF text string of `utf8`: PDFDocEncoding where it holds every character, UTF-16BE with its
/// byte order mark otherwise (ISO 32000 7.9.2.2). ASCII stays as it is.
std::string TextStringBytes(const std::string& utf8);

}  // namespace corvan::engine
