/*
 * Answers a JSON query over a document's objects with the numbers of those that match. AnswerQuery
 * has Parse turn the text into a Query, refusing whatever does not fit the format, then puts each
 * object number to Selected, which checks the kind first and then every condition through Matches.
 * Conditions are joined by "and", and the reply is JSON too.
 */
#include "objects/custom_query.hpp"

#include <nlohmann/json.hpp>

#include "engine/objects.hpp"

namespace corvan {

namespace {

using engine::ObjCursor;
using engine::ObjKind;
using nlohmann::json;

constexpr size_t kMaxQuery = 64 * 1024;
constexpr size_t kMaxLimit = 100000;

// The position of a name is cast straight to ObjKind in Parse, so the order here must stay that of
// the enumerators.
const char* const kKindNames[] = {"bool", "number", "string", "name", "array", "dict", "stream", "null"};

struct Condition {
    std::string key;
    json value;  // a JSON null: the key is present, whatever its value
};

struct Query {
    // Left unset, it lets objects of every kind through to the conditions.
    std::optional<ObjKind> kind;
    std::vector<Condition> where;
    size_t limit = 1000;
};

[[noreturn]] void Refuse(const std::string& why) {
    throw Error("The custom query is not of the format: " + why);
}

Query Parse(std::string_view text) {
    if (text.size() > kMaxQuery) Refuse("it is longer than 64 KiB");
    // With exceptions turned off, malformed text gives a discarded value, which the next line
    // refuses with the same Error as any other bad query.
    const json request = json::parse(text, nullptr, false);
    if (request.is_discarded() || !request.is_object()) Refuse("it must be one JSON object");
    Query query;
    for (const auto& [field, value] : request.items()) {
        if (field == "kind") {
            if (!value.is_string()) Refuse("\"kind\" must be a string");
            const auto* found = std::find(std::begin(kKindNames), std::end(kKindNames), value.get<std::string>());
            if (found == std::end(kKindNames)) Refuse("unknown kind \"" + value.get<std::string>() + "\"");
            query.kind = ObjKind(found - std::begin(kKindNames));
        } else if (field == "where") {
            if (!value.is_object()) Refuse("\"where\" must be an object of dictionary keys");
            for (const auto& [key, wanted] : value.items()) {
                if (key.empty()) Refuse("a key of \"where\" is empty");
                if (wanted.is_object() || wanted.is_array()) Refuse("the value of \"" + key + "\" must be a scalar");
                query.where.push_back({key, wanted});
            }
        } else if (field == "limit") {
            // The unsigned test comes first, so -1 and 2.5 are refused before the value is read as
            // a uint64_t.
            if (!value.is_number_unsigned() || value.get<uint64_t>() == 0 || value.get<uint64_t>() > kMaxLimit) {
                Refuse("\"limit\" must be a whole number from 1 to 100000");
            }
            query.limit = value.get<size_t>();
        } else {
            Refuse("unknown field \"" + field + "\"");
        }
    }
    return query;
}

/// Whether the value under the cursor is what the condition asks.
bool Matches(const ObjCursor& value, const json& wanted) {
    const ObjKind kind = value.Kind();
    // Selected has already found the key present, which is all that a null asks.
    if (wanted.is_null()) return true;
    if (wanted.is_boolean()) return kind == ObjKind::Bool && value.Bool() == wanted.get<bool>();
    if (wanted.is_number()) return kind == ObjKind::Number && value.Number() == wanted.get<double>();
    const std::string text = wanted.get<std::string>();
    // "/Name" asks for a name; "//text" for a string that begins with "/"; anything else for a string.
    if (text.size() > 1 && text[0] == '/' && text[1] != '/')
        return kind == ObjKind::Name && value.Name() == text.substr(1);
    // One slash is dropped from a doubled one: "//tmp" looks for the string "/tmp", while "/Page"
    // was taken above as the name Page. A lone "/" is kept and compared as a string.
    const std::string bytes = text.rfind("//", 0) == 0 ? text.substr(1) : text;
    return kind == ObjKind::String && value.Bytes() == bytes;
}

bool Selected(engine::PdfFile& file, int number, const Query& query) {
    ObjKind kind = ObjKind::Null;
    file.Visit({number, {}}, [&](ObjCursor& c) { kind = c.Kind(); });
    if (query.kind && kind != *query.kind) return false;
    // Without conditions, null objects count only when the query names a kind: {} selects every
    // object that is not null, and {"kind": "null"} selects just the null ones.
    if (query.where.empty()) return kind != ObjKind::Null || query.kind.has_value();
    // Only dictionaries and streams have keys to test, so {"where": {"Type": null}} passes over a
    // number or an array.
    if (kind != ObjKind::Dict && kind != ObjKind::Stream) return false;
    for (const Condition& condition : query.where) {
        bool present = false;
        file.Visit({number, {}}, [&](ObjCursor& c) { present = c.ChildAt({condition.key}).has_value(); });
        if (!present) return false;
        bool matches = false;
        file.Visit({number, {{condition.key}}}, [&](ObjCursor& c) { matches = Matches(c, condition.value); });
        if (!matches) return false;
    }
    return true;
}

}  // namespace

std::string AnswerQuery(const std::shared_ptr<Document>& document, std::string_view text) {
    const Query query = Parse(text);
    engine::PdfFile& file = document->File();
    json objects = json::array();
    size_t count = 0;
    // Numbers start at 1, since object 0 heads the free list in a PDF file, and `end` itself is
    // not visited.
    for (int number = 1, end = file.ObjectCount(); number < end; ++number) {
        bool selected = false;
        try {
            selected = Selected(file, number, query);
        } catch (const Error&) {
            continue;  // a damaged object is no answer
        }
        if (!selected) continue;
        // Counting goes on after the list is full, so the caller learns the true total: with a
        // limit of 2 and five matches, the reply has two numbers, a count of 5 and "truncated"
        // true.
        if (count++ < query.limit) objects.push_back(number);
    }
    return json{{"count", count}, {"objects", objects}, {"truncated", count > query.limit}}.dump();
}

}  // namespace corvan
