/*
 * Checks a document against a PDF/A level and records each violation as an error code with the
 * number of the object it concerns. The checker reads the whole object graph once, notes under
 * which keys objects are referred to, then walks the dictionaries. The walk gathers content
 * streams and uses of device colours; scanning those streams adds more uses, and only then are the
 * colours judged against the output intent. The functions at the end read the XMP metadata packet
 * and the conformance it declares, and the check uses the same packet.
 */
#include "pdfa/checker.hpp"

#include <set>

#include "content/object_reading.hpp"
#include "engine/content_lexer.hpp"
#include "engine/object_graph.hpp"
#include "pdfa/xmp.hpp"

namespace corvan::pdfa {

namespace {

using engine::GraphValue;
using engine::ObjKind;

bool OneOf(const std::string& value, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (value == name) return true;
    return false;
}

bool IsKnownIntent(const std::string& intent) {
    return OneOf(intent, {"RelativeColorimetric", "AbsoluteColorimetric", "Perceptual", "Saturation"});
}

/// The names that a /Filter entry holds.
std::vector<std::string> FilterNames(const engine::ObjectGraph& graph, const GraphValue& stream) {
    // A filter is one name or an array of names, and the array's items may be references, hence
    // the Resolve. A missing entry gives an empty list.
    std::vector<std::string> names;
    if (const GraphValue* filter = graph.Get(stream, "Filter")) {
        if (filter->kind == ObjKind::Name) names.push_back(filter->text);
        for (const GraphValue& item : filter->items) {
            if (graph.Resolve(item).kind == ObjKind::Name) names.push_back(graph.Resolve(item).text);
        }
    }
    return names;
}

// One check of one document. The colour uses and the sets of seen objects only grow and are never
// reset, so each check needs a new object.
class Checker {
public:
    Checker(Document& document, const Level& level, Findings& findings)
        : m_document(document),
          m_file(document.File()),
          m_level(level),
          m_findings(findings),
          m_graph(engine::ReadObjectGraph(document.File())) {}

    void Run() {
        FileStructure();
        // This pass must cover all objects before the walk starts: object 5 may be an action only
        // because object 90 refers to it under /A, and the walk reaches 5 first.
        for (const auto& [number, value] : m_graph.objects) Collect(value, "");
        for (const auto& [number, value] : m_graph.objects) {
            // Once the findings want no more, the rest is skipped, the colour verdict included;
            // Used then tells only of the colours met so far.
            if (m_findings.Stopped()) return;
            Walk(number, value, "");
        }
        for (int number : m_content_streams) {
            if (m_findings.Stopped()) return;
            ScanContent(number);
        }
        Catalog();
        // Last, because a default colour space or a colour use may turn up in any object or
        // content stream, and the verdict needs them all.
        Colours();
    }

    // Counts a colour as used even when a default colour space replaces it. Complete only after a
    // Run that was not stopped.
    DeviceColours Used() const { return {!m_rgb.at.empty(), !m_cmyk.at.empty(), !m_gray.at.empty()}; }

private:
    // Uses are gathered first and judged in Colours. An object number is entered once per use, so
    // it can repeat.
    struct ColourUse {
        std::vector<int> at;    // where device colours of the kind are used
        bool replaced = false;  // by a default colour space
    };

    // ---- The file as a whole

    void FileStructure() {
        const std::string bytes = m_file.SavedBytes().substr(0, 1024);
        // Object 0 in a finding stands for the file as a whole.
        if (!HeaderIsValid(bytes)) Add(ZDL_PDFAError_FileHeader, 0);
        const GraphValue* id = m_graph.Get(m_graph.trailer, "ID");
        // Get follows a reference to its target, while Find returns the entry as it is written.
        // Here the ID may be indirect, but it must hold exactly two items.
        if (!id || id->items.size() != 2) Add(ZDL_PDFAError_TrailerID, 0);
        if (m_graph.trailer.Find("Encrypt")) Add(ZDL_PDFAError_Encrypted, 0);
        if (m_level.part == 1) {
            // A trailer of type XRef is the dictionary of a cross-reference stream. PDF/A-1 rests
            // on PDF 1.4, which has neither these nor object streams.
            if (m_graph.trailer.Find("Type") && m_graph.trailer.Find("Type")->IsName("XRef"))
                Add(ZDL_PDFAError_CompressedObjects, 0);
            for (int number = 1, count = m_file.ObjectCount(); number < count; ++number) {
                const auto stored = m_file.Stored(number);
                // An object in use with no offset of its own is taken to lie in an object stream.
                // Numbers that the graph has no object for are passed over.
                if (stored.in_use && stored.offset == 0 && m_graph.objects.count(number))
                    Add(ZDL_PDFAError_CompressedObjects, number);
            }
        }
    }

