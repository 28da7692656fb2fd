/*
 * Converts between XFDF, the XML form of field values and annotations, and an FDFDocument, and
 * merges XFDF add, modify and delete commands into one. Import parses the XML, then walks its
 * fields and annotations and puts dictionary entries into the FDF document; export walks the
 * document's lists and emits elements. Both directions share the tables below, which pair an XFDF
 * word with a dictionary key or name, so a changed row changes reading and writing together.
 * Replies are linked in a second pass, once the annotations of the run exist, because a reply may
 * stand before the one it answers. Input that breaks a rule ends in a thrown Error.
 */
#include "forms/xfdf.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <set>
#include <sstream>
#include <string_view>

#include "content/object_reading.hpp"
#include "forms/xfdf_appearance.hpp"
#include "forms/xml_entities.hpp"
#include "runtime/strings.hpp"

namespace corvan::forms {

using engine::ObjKind;
using engine::Value;
namespace a = corvan::access;

namespace {

// Written on export. Reading goes by the root element's name and does not compare the namespace
// with this.
constexpr const char* kNamespace = "http://ns.adobe.com/xfdf/";

// Pairs an annotation's /Subtype with the name of its XFDF element.
struct TypeName {
    const char* subtype;
    const char* element;
};
// Searched by subtype on export and by element on import. The two treat a miss differently: export
// leaves out an annotation whose subtype has no row, while import throws on an element that has
// none.
constexpr TypeName kTypes[] = {
    {"Text", "text"},
    {"Link", "link"},
    {"FreeText", "freetext"},
    {"Line", "line"},
    {"Square", "square"},
    {"Circle", "circle"},
    {"Polygon", "polygon"},
    {"PolyLine", "polyline"},
    {"Highlight", "highlight"},
    {"Underline", "underline"},
    {"Squiggly", "squiggly"},
    {"StrikeOut", "strikeout"},
    {"Stamp", "stamp"},
    {"Caret", "caret"},
    {"Ink", "ink"},
    {"Popup", "popup"},
    {"FileAttachment", "fileattachment"},
    {"Sound", "sound"},
    {"Redact", "redact"},
    {"Watermark", "watermark"},
};

// The index of a word is its bit in /F, so the order must stay: "print" is at index 2 and stands
// for 1 << 2 = 4. The loops that use the table run to 10, its length, and must change with it.
constexpr const char* kFlagWords[] = {"invisible", "hidden",   "print",  "nozoom",       "norotate",
                                      "noview",    "readonly", "locked", "togglenoview", "lockedcontents"};

/// Attributes that are one text entry of the dictionary.
struct TextAttribute {
    // The XFDF side: an attribute's name or, in the tables of caret symbols and link highlights, a
    // word that the attribute may hold.
    const char* attribute;
    // The file's side: the key of the entry or, in those two word tables, the name stored as its
    // value.
    const char* key;
};
// Import stores these as text strings. Export also accepts an entry that holds a name. The rows
// are walked in order, so their order is that of the attributes in the output.
constexpr TextAttribute kTextAttributes[] = {{"name", "NM"},
                                             {"title", "T"},
                                             {"subject", "Subj"},
                                             {"date", "M"},
                                             {"creationdate", "CreationDate"},
                                             {"state", "State"},
                                             {"statemodel", "StateModel"},
                                             {"overlay-text", "OverlayText"}};
/// Attributes that are one name entry.
constexpr TextAttribute kNameAttributes[] = {{"icon", "Name"}, {"intent", "IT"}, {"caption-style", "CP"}};
/// Attributes that are one number entry.
constexpr TextAttribute kNumberAttributes[] = {{"opacity", "CA"},       {"rotation", "Rotate"},
                                               {"justification", "Q"},  {"leaderLength", "LL"},
                                               {"leaderExtend", "LLE"}, {"leader-offset", "LLO"}};
/// Attributes that are an array of numbers, written comma-separated.
constexpr TextAttribute kNumbersAttributes[] = {
    {"rect", "Rect"}, {"coords", "QuadPoints"}, {"fringe", "RD"}, {"callout", "CL"}};
/// Attributes that are a boolean entry, written yes or no.
constexpr TextAttribute kBooleanAttributes[] = {{"open", "Open"}, {"caption", "Cap"}, {"repeat", "Repeat"}};
/// A caret's symbol (/Sy): its name in XFDF and in the file.
constexpr TextAttribute kCaretSymbols[] = {{"paragraph", "P"}, {"none", "None"}};
/// A link's highlighting (/H): its name in XFDF and in the file.
constexpr TextAttribute kLinkHighlights[] = {{"none", "N"}, {"invert", "I"}, {"outline", "O"}, {"push", "P"}};

/// The file's name that `table` gives the XFDF word of `value`; a word it lacks is an error naming `what`.
template <size_t N>
const char* KeyOfWord(const TextAttribute (&table)[N], pugi::xml_attribute value, const char* what) {
    // The match is exact, letter case included. The returned pointer is to a literal of the table,
    // so it outlives the XML document that the word came from.
    for (const auto& known : table) {
        if (std::string_view(known.attribute) == value.value()) return known.key;
    }
    throw Error(std::string("The XFDF ") + what + " \"" + value.value() + "\" is unknown");
}

// An item that gives no number counts as 0 instead of being dropped, so that the items after it
// keep their places; callers tell coordinates apart by index.
std::vector<double> Numbers(ZDL_Obj array) {
    std::vector<double> numbers;
    for (int i = 0, n = a::Size(array); i < n; ++i) numbers.push_back(a::Number(a::At(array, i)).value_or(0));
    return numbers;
}

// The separator goes before each number but the first, so an empty list gives an empty string with
// no stray comma.
std::string Join(const std::vector<double>& numbers, const char* separator = ",") {
    std::string out;
    for (size_t i = 0; i < numbers.size(); ++i) out += (i ? separator : "") + DecimalText(numbers[i], 4);
    return out;
}

// Commas, semicolons and white space all separate, and a run of them counts as one, so "1,2;3,4"
// gives the flat list 1, 2, 3, 4. That lets a gesture, whose points are split by semicolons, go
// through the same parser as a rect. Empty text gives an empty list and no error here; how many
// numbers are needed is up to the caller. `what` serves the error message alone.
std::vector<double> ParseNumbers(const std::string& text, const char* what) {
    std::vector<double> numbers;
    std::string token;
    // Turns the token gathered so far into a number and clears it. With two separators in a row
    // the token is empty and nothing is added.
    auto flush = [&] {
        if (token.empty()) return;
        char* end = nullptr;
        const double value = std::strtod(token.c_str(), &end);
        // strtod stops at the first character it cannot use, so for "12pt" `end` points at the p
        // and the token is refused as a whole instead of being read as 12. It also accepts words
        // such as "inf" and "nan", which the test for a finite value keeps out of the document.
        if (end == token.c_str() || *end != '\0' || !std::isfinite(value))
            throw Error(std::string("The XFDF attribute \"") + what + "\" holds \"" + token + "\", not a number");
        numbers.push_back(value);
        token.clear();
    };
    for (char c : text) {
        if (c == ',' || c == ';' || c == ' ' || c == '\n' || c == '\t' || c == '\r') {
            flush();
        } else {
            token += c;
        }
    }
    // The last number has no separator after it, so the loop leaves it in `token`.
    flush();
    return numbers;
}

// The number of components picks the colour space: one is grey, three are RGB, four are CMYK, and
// another count leaves black. CMYK is converted by (1 - ink) * (1 - black): {0, 1, 1, 0} gives r =
// 1, g = 0, b = 0, hence "#FF0000", and {0, 0, 0, 0.5} gives 0.5 for each of the three, hence
// "#808080".
std::string ColourText(const std::vector<double>& c) {
    double r = 0, g = 0, b = 0;
    if (c.size() == 1) r = g = b = c[0];
    if (c.size() == 3) r = c[0], g = c[1], b = c[2];
    if (c.size() == 4) r = (1 - c[0]) * (1 - c[3]), g = (1 - c[1]) * (1 - c[3]), b = (1 - c[2]) * (1 - c[3]);
    // Room for the hash sign, six digits and the terminating zero. The clamp in `byte` keeps a
    // value within 0 to 255, so that a component outside 0 to 1 cannot need a third digit.
    char text[8];
    auto byte = [](double v) { return int(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    std::snprintf(text, sizeof text, "#%02X%02X%02X", byte(r), byte(g), byte(b));
    return text;
}

// The result has three components whatever the colour was before export, so a grey or CMYK colour
// that makes the round trip comes back as RGB. "#FF8000" gives 1, 128 / 255 (about 0.502) and 0.
std::vector<double> ParseColour(const std::string& text) {
    if (text.size() != 7 || text[0] != '#') throw Error("The XFDF colour \"" + text + "\" is not #RRGGBB");
    std::vector<double> c;
    for (int i = 0; i < 3; ++i) {
        char* end = nullptr;
        // The pairs start at 1, 3 and 5, behind the hash sign; the length check above guarantees
        // that each has two characters.
        const std::string part = text.substr(1 + 2 * i, 2);
        const long value = std::strtol(part.c_str(), &end, 16);
        if (*end != '\0') throw Error("The XFDF colour \"" + text + "\" is not #RRGGBB");
        c.push_back(value / 255.0);
    }
    return c;
}

// The cursor reaches the callback as an argument, so the data is assigned to a string declared
// outside it.
std::string StreamBytes(ZDL_Obj stream) {
    std::string bytes;
    Resolve(stream)->Visit([&](engine::ObjCursor& c) { bytes = c.StreamData(true, true); });
    return bytes;
}

// ---- Writing

void WriteAnnotation(pugi::xml_node parent, ZDL_Obj annot, const std::map<int, std::string>& names,
                     const char* element_name);

// Null means that XFDF has no element for the subtype, and XFDFFromFDF then skips the annotation.
const char* ElementOf(const std::string& subtype) {
    for (const auto& type : kTypes) {
        if (subtype == type.subtype) return type.element;
    }
    return nullptr;
}

/// The fit types of destinations, with the numbers each takes after the page, as XFDF names them.
struct FitType {
    // Serves both as the name in the destination array and as the name of the XFDF element.
    const char* name;
    // The attribute names in the order in which their numbers follow the fit name in the array.
    // The order carries meaning: for XYZ, item 2 is Left, item 3 is Top and item 4 is Zoom.
    std::vector<const char*> numbers;
};
// Built on the first call and kept for the rest of the run, so callers may hold the reference and
// iterators into it.
const std::vector<FitType>& FitTypes() {
    static const std::vector<FitType> kFits = {{"XYZ", {"Left", "Top", "Zoom"}},
                                               {"Fit", {}},
                                               {"FitH", {"Top"}},
                                               {"FitV", {"Left"}},
                                               {"FitR", {"Left", "Bottom", "Right", "Top"}},
                                               {"FitB", {}},
                                               {"FitBH", {"Top"}},
                                               {"FitBV", {"Left"}}};
    return kFits;
}

/// <Dest> of an explicit destination whose page is a number, as the FDF holds a link's; nothing for another.
void WriteDestination(pugi::xml_node parent, ZDL_Obj dest) {
    // The string and the name form both become a Named element. PutDestination brings either back
    // as a string.
    if (a::Kind(dest) == ObjKind::String || a::Kind(dest) == ObjKind::Name) {
        // A named destination, found by its name in the document it goes back into.
        const std::string name = a::Kind(dest) == ObjKind::Name ? a::Name(dest) : a::Bytes(dest).value_or("");
        parent.append_child("Dest").append_child("Named").append_attribute("Name") = name.c_str();
        return;
    }
    const auto page = a::Number(a::At(dest, 0));
    const std::string fit = a::Name(a::At(dest, 1));
    const auto type =
        std::find_if(FitTypes().begin(), FitTypes().end(), [&](const FitType& t) { return fit == t.name; });
    // A page that gives no number, such as a reference to a page object, or a fit type outside the
    // table ends here before a node is added. WriteLinkAction relies on that to tell that nothing
    // was written.
    if (!page || type == FitTypes().end()) return;
    pugi::xml_node node = parent.append_child("Dest").append_child(type->name);
    node.append_attribute("Page") = int(*page);
    for (size_t i = 0; i < type->numbers.size(); ++i) {
        // The numbers start at index 2, after the page and the fit name. One that is null or
        // missing gets no attribute, and PutDestination puts the null back: [0 /XYZ null 700 null]
        // becomes an XYZ element with Page and Top alone, and returns as the same array.
        if (auto n = a::Number(a::At(dest, int(i) + 2)))
            node.append_attribute(type->numbers[i]) = DecimalText(*n, 4).c_str();
    }
}

/// Puts the destination of <Dest> under `key` of `holder`, its page a number.
void PutDestination(ZDL_Obj holder, const char* key, pugi::xml_node dest) {
    // Looks at the first child alone. An empty Dest has none, its node name is then the empty
    // string, and the table lookup below ends in the error about an unknown destination.
    const pugi::xml_node node = dest.first_child();
    if (std::string_view(node.name()) == "Named")
        return a::Put(holder, key, Value::String(node.attribute("Name").as_string()));
    const auto type = std::find_if(FitTypes().begin(), FitTypes().end(),
                                   [&](const FitType& t) { return std::string_view(t.name) == node.name(); });
    if (type == FitTypes().end()) throw Error(std::string("The XFDF destination <") + node.name() + "> is unknown");
    const double page = ParseNumbers(node.attribute("Page").as_string(""), "Page").at(0);
    // The empty array is stored first and then fetched back, so that the items are appended to the
    // one that `holder` holds. The nested dictionaries further down are filled in the same way.
    a::Put(holder, key, Value::Array());
    const ZDL_Obj array = a::Get(holder, key);
    a::Append(array, Value::Number(page));
    a::Append(array, Value::Name(type->name));
    for (const char* number : type->numbers) {
        const auto value = node.attribute(number);
        // A missing attribute is stored as null instead of being skipped, since the numbers are
        // told apart by position: without it, an XYZ with Top alone would have its top read as its
        // left.
        a::Append(array, value ? Value::Number(ParseNumbers(value.value(), number).at(0)) : Value::Null());
    }
}

/// A link's highlighting, and the action it runs when it is one that names no object: a URI or a named action.
void WriteLinkAction(pugi::xml_node node, ZDL_Obj link) {
    const std::string highlight = a::NameAt(link, "H");
    // A highlight that is missing or not in the table matches no row and leaves the attribute out.
    for (const auto& known : kLinkHighlights) {
        if (highlight == known.key) node.append_attribute("Highlight") = known.attribute;
    }
    if (const ZDL_Obj dest = a::Get(link, "Dest")) WriteDestination(node, dest);
    const ZDL_Obj action = a::Get(link, "A");
    const std::string type = a::NameAt(action, "S");
    if (type == "GoTo" && a::Get(action, "D")) {
        pugi::xml_node activation = node.append_child("OnActivation");
        pugi::xml_node go = activation.append_child("Action").append_child("GoTo");
        WriteDestination(go, a::Get(action, "D"));
        // WriteDestination adds nothing for a destination that XFDF cannot give, so the child is
        // checked afterwards and the whole OnActivation is taken out again instead of being left
        // empty.
        if (!go.first_child()) node.remove_child(activation);
    }
    // A GoTo action, dealt with above, leaves here too, as does a link without an action. For the
    // two types that go on, the type is also the element's name.
    if (type != "URI" && type != "Named") return;
    pugi::xml_node step = node.append_child("OnActivation").append_child("Action").append_child(type.c_str());
    step.append_attribute("Name") =
        (type == "URI" ? a::Bytes(a::Get(action, "URI")).value_or("") : a::NameAt(action, "N")).c_str();
}

/// The action of a link's <OnActivation>, if it is one XFDF gives without naming objects of the file.
void ReadLinkAction(pugi::xml_node node, ZDL_Obj link) {
    if (auto value = node.attribute("Highlight")) {
        a::Put(link, "H", Value::Name(KeyOfWord(kLinkHighlights, value, "link highlight")));
    }
    if (auto dest = node.child("Dest")) PutDestination(link, "Dest", dest);
    const pugi::xml_node action = node.child("OnActivation").child("Action");
    // A GoTo with a destination takes precedence and returns. One without a Dest falls through to
    // the other two kinds of action.
    if (auto go = action.child("GoTo"); go && go.child("Dest")) {
        a::Put(link, "A", Value::Dict());
        a::Put(a::Get(link, "A"), "Type", Value::Name("Action"));
        a::Put(a::Get(link, "A"), "S", Value::Name("GoTo"));
        PutDestination(a::Get(link, "A"), "D", go.child("Dest"));
        return;
    }
    const pugi::xml_node uri = action.child("URI"), named = action.child("Named");
    // With neither element present, /A is left unset instead of being made as an empty action. If
    // both are there, the URI is used.
    if (!uri && !named) return;
    a::Put(link, "A", Value::Dict());
    const ZDL_Obj made = a::Get(link, "A");
    a::Put(made, "Type", Value::Name("Action"));
    if (uri) {
        a::Put(made, "S", Value::Name("URI"));
        a::Put(made, "URI", Value::String(corvan::UriOfIri(uri.attribute("Name").as_string())));
    } else {
        a::Put(made, "S", Value::Name("Named"));
        a::Put(made, "N", Value::Name(named.attribute("Name").as_string()));
    }
}

// Adds one element under `parent` and fills it from the dictionary. Attributes may be appended
// after children, as for "file" and "flags", because pugixml keeps the two in separate lists.
// `names` maps object numbers to /NM and serves replies. The element's name comes from the caller,
// which lets a nested popup be written as such whatever its own subtype.
void WriteAnnotation(pugi::xml_node parent, ZDL_Obj annot, const std::map<int, std::string>& names,
                     const char* element_name) {
    // Most keys that an element may carry are missing from an annotation: one look at its keys spares a lookup
    // of each, which was most of the cost of a large export.
    std::set<std::string> present;
    Resolve(annot)->Visit([&](engine::ObjCursor& c) {
        for (auto& key : c.Keys()) present.insert(std::move(key));
    });
    const auto get = [&](const std::string& key) { return present.count(key) ? a::Get(annot, key) : nullptr; };
    pugi::xml_node node = parent.append_child(element_name);
    // ReadAnnotation requires a page, so the attribute is written even when the annotation has
    // none, as page 0.
    node.append_attribute("page") = int(a::Number(get("Page")).value_or(0));
    for (const auto& attr : kTextAttributes) {
        // A state written as a name by other writers is still the state.
        const ZDL_Obj value = get(attr.key);
        if (auto text = a::Text(value)) {
            node.append_attribute(attr.attribute) = text->c_str();
        } else if (a::Kind(value) == ObjKind::Name) {
            node.append_attribute(attr.attribute) = a::Name(value).c_str();
        }
    }
    for (const auto& attr : kNameAttributes) {
        const std::string name = a::Name(get(attr.key));
        if (!name.empty()) node.append_attribute(attr.attribute) = name.c_str();
    }
    for (const auto& attr : kNumberAttributes) {
        if (auto n = a::Number(get(attr.key))) node.append_attribute(attr.attribute) = DecimalText(*n, 4).c_str();
    }
    for (const auto& attr : kNumbersAttributes) {
        const auto numbers = Numbers(get(attr.key));
        if (!numbers.empty()) node.append_attribute(attr.attribute) = Join(numbers).c_str();
    }
    for (const auto& attr : kBooleanAttributes) {
        // The optional keeps a missing entry apart from a false one: the first writes nothing, the
        // second writes "no".
        if (auto value = a::Bool(get(attr.key))) node.append_attribute(attr.attribute) = *value ? "yes" : "no";
    }
    // One array in the file becomes two attributes here, and ReadAnnotation joins them again.
    // Another count than two writes neither.
    if (const auto co = Numbers(get("CO")); co.size() == 2) {
        node.append_attribute("caption-offset-h") = DecimalText(co[0], 4).c_str();
        node.append_attribute("caption-offset-v") = DecimalText(co[1], 4).c_str();
    }
    const std::string symbol = a::Name(get("Sy"));
    for (const auto& known : kCaretSymbols) {
        if (symbol == known.key) node.append_attribute("symbol") = known.attribute;
    }
    if (std::string_view(element_name) == "link") WriteLinkAction(node, annot);
    if (const auto c = Numbers(get("C")); !c.empty()) node.append_attribute("color") = ColourText(c).c_str();
    if (const auto c = Numbers(get("IC")); !c.empty()) node.append_attribute("interior-color") = ColourText(c).c_str();
    // Flags of 0 give no attribute at all. Otherwise the words follow in bit order: 196 is 4 + 64
    // + 128, that is bits 2, 6 and 7, and gives "print,readonly,locked". Bits from 10 up have no
    // word and are left out.
    if (const uint32_t flags = uint32_t(a::Number(get("F")).value_or(0))) {
        std::string words;
        for (int bit = 0; bit < 10; ++bit) {
            if (flags & (1u << bit)) words += (words.empty() ? "" : ",") + std::string(kFlagWords[bit]);
        }
        node.append_attribute("flags") = words.c_str();
    }
    const ZDL_Obj bs = get("BS");
    if (auto w = a::NumberAt(bs, "W")) node.append_attribute("width") = DecimalText(*w, 4).c_str();
    // A /BS takes precedence over /Border. Without that test, an annotation with both would get
    // its width twice.
    if (const ZDL_Obj border = get("Border"); !bs && a::Size(border) >= 3) {
        // The older /Border [h v width dashes] is the same border: a link of width 0 shows none.
        node.append_attribute("width") = DecimalText(a::Number(a::At(border, 2)).value_or(1), 4).c_str();
        if (const auto d = Numbers(a::At(border, 3)); !d.empty()) {
            // The cloudy branch below writes a style of its own. Writing "dash" here as well would
            // give the element two attributes of one name, which is not well-formed XML. The
            // dashes are written in either case.
            if (a::NameAt(get("BE"), "S") != "C") node.append_attribute("style") = "dash";
            node.append_attribute("dashes") = Join(d).c_str();
        }
    }
    // The reverse of the map in ReadAnnotation, except that "cloudy" is missing here, because it
    // comes from /BE and not from a style of /BS.
    static const std::map<std::string, std::string> kStyles = {
        {"S", "solid"}, {"D", "dash"}, {"B", "bevelled"}, {"I", "inset"}, {"U", "underline"}};
    const ZDL_Obj be = get("BE");
    // The effect is tested before the style of /BS, since XFDF has one style attribute for both.
    // The style beneath it survives through the dashes: ReadAnnotation makes a cloudy border
    // dashed when they are present.
    if (a::NameAt(be, "S") == "C") {
        // A cloudy border is a border effect (/BE), drawn with the border's width.
        node.append_attribute("style") = "cloudy";
        node.append_attribute("intensity") = DecimalText(a::NumberAt(be, "I").value_or(0), 4).c_str();
    } else if (auto style = kStyles.find(a::NameAt(bs, "S")); style != kStyles.end()) {
        node.append_attribute("style") = style->second.c_str();
    }
    // Written whatever the style is, which is how a cloudy border with a dashed line keeps its
    // dashes.
    if (const auto d = Numbers(a::Get(bs, "D")); !d.empty()) node.append_attribute("dashes") = Join(d).c_str();
    // /L is one array of x and y of the start, then x and y of the end: items 0 and 1 go to
    // "start", items 2 and 3 to "end".
    if (const auto l = Numbers(get("L")); l.size() == 4) {
        node.append_attribute("start") = (DecimalText(l[0], 4) + "," + DecimalText(l[1], 4)).c_str();
        node.append_attribute("end") = (DecimalText(l[2], 4) + "," + DecimalText(l[3], 4)).c_str();
    }
    if (const ZDL_Obj le = get("LE"); a::Size(le) == 2) {
        node.append_attribute("head") = a::Name(a::At(le, 0)).c_str();
        node.append_attribute("tail") = a::Name(a::At(le, 1)).c_str();
    } else if (a::Kind(le) == ObjKind::Name) {
        // A free text's callout has one end: its /LE is one name.
        node.append_attribute("head") = a::Name(le).c_str();
    }
    if (const ZDL_Obj irt = get("IRT")) {
        // A reply names its target by /NM, but the file points at the object, so the name is
        // looked up by object number. A target without a name is not in the map, and then no
        // "inreplyto" is written.
        if (auto name = names.find(a::NumberOf(irt)); name != names.end())
            node.append_attribute("inreplyto") = name->second.c_str();
        if (a::Name(get("RT")) == "Group") node.append_attribute("replyType") = "group";
    }
    if (const auto v = Numbers(get("Vertices")); !v.empty()) node.append_child("vertices").text() = Join(v).c_str();
    if (const ZDL_Obj ink = get("InkList"); a::Size(ink) > 0) {
        pugi::xml_node list = node.append_child("inklist");
        for (int i = 0; i < a::Size(ink); ++i) {
            const auto points = Numbers(a::At(ink, i));
            std::string gesture;
            // Steps through the points in pairs, a comma within a pair and a semicolon between
            // pairs: 1, 2, 3, 4 gives "1,2;3,4". The test on k + 1 leaves out a last number that
            // has no partner instead of reading past the end.
            for (size_t k = 0; k + 1 < points.size(); k += 2)
                gesture += (k ? ";" : "") + DecimalText(points[k], 4) + "," + DecimalText(points[k + 1], 4);
            list.append_child("gesture").text() = gesture.c_str();
        }
    }
    if (auto contents = a::Text(get("Contents"))) node.append_child("contents").text() = contents->c_str();
    if (const ZDL_Obj rc = get("RC")) {
        // Rich text may be held as a string or, when long, as a stream; both end up in the same
        // element.
        const std::string rich = a::Kind(rc) == ObjKind::Stream ? StreamBytes(rc) : a::Text(rc).value_or("");
        pugi::xml_document fragment;
        pugi::xml_node holder = node.append_child("contents-richtext");
        // Line ends stay as the rich text has them, so that the text brought back in is the same.
        const unsigned options = (pugi::parse_default | pugi::parse_ws_pcdata) & ~pugi::parse_eol;
        // Rich text that parses is copied in as child elements. Text that is no XML document fails
        // here and goes in below as plain text, which pugixml escapes, so the export stays
        // well-formed either way.
        if (fragment.load_buffer(rich.data(), rich.size(), options)) {
            for (pugi::xml_node child : fragment.children()) holder.append_copy(child);
        } else {
            holder.text() = rich.c_str();
        }
    }
    if (auto da = a::Text(get("DA"))) node.append_child("defaultappearance").text() = da->c_str();
    if (auto ds = a::Text(get("DS"))) node.append_child("defaultstyle").text() = ds->c_str();
    if (const ZDL_Obj fs = get("FS"); a::IsDict(fs)) {
        // /UF, the Unicode file name, is preferred and /F is the fallback.
        if (auto file = a::TextAt(fs, "UF").has_value() ? a::TextAt(fs, "UF") : a::TextAt(fs, "F"))
            node.append_attribute("file") = file->c_str();
        const ZDL_Obj ef = a::Get(fs, "EF");
        ZDL_Obj stream = a::Get(ef, "F");
        // The embedded stream may be under either key. If neither holds one, the element keeps its
        // "file" attribute and gets no data.
        if (a::Kind(stream) != ObjKind::Stream) stream = a::Get(ef, "UF");
        if (a::Kind(stream) == ObjKind::Stream) {
            const std::string bytes = StreamBytes(stream);
            pugi::xml_node data = node.append_child("data");
            data.append_attribute("MODE") = "RAW";
            data.append_attribute("encoding") = "hex";
            // The length counts the bytes themselves; the hex text that follows has two digits for
            // each.
            data.append_attribute("length") = unsigned(bytes.size());
            data.text() = Hex(bytes).c_str();
        }
    }
    // The same kind of data element as for a file, plus what is needed to play the samples. The
    // sample encoding, /E, is not written; ReadAnnotation derives it from the bits.
    if (const ZDL_Obj sound = get("Sound"); a::Kind(sound) == ObjKind::Stream) {
        const std::string bytes = StreamBytes(sound);
        pugi::xml_node data = node.append_child("data");
        data.append_attribute("MODE") = "RAW";
        data.append_attribute("encoding") = "hex";
        data.append_attribute("length") = unsigned(bytes.size());
        if (auto rate = a::NumberAt(sound, "R")) data.append_attribute("rate") = DecimalText(*rate, 4).c_str();
        if (auto channels = a::NumberAt(sound, "C")) data.append_attribute("channels") = int(*channels);
        if (auto bits = a::NumberAt(sound, "B")) data.append_attribute("bits") = int(*bits);
        data.text() = Hex(bytes).c_str();
    }
    if (const ZDL_Obj ap = get("AP"); a::IsDict(ap))
        node.append_child("appearance").text() = EncodeAppearance(ap).c_str();
    // A popup has no popup of its own: one that names one (itself, in a damaged file) is not followed.
    const ZDL_Obj popup = get("Popup");
    // Since the nested call passes "popup", it fails this test itself, and so the recursion ends
    // after one level even if popups refer to each other in a ring.
    if (a::IsDict(popup) && std::string_view(element_name) != "popup") WriteAnnotation(node, popup, names, "popup");
}

// Names and strings are both written as a value element, so on import a name comes back as a text
// string. A value of a kind not handled here writes nothing, and the field element is then left
// with its name and kids.
void WriteFieldValue(pugi::xml_node node, ZDL_Obj field) {
    const ZDL_Obj value = a::Get(field, "V");
    if (a::IsArray(value)) {
        for (int k = 0; k < a::Size(value); ++k)
            node.append_child("value").text() =
                (a::Kind(a::At(value, k)) == ObjKind::Name ? a::Name(a::At(value, k))
                                                           : a::Text(a::At(value, k)).value_or(""))
                    .c_str();
    } else if (a::Kind(value) == ObjKind::Name) {
        node.append_child("value").text() = a::Name(value).c_str();
    } else if (a::Kind(value) == ObjKind::String) {
        node.append_child("value").text() = a::Text(value).value_or("").c_str();
    } else if (a::Kind(value) == ObjKind::Stream) {
        node.append_child("value-richtext").text() = StreamBytes(value).c_str();
    }
}

/// The fields of `array` and their kids as nested <field> elements; the walk keeps its own stack, since a field
/// tree may nest as deep as its file likes.
void WriteFields(pugi::xml_node parent, ZDL_Obj array, a::Visited& seen) {
    // One open array of the walk: `parent` is the element its fields go under and `next` the index
    // of the field to visit next.
    struct Level {
        pugi::xml_node parent;
        ZDL_Obj array;
        int next;
    };
    std::vector<Level> path{{parent, array, 0}};
    while (!path.empty()) {
        // The reference points into `path` and is invalid once push_back below moves the vector's
        // storage. So the index is advanced and the parent used before that, and the push is the
        // last step of the turn.
        Level& level = path.back();
        if (level.next >= a::Size(level.array)) {
            path.pop_back();
            continue;
        }
        const ZDL_Obj field = a::At(level.array, level.next++);
        // `seen` covers the whole export: a field reached a second time is skipped, which also
        // ends a /Kids that leads back to an ancestor. The index has already moved on, so the skip
        // cannot loop.
        if (!a::IsDict(field) || !seen.First(field)) continue;
        pugi::xml_node node = level.parent.append_child("field");
        node.append_attribute("name") = a::TextAt(field, "T").value_or("").c_str();
        WriteFieldValue(node, field);
        // Pushed even for a field without kids; the next turn then finds nothing in it and pops
        // it. Because the kids go on top, they are finished before the field's next sibling.
        path.push_back({node, a::Get(field, "Kids"), 0});
    }
}

// ---- Reading

Value TextValue(const std::string& text) {
    return Value::TextString(text);
}

// Export writes yes or no; true and false are accepted as well. Other text, including other letter
// case, is an error that names the attribute.
bool ParseYesNo(pugi::xml_attribute value) {
    const std::string_view text = value.value();
    if (text == "yes" || text == "true") return true;
    if (text == "no" || text == "false") return false;
    throw Error(std::string("The XFDF attribute \"") + value.name() + "\" is yes or no, not \"" + value.value() + "\"");
}

// The reverse of the loop over kFlagWords in WriteAnnotation: "print, locked" gives 4 | 128 = 132.
// Empty words are passed over, so empty text gives 0, while an unknown word is refused instead of
// being lost.
uint32_t ParseFlags(const std::string& text) {
    uint32_t flags = 0;
    std::stringstream in(text);
    std::string word;
    while (std::getline(in, word, ',')) {
        // For a word of spaces alone, find_first_not_of gives npos and the erase clears the word.
        // In the next line npos + 1 wraps to 0, which on an empty string erases nothing.
        word.erase(0, word.find_first_not_of(' '));
        word.erase(word.find_last_not_of(' ') + 1);
        if (word.empty()) continue;
        bool known = false;
        for (int bit = 0; bit < 10; ++bit) {
            if (word == kFlagWords[bit]) flags |= 1u << bit, known = true;
        }
        if (!known) throw Error("The XFDF flag \"" + word + "\" is unknown");
    }
    return flags;
}

/// Makes an annotation dictionary of `node` in the FDF document; gives it, or null for an element that is none.
ZDL_Obj ReadAnnotation(Document& document, pugi::xml_node node, std::map<std::string, ZDL_Obj>& by_name,
                       std::vector<std::pair<ZDL_Obj, std::string>>& replies, int inherited_page) {
    // Builds the dictionary from the shared tables first, then from the attributes and children
    // that need handling of their own. `by_name` and `replies` gather over all calls of one run:
    // this method records who answers whom but does not set /IRT, which its callers do at the end.
    // The annotation is not put into the document's list here either; that too is left to the
    // callers.
    const char* subtype = nullptr;
    for (const auto& type : kTypes) {
        if (std::string(node.name()) == type.element) subtype = type.subtype;
    }
    // An unknown element throws. Comments and text nodes have no name in the table either, so
    // callers pass over nodes that are not elements before they call.
    if (!subtype) throw Error(std::string("The XFDF element <") + node.name() + "> is no annotation");
    const ZDL_Obj annot = a::NewObject(document, Value::Dict());
    a::Put(annot, "Type", Value::Name("Annot"));
    a::Put(annot, "Subtype", Value::Name(subtype));
    const pugi::xml_attribute page = node.attribute("page");
    const double page_number = page ? std::atof(page.value()) : inherited_page;
    // Callers pass -1 for a top-level annotation, which means that there is no page to inherit. A
    // nested popup gets its parent's page and may leave the attribute out.
    if (!page && inherited_page < 0) throw Error(std::string("The XFDF <") + node.name() + "> has no page");
    // Pages count from 0 and are whole, so -1 and 1.5 are both refused.
    if (page_number < 0 || page_number != std::floor(page_number)) throw Error("An XFDF page is a number from 0");
    a::Put(annot, "Page", Value::Number(page_number));
    for (const auto& attr : kTextAttributes) {
        if (auto value = node.attribute(attr.attribute)) a::Put(annot, attr.key, TextValue(value.value()));
    }
    for (const auto& attr : kNameAttributes) {
        if (auto value = node.attribute(attr.attribute)) a::Put(annot, attr.key, Value::Name(value.value()));
    }
    for (const auto& attr : kNumberAttributes) {
        if (auto value = node.attribute(attr.attribute)) {
            const auto n = ParseNumbers(value.value(), attr.attribute);
            // ParseNumbers accepts lists, so "1,2" or an empty attribute gets this far and must be
            // refused here.
            if (n.size() != 1) throw Error(std::string("The XFDF attribute \"") + attr.attribute + "\" is one number");
            a::Put(annot, attr.key, Value::Number(n[0]));
        }
    }
    for (const auto& attr : kNumbersAttributes) {
        if (auto value = node.attribute(attr.attribute)) {
            const auto n = ParseNumbers(value.value(), attr.attribute);
            if (std::string(attr.key) == "Rect" && n.size() != 4) throw Error("An XFDF rect has four numbers");
            a::Put(annot, attr.key, Value::Numbers(n));
        }
    }
    for (const auto& attr : kBooleanAttributes) {
        if (auto value = node.attribute(attr.attribute)) a::Put(annot, attr.key, Value::Bool(ParseYesNo(value)));
    }
    // One of the two is enough; the other then counts as 0, since /CO needs both.
    if (node.attribute("caption-offset-h") || node.attribute("caption-offset-v")) {
        const double h = ParseNumbers(node.attribute("caption-offset-h").as_string("0"), "caption-offset-h").at(0);
        const double v = ParseNumbers(node.attribute("caption-offset-v").as_string("0"), "caption-offset-v").at(0);
        a::Put(annot, "CO", Value::Numbers({h, v}));
    }
    if (auto value = node.attribute("symbol")) {
        a::Put(annot, "Sy", Value::Name(KeyOfWord(kCaretSymbols, value, "symbol")));
    }
    if (std::string_view(subtype) == "Link") ReadLinkAction(node, annot);
    if (auto value = node.attribute("color")) a::Put(annot, "C", Value::Numbers(ParseColour(value.value())));
    if (auto value = node.attribute("interior-color")) a::Put(annot, "IC", Value::Numbers(ParseColour(value.value())));
    if (auto value = node.attribute("flags")) a::Put(annot, "F", Value::Number(ParseFlags(value.value())));
    // Any one of the three makes a /BS, and it holds just the entries that were given: a width
    // alone gives a dictionary with /W and no /S.
    if (node.attribute("width") || node.attribute("style") || node.attribute("dashes")) {
        a::Put(annot, "BS", Value::Dict());
        const ZDL_Obj bs = a::Get(annot, "BS");
        if (auto w = node.attribute("width")) a::Put(bs, "W", Value::Number(ParseNumbers(w.value(), "width").at(0)));
        // "cloudy" is listed so that it passes as a known style; its value is the line style used
        // beneath the effect when there are no dashes.
        static const std::map<std::string, std::string> kStyles = {
            {"solid", "S"}, {"dash", "D"}, {"bevelled", "B"}, {"inset", "I"}, {"underline", "U"}, {"cloudy", "S"}};
        if (auto s = node.attribute("style")) {
            const auto found = kStyles.find(s.value());
            if (found == kStyles.end()) throw Error(std::string("The XFDF style \"") + s.value() + "\" is unknown");
            // A cloudy border is drawn in the border's own style: dashed when it has dashes.
            const bool cloudy = std::string_view(s.value()) == "cloudy";
            // For example, style "cloudy" with dashes "3,2" gives /S /D, /D [3 2] and a /BE with
            // /S /C. WriteAnnotation looks at /BE first and so writes "cloudy" and the dashes
            // again.
            a::Put(bs, "S", Value::Name(cloudy && node.attribute("dashes") ? "D" : found->second));
            if (cloudy) {
                a::Put(annot, "BE", Value::Dict());
                a::Put(a::Get(annot, "BE"), "S", Value::Name("C"));
                if (auto i = node.attribute("intensity"))
                    a::Put(a::Get(annot, "BE"), "I", Value::Number(ParseNumbers(i.value(), "intensity").at(0)));
            }
        }
        if (auto d = node.attribute("dashes")) {
            const auto dashes = ParseNumbers(d.value(), "dashes");
            // all_of is true for an empty list, so a dashes attribute without numbers is refused
            // by the same test as one of zeros.
            if (std::all_of(dashes.begin(), dashes.end(), [](double v) { return v == 0; }) ||
                std::any_of(dashes.begin(), dashes.end(), [](double v) { return v < 0; }))
                throw Error("The XFDF dashes are lengths of 0 or more, not all 0");
            a::Put(bs, "D", Value::Numbers(dashes));
        }
    }
    if (node.attribute("start") && node.attribute("end")) {
        auto l = ParseNumbers(node.attribute("start").value(), "start");
        const auto end = ParseNumbers(node.attribute("end").value(), "end");
        if (l.size() != 2 || end.size() != 2) throw Error("An XFDF line's start and end are two numbers each");
        // Joined into the single array of /L, start first: "10,20" and "110,20" give [10 20 110
        // 20].
        l.insert(l.end(), end.begin(), end.end());
        a::Put(annot, "L", Value::Numbers(l));
    }
    // A free text has one line end, stored as a name. The other types store a pair, in which a
    // missing end must still take its place, as /None, to keep head and tail apart.
    if (std::string_view(subtype) == "FreeText") {
        if (auto head = node.attribute("head")) a::Put(annot, "LE", Value::Name(head.value()));
    } else if (node.attribute("head") || node.attribute("tail")) {
        a::Put(annot, "LE", Value::Array());
        a::Append(a::Get(annot, "LE"), Value::Name(node.attribute("head").as_string("None")));
        a::Append(a::Get(annot, "LE"), Value::Name(node.attribute("tail").as_string("None")));
    }
    if (auto irt = node.attribute("inreplyto")) {
        // The target may not have been read yet, or may be in the document already, so its name is
        // kept until all annotations are known.
        replies.emplace_back(annot, irt.value());
        if (std::string(node.attribute("replyType").as_string()) == "group") a::Put(annot, "RT", Value::Name("Group"));
    }
    if (auto v = node.child("vertices"))
        a::Put(annot, "Vertices", Value::Numbers(ParseNumbers(v.text().get(), "vertices")));
    if (auto ink = node.child("inklist")) {
        a::Put(annot, "InkList", Value::Array());
        // Each gesture becomes an array of its own inside /InkList, so separate strokes are not
        // joined by a line.
        for (pugi::xml_node gesture : ink.children("gesture"))
            a::Append(a::Get(annot, "InkList"), Value::Numbers(ParseNumbers(gesture.text().get(), "gesture")));
    }
    if (auto contents = node.child("contents")) a::Put(annot, "Contents", TextValue(contents.text().get()));
    if (auto rich = node.child("contents-richtext")) {
        std::ostringstream xml;
        // Prints the children and not the holder, so that the wrapping element does not become
        // part of the rich text. The raw format adds no indentation or line breaks, which would
        // show up as text.
        for (pugi::xml_node child : rich.children()) child.print(xml, "", pugi::format_raw);
        a::Put(annot, "RC", TextValue(xml.str()));
        if (!node.child("contents")) {
            a::Put(annot, "Contents", TextValue(rich.text().get()[0] ? rich.text().get() : rich.child_value()));
        }
    }
    if (auto da = node.child("defaultappearance")) a::Put(annot, "DA", TextValue(da.text().get()));
    if (auto ds = node.child("defaultstyle")) a::Put(annot, "DS", TextValue(ds.text().get()));
    // The same element means two things: for a sound it holds the samples, for the other types the
    // bytes of an attached file.
    if (auto data = node.child("data"); data && std::string_view(subtype) == "Sound") {
        const std::string bytes = FromHex(data.text().get(), "The XFDF data");
        const ZDL_Obj stream = a::NewObject(document, Value::Dict());
        a::Put(stream, "Type", Value::Name("Sound"));
        // The defaults stand in for missing attributes: a rate of 8000 and, below, samples of 8
        // bits. The channels are left unset when they are not given.
        a::Put(stream, "R", Value::Number(ParseNumbers(data.attribute("rate").as_string("8000"), "rate").at(0)));
        if (auto channels = data.attribute("channels"))
            a::Put(stream, "C", Value::Number(ParseNumbers(channels.value(), "channels").at(0)));
        const double bits = ParseNumbers(data.attribute("bits").as_string("8"), "bits").at(0);
        a::Put(stream, "B", Value::Number(bits));
        // XFDF names no sample format: samples of one byte are unsigned, wider ones signed, as sounds are made here.
        a::Put(stream, "E", Value::Name(bits == 8 ? "Raw" : "Signed"));
        content::StoreCompressed(document, a::NumberOf(stream), bytes);
        // The stream is an object of its own, and the annotation refers to it by number.
        a::Put(annot, "Sound", Value::Reference(a::NumberOf(stream)));
    } else if (auto data = node.child("data")) {
        const std::string bytes = FromHex(data.text().get(), "The XFDF data");
        const ZDL_Obj stream = a::NewObject(document, Value::Dict());
        a::Put(stream, "Type", Value::Name("EmbeddedFile"));
        a::Put(stream, "Params", Value::Dict());
        a::Put(a::Get(stream, "Params"), "Size", Value::Number(double(bytes.size())));
        Resolve(stream)->Visit([&](engine::ObjCursor& c) {
            c.SetStreamData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        });
        // Builds the chain from annotation to file: /FS refers to the file specification, whose
        // /EF refers to the stream with the bytes.
        const ZDL_Obj fs = a::NewObject(document, Value::Dict());
        a::Put(fs, "Type", Value::Name("Filespec"));
        const std::string file = node.attribute("file").as_string("attachment");
        a::Put(fs, "F", Value::String(file));
        a::Put(fs, "UF", TextValue(file));
        a::Put(fs, "EF", Value::Dict());
        // Both keys refer to the one stream, so that a reader that looks under either finds the
        // file and the bytes are stored once.
        a::Put(a::Get(fs, "EF"), "F", Value::Reference(a::NumberOf(stream)));
        a::Put(a::Get(fs, "EF"), "UF", Value::Reference(a::NumberOf(stream)));
        a::Put(annot, "FS", Value::Reference(a::NumberOf(fs)));
    }
    if (auto appearance = node.child("appearance")) DecodeAppearance(document, annot, appearance.text().get());
    // Makes the annotation findable for replies. If two share a name, the one read later is found.
    if (auto name = a::TextAt(annot, "NM")) by_name[*name] = annot;
    // A popup inside a popup is not read, so the recursion goes one level deep, as it does in
    // WriteAnnotation.
    if (auto popup = node.child("popup"); popup && std::string(subtype) != "Popup") {
        // The popup shares `by_name` and `replies` with its parent. Its own page attribute, if it
        // has one, takes precedence over the inherited page.
        const ZDL_Obj made = ReadAnnotation(document, popup, by_name, replies, int(page_number));
        // The two are linked in both directions. The callers find the popup again through /Popup
        // and put it into the list as well.
        a::Put(made, "Parent", Value::Reference(a::NumberOf(annot)));
        a::Put(annot, "Popup", Value::Reference(a::NumberOf(made)));
    }
    return annot;
}

/// Deeper than any form nests its fields; each level's full name holds all above it.
constexpr int kMaxFieldDepth = 1000;

/// The values of the <field> elements below `top`, nested or not; the walk keeps its own stack.
void ReadFields(const FDFDocument& fdf, pugi::xml_node top) {
    struct Pending {
        pugi::xml_node field;
        // The full name of the fields above, joined by dots; empty at the top level.
        std::string prefix;
        int depth;
    };
    std::vector<Pending> pending;
    for (pugi::xml_node field : top.children("field")) pending.push_back({field, "", 0});
    // The stack is taken from its back, so the order is turned round to have the first field of
    // the document come out first.
    std::reverse(pending.begin(), pending.end());
    while (!pending.empty()) {
        // This must be a copy: pop_back in the next line destroys the element, and references into
        // it would dangle.
        const auto [field, prefix, depth] = pending.back();
        pending.pop_back();
        if (depth >= kMaxFieldDepth) {
            throw Error("The XFDF's fields nest deeper than " + std::to_string(kMaxFieldDepth) + " levels");
        }
        const std::string part = field.attribute("name").as_string();
        if (part.empty()) throw Error("An XFDF field has no name");
        // A field "city" inside "address" becomes "address.city". An empty part is refused above,
        // as it would leave two dots in a row or one at an end.
        const std::string name = prefix.empty() ? part : prefix + "." + part;
        std::vector<std::string> values;
        for (pugi::xml_node value : field.children("value")) values.emplace_back(value.text().get());
        if (auto rich = field.child("value-richtext")) values.emplace_back(rich.text().get());
        // A field without a value of its own is not looked up in the document; it still lends its
        // name to its kids below.
        if (!values.empty()) {
            const ZDL_Obj node = fdf.Field(name, true);
            // One value is stored as a plain string, and several as an array, the form that
            // WriteFieldValue turns back into one element per item.
            if (values.size() == 1) {
                a::Put(node, "V", TextValue(values[0]));
            } else {
                a::Put(node, "V", Value::Array());
                for (const auto& v : values) a::Append(a::Get(node, "V"), TextValue(v));
            }
        }
        const size_t before = pending.size();
        for (pugi::xml_node kid : field.children("field")) pending.push_back({kid, name, depth + 1});
        // Only the kids just added are reversed; what was pending before stays as it was. Kids x
        // and y end up as y, x, so x is taken next, then the kids of x, and then y.
        std::reverse(pending.begin() + long(before), pending.end());
    }
}

// The entity check runs before pugixml sees the text. Import and the merging of commands both come
// through here, so the same rules hold for both.
pugi::xml_document Parse(const std::string& xml) {
    pugi::xml_document doc;
    // No DTD is read: pugixml expands no external entity and knows only the XML's own five.
    RequireOwnEntities(xml, "The XFDF");
    // parse_ws_pcdata_single keeps white space that is an element's sole content, so a value of
    // one space survives, while the indentation between elements is dropped.
    const auto parsed = doc.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!parsed) throw Error(std::string("The XFDF is not well-formed XML: ") + parsed.description());
    if (std::string(doc.document_element().name()) != "xfdf") throw Error("The XML is not XFDF: its root is no <xfdf>");
    return doc;
}

void ReadAnnots(FDFDocument& fdf, pugi::xml_node annots) {
    std::map<std::string, ZDL_Obj> by_name;
    std::vector<std::pair<ZDL_Obj, std::string>> replies;
    const ZDL_Obj list = fdf.Annots(true);
    // Annotations already in the list are entered first, so that replies can refer to them. One
    // read from the XML under the same name then takes the entry over.
    for (int i = 0, n = a::Size(list); i < n; ++i) {
        if (auto name = a::TextAt(a::At(list, i), "NM")) by_name[*name] = a::At(list, i);
    }
    for (pugi::xml_node node : annots.children()) {
        // Comments and other nodes that are not elements would make ReadAnnotation throw.
        if (node.type() != pugi::node_element) continue;
        const ZDL_Obj annot = ReadAnnotation(fdf.Doc(), node, by_name, replies, -1);
        a::Append(list, Value::Reference(a::NumberOf(annot)));
        // A popup is read as part of its parent, but it is an annotation too and needs an entry of
        // its own in the list.
        if (const ZDL_Obj popup = a::Get(annot, "Popup")) a::Append(list, Value::Reference(a::NumberOf(popup)));
    }
    for (const auto& [annot, target] : replies) {
        const auto found = by_name.find(target);
        // A reply whose target is not found stays in the document without /IRT; it is not an
        // error.
        if (found != by_name.end()) a::Put(annot, "IRT", Value::Reference(a::NumberOf(found->second)));
    }
}

}  // namespace

XFDFOptions ParseXFDFOptions(const std::string& text) {
    XFDFOptions options;
    // Empty text means the defaults of XFDFOptions; it is not valid JSON and would fail in the
    // parser below.
    if (text.empty()) return options;
    // The last argument turns exceptions off, so bad JSON comes back as a discarded value and gets
    // the same Error as JSON that is no object.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) throw Error("The XFDF options are not a JSON object");
    for (const auto& [key, value] : json.items()) {
        if (!value.is_boolean()) throw Error("The XFDF option \"" + key + "\" is true or false");
        if (key == "fields") {
            options.fields = value.get<bool>();
        } else if (key == "annotations") {
            options.annotations = value.get<bool>();
        } else {
            throw Error("The XFDF option \"" + key + "\" is unknown");
        }
    }
    return options;
}

std::shared_ptr<FDFDocument> FDFFromXFDF(const std::string& xml) {
    // Parsed before the document is created, so XML that is malformed or not XFDF fails with
    // nothing to undo.
    const pugi::xml_document doc = Parse(xml);
    const pugi::xml_node root = doc.document_element();
    auto fdf = FDFDocument::Create();
    try {
        if (auto fields = root.child("fields")) ReadFields(*fdf, fields);
        if (auto annots = root.child("annots")) ReadAnnots(*fdf, annots);
        if (auto f = root.child("f")) a::Put(fdf->FDF(), "F", TextValue(f.attribute("href").as_string()));
    } catch (...) {
        // The handle is withdrawn before the exception goes on, because the caller gets no
        // document back and could not release a half-filled one.
        Unregister(fdf->Handle());
        throw;
    }
    return fdf;
}

std::string XFDFFromFDF(const FDFDocument& fdf, const XFDFOptions& options) {
    pugi::xml_document doc;
    auto declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node root = doc.append_child("xfdf");
    root.append_attribute("xmlns") = kNamespace;
    root.append_attribute("xml:space") = "preserve";
    if (options.fields) {
        // One set for the whole walk, so that a field reachable by two ways is written once.
        a::Visited seen;
        WriteFields(root.append_child("fields"), fdf.Fields(false), seen);
    }
    if (options.annotations) {
        pugi::xml_node annots = root.append_child("annots");
        const ZDL_Obj list = fdf.Annots(false);
        std::map<int, std::string> names;
        // The names are gathered in a pass of their own, since a reply may come before its target
        // in the list and WriteAnnotation needs the target's name at that point.
        for (int i = 0, n = a::Size(list); i < n; ++i) {
            const ZDL_Obj annot = a::At(list, i);
            if (auto name = a::TextAt(annot, "NM")) names[a::NumberOf(annot)] = *name;
        }
        for (int i = 0, n = a::Size(list); i < n; ++i) {
            const ZDL_Obj annot = a::At(list, i);
            const char* element = ElementOf(a::NameAt(annot, "Subtype"));
            // A pop-up with a parent goes inside its parent's element.
            if (!element || (std::string(element) == "popup" && a::Get(annot, "Parent"))) continue;
            WriteAnnotation(annots, annot, names, element);
        }
    }
    if (auto f = a::TextAt(fdf.FDF(), "F")) root.append_child("f").append_attribute("href") = f->c_str();
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw);
    // A reader turns a raw carriage return into a line feed; written as a reference, it stays what it was.
    std::string xml = out.str();
    std::string kept;
    kept.reserve(xml.size());
    // This works on the finished text. Put into the values earlier, the ampersand of the reference
    // would itself be escaped by pugixml, and the reader would see the reference as literal text.
    for (char c : xml) {
        if (c == '\r') {
            kept += "&#13;";
        } else {
            kept += c;
        }
    }
    return kept;
}

// Runs in phases whose order matters: check the rights, build the new annotations, delete, replace
// or append, then link the replies. An empty `permitted_user` lifts the restriction; otherwise /T
// of an existing annotation must equal it.
void MergeAnnotCommands(FDFDocument& fdf, const std::string& xml, const std::string& permitted_user) {
    const pugi::xml_document doc = Parse(xml);
    const pugi::xml_node root = doc.document_element();
    const ZDL_Obj list = fdf.Annots(true);
    // Searches the list anew on each call, because every removal shifts the indexes behind it; an
    // index must not be kept across one. Gives -1 when there is no match.
    auto find = [&](const std::string& name) -> int {
        for (int i = 0, n = a::Size(list); i < n; ++i) {
            if (a::TextAt(a::At(list, i), "NM").value_or("") == name) return i;
        }
        return -1;
    };
    // Needs an index from 0 up, so callers test the result of `find` first.
    auto permitted = [&](int index) {
        return permitted_user.empty() || a::TextAt(a::At(list, index), "T").value_or("") == permitted_user;
    };
    // Every command is checked before any is run, so that a refused one changes nothing.
    for (pugi::xml_node id : root.child("delete").children("id")) {
        const int at = find(id.text().get());
        // An id that matches no annotation is no error; it is passed over here and again when the
        // deletions run.
        if (at >= 0 && !permitted(at))
            throw Error(std::string("The annotation \"") + id.text().get() + "\" is another user's");
    }
    for (pugi::xml_node node : root.child("modify").children()) {
        const int at = find(node.attribute("name").as_string());
        if (at >= 0 && !permitted(at))
            throw Error(std::string("The annotation \"") + node.attribute("name").as_string() + "\" is another user's");
    }
    std::map<std::string, ZDL_Obj> by_name;
    std::vector<std::pair<ZDL_Obj, std::string>> replies;
    std::vector<ZDL_Obj> made;
    // The new annotations are read in full before the list is touched, so an error in the XML
    // leaves the list as it was. Adds come before modifies, whatever their order in the document.
    for (const char* command : {"add", "modify"}) {
        for (pugi::xml_node node : root.child(command).children()) {
            if (node.type() != pugi::node_element) continue;
            made.push_back(ReadAnnotation(fdf.Doc(), node, by_name, replies, -1));
            // Replaces the title given in the XML, so that the new annotation belongs to the user
            // on whose behalf the commands run.
            if (!permitted_user.empty()) a::Put(made.back(), "T", Value::TextString(permitted_user));
        }
    }
    // Deletions run before the new annotations are put in, so a name that is both deleted and
    // added ends up present, in its new form.
    for (pugi::xml_node id : root.child("delete").children("id")) {
        const int at = find(id.text().get());
        if (at >= 0) a::RemoveAt(list, at);
    }
    for (ZDL_Obj annot : made) {
        // A modify is a replacement: the old annotation leaves the list and the new one goes to
        // the end. With A and B in the list, modifying A gives B and then the new A. A modify that
        // finds no match is simply appended.
        const int at = find(a::TextAt(annot, "NM").value_or(""));
        if (at >= 0) a::RemoveAt(list, at);
        a::Append(list, Value::Reference(a::NumberOf(annot)));
        if (const ZDL_Obj popup = a::Get(annot, "Popup")) a::Append(list, Value::Reference(a::NumberOf(popup)));
    }
    // The names are collected again from the merged list, so that replies can also refer to
    // annotations that were in the document before.
    for (int i = 0, n = a::Size(list); i < n; ++i) {
        if (auto name = a::TextAt(a::At(list, i), "NM")) by_name[*name] = a::At(list, i);
    }
    for (const auto& [annot, target] : replies) {
        if (auto found = by_name.find(target); found != by_name.end())
            a::Put(annot, "IRT", Value::Reference(a::NumberOf(found->second)));
    }
}

}  // namespace corvan::forms
