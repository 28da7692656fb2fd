/*
 * Maps public conformance and error codes to levels and messages by table position, gathers what a
 * check finds, and visits an object only once the path to it is known to exist. A check feeds
 * Findings through Add, which drops ignored codes and trims object lists; Codes and Objects then
 * read the result back. LevelOf and MessageOf throw on a value outside their tables, whereas
 * Objects gives an empty list for a code that was not found.
 */
#include "pdfa/level.hpp"

#include <algorithm>
#include <array>

#include "runtime/errors.hpp"

namespace corvan::pdfa {

namespace {

// A row's position is the numeric value of the public conformance, so the order must follow
// ZDL_PDFAConformance: value 4 is part 2, level U. Moving a row changes what callers' values mean.
constexpr std::array<Level, 8> kLevels = {Level{1, 'A'}, Level{1, 'B'}, Level{2, 'A'}, Level{2, 'B'},
                                          Level{2, 'U'}, Level{3, 'A'}, Level{3, 'B'}, Level{3, 'U'}};

// Some messages are longer than a line, and so are split into literals that join.
// NOLINTBEGIN(bugprone-suspicious-missing-comma)
constexpr const char* kMessages[] = {
    "The file header is not %PDF-1.n followed by a comment of four bytes above 127",
    "The trailer has no file identifier (/ID)",
    "The file is encrypted",
    "The file has object streams or cross-reference streams, which PDF/A-1 does not allow",
    "A stream's data lies in an external file (/F, /FFilter or /FDecodeParms)",
    "A stream is compressed with the LZW filter",
    "An embedded file that the part does not allow: any in PDF/A-1, one that is not PDF in PDF/A-2, one without "
    "/AFRelationship in PDF/A-3",
    "The document has optional content, which PDF/A-1 does not allow",
    "Device colours are used, but there is no PDF/A output intent with a destination profile",
    "A device colour space that does not match the output intent's profile, and that no default colour space "
    "replaces",
    "An image has /Alternates, /OPI or /Interpolate true",
    "A PostScript XObject, or PostScript in a form",
    "A graphics state has a transfer function, a /TR2 other than /Default, or a halftone with a transfer function",
    "A rendering intent that ISO 32000 does not name",
    "A font's program is not embedded",
    "A font does not map its character codes to Unicode",
    "Transparency, which PDF/A-1 does not allow: a soft mask, a constant opacity below 1, a blend mode other than "
    "Normal, a transparency group or an image with a soft mask",
    "An annotation of a type that the part does not allow",
    "An annotation does not print, or is hidden",
    "An annotation other than a popup or a link has no normal appearance",
    "An action of a type that the part does not allow, or a named action other than a move between pages",
    "Additional actions (/AA) of the catalog, a page, an annotation or a field",
    "Document JavaScript in the catalog's name tree",
    "The catalog has no XMP metadata stream, or (PDF/A-1) the metadata stream is compressed",
    "The XMP metadata does not identify the document as of the part and conformance level checked",
    "An entry of the document information differs from its counterpart in the XMP metadata",
    "The document is not marked as tagged, or it has no structure tree",
    "The interactive form asks viewers to make appearances (/NeedAppearances true)",
    "The interactive form holds XFA",
};
// NOLINTEND(bugprone-suspicious-missing-comma)

}  // namespace

Level LevelOf(ZDL_PDFAConformance conformance) {
    if (conformance < 0 || size_t(conformance) >= kLevels.size())
        throw Error("Unknown PDF/A conformance " + std::to_string(int(conformance)));
    return kLevels[size_t(conformance)];
}

// Searches the table of LevelOf in reverse: part 3 with 'B' gives index 6, while part 1 with 'U',
// which no row holds, gives None.
ZDL_PDFAConformance ConformanceOf(int part, char conformance) {
    for (size_t i = 0; i < kLevels.size(); ++i) {
        if (kLevels[i].part == part && kLevels[i].conformance == conformance) return ZDL_PDFAConformance(i);
    }
    return ZDL_PDFAConformance_None;
}

void Findings::Add(ZDL_PDFAError code, int object) {
    if (m_ignored.count(code) || Stopped()) return;
    // Indexing creates the entry before the object is looked at, so an error of the file as a
    // whole (object 0) still counts, with an empty list.
    std::vector<int>& objects = m_found[code];
    if (object <= 0 || std::find(objects.begin(), objects.end(), object) != objects.end()) return;
    // The limit trims objects, not codes: with a limit of 2, objects 5, 5, 9 and 12 leave 5 and 9.
    if (m_max_objects == 0 || objects.size() < m_max_objects) objects.push_back(object);
}

std::vector<ZDL_PDFAError> Findings::Codes() const {
    std::vector<ZDL_PDFAError> codes;
    codes.reserve(m_found.size());
    for (const auto& [code, objects] : m_found) codes.push_back(code);
    return codes;
}

const std::vector<int>& Findings::Objects(ZDL_PDFAError code) const {
    // Static because a reference to it is returned. An empty list can also belong to a code found
    // without an object; Has tells the two apart.
    static const std::vector<int> kNone;
    const auto found = m_found.find(code);
    return found == m_found.end() ? kNone : found->second;
}

namespace {

// Recurses from the root down: the parent must be present before it is visited to look for the
// last step, so Visit gets no address with a missing step. The empty address counts as present.
bool IsPresent(engine::PdfFile& file, const engine::ObjAddress& address) {
    if (address.steps.empty()) return true;
    engine::ObjAddress parent = address;
    const engine::ObjStep step = parent.steps.back();
    parent.steps.pop_back();
    if (!IsPresent(file, parent)) return false;
    bool present = false;
    file.Visit(parent, [&](engine::ObjCursor& c) {
        // A negative index marks a step by key, which needs a dictionary or stream; other steps
        // need an array. The kind is tested before ChildAt is asked.
        const engine::ObjKind kind = c.Kind();
        const bool container = step.index < 0 ? kind == engine::ObjKind::Dict || kind == engine::ObjKind::Stream
                                              : kind == engine::ObjKind::Array;
        present = container && c.ChildAt(step).has_value();
    });
    return present;
}

}  // namespace

void VisitIfPresent(engine::PdfFile& file, const engine::ObjAddress& address,
                    const std::function<void(engine::ObjCursor&)>& body) {
    if (IsPresent(file, address)) file.Visit(address, body);
}

const char* MessageOf(ZDL_PDFAError code) {
    if (code < 0 || size_t(code) >= std::size(kMessages))
        throw Error("Unknown PDF/A error code " + std::to_string(int(code)));
    return kMessages[size_t(code)];
}

}  // namespace corvan::pdfa
