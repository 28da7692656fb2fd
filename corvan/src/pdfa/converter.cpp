/*
 * Mends a PDF so that it meets a level of PDF/A, driven by the findings of a check. Convert builds
 * a Mender, whose Run takes the finding codes in a fixed order, edits the objects that each one
 * concerns and then writes metadata that claims the level. WithdrawClaim writes the same metadata
 * without a claim. Edits go through the file's Visit by object address, while most decisions read
 * an object graph loaded beforehand. That graph does not follow the edits, so steps that depend on
 * earlier changes ask the file itself or load the graph again.
 */
#include "pdfa/converter.hpp"

#include <algorithm>
#include <map>
#include <optional>
#include <random>
#include <set>

#include "annotations/annot.hpp"
#include "annotations/appearance.hpp"
#include "colour/icc.hpp"
#include "content/object_reading.hpp"
#include "conversion/flattener.hpp"
#include "engine/content_lexer.hpp"
#include "engine/font_metrics.hpp"
#include "engine/object_graph.hpp"
#include "fonts/font_builder.hpp"
#include "fonts/to_unicode.hpp"
#include "forms/field_appearance.hpp"
#include "objects/obj.hpp"
#include "page/page.hpp"
#include "pdfa/checker.hpp"
#include "pdfa/xmp.hpp"
#include "runtime/unicode.hpp"

namespace corvan::pdfa {

namespace {

using engine::GraphValue;
using engine::ObjAddress;
using engine::ObjCursor;
using engine::ObjKind;
using engine::ObjStep;
using engine::Value;

/// New XMP metadata that identifies the document as of `level`, or as of none, and repeats the document
/// information, uncompressed.
void PutMetadata(engine::PdfFile& file, const Level* level) {
    // Object number 0 in an address stands for the trailer, so /Info is looked up there. A key
    // that is absent, or whose value is not a string, gets no entry. PDF/A wants the XMP and the
    // document information to agree, so the packet is built from these same values.
    InfoEntries info;
    for (const char* const* key = InfoKeys(); *key; ++key) {
        VisitIfPresent(file, {0, {{"Info"}, {*key}}}, [&](ObjCursor& v) {
            if (v.Kind() == ObjKind::String) info[*key] = v.Text();
        });
    }
    const std::string packet = WriteXmp(level, info);
    // The object starts as a plain dictionary and becomes a stream when it gets its data. The
    // bytes go in without a filter, which part 1 forbids on metadata.
    const int stream = file.CreateObject(Value::Dict());
    file.Visit({stream, {}}, [&](ObjCursor& c) {
        c.Put("Type", Value::Name("Metadata"));
        c.Put("Subtype", Value::Name("XML"));
        c.SetStreamData(reinterpret_cast<const uint8_t*>(packet.data()), packet.size());
    });
    // This replaces any former /Metadata entry, so a claim made there no longer counts. The former
    // stream object itself is not edited.
    file.Visit({0, {{"Root"}}}, [&](ObjCursor& c) { c.Put("Metadata", Value::Reference(stream)); });
}

// Compares whole names, case included. A name that NameOf could not read arrives as an empty
// string and matches no list here, so a named action without /N counts as forbidden, while an
// annotation without /Subtype is kept.
bool OneOf(const std::string& value, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (value == name) return true;
    return false;
}

// The state of one conversion: the file, the target level, the findings and a snapshot of the
// object graph. The repairs share these members and are meant to be run through Run, which knows
// their order.
class Mender {
public:
    Mender(const std::shared_ptr<Document>& document, const Level& level, const Findings& findings)
        : m_document(document),
          m_file(document->File()),
          m_level(level),
          m_findings(findings),
          m_graph(engine::ReadObjectGraph(document->File())) {}