    static bool HeaderIsValid(const std::string& bytes) {
        // The size test comes first, so that index 7, the minor version digit, can be read.
        if (bytes.size() < 10 || bytes.compare(0, 7, "%PDF-1.") != 0 || !std::isdigit(uint8_t(bytes[7]))) return false;
        size_t at = 8;
        while (at < bytes.size() && (bytes[at] == '\r' || bytes[at] == '\n')) ++at;
        // In "%PDF-1.4", a line feed and "%" with four high bytes, the digit is at 7, the line end
        // at 8 and the "%" at 9. If `at` is still 8, no line end followed the digit.
        if (at == 8 || at >= bytes.size() || bytes[at] != '%') return false;
        int high = 0;
        // The four bytes right after the "%" must all be above 127. A file that ends earlier
        // counts fewer and fails.
        for (size_t i = at + 1; i < bytes.size() && i < at + 5; ++i) high += uint8_t(bytes[i]) > 127 ? 1 : 0;
        return high == 4;
    }

    // ---- The first pass: under which keys each indirect object is referred to

    void Collect(const GraphValue& value, const std::string& key) {
        // A reference is noted but not followed: Run passes each indirect object in by itself, and
        // a cycle of references cannot recurse.
        if (value.reference) {
            m_referred_as[value.reference].insert(key);
            return;
        }
        for (const auto& [name, child] : value.entries) Collect(child, name);
        // Items take the key of their array, so /Next [5 0 R 6 0 R] records both 5 and 6 under
        // Next.
        for (const GraphValue& item : value.items) Collect(item, key);
    }

    // Whether any reference to the object, anywhere in the document, stands under one of the keys.
    // An object that nothing refers to gives false.
    bool ReferredAs(int number, std::initializer_list<const char*> keys) const {
        const auto found = m_referred_as.find(number);
        if (found == m_referred_as.end()) return false;
        for (const char* key : keys)
            if (found->second.count(key)) return true;
        return false;
    }

    // ---- The second pass: every dictionary, with the indirect object that holds it

    void Walk(int owner, const GraphValue& value, const std::string& key, int depth = 0) {
        // The target of a reference is walked as an object of its own, so following it here would
        // check it twice or loop. The depth limit bounds the recursion on deeply nested direct
        // values.
        if (value.reference || depth > 64) return;
        // The name under /Alternate is a fallback for readers that cannot use an ICC profile, so
        // it does not count as a use of device colour.
        if (value.kind == ObjKind::Name && key != "Alternate") DeviceName(owner, value.text);
        if (value.IsDictLike()) {
            // Only the outermost value is the indirect object itself. A nested dictionary is
            // passed 0 as its number, while its findings still name the owner.
            Dictionary(owner, value, key, depth == 0 ? owner : 0);
            for (const auto& [name, child] : value.entries) {
                // The key is that of the dictionary being walked, and its entries map resource
                // names to resources. They may be references, which Walk itself would not follow.
                if (OneOf(key, {"ExtGState", "Font", "ColorSpace"}) && value.kind == ObjKind::Dict)
                    Resource(owner, key, name, child);
                Walk(owner, child, name, depth + 1);
            }
        }
        for (const GraphValue& item : value.items) Walk(owner, item, key, depth + 1);
    }

