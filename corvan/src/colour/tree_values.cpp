/*
 * Looks up an entry by key, checks its kind and its values, and hands back plain C++ values.
 * Whatever does not fit goes to Refuse, which throws, so the code after a check can use the entry
 * freely.
 */
#include "colour/tree_values.hpp"

#include <algorithm>
#include <cmath>

namespace corvan {

using engine::ObjKind;

std::vector<double> EntryReader::Numbers(const char* key, size_t count) const {
    const engine::ObjTree* entry = m_dict.Find(key);
    const std::string wanted = count ? std::to_string(count) + " numbers" : "numbers";
    if (!entry || entry->kind != ObjKind::Array || (count && entry->items.size() != count)) {
        Refuse("/" + std::string(key) + " must be an array of " + wanted);
    }
    std::vector<double> numbers;
    for (const engine::ObjTree& item : entry->items) {
        // Infinity and NaN are refused as well, so callers can calculate with the result
        // unchecked.
        if (!item.IsNumber() || !std::isfinite(item.number)) Refuse("/" + std::string(key) + " holds a non-number");
        numbers.push_back(item.number);
    }
    return numbers;
}

double EntryReader::Number(const char* key) const {
    const engine::ObjTree* entry = m_dict.Find(key);
    if (!entry || !entry->IsNumber() || !std::isfinite(entry->number))
        Refuse("/" + std::string(key) + " must be a number");
    return entry->number;
}

int EntryReader::Code(const char* key, std::initializer_list<int> allowed) const {
    const engine::ObjTree* entry = m_dict.Find(key);
    // A missing or non-numeric entry becomes -1, which is refused like any code outside the list.
    // The comparison is made on the double, so 2.5 matches nothing instead of being cut to 2.
    const double code = entry && entry->IsNumber() ? entry->number : -1;
    if (std::find(allowed.begin(), allowed.end(), code) == allowed.end()) {
        std::string list;
        for (int value : allowed) list += (list.empty() ? "" : ", ") + std::to_string(value);
        Refuse("/" + std::string(key) + " must be one of " + list);
    }
    return int(code);
}

bool EntryReader::Bool(const char* key, bool fallback) const {
    const engine::ObjTree* entry = m_dict.Find(key);
    // Only a missing entry yields the fallback; one of another kind is an error.
    if (!entry) return fallback;
    if (entry->kind != ObjKind::Bool) Refuse("/" + std::string(key) + " must be a boolean");
    return entry->flag;
}

}  // namespace corvan