    // Each repair depends on its own finding, except that Catalog and Metadata are called every
    // time; Catalog then tests the findings itself.
    void Run(const DeviceColours& colours) {
        if (Found(ZDL_PDFAError_Encrypted)) m_file.SetSaveSecurity(std::make_shared<engine::NoEncryption>(), true);
        // Appearances are made before the actions and flags that they may read are changed.
        if (Found(ZDL_PDFAError_NeedAppearances)) RefreshWidgets();
        if (Found(ZDL_PDFAError_AnnotationAppearance)) Appearances();
        ForEachFound(ZDL_PDFAError_LZWFilter, [&](int number) { Recompress(number); });
        // Programs are embedded before the maps to Unicode are made, so MapToUnicode loads its
        // metrics from the font as EmbedFont left it.
        ForEachFound(ZDL_PDFAError_FontNotEmbedded, [&](int number) { EmbedFont(number); });
        ForEachFound(ZDL_PDFAError_FontToUnicode, [&](int number) { MapToUnicode(number); });
        ForEachFound(ZDL_PDFAError_PostScript, [&](int number) { WithoutPostScript(number); });
        // The test limits this to streams, where /F names an external file. In other dictionaries
        // the same key means something else, such as the flags that AnnotationFlags mends, and has
        // to stay.
        EraseInFound(ZDL_PDFAError_ExternalStream, {"F", "FFilter", "FDecodeParms"},
                     [](const GraphValue& d) { return d.kind == ObjKind::Stream; });
        EraseInFound(ZDL_PDFAError_ImageAlternates, {"Alternates", "OPI", "Interpolate"}, nullptr);
        EraseInFound(ZDL_PDFAError_TransferFunction, {"TR", "TR2"}, nullptr);
        EraseInFound(ZDL_PDFAError_AdditionalActions, {"AA"}, nullptr);
        if (Found(ZDL_PDFAError_RenderingIntent)) UnknownIntents();
        if (Found(ZDL_PDFAError_AnnotationFlags)) AnnotationFlags();
        if (Found(ZDL_PDFAError_AnnotationType)) RemoveAnnotations();
        if (Found(ZDL_PDFAError_Action)) RemoveActions();
        if (Found(ZDL_PDFAError_EmbeddedFile)) EmbeddedFiles();
        // The answer is kept because flattening adds RGB images after the colours were counted. If
        // the check met CMYK alone, {false, true, false} becomes {true, true, false}, and a new
        // output intent is then sRGB and not CMYK.
        const bool flattened = Found(ZDL_PDFAError_Transparency) && Transparency();
        // The images that flattening makes are in device RGB.
        Catalog(flattened ? DeviceColours{true, colours.cmyk, colours.gray} : colours, flattened);
        Metadata();
        // Last: in a file of cross-reference streams, an entry put in the trailer before any other edit is lost.
        if (Found(ZDL_PDFAError_TrailerID)) FileIdentifier();
    }

private:
    bool Found(ZDL_PDFAError code) const { return m_findings.Has(code); }

    template <class Body>
    void ForEachFound(ZDL_PDFAError code, Body&& body) {
        for (int number : m_findings.Objects(code)) body(number);
    }

    /// Runs `body` on every dictionary that the indirect object `owner` holds, itself included, with its address.
    template <class Body>
    void ForEachDict(int owner, Body&& body) {
        // An object number that the graph lacks is passed over without an error.
        const auto found = m_graph.objects.find(owner);
        if (found != m_graph.objects.end()) Dicts(found->second, ObjAddress{owner, {}}, body, 0);
    }

    // Walks depth first and builds the path that Visit needs: a key step for a dictionary entry,
    // an index step with an empty key for an array item. In object 12, a dictionary in second
    // place of a direct /Annots array gets the address {12, {Annots, 1}}. A dictionary is handed
    // to `body` before those inside it.
    template <class Body>
    void Dicts(const GraphValue& value, const ObjAddress& address, Body& body, int depth) {
        // References are not followed: their target is an object with an address of its own, and
        // following them could go round in circles. The depth limit bounds the recursion on deeply
        // nested values.
        if (value.reference || depth > 64) return;
        if (value.IsDictLike()) body(value, address);
        for (const auto& [key, child] : value.entries) {
            ObjAddress below = address;
            below.steps.push_back(ObjStep{key});
            Dicts(child, below, body, depth + 1);
        }
        for (size_t i = 0; i < value.items.size(); ++i) {
            ObjAddress below = address;
            below.steps.push_back(ObjStep{{}, int(i)});
            Dicts(value.items[i], below, body, depth + 1);
        }
    }

    // Erases `keys` from the dictionaries inside the objects listed for `code`. `test` narrows
    // down which dictionaries count, and nullptr lets all of them through. The `if constexpr` is
    // needed because a null pointer cannot be called, so that call must not be compiled at all.
    template <class Test>
    void EraseInFound(ZDL_PDFAError code, std::initializer_list<const char*> keys, Test&& test) {
        ForEachFound(code, [&](int owner) {
            ForEachDict(owner, [&](const GraphValue& dict, const ObjAddress& address) {
                if constexpr (!std::is_null_pointer_v<std::decay_t<Test>>) {
                    if (!test(dict)) return;
                }
                for (const char* key : keys) {
                    // A /TR2 of /Default is allowed, and so is an /Interpolate of false.
                    if (!dict.Find(key)) continue;
                    if (std::string(key) == "TR2" && dict.Find(key)->IsName("Default")) continue;
                    m_file.Visit(address, [&](ObjCursor& c) { c.Erase(key); });
                }
            });
        });
    }

    // Follows a reference to the value, and gives an empty string when the key is missing or holds
    // something other than a name. It reads the snapshot, so a key erased from the file since then
    // still shows here.
    std::string NameOf(const GraphValue& dict, const char* key) const {
        const GraphValue* value = m_graph.Get(dict, key);
        return value && value->kind == ObjKind::Name ? value->text : std::string();
    }

    // ---- The file

    void FileIdentifier() {
        // Both strings get the same sixteen random bytes: the first identifies the document for
        // good, the second changes as it is saved anew, and in a fresh identifier the two are
        // equal. The array is put first, in place of any former one, because the inserts need it
        // to exist.
        std::random_device random;
        std::string id;
        for (int i = 0; i < 16; ++i) id += char(random() & 0xFF);
        m_file.Visit({0, {}}, [&](ObjCursor& c) { c.Put("ID", Value::Array()); });
        m_file.Visit({0, {{"ID"}}}, [&](ObjCursor& c) {
            c.Insert(0, Value::String(id));
            c.Insert(1, Value::String(id));
        });
    }