    /// An entry of a resource dictionary of the kind `kind`.
    void Resource(int owner, const std::string& kind, const std::string& name, const GraphValue& entry) {
        const GraphValue& value = m_graph.Resolve(entry);
        // A finding names the resource's own object if it has one, else the object that holds the
        // resource dictionary.
        const int at = entry.reference ? entry.reference : owner;
        if (kind == "ExtGState" && value.IsDictLike()) GraphicsState(at, value);
        // The set is shared with Dictionary, so an indirect font named by ten pages is checked
        // once.
        if (kind == "Font" && value.IsDictLike() && m_fonts_seen.insert(at == owner ? -owner : at).second)
            FontDict(at, value);
        if (kind == "ColorSpace") {
            // Setting a default colour space is not itself a finding; it only keeps Colours from
            // reporting the uses of that kind.
            if (name == "DefaultRGB") m_rgb.replaced = true;
            if (name == "DefaultCMYK") m_cmyk.replaced = true;
            if (name == "DefaultGray") m_gray.replaced = true;
        }
    }

    /// `number` is the dictionary's own object number when it is an indirect object, else 0.
    void Dictionary(int owner, const GraphValue& dict, const std::string& key, int number) {
        const std::string type = NameOf(dict, "Type");
        const std::string subtype = NameOf(dict, "Subtype");
        if (dict.kind == ObjKind::Stream) Stream(owner, dict, type, subtype);
        if (dict.Find("AA")) Add(ZDL_PDFAError_AdditionalActions, owner);
        if (type == "Page") Page(owner, dict);
        // /Type is optional in an annotation, so one without it is recognised by having both a
        // rectangle and a subtype.
        if (dict.Find("Rect") && !subtype.empty() && (type.empty() || type == "Annot"))
            Annotation(owner, dict, subtype);
        // An action often has no /Type either. An indirect one is walked with an empty key, so
        // only the first pass can tell that, say, object 12 stands under /OpenAction.
        const bool action = type == "Action" || OneOf(key, {"A", "OpenAction", "Next"}) ||
                            (number && ReferredAs(number, {"A", "OpenAction", "Next"}));
        if (action && dict.Find("S")) Action(owner, dict);
        if (key == "AA" || (number && ReferredAs(number, {"AA"}))) {
            // The entries of an additional-actions dictionary are keyed by trigger, not by /A or
            // /Next, so the test above can miss the actions in them. They are checked from here.
            for (const auto& [trigger, entry] : dict.entries) {
                const GraphValue& inner = m_graph.Resolve(entry);
                if (inner.IsDictLike()) Action(entry.reference ? entry.reference : owner, inner);
            }
        }
        if (dict.Find("EF") && (type.empty() || type == "Filespec")) FileSpecification(owner, dict);
        // Catches indirect fonts that the walk of the resource dictionaries has not already
        // checked.
        if (type == "Font" && number && m_fonts_seen.insert(number).second) FontDict(number, dict);
    }

    // Gives an empty string both for a missing entry and for one that is not a name, so callers
    // that must tell these apart have to look at the entry itself.
    std::string NameOf(const GraphValue& dict, const char* key) const {
        const GraphValue* value = m_graph.Get(dict, key);
        return value && value->kind == ObjKind::Name ? value->text : std::string();
    }

    // Empty when the entry is missing or not a number, which leaves the default to the caller.
    std::optional<double> NumberOf(const GraphValue& dict, const char* key) const {
        const GraphValue* value = m_graph.Get(dict, key);
        if (!value || value->kind != ObjKind::Number) return std::nullopt;
        return value->number;
    }

    bool IsTrue(const GraphValue& dict, const char* key) const {
        const GraphValue* value = m_graph.Get(dict, key);
        return value && value->kind == ObjKind::Bool && value->flag;
    }

