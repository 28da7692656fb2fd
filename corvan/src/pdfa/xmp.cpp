/*
 * Reads, writes and compares XMP metadata packets for PDF/A. Reading first gathers the namespace
 * prefixes of the whole packet, then walks the tree and matches properties by namespace and local
 * name, so the prefixes a packet happens to choose do not matter. One table ties the document
 * information keys to their XMP properties and drives both reading and writing, which keeps the
 * two directions in step. Dates are spelled differently on the two sides, so writing converts them
 * and comparing brings both sides to one form first.
 */
#include "pdfa/xmp.hpp"

#include <pugixml.hpp>

#include <cstdio>
#include <sstream>

#include "runtime/dates.hpp"

namespace corvan::pdfa {

namespace {

// Reading compares these namespaces as text, but WriteXmp compares them by address, so kProperties
// must point at these arrays and not repeat the strings.
constexpr char kRdf[] = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";
constexpr char kPdfaId[] = "http://www.aiim.org/pdfa/ns/id/";
constexpr char kDc[] = "http://purl.org/dc/elements/1.1/";
constexpr char kXmp[] = "http://ns.adobe.com/xap/1.0/";
constexpr char kPdf[] = "http://ns.adobe.com/pdf/1.3/";

// The closing null lets a caller of InfoKeys walk the list without a count. The names must match
// the keys in kProperties, or an entry is listed but neither read nor written.
constexpr const char* kInfoKeys[] = {"Title",    "Author",       "Subject", "Keywords", "Creator",
                                     "Producer", "CreationDate", "ModDate", nullptr};

struct Property {
    const char* key;  // of the document information
    const char* ns;
    const char* name;
};

constexpr Property kProperties[] = {
    {"Title", kDc, "title"},
    {"Author", kDc, "creator"},
    {"Subject", kDc, "description"},
    {"Keywords", kPdf, "Keywords"},
    {"Creator", kXmp, "CreatorTool"},
    {"Producer", kPdf, "Producer"},
    {"CreationDate", kXmp, "CreateDate"},
    {"ModDate", kXmp, "ModifyDate"},
};

/// Prefixes to namespaces, as declared anywhere in the packet.
using Prefixes = std::map<std::string, std::string>;

void CollectPrefixes(const pugi::xml_node& node, Prefixes& prefixes) {
    for (const pugi::xml_attribute& a : node.attributes()) {
        const std::string name = a.name();
        // "xmlns:" has six characters, so "xmlns:dc" is filed under "dc". A default "xmlns" has no
        // colon and is not collected.
        if (name.rfind("xmlns:", 0) == 0) prefixes[name.substr(6)] = a.value();
    }
    for (const pugi::xml_node& child : node.children()) CollectPrefixes(child, prefixes);
}

/// The namespace and local part of a qualified name.
std::pair<std::string, std::string> Split(const Prefixes& prefixes, const std::string& qualified) {
    const size_t colon = qualified.find(':');
    // A name without a prefix, or with an undeclared one, gets an empty namespace and so matches
    // no entry of kProperties. With dc declared, "dc:title" gives the value of kDc and "title".
    if (colon == std::string::npos) return {"", qualified};
    const auto found = prefixes.find(qualified.substr(0, colon));
    return {found == prefixes.end() ? "" : found->second, qualified.substr(colon + 1)};
}

/// The text of a property element: its own, or its first list item's (the default language's, for an Alt).
std::string PropertyText(const pugi::xml_node& property, const Prefixes& prefixes) {
    for (const pugi::xml_node& list : property.children()) {
        if (list.type() != pugi::node_element) continue;
        const auto [ns, local] = Split(prefixes, list.name());
        if (ns != kRdf || (local != "Alt" && local != "Seq" && local != "Bag")) continue;
        pugi::xml_node chosen;
        for (const pugi::xml_node& item : list.children()) {
            if (item.type() != pugi::node_element) continue;
            if (!chosen) chosen = item;
            // The loop goes on after the first item because the x-default one may stand later in
            // the list; without one, the first item stays chosen. For a Seq of several authors
            // that means the first author.
            if (std::string(item.attribute("xml:lang").value()) == "x-default") chosen = item;
        }
        // An empty list leaves `chosen` null, for which pugixml gives an empty text.
        return chosen.text().get();
    }
    return property.text().get();
}

// Descends through wrappers such as x:xmpmeta and rdf:RDF until it meets an rdf:Description. Only
// below one are child elements taken as properties, and those are not entered further except
// through PropertyText. When a property occurs twice, the later one in document order wins.
void Visit(const pugi::xml_node& node, const Prefixes& prefixes, XmpFacts& facts, bool in_description = false) {
    auto take = [&](const std::string& ns, const std::string& local, const std::string& text) {
        if (ns == kPdfaId && local == "part") {
            try {
                facts.part = std::stoi(text);
            } catch (const std::exception&) {
                // A part that is present but not a number becomes 0, which keeps it apart from a
                // missing part, where the optional stays empty.
                facts.part = 0;
            }
        } else if (ns == kPdfaId && local == "conformance") {
            facts.conformance = text;
        }
        for (const Property& p : kProperties) {
            if (ns == p.ns && local == p.name) facts.info[p.key] = text;
        }
    };
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() != pugi::node_element) continue;
        const auto [ns, local] = Split(prefixes, child.name());
        if (ns == kRdf && local == "Description") {
            // RDF lets simple properties be written as attributes of the Description, so these are
            // offered to `take` as well. Its rdf:about and xmlns attributes pass through too and
            // match nothing.
            for (const pugi::xml_attribute& a : child.attributes()) {
                const auto [ans, alocal] = Split(prefixes, a.name());
                take(ans, alocal, a.value());
            }
            Visit(child, prefixes, facts, true);
        } else if (in_description) {
            take(ns, local, PropertyText(child, prefixes));
        } else {
            Visit(child, prefixes, facts);
        }
    }
}