    // Decodes the stream and stores its data anew. The data is copied out during the visit and
    // stored after it; an object that is not a stream leaves `stream` false and is not touched.
    void Recompress(int number) {
        std::string data;
        bool stream = false;
        try {
            m_file.Visit({number, {}}, [&](ObjCursor& c) {
                stream = c.Kind() == ObjKind::Stream;
                if (stream) data = c.StreamData(true, true);
            });
        } catch (const Error&) {
            return;  // data that does not decode stays, and the check names it
        }
        if (stream) content::StoreCompressed(*m_document, number, data);
    }

    // ---- Graphics

    void WithoutPostScript(int number) {
        // PostScript can sit in three places: a /PS entry, a /Subtype2 of PS, and an XObject whose
        // own /Subtype is PS. In the first two cases the entry goes and the stream keeps its data.
        // In the third the object has to stay in some form, since resources still refer to it.
        ForEachDict(number, [&](const GraphValue& dict, const ObjAddress& address) {
            if (dict.kind != ObjKind::Stream) return;
            m_file.Visit(address, [&](ObjCursor& c) {
                c.Erase("PS");
                if (NameOf(dict, "Subtype2") == "PS") c.Erase("Subtype2");
                if (NameOf(dict, "Subtype") == "PS") {
                    // A PostScript XObject draws nothing in a viewer: an empty form says the same.
                    c.Put("Subtype", Value::Name("Form"));
                    c.Put("BBox", Value::Numbers({0, 0, 0, 0}));
                    c.SetStreamData(nullptr, 0);
                }
            });
        });
    }

    void UnknownIntents() {
        // An intent that is absent or not a name reads as empty and is left alone. Anything else
        // but the four standard names is erased and not replaced, so that what applies without an
        // entry takes over.
        auto mend = [&](int owner) {
            ForEachDict(owner, [&](const GraphValue& dict, const ObjAddress& address) {
                for (const char* key : {"RI", "Intent"}) {
                    const std::string intent = NameOf(dict, key);
                    if (!intent.empty() &&
                        !OneOf(intent, {"RelativeColorimetric", "AbsoluteColorimetric", "Perceptual", "Saturation"}))
                        m_file.Visit(address, [&](ObjCursor& c) { c.Erase(key); });
                }
            });
        };
        ForEachFound(ZDL_PDFAError_RenderingIntent, mend);
    }

    /// True when it drew a page as an image. What a page's content never names is taken out of its resources
    /// first, so that only pages that draw transparency are drawn as images.
    bool Transparency() {
        // Part 1 forbids transparency and the later parts allow it, so their pages stay as they
        // are. For part 1 there are two passes: the first prunes resources, the second draws the
        // pages that still reach a transparent object. If three pages share resources with a
        // soft-masked image that page 2 alone names, pages 1 and 3 lose the entry in the first
        // pass and are not drawn as images in the second.
        if (m_level.part != 1) return false;
        bool drawn = false;
        conversion::FlattenerSettings settings;
        settings.threshold = ZDL_FlattenerThreshold_Strict;
        settings.dpi = 200;
        const auto& found = m_findings.Objects(ZDL_PDFAError_Transparency);
        const std::set<int> transparent(found.begin(), found.end());
        bool pruned = false;
        for (int i = 1, count = m_file.PageCount(); i <= count; ++i) {
            // Page handles count from 1 and PageObjectNumber from 0, hence the i - 1 here and in
            // the second pass.
            const int page = m_file.PageObjectNumber(i - 1);
            if (Reaches(page, transparent) && PruneUnusedResources(page)) pruned = true;
        }
        // Reaches reads m_graph. Without a new graph the second pass would still see the entries
        // just pruned and would draw those pages too. Unused inherited resources go first, so that
        // the new graph no longer has them.
        if (pruned) {
            DropUnusedInheritedResources();
            m_graph = engine::ReadObjectGraph(m_file);
        }
        for (int i = 1, count = m_file.PageCount(); i <= count; ++i) {
            if (!Reaches(m_file.PageObjectNumber(i - 1), transparent)) continue;
            const auto page = Resolve(corvan::Page::HandleOf(*m_document, uint32_t(i)));
            conversion::Flatten(*page, settings, ZDL_FlattenerMode_Simple);
            drawn = true;
        }
        // Reaches leaves annotations out, so their opacity is mended here. Graphics states have a
        // /CA as well; the /Rect beside it tells an annotation apart.
        ForEachFound(ZDL_PDFAError_Transparency, [&](int owner) {
            ForEachDict(owner, [&](const GraphValue& dict, const ObjAddress& address) {
                if (dict.Find("Rect") && dict.Find("CA")) m_file.Visit(address, [&](ObjCursor& c) { c.Erase("CA"); });
            });
        });
        if (drawn) DropUnusedInheritedResources();
        return drawn;
    }