    void Stream(int owner, const GraphValue& stream, const std::string& type, const std::string& subtype) {
        // The presence of any of these keys is enough, whatever its value: the data or its
        // decoding would be described outside the file.
        for (const char* key : {"F", "FFilter", "FDecodeParms"})
            if (stream.Find(key)) Add(ZDL_PDFAError_ExternalStream, owner);
        for (const std::string& filter : FilterNames(m_graph, stream))
            if (filter == "LZWDecode") Add(ZDL_PDFAError_LZWFilter, owner);
        if (m_level.part == 1 && (type == "ObjStm" || type == "XRef")) Add(ZDL_PDFAError_CompressedObjects, owner);
        if (subtype == "Image") {
            if (stream.Find("Alternates") || stream.Find("OPI") || IsTrue(stream, "Interpolate"))
                Add(ZDL_PDFAError_ImageAlternates, owner);
            if (m_level.part == 1 && m_graph.Get(stream, "SMask")) Add(ZDL_PDFAError_Transparency, owner);
            const std::string intent = NameOf(stream, "Intent");
            // A missing intent is allowed; only one that is given and unknown is reported.
            if (!intent.empty() && !IsKnownIntent(intent)) Add(ZDL_PDFAError_RenderingIntent, owner);
        }
        if (subtype == "Form") {
            // The content is scanned after the walk. The collection is a set, so a form shared by
            // many pages is scanned once.
            m_content_streams.insert(owner);
            if (stream.Find("OPI")) Add(ZDL_PDFAError_ImageAlternates, owner);
            if (stream.Find("PS") || NameOf(stream, "Subtype2") == "PS") Add(ZDL_PDFAError_PostScript, owner);
            Group(owner, stream);
        }
        if (subtype == "PS") Add(ZDL_PDFAError_PostScript, owner);
        // Such a pattern paints with a content stream of its own, which can use colours like a
        // page does. A missing PatternType compares unequal to 1.0.
        if (NumberOf(stream, "PatternType") == 1.0) m_content_streams.insert(owner);
    }

    void Group(int owner, const GraphValue& dict) {
        const GraphValue* group = m_graph.Get(dict, "Group");
        // Reached from pages and from forms, since either can carry a transparency group.
        if (m_level.part == 1 && group && NameOf(*group, "S") == "Transparency") Add(ZDL_PDFAError_Transparency, owner);
    }

    void Page(int owner, const GraphValue& page) {
        Group(owner, page);
        if (const GraphValue* contents = page.Find("Contents")) {
            // /Contents is one stream or an array of streams, and the array may itself be
            // indirect. So the reference is entered as well as those of the items.
            if (contents->reference) m_content_streams.insert(contents->reference);
            for (const GraphValue& item : m_graph.Resolve(*contents).items)
                if (item.reference) m_content_streams.insert(item.reference);
        }
    }

    void GraphicsState(int owner, const GraphValue& state) {
        if (state.Find("TR")) Add(ZDL_PDFAError_TransferFunction, owner);
        // A /TR2 that is not a name gives an empty string here and is reported as well; only the
        // name Default passes.
        if (state.Find("TR2") && NameOf(state, "TR2") != "Default") Add(ZDL_PDFAError_TransferFunction, owner);
        if (const GraphValue* halftone = m_graph.Get(state, "HT")) {
            if (halftone->IsDictLike() && halftone->Find("TransferFunction"))
                Add(ZDL_PDFAError_TransferFunction, owner);
        }
        const std::string intent = NameOf(state, "RI");
        if (!intent.empty() && !IsKnownIntent(intent)) Add(ZDL_PDFAError_RenderingIntent, owner);
        // What follows concerns transparency, which is reported for part 1 alone.
        if (m_level.part != 1) return;
        const GraphValue* mask = m_graph.Get(state, "SMask");
        if (mask && !mask->IsName("None")) Add(ZDL_PDFAError_Transparency, owner);
        for (const char* key : {"CA", "ca"}) {
            // A missing opacity is no finding: 0.5 is reported, 1 is not.
            if (const auto opacity = NumberOf(state, key); opacity && *opacity < 1)
                Add(ZDL_PDFAError_Transparency, owner);
        }
        const std::string blend = NameOf(state, "BM");
        const GraphValue* blends = m_graph.Get(state, "BM");
        // The blend mode may be a name or an array of names. NameOf gives an empty string for an
        // array, so the array is tested separately, and one with any items is reported whatever
        // they are.
        if ((!blend.empty() && blend != "Normal" && blend != "Compatible") || (blends && !blends->items.empty()))
            Add(ZDL_PDFAError_Transparency, owner);
    }