/// An ISO 32000 date written as XMP writes dates, or the text itself when it is no date.
std::string XmpDate(const std::string& pdf_date) {
    const auto date = dates::Parse(pdf_date);
    if (!date) return pdf_date;
    char text[40];
    // A missing month or day is held as 0 and written as 1, so a date of the year 2024 alone
    // becomes 2024-01-01T00:00:00.
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", date->year, date->month ? date->month : 1,
                  date->day ? date->day : 1, date->hour, date->minute, date->second);
    std::string out = text;
    if (date->UT == 'Z') out += "Z";
    // An offset of one and a half hours ahead gives "+01:30". With no zone mark in the date,
    // nothing is appended.
    if (date->UT == '+' || date->UT == '-') {
        std::snprintf(text, sizeof text, "%c%02d:%02d", date->UT, date->UT_hour, date->UT_minutes);
        out += text;
    }
    return out;
}

/// An XMP date in the form that XmpDate writes, so that two ways of writing one time compare equal.
std::string NormalXmpDate(const std::string& xmp) {
    int year = 0, month = 1, day = 1, hour = 0, minute = 0;
    double second = 0;
    char zone[16] = "";
    const int got =
        std::sscanf(xmp.c_str(), "%d-%d-%dT%d:%d:%lf%15s", &year, &month, &day, &hour, &minute, &second, zone);
    // Text that does not begin with a number, the empty string included, is returned as it is and
    // compared as plain text.
    if (got < 1) return xmp;
    // For "2024-03-05T10:30+01:00" the first scan stops after five fields, as no colon follows the
    // minutes, so the zone is still empty. The second scan picks it up, and the result is
    // 2024-03-05T10:30:00+01:00. Shorter dates keep the defaults set above: "2024-05" becomes
    // 2024-05-01T00:00:00.
    if (got < 6) {
        // A time without seconds keeps its zone after the minutes.
        std::sscanf(xmp.c_str(), "%d-%d-%dT%d:%d%15s", &year, &month, &day, &hour, &minute, zone);
    }
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%s", year, month, day, hour, minute, int(second),
                  zone);
    return text;
}

}  // namespace

const char* const* InfoKeys() {
    return kInfoKeys;
}

XmpFacts ReadXmp(const std::string& packet) {
    XmpFacts facts;
    pugi::xml_document xml;
    // On failure `parsed` is still false and no other fact is set. Processing instructions are
    // kept in the tree, but Visit passes over them because it takes element nodes only.
    if (!xml.load_buffer(packet.data(), packet.size(), pugi::parse_default | pugi::parse_pi)) return facts;
    facts.parsed = true;
    Prefixes prefixes;
    CollectPrefixes(xml, prefixes);
    Visit(xml, prefixes, facts);
    return facts;
}

bool SameValue(const std::string& key, const std::string& info_value, const std::string& xmp_value) {
    if (key == "CreationDate" || key == "ModDate")
        return NormalXmpDate(XmpDate(info_value)) == NormalXmpDate(xmp_value);
    return info_value == xmp_value;
}

std::string WriteXmp(const Level* level, const InfoEntries& info) {
    pugi::xml_document xml;
    auto meta = xml.append_child("x:xmpmeta");
    meta.append_attribute("xmlns:x") = "adobe:ns:meta/";
    auto rdf = meta.append_child("rdf:RDF");
    rdf.append_attribute("xmlns:rdf") = kRdf;
    auto description = rdf.append_child("rdf:Description");
    description.append_attribute("rdf:about") = "";
    description.append_attribute("xmlns:pdfaid") = kPdfaId;
    description.append_attribute("xmlns:dc") = kDc;
    description.append_attribute("xmlns:xmp") = kXmp;
    description.append_attribute("xmlns:pdf") = kPdf;
    // Without a level the packet makes no PDF/A claim and carries just the information entries.
    if (level) {
        description.append_child("pdfaid:part").text() = level->part;
        description.append_child("pdfaid:conformance").text() = std::string(1, level->conformance).c_str();
    }
    for (const Property& p : kProperties) {
        const auto found = info.find(p.key);
        if (found == info.end()) continue;
        // Anything that is neither kDc nor kXmp falls to "pdf:", so a property from a further
        // namespace needs a branch here and a declaration on the Description.
        const std::string prefix = p.ns == kDc ? "dc:" : p.ns == kXmp ? "xmp:" : "pdf:";
        auto property = description.append_child((prefix + p.name).c_str());
        const bool dated = std::string(p.key) == "CreationDate" || std::string(p.key) == "ModDate";
        const std::string value = dated ? XmpDate(found->second) : found->second;
        if (p.ns != kDc) {
            property.text() = value.c_str();
            continue;
        }
        // Titles and descriptions are language alternatives; creators an ordered list.
        const bool ordered = std::string(p.key) == "Author";
        auto item = property.append_child(ordered ? "rdf:Seq" : "rdf:Alt").append_child("rdf:li");
        // PropertyText looks for this same mark, so a title written here is read back whatever
        // other languages are added.
        if (!ordered) item.append_attribute("xml:lang") = "x-default";
        item.text() = value.c_str();
    }
    std::ostringstream out;
    // The packet markers are written by hand around the tree, and the XML declaration is left out
    // so that the begin marker comes first. The three escaped bytes are the UTF-8 form of U+FEFF.
    out << "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n";
    xml.save(out, "  ", pugi::format_default | pugi::format_no_declaration);
    out << "<?xpacket end=\"w\"?>";
    return out.str();
}

}  // namespace corvan::pdfa