    /// Where the resources of `page` are: its own, or those it inherits; nothing found when it has none.
    std::optional<ObjAddress> ResourcesOf(int page) {
        // Climbs through /Parent and stops at the first node that has /Resources, since the
        // nearest one applies. It reads the file and not m_graph, because pages pruned earlier in
        // the same pass have already changed. The limit of 64 nodes ends a loop of parents.
        int node = page;
        for (int depth = 0; node != 0 && depth < 64; ++depth) {
            std::optional<ObjAddress> found;
            int parent = 0;
            m_file.Visit({node, {}}, [&](ObjCursor& c) {
                if (auto resources = c.ChildAt({"Resources"})) {
                    // An indirect dictionary is addressed by its own number without steps, a
                    // direct one through the node that holds it. For page 5, {9, {}} is an object
                    // that others may use too, while {5, {Resources}} belongs to the page itself.
                    // PruneUnusedResources relies on this difference.
                    found = resources->indirect ? ObjAddress{resources->number, {}}
                                                : ObjAddress{node, {ObjStep{"Resources"}}};
                }
                if (auto up = c.ChildAt({"Parent"}); up && up->indirect) parent = up->number;
            });
            if (found) return found;
            node = parent;
        }
        return std::nullopt;
    }

    /// Takes the images, forms, graphics states, patterns and shadings that the page's content never names out of
    /// its resources. The page gets resources of its own for it, so that pages that shared them keep theirs.
    bool PruneUnusedResources(int page) {
        const std::optional<ObjAddress> source = ResourcesOf(page);
        if (!source) return false;
        const std::set<std::string> used =
            NamesIn(content::PageContent(*m_document, *Resolve(ObjNode::HandleOf(*m_document, page))));
        std::map<std::string, std::vector<std::string>> unused;
        // Other categories, fonts among them, are left whole. `unused` gets a category only when
        // there is something to take out of it, which the test for empty below relies on.
        for (const char* category : {"XObject", "ExtGState", "Pattern", "Shading"}) {
            ObjAddress address = *source;
            address.steps.push_back(ObjStep{category});
            VisitIfPresent(m_file, address, [&](ObjCursor& c) {
                if (c.Kind() != ObjKind::Dict) return;
                for (const std::string& key : c.Keys()) {
                    if (!used.count(key)) unused[category].push_back(key);
                }
            });
        }
        // With nothing to take out, the page goes on sharing its resources, and the caller needs
        // no new graph on its account.
        if (unused.empty()) return false;
        const ObjAddress own{page, {ObjStep{"Resources"}}};
        // True when the dictionary lies outside the page object, either inherited or an object of
        // its own. Erasing entries there would take them from other pages as well, so the page
        // gets a copy first.
        if (source->number != page || source->steps.empty()) {
            // A copy of the shared dictionary, whose entries still refer to what the original does.
            std::vector<std::string> keys;
            // The source is read by its own address and not through the page, so its entries can
            // still be copied after the page's /Resources has been replaced by an empty
            // dictionary.
            m_file.Visit(*source, [&](ObjCursor& c) { keys = c.Keys(); });
            m_file.Visit({page, {}}, [](ObjCursor& c) { c.Put("Resources", Value::Dict()); });
            for (const std::string& key : keys) {
                ObjAddress from = *source;
                from.steps.push_back(ObjStep{key});
                m_file.Visit(own, from, [&](ObjCursor& to, ObjCursor& value) { to.PutCopy(key, value); });
            }
        }
        for (const auto& [category, keys] : unused) {
            ObjAddress address = own;
            address.steps.push_back(ObjStep{category});
            // A category can be an indirect dictionary itself, and the copy made above then still
            // refers to the shared one. It is therefore looked up again in the page's own
            // resources before anything is erased.
            int shared = 0;
            m_file.Visit(own, [&](ObjCursor& c) {
                if (auto child = c.ChildAt({category}); child && child->indirect) shared = child->number;
            });
            if (shared != 0) {
                // The page's own dictionary of what it names, in place of the shared one.
                std::vector<std::string> entries;
                m_file.Visit({shared, {}}, [&](ObjCursor& c) { entries = c.Keys(); });
                m_file.Visit(own, [&](ObjCursor& c) { c.Put(category, Value::Dict()); });
                // `keys` holds the unused names, so the others are copied. If the shared
                // dictionary has Im0, Im1 and Im2 and the content names Im1, then `keys` is {Im0,
                // Im2} and the new dictionary holds Im1 alone.
                for (const std::string& key : entries) {
                    if (std::find(keys.begin(), keys.end(), key) != keys.end()) continue;
                    m_file.Visit(address, {shared, {ObjStep{key}}},
                                 [&](ObjCursor& to, ObjCursor& value) { to.PutCopy(key, value); });
                }
            } else {
                m_file.Visit(address, [&](ObjCursor& c) {
                    for (const std::string& key : keys) c.Erase(key);
                });
            }
        }
        return true;
    }

