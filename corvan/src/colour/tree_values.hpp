// Reading the entries of a resource's dictionary, each refused with a message that names the resource.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/object_tree.hpp"
#include "runtime/errors.hpp"

namespace corvan {

class EntryReader {
public:
    /// `what` names the resource in errors: "The shading", "The pattern".
    EntryReader(const engine::ObjTree& dict, std::string what) : m_dict(dict), m_what(std::move(what)) {}

    [[noreturn]] void Refuse(const std::string& why) const { throw Error(m_what + " is not valid: " + why); }

    bool Has(const char* key) const { return m_dict.Find(key) != nullptr; }
    /// The numbers under `key`: exactly `count` of them, or any count when it is 0.
    std::vector<double> Numbers(const char* key, size_t count) const;
    /// The same, or `fallback` when there is no entry.
    std::vector<double> Numbers(const char* key, size_t count, std::vector<double> fallback) const {
        return Has(key) ? Numbers(key, count) : std::move(fallback);
    }
    double Number(const char* key) const;
    double Number(const char* key, double fallback) const { return Has(key) ? Number(key) : fallback; }
    /// The whole number under `key`, one of `allowed`.
    int Code(const char* key, std::initializer_list<int> allowed) const;
    bool Bool(const char* key, bool fallback) const;

private:
    const engine::ObjTree& m_dict;
    std::string m_what;
};

}  // namespace corvan