    void FontDict(int owner, const GraphValue& font) {
        const std::string subtype = NameOf(font, "Subtype");
        // The glyphs of a Type 3 font are content streams within the font itself, so there is no
        // font file to look for.
        if (subtype == "Type3" || subtype.empty()) return;
        const GraphValue* described = &font;
        if (subtype == "Type0") {
            const GraphValue* descendants = m_graph.Get(font, "DescendantFonts");
            if (!descendants || descendants->items.empty()) return;
            // A composite font has no descriptor of its own; its descendant carries the descriptor
            // and the embedded file.
            described = &m_graph.Resolve(descendants->items[0]);
        }
        const GraphValue* descriptor = m_graph.Get(*described, "FontDescriptor");
        const bool embedded = descriptor && (descriptor->Find("FontFile") || descriptor->Find("FontFile2") ||
                                             descriptor->Find("FontFile3"));
        if (!embedded) Add(ZDL_PDFAError_FontNotEmbedded, owner);
        // ToUnicode is looked up in the outer font, not in the descendant, because that is where a
        // composite font has it.
        if (m_level.Unicode() && !font.Find("ToUnicode") && !MapsToUnicode(font, subtype, descriptor))
            Add(ZDL_PDFAError_FontToUnicode, owner);
    }

    /// Whether a font without a ToUnicode CMap still tells its characters: a simple font of a standard encoding.
    bool MapsToUnicode(const GraphValue& font, const std::string& subtype, const GraphValue* descriptor) const {
        // The codes of a composite font go through a CMap, so the simple encodings below say
        // nothing about its characters.
        if (subtype == "Type0") return false;
        const auto flags = descriptor ? NumberOf(*descriptor, "Flags") : std::nullopt;
        if (flags && (uint32_t(*flags) & 4)) return false;  // symbolic
        const GraphValue* encoding = m_graph.Get(font, "Encoding");
        if (!encoding) return descriptor == nullptr;  // a standard font of its own encoding
        if (encoding->kind == ObjKind::Name)
            return OneOf(encoding->text, {"WinAnsiEncoding", "MacRomanEncoding", "StandardEncoding"});
        // An encoding dictionary is accepted as it is; the glyph names in its differences are not
        // examined.
        return encoding->IsDictLike();
    }

    void Annotation(int owner, const GraphValue& annot, const std::string& subtype) {
        const bool later = m_level.part != 1;
        // The lists differ only in FileAttachment, which is forbidden in part 1 alone.
        const bool forbidden = later
                                   ? OneOf(subtype, {"Movie", "Sound", "Screen", "3D", "RichMedia"})
                                   : OneOf(subtype, {"Movie", "Sound", "FileAttachment", "Screen", "3D", "RichMedia"});
        if (forbidden) Add(ZDL_PDFAError_AnnotationType, owner);
        if (!(later && subtype == "Popup")) {
            const uint32_t flags = uint32_t(NumberOf(annot, "F").value_or(0));
            // The bit of value 4 must be set and those of 1, 2, 32 and 256 clear. Flags of 4 pass
            // and flags of 6 fail for the 2; a missing entry counts as 0 and fails for want of the
            // 4.
            if (!(flags & 4) || (flags & (1 | 2 | 32 | 256))) Add(ZDL_PDFAError_AnnotationFlags, owner);
        }
        if (!later) {
            if (const auto opacity = NumberOf(annot, "CA"); opacity && *opacity != 1)
                Add(ZDL_PDFAError_Transparency, owner);
        }
        if (later && subtype != "Popup" && subtype != "Link") {
            const GraphValue* appearance = m_graph.Get(annot, "AP");
            // The appearance dictionary alone is not enough: it must have an entry under /N that
            // resolves.
            if (!appearance || !m_graph.Get(*appearance, "N")) Add(ZDL_PDFAError_AnnotationAppearance, owner);
        }
    }