    /// Every name that content gives as an operand, inside arrays and dictionaries too: more than it looks up as
    /// resources, never less.
    static std::set<std::string> NamesIn(const std::string& content) {
        std::set<std::string> names;
        engine::ContentLexer lexer(content);
        engine::Operation operation;
        while (lexer.Next(operation)) {
            // A list of pending operands takes the place of recursion. For `/OC /MC0 BDC` both OC
            // and MC0 are added, although the first is a tag and not a resource: a name too many
            // merely keeps an entry, while one too few could remove something that the page draws.
            std::vector<const engine::Operand*> pending;
            for (const engine::Operand& operand : operation.operands) pending.push_back(&operand);
            while (!pending.empty()) {
                const engine::Operand* operand = pending.back();
                pending.pop_back();
                if (operand->IsName()) names.insert(operand->text);
                for (const engine::Operand& item : operand->items) pending.push_back(&item);
                for (const auto& entry : operand->entries) pending.push_back(&entry.value);
            }
        }
        return names;
    }

    /// Takes away the resources of page tree nodes whose every page now has resources of its own: what a page drawn
    /// as an image no longer uses would otherwise stay in the file, soft masks and all.
    void DropUnusedInheritedResources() {
        // A page without resources marks all the ancestors collected for it as needed, even those
        // above the node it takes them from, which errs towards keeping. Say node 2 is the parent
        // of 3 and 4, the pages under 3 all have their own resources and one under 4 has none:
        // `needed` is {4, 2}, and node 3 alone loses its /Resources.
        std::set<int> nodes, needed;
        for (int i = 0, count = m_file.PageCount(); i < count; ++i) {
            bool own = false;
            std::vector<int> ancestors;
            int parent = 0;
            m_file.Visit({m_file.PageObjectNumber(i), {}}, [&](ObjCursor& c) {
                own = c.ChildAt({"Resources"}).has_value();
                if (auto up = c.ChildAt({"Parent"}); up && up->indirect) parent = up->number;
            });
            for (int depth = 0; parent != 0 && depth < 64 && nodes.size() < 100000; ++depth) {
                ancestors.push_back(parent);
                const int node = parent;
                parent = 0;
                m_file.Visit({node, {}}, [&](ObjCursor& c) {
                    if (auto up = c.ChildAt({"Parent"}); up && up->indirect) parent = up->number;
                });
            }
            nodes.insert(ancestors.begin(), ancestors.end());
            if (!own) needed.insert(ancestors.begin(), ancestors.end());
        }
        for (const int node : nodes) {
            if (!needed.count(node)) m_file.Visit({node, {}}, [](ObjCursor& c) { c.Erase("Resources"); });
        }
    }

    /// The resources that a page without its own takes from the page tree, or null.
    const GraphValue* InheritedResources(const GraphValue& page) const {
        const GraphValue* node = m_graph.Get(page, "Parent");
        for (int depth = 0; node && depth < 64; ++depth, node = m_graph.Get(*node, "Parent")) {
            // The entry is returned unresolved: if it is a reference, Reaches has to see its
            // number to compare it with the targets and to follow it.
            if (const GraphValue* resources = node->Find("Resources")) return resources;
        }
        return nullptr;
    }

    /// Whether what the page draws (its content, resources and group, not its annotations) reaches any of
    /// `targets`.
    bool Reaches(int page, const std::set<int>& targets) const {
        // `pending` holds the objects still to be opened and `values`, below, the parts of the one
        // being read. `seen` lets an object in once, so references that form a circle come to an
        // end.
        std::set<int> seen{page};
        std::vector<int> pending{page};
        while (!pending.empty()) {
            const int number = pending.back();
            pending.pop_back();
            if (targets.count(number)) return true;
            const auto found = m_graph.objects.find(number);
            if (found == m_graph.objects.end()) continue;
            std::vector<const GraphValue*> values{&found->second};
            if (number == page && !found->second.Find("Resources")) {
                if (const GraphValue* inherited = InheritedResources(found->second)) values.push_back(inherited);
            }
            while (!values.empty()) {
                const GraphValue* value = values.back();
                values.pop_back();
                if (value->reference && seen.insert(value->reference).second) pending.push_back(value->reference);
                // Of the page's own entries only what it draws counts; below them, everything.
                const bool page_entries = number == page && value == &found->second;
                // Without this filter /Parent would lead from the page to all the other pages, and
                // it would seem to reach whatever they use. Inherited resources are a value of
                // their own in the list, so the filter does not touch them.
                for (const auto& [key, child] : value->entries)
                    if (!page_entries || OneOf(key, {"Resources", "Contents", "Group"})) values.push_back(&child);
                for (const GraphValue& item : value->items) values.push_back(&item);
            }
        }
        return false;
    }

    // ---- Fonts

    void EmbedFont(int number) {
        try {
            fonts::EmbedMissingProgram(m_document, number);
        } catch (const Error&) {
            // A font that the engine cannot read stays as it is, and the check names it.
        }
    }

    void MapToUnicode(int number) {
        // This handles fonts with one-byte codes, hence the 256 codes below. A Type0 font can have
        // longer ones and is left alone.
        const auto found = m_graph.objects.find(number);
        if (found == m_graph.objects.end() || NameOf(found->second, "Subtype") == "Type0") return;
        std::shared_ptr<engine::FontMetrics> metrics;
        try {
            metrics = engine::FontMetrics::Load(m_file, {number, {}});
        } catch (const Error&) {
            return;  // a font that the engine cannot read stays as it is
        }
        fonts::TextOfCode text;
        for (uint32_t code = 0; code < 256; ++code) {
            const std::u32string characters = CodePointsOf(metrics->Unicode(code));
            // A code without known text gets no entry, since mapping it to the replacement
            // character would tell a reader nothing.
            if (!characters.empty() && characters != U"\uFFFD") text[code] = characters;
        }
        const std::string cmap = fonts::WriteToUnicode(text, 1);
        const int stream = m_file.CreateObject(Value::Dict());
        content::StoreCompressed(*m_document, stream, cmap);
        m_file.Visit({number, {}}, [&](ObjCursor& c) { c.Put("ToUnicode", Value::Reference(stream)); });
    }

