/*
 * Scans XML text once, before it is parsed, and throws at the first entity declaration or at the
 * first reference that XML does not define itself. RequireOwnEntities moves through the text,
 * jumps over whole sections where markup has no meaning, and asks IsReference about the name
 * between an '&' and its ';'. An '&' that was left unescaped therefore fails too.
 */
#include "forms/xml_entities.hpp"

#include <cctype>
#include <string>

#include "runtime/errors.hpp"

namespace corvan::forms {

namespace {

bool IsReference(std::string_view name) {
    if (name == "lt" || name == "gt" || name == "amp" || name == "quot" || name == "apos") return true;
    if (name.size() < 2 || name[0] != '#') return false;
    // "#x41" leaves the digits "41" and "#65" leaves "65"; a bare "#x" leaves none and is refused.
    const bool hex = name[1] == 'x';
    const std::string_view digits = name.substr(hex ? 2 : 1);
    if (digits.empty()) return false;
    for (char c : digits) {
        if (!(hex ? std::isxdigit(static_cast<unsigned char>(c)) : std::isdigit(static_cast<unsigned char>(c))))
            return false;
    }
    return true;
}

}  // namespace

void RequireOwnEntities(std::string_view xml, const char* what) {
    static constexpr std::pair<std::string_view, std::string_view> kSkipped[] = {
        {"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<?", "?>"}};
    for (size_t at = 0; at < xml.size();) {
        bool skipped = false;
        for (const auto& [open, close] : kSkipped) {
            if (xml.compare(at, open.size(), open) != 0) continue;
            const size_t end = xml.find(close, at + open.size());
            // An unclosed section takes up the rest of the text, which ends the scan.
            at = end == std::string_view::npos ? xml.size() : end + close.size();
            skipped = true;
            break;
        }
        if (skipped) continue;
        if (xml.compare(at, 8, "<!ENTITY") == 0) {
            throw Error(std::string(what) + " declares an entity, which is not read");
        }
        if (xml[at] == '&') {
            const size_t end = xml.find(';', at);
            const std::string_view name =
                end == std::string_view::npos ? std::string_view() : xml.substr(at + 1, end - at - 1);
            if (!IsReference(name)) {
                // Without a ';' up to 12 characters are shown, and with one no more than 40.
                const std::string shown(
                    xml.substr(at, std::min<size_t>(end == std::string_view::npos ? 12 : end - at + 1, 40)));
                throw Error(std::string(what) + " refers to \"" + shown + "\", which is not one of XML's own entities");
            }
        }
        ++at;
    }
}

}  // namespace corvan::forms