    void Action(int owner, const GraphValue& action) {
        const std::string type = NameOf(action, "S");
        if (OneOf(type, {"Launch", "Sound", "Movie", "ResetForm", "ImportData", "JavaScript", "Hide", "SetState", "NOP",
                         "SetOCGState", "Rendition", "Trans", "GoTo3DView"}))
            Add(ZDL_PDFAError_Action, owner);
        // A named action without a name gives an empty string, which is not in the list, so it is
        // reported too.
        if (type == "Named" && !OneOf(NameOf(action, "N"), {"NextPage", "PrevPage", "FirstPage", "LastPage"}))
            Add(ZDL_PDFAError_Action, owner);
    }

    void FileSpecification(int owner, const GraphValue& spec) {
        // The parts differ: part 1 reports any embedded file, part 3 accepts any that states its
        // relationship to the document, and the remaining case below accepts only PDF files by
        // their declared subtype.
        if (m_level.part == 1) return Add(ZDL_PDFAError_EmbeddedFile, owner);
        if (m_level.part == 3) {
            if (!spec.Find("AFRelationship")) Add(ZDL_PDFAError_EmbeddedFile, owner);
            return;
        }
        const GraphValue* files = m_graph.Get(spec, "EF");
        if (!files) return;
        // One specification can hold several entries, and each is checked and reported by its own
        // stream where it is indirect.
        for (const auto& [key, entry] : files->entries) {
            const GraphValue& stream = m_graph.Resolve(entry);
            const std::string type = NameOf(stream, "Subtype");
            // The slash in the name may arrive decoded or still escaped as #2F, so both spellings
            // pass. A stream without a subtype is reported.
            if (type != "application/pdf" && type != "application#2Fpdf")
                Add(ZDL_PDFAError_EmbeddedFile, entry.reference ? entry.reference : owner);
        }
    }

    // ---- Colours

    void DeviceName(int owner, const std::string& name) {
        // Only gathers, as whether a use is an error depends on the output intent. Other names,
        // such as that of a colour space resource, match nothing and are ignored.
        if (name == "DeviceRGB") m_rgb.at.push_back(owner);
        if (name == "DeviceCMYK") m_cmyk.at.push_back(owner);
        if (name == "DeviceGray") m_gray.at.push_back(owner);
    }

    void ScanContent(int number) {
        // Read as the renderer reads content: a stream of an image filter, or one that does not decode, is empty.
        engine::ContentLexer lexer(content::ContentBytes(m_document, {number, {}}));
        engine::Operation operation;
        while (lexer.Next(operation)) {
            const std::string& op = operation.op;
            // The lower-case operators set the fill colour and the upper-case ones the stroke
            // colour; both count as uses.
            if (op == "rg" || op == "RG") m_rgb.at.push_back(number);
            if (op == "k" || op == "K") m_cmyk.at.push_back(number);
            if (op == "g" || op == "G") m_gray.at.push_back(number);
            // The operand is a device space or the name of a resource. Passing on /CS0 is
            // harmless, as DeviceName knows only the three device names.
            if ((op == "cs" || op == "CS") && !operation.operands.empty() && operation.operands[0].IsName())
                DeviceName(number, operation.operands[0].text);
            if (op == "ri" && !operation.operands.empty() && operation.operands[0].IsName() &&
                !IsKnownIntent(operation.operands[0].text))
                Add(ZDL_PDFAError_RenderingIntent, number);
            if (op == "BI" && !operation.operands.empty()) {
                const engine::Operand& image = operation.operands[0];
                // Inline images may abbreviate their keys as well as their values, and the short
                // key is tried first.
                const engine::Operand* space = image.Find("CS") ? image.Find("CS") : image.Find("ColorSpace");
                if (space && space->IsName()) {
                    const std::string& name = space->text;
                    // The short names are spelled out for DeviceName, so /CS /G counts as a use of
                    // DeviceGray; full names go through unchanged.
                    DeviceName(number, name == "RGB"    ? "DeviceRGB"
                                       : name == "CMYK" ? "DeviceCMYK"
                                       : name == "G"    ? "DeviceGray"
                                                        : name);
                }
                const engine::Operand* filter = image.Find("F") ? image.Find("F") : image.Find("Filter");
                if (filter && filter->IsName() && (filter->text == "LZW" || filter->text == "LZWDecode"))
                    Add(ZDL_PDFAError_LZWFilter, number);
            }
        }
    }