    // ---- Annotations and actions

    /// Runs `body` on each annotation of each page, with the page's number and the annotation's index in /Annots.
    template <class Body>
    void ForEachAnnotation(Body&& body) {
        for (int i = 0, count = m_file.PageCount(); i < count; ++i) {
            const int page = m_file.PageObjectNumber(i);
            const auto found = m_graph.objects.find(page);
            if (found == m_graph.objects.end()) continue;
            const GraphValue* annots = found->second.Find("Annots");
            if (!annots) continue;
            const GraphValue& list = m_graph.Resolve(*annots);
            // Goes from the end because RemoveAnnotations erases by index while this list is a
            // snapshot. Erasing 3 and then 1 hits the right entries; erasing 1 first would move
            // entry 3 to place 2. `item.reference` is 0 for an annotation written directly into
            // the array.
            for (size_t at = list.items.size(); at-- > 0;) {
                const GraphValue& item = list.items[at];
                const GraphValue& annot = m_graph.Resolve(item);
                if (annot.IsDictLike()) body(page, int(at), item.reference, annot);
            }
        }
    }

    void AnnotationFlags() {
        ForEachAnnotation([&](int page, int at, int number, const GraphValue& annot) {
            // After part 1 the rules for flags exempt popups.
            if (m_level.part != 1 && NameOf(annot, "Subtype") == "Popup") return;
            const GraphValue* entry = m_graph.Get(annot, "F");
            const uint32_t flags = entry && entry->kind == ObjKind::Number ? uint32_t(entry->number) : 0;
            // Sets Print (4), clears Invisible (1), Hidden (2), NoView (32) and ToggleNoView
            // (256), and keeps the other bits. A value of 2 gives (2 | 4) & ~291 = 4. A value of
            // 28 has Print and none of the four, so it comes out equal and nothing is written. A
            // missing /F counts as 0 and becomes 4.
            const uint32_t mended = (flags | 4) & ~uint32_t(1 | 2 | 32 | 256);
            if (mended == flags) return;
            // An indirect annotation is edited by its own number; a direct one has no number and
            // is reached through the page's array.
            const ObjAddress address = number ? ObjAddress{number, {}} : ObjAddress{page, {{"Annots"}, {{}, at}}};
            m_file.Visit(address, [&](ObjCursor& c) { c.Put("F", Value::Number(mended)); });
        });
    }

    void RemoveAnnotations() {
        // Part 1 rules out file attachments as well. In the later parts the annotation stays, and
        // EmbeddedFiles deals with the file specification.
        const bool later = m_level.part != 1;
        ForEachAnnotation([&](int page, int at, int, const GraphValue& annot) {
            const std::string subtype = NameOf(annot, "Subtype");
            const bool forbidden = OneOf(subtype, {"Movie", "Sound", "Screen", "3D", "RichMedia"}) ||
                                   (!later && subtype == "FileAttachment");
            if (forbidden) m_file.Visit({page, {{"Annots"}}}, [&](ObjCursor& c) { c.EraseAt(size_t(at)); });
        });
    }

    void Appearances() {
        ForEachAnnotation([&](int page, int, int number, const GraphValue& annot) {
            const std::string subtype = NameOf(annot, "Subtype");
            const GraphValue* appearance = m_graph.Get(annot, "AP");
            // Passes over direct annotations, which have no number to make a handle from, popups
            // and links, which need no appearance, and annotations that already have a normal one.
            if (!number || subtype == "Popup" || subtype == "Link" || (appearance && m_graph.Get(*appearance, "N")))
                return;
            const ZDL_Obj dict = ObjNode::HandleOf(*m_document, number);
            bool made = false;
            if (subtype == "Widget") {
                // A widget with its own /FT is field and widget in one. Otherwise the field is the
                // parent, provided that /Parent is a reference; RefreshWidget is given both.
                const GraphValue* parent = annot.Find("Parent");
                const ZDL_Obj field = annot.Find("FT") || !parent || !parent->reference
                                          ? dict
                                          : ObjNode::HandleOf(*m_document, parent->reference);
                forms::RefreshWidget(field, dict);
            } else {
                made = annotations::Generate(*Resolve(annotations::Annot::HandleOf(dict)));
            }
            bool has = made;
            // No result is taken from RefreshWidget, so the file is asked whether an /AP is there
            // now. The snapshot in `annot` cannot show one made just before.
            m_file.Visit({number, {}}, [&](ObjCursor& c) { has = has || c.ChildAt({"AP"}).has_value(); });
            if (!has) EmptyAppearance(number, annot);
            (void)page;
        });
    }

    /// An annotation that no generator draws shows nothing without an appearance; an empty one says so.
    void EmptyAppearance(int number, const GraphValue& annot) {
        const GraphValue* rect = m_graph.Get(annot, "Rect");
        // /Rect may give its corners in any order, hence the absolute differences: [100 700 50
        // 720] gives a form of 50 by 20. Without a /Rect of four items the form is 0 by 0.
        double width = 0, height = 0;
        if (rect && rect->items.size() == 4) {
            width = std::abs(m_graph.Resolve(rect->items[2]).number - m_graph.Resolve(rect->items[0]).number);
            height = std::abs(m_graph.Resolve(rect->items[3]).number - m_graph.Resolve(rect->items[1]).number);
        }
        const ZDL_Obj form = forms::MakeForm(*m_document, width, height, "", nullptr);
        const int form_number = Resolve(form)->Number();
        m_file.Visit({number, {}}, [&](ObjCursor& c) { c.Put("AP", Value::Dict()); });
        m_file.Visit({number, {{"AP"}}}, [&](ObjCursor& c) { c.Put("N", Value::Reference(form_number)); });
    }

    // Unlike Appearances, this also remakes appearances that exist, because /NeedAppearances says
    // that those in the file are not to be relied on. Catalog erases that flag later, once the new
    // ones are in place.
    void RefreshWidgets() {
        ForEachAnnotation([&](int, int, int number, const GraphValue& annot) {
            if (!number || NameOf(annot, "Subtype") != "Widget") return;
            const ZDL_Obj dict = ObjNode::HandleOf(*m_document, number);
            const GraphValue* parent = annot.Find("Parent");
            const ZDL_Obj field = annot.Find("FT") || !parent || !parent->reference
                                      ? dict
                                      : ObjNode::HandleOf(*m_document, parent->reference);
            forms::RefreshWidget(field, dict);
        });
    }

    bool ForbiddenAction(const GraphValue& action) const {
        const std::string type = NameOf(action, "S");
        if (OneOf(type, {"Launch", "Sound", "Movie", "ResetForm", "ImportData", "JavaScript", "Hide", "SetState", "NOP",
                         "SetOCGState", "Rendition", "Trans", "GoTo3DView"}))
            return true;
        // Named actions are judged the other way round, by a list of what is allowed, so an
        // unknown name is forbidden.
        return type == "Named" && !OneOf(NameOf(action, "N"), {"NextPage", "PrevPage", "FirstPage", "LastPage"});
    }

    /// Takes every forbidden action out of where it is triggered from: /A, /OpenAction and /Next.
    void RemoveActions() {
        // Searches the whole graph and not just the objects found, because the entry to erase is
        // in the dictionary that triggers the action, not in the action itself. The places are
        // collected here and the file is edited after the walk.
        std::vector<std::pair<ObjAddress, std::string>> erasures;
        auto look = [&](const GraphValue& dict, const ObjAddress& address) {
            for (const char* key : {"A", "OpenAction", "Next"}) {
                const GraphValue* action = m_graph.Get(dict, key);
                // The same keys have other uses: /Next also links outline items, /A holds
                // attributes of structure elements, and /OpenAction may be an array that gives a
                // destination. Asking for a dictionary with /S leaves those alone.
                if (action && action->IsDictLike() && action->Find("S") && ForbiddenAction(*action))
                    erasures.push_back({address, key});
            }
        };
        for (const auto& [number, value] : m_graph.objects) Dicts(value, ObjAddress{number, {}}, look, 0);
        for (const auto& [address, key] : erasures) m_file.Visit(address, [&](ObjCursor& c) { c.Erase(key); });
    }

    void EmbeddedFiles() {
        for (const auto& [number, value] : m_graph.objects) {
            ForEachDict(number, [&](const GraphValue& dict, const ObjAddress& address) {
                // /Type is optional in a file specification, so a missing one is accepted; any
                // other type means that the dictionary is something else.
                if (!dict.Find("EF") || !(NameOf(dict, "Type").empty() || NameOf(dict, "Type") == "Filespec")) return;
                // Part 3 allows files of any type but wants their relation to the document stated.
                // An existing statement is kept, and Unspecified claims nothing about the rest.
                if (m_level.part == 3) {
                    if (!dict.Find("AFRelationship"))
                        m_file.Visit(address,
                                     [&](ObjCursor& c) { c.Put("AFRelationship", Value::Name("Unspecified")); });
                    return;
                }
                // In part 2 a PDF may stay. One entry of another type, or without a /Subtype,
                // turns `keep` false, and the whole /EF goes. For the remaining parts it is false
                // from the start. A PDF name can write its slash as #2F, so both spellings are
                // accepted.
                bool keep = m_level.part == 2;
                if (const GraphValue* files = m_graph.Get(dict, "EF")) {
                    for (const auto& [key, entry] : files->entries) {
                        const std::string type = NameOf(m_graph.Resolve(entry), "Subtype");
                        keep = keep && (type == "application/pdf" || type == "application#2Fpdf");
                    }
                }
                if (!keep) m_file.Visit(address, [&](ObjCursor& c) { c.Erase("EF"); });
            });
        }
        if (m_level.part == 1)
            VisitIfPresent(m_file, {0, {{"Root"}, {"Names"}}}, [&](ObjCursor& c) {
                if (c.Kind() == ObjKind::Dict) c.Erase("EmbeddedFiles");
            });
    }