    void Colours() {
        const GraphValue* catalog = m_graph.Get(m_graph.trailer, "Root");
        // Stays 0 unless a PDF/A output intent with a profile stream states its number of
        // components.
        int components = 0;
        if (const GraphValue* intents = catalog ? m_graph.Get(*catalog, "OutputIntents") : nullptr) {
            for (const GraphValue& item : intents->items) {
                const GraphValue& intent = m_graph.Resolve(item);
                const GraphValue* profile = m_graph.Get(intent, "DestOutputProfile");
                // If several intents qualify, the last one decides.
                if (NameOf(intent, "S") == "GTS_PDFA1" && profile && profile->kind == ObjKind::Stream)
                    components = int(NumberOf(*profile, "N").value_or(0));
            }
        }
        auto unreplaced = [](const ColourUse& use) { return !use.at.empty() && !use.replaced; };
        if (!components) {
            // With no profile to interpret them, all three kinds are reported, at each place of
            // use, unless a default colour space replaces the kind.
            for (const ColourUse* use : {&m_rgb, &m_cmyk, &m_gray})
                if (unreplaced(*use))
                    for (int at : use->at) Add(ZDL_PDFAError_OutputIntent, at);
            return;
        }
        // A profile of 3 components covers RGB, so CMYK is the mismatch; with 4 it is the other
        // way round. Gray is not reported once there is a profile.
        const ColourUse* mismatched = components == 3 ? &m_cmyk : components == 4 ? &m_rgb : nullptr;
        if (mismatched && unreplaced(*mismatched))
            for (int at : mismatched->at) Add(ZDL_PDFAError_DeviceColour, at);
    }

    // ---- The catalog

    void Catalog() {
        // The raw entry is kept for its object number, which findings about the catalog name; Get
        // gives the dictionary behind it.
        const GraphValue* root = m_graph.trailer.Find("Root");
        const int number = root ? root->reference : 0;
        const GraphValue* catalog = root ? m_graph.Get(m_graph.trailer, "Root") : nullptr;
        if (!catalog) return;
        if (m_level.part == 1 && catalog->Find("OCProperties")) Add(ZDL_PDFAError_OptionalContent, number);
        if (const GraphValue* names = m_graph.Get(*catalog, "Names")) {
            if (names->Find("JavaScript")) Add(ZDL_PDFAError_JavaScript, number);
            if (m_level.part == 1 && names->Find("EmbeddedFiles")) Add(ZDL_PDFAError_EmbeddedFile, number);
        }
        if (const GraphValue* form = m_graph.Get(*catalog, "AcroForm")) {
            // Find cannot return null here, since Get has just found the entry. A form written
            // directly in the catalog is reported under the catalog's number.
            const int at = catalog->Find("AcroForm")->reference ? catalog->Find("AcroForm")->reference : number;
            if (IsTrue(*form, "NeedAppearances")) Add(ZDL_PDFAError_NeedAppearances, at);
            if (form->Find("XFA")) Add(ZDL_PDFAError_XFA, at);
        }
        if (m_level.Tagged()) {
            const GraphValue* mark = m_graph.Get(*catalog, "MarkInfo");
            // A tagged level needs both the mark and a structure tree; lacking either gives the
            // one finding.
            if (!mark || !IsTrue(*mark, "Marked") || !m_graph.Get(*catalog, "StructTreeRoot"))
                Add(ZDL_PDFAError_NotTagged, number);
        }
        Metadata(number, *catalog);
    }