    // ---- The catalog

    void Catalog(const DeviceColours& colours, bool flattened) {
        if (Found(ZDL_PDFAError_JavaScript)) {
            VisitIfPresent(m_file, {0, {{"Root"}, {"Names"}}}, [&](ObjCursor& c) {
                if (c.Kind() == ObjKind::Dict) c.Erase("JavaScript");
            });
        }
        VisitIfPresent(m_file, {0, {{"Root"}, {"AcroForm"}}}, [&](ObjCursor& c) {
            if (c.Kind() != ObjKind::Dict) return;
            if (Found(ZDL_PDFAError_NeedAppearances)) c.Erase("NeedAppearances");
            if (Found(ZDL_PDFAError_XFA)) c.Erase("XFA");
        });
        // The later parts allow optional content, so its properties are erased for part 1 alone.
        if (m_level.part == 1 && Found(ZDL_PDFAError_OptionalContent))
            m_file.Visit({0, {{"Root"}}}, [&](ObjCursor& c) { c.Erase("OCProperties"); });
        // Flattening can create the need for an intent that the check had no reason to report,
        // since its RGB images came afterwards.
        if (Found(ZDL_PDFAError_OutputIntent) || (flattened && !HasOutputIntent())) OutputIntent(colours);
    }

    bool HasOutputIntent() const {
        const GraphValue* catalog = m_graph.Get(m_graph.trailer, "Root");
        const GraphValue* intents = catalog ? m_graph.Get(*catalog, "OutputIntents") : nullptr;
        if (!intents) return false;
        for (const GraphValue& item : intents->items) {
            const GraphValue& intent = m_graph.Resolve(item);
            // An intent counts when it is meant for PDF/A and has a profile; one that merely names
            // its printing condition does not define the device colours.
            if (NameOf(intent, "S") == "GTS_PDFA1" && m_graph.Get(intent, "DestOutputProfile")) return true;
        }
        return false;
    }

    /// An sRGB output intent, or Debian's CMYK profile for a document whose device colours are CMYK and gray.
    void OutputIntent(const DeviceColours& colours) {
        icc::ProfilePtr profile = icc::Srgb();
        std::string condition = "sRGB IEC61966-2.1";
        // Gray does not sway the choice. CMYK with gray takes the CMYK profile, if there is one;
        // RGB with CMYK, or no device colours at all, stays with sRGB.
        if (colours.cmyk && !colours.rgb && icc::DefaultCmyk()) {
            profile = icc::DefaultCmyk();
            condition = "CMYK";
        }
        const std::string bytes = icc::StoredBytes(profile);
        const int stream = m_file.CreateObject(Value::Dict());
        content::StoreCompressed(*m_document, stream, bytes);
        // /N has to equal the number of components in the profile, so it is taken from the profile
        // chosen: 3 for sRGB, 4 for CMYK.
        m_file.Visit({stream, {}}, [&](ObjCursor& c) { c.Put("N", Value::Number(profile->Channels())); });
        const int intent = m_file.CreateObject(Value::Dict());
        m_file.Visit({intent, {}}, [&](ObjCursor& c) {
            c.Put("Type", Value::Name("OutputIntent"));
            c.Put("S", Value::Name("GTS_PDFA1"));
            c.Put("OutputConditionIdentifier", Value::TextString(condition));
            c.Put("Info", Value::TextString(condition));
            c.Put("DestOutputProfile", Value::Reference(stream));
        });
        // A new array replaces any former one, so that no other intent with a different profile is
        // left beside the new one.
        m_file.Visit({0, {{"Root"}}}, [&](ObjCursor& c) { c.Put("OutputIntents", Value::Array()); });
        m_file.Visit({0, {{"Root"}, {"OutputIntents"}}}, [&](ObjCursor& c) { c.Insert(0, Value::Reference(intent)); });
    }

    void Metadata() { PutMetadata(m_file, &m_level); }

    std::shared_ptr<Document> m_document;
    // Belongs to the document, which m_document keeps alive for as long as this object exists.
    engine::PdfFile& m_file;
    Level m_level;
    // Not a copy: the findings must outlive the Mender. Convert meets this with a temporary that
    // ends within the call.
    const Findings& m_findings;
    // Read in the constructor, before any edit, and again in Transparency after pruning. A repair
    // that needs the result of another edit has to ask m_file.
    engine::ObjectGraph m_graph;
};

}  // namespace

void Convert(const std::shared_ptr<Document>& document, const Level& level, const Findings& findings,
             const DeviceColours& colours) {
    // The edits are made on the open document, and saving is left to the caller. There is no way
    // back: an error that a repair does not catch itself leaves the earlier edits in place.
    Mender(document, level, findings).Run(colours);
}

void WithdrawClaim(Document& document) {
    // The null level stands for no claim. The document information is still written, so the file
    // keeps valid metadata that says nothing of PDF/A.
    PutMetadata(document.File(), nullptr);
}

}  // namespace corvan::pdfa