    void Metadata(int catalog_number, const GraphValue& catalog) {
        const GraphValue* entry = catalog.Find("Metadata");
        const GraphValue* stream = m_graph.Get(catalog, "Metadata");
        if (!stream || stream->kind != ObjKind::Stream) {
            // Without a metadata stream there is nowhere to declare conformance, so both errors
            // are recorded.
            Add(ZDL_PDFAError_Metadata, catalog_number);
            Add(ZDL_PDFAError_Identification, catalog_number);
            return;
        }
        const int number = entry->reference ? entry->reference : catalog_number;
        // In part 1 the metadata must be stored unfiltered, so that it can be read as plain text
        // in the file.
        if (m_level.part == 1 && stream->Find("Filter")) Add(ZDL_PDFAError_Metadata, number);
        const XmpFacts facts = ReadXmp(MetadataPacket(m_file));
        // Part and conformance must both equal the level being checked: a file that declares 2B is
        // not identified when checked for 1B. A missing value compares unequal.
        const bool identified =
            facts.parsed && facts.part == m_level.part && facts.conformance == std::string(1, m_level.conformance);
        if (!identified) Add(ZDL_PDFAError_Identification, number);
        // An unreadable packet has been reported above; comparing it with the document information
        // would report each key again.
        if (!facts.parsed) return;
        const GraphValue* info_entry = m_graph.trailer.Find("Info");
        if (!info_entry || !info_entry->reference) return;
        // The list of keys ends with a null pointer.
        for (const char* const* key = InfoKeys(); *key; ++key) {
            std::optional<std::string> value;
            VisitIfPresent(m_file, {info_entry->reference, {{*key}}}, [&](engine::ObjCursor& v) {
                if (v.Kind() == ObjKind::String) value = v.Text();
            });
            // The comparison runs one way: an information entry needs an equal XMP property, but a
            // property without such an entry is not reported. A missing entry or one that is not a
            // string is skipped.
            if (!value) continue;
            const auto counterpart = facts.info.find(*key);
            // Each differing key adds a finding, and all of them name the information dictionary.
            if (counterpart == facts.info.end() || !SameValue(*key, *value, counterpart->second))
                Add(ZDL_PDFAError_InfoMismatch, info_entry->reference);
        }
    }

    void Add(ZDL_PDFAError code, int object) { m_findings.Add(code, object); }

    Document& m_document;
    engine::PdfFile& m_file;
    Level m_level;
    Findings& m_findings;
    engine::ObjectGraph m_graph;
    // Object number to the keys it is referred to under; filled by Collect and only read during
    // the walk.
    std::map<int, std::set<std::string>> m_referred_as;
    std::set<int> m_content_streams;
    std::set<int> m_fonts_seen;
    ColourUse m_rgb, m_cmyk, m_gray;
};

}  // namespace

// The violations go into `findings`; the result tells which device colours the document was seen
// to use.
DeviceColours Check(Document& document, const Level& level, Findings& findings) {
    Checker checker(document, level, findings);
    checker.Run();
    return checker.Used();
}

std::string MetadataPacket(engine::PdfFile& file) {
    // A stream is read as the indirect object it is.
    std::optional<engine::Child> child;
    // The path starts at object 0, from which Root leads to the catalog.
    VisitIfPresent(file, {0, {{"Root"}}}, [&](engine::ObjCursor& c) {
        if (c.Kind() == ObjKind::Dict) child = c.ChildAt({"Metadata"});
    });
    std::string packet;
    // The packet stays empty when there is no catalog dictionary, no metadata entry, or one that
    // is not a reference.
    if (!child || !child->indirect) return packet;
    file.Visit({child->number, {}}, [&](engine::ObjCursor& c) {
        if (c.Kind() == ObjKind::Stream) packet = c.StreamData(true, true);
    });
    return packet;
}

ZDL_PDFAConformance DeclaredConformance(engine::PdfFile& file) {
    const XmpFacts facts = ReadXmp(MetadataPacket(file));
    // The conformance must be exactly one character, because only its first is passed on; a longer
    // or missing one counts as no declaration.
    if (!facts.part || !facts.conformance || facts.conformance->size() != 1) return ZDL_PDFAConformance_None;
    return ConformanceOf(*facts.part, (*facts.conformance)[0]);
}

}  // namespace corvan::pdfa
