// A part and conformance level of ISO 19005, and what a check found against it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "corvan/pdfa.h"
#include "engine/objects.hpp"

namespace corvan::pdfa {

struct Level {
    int part = 1;            // 1, 2 or 3
    char conformance = 'B';  // 'A', 'B' or 'U'
    bool Tagged() const { return conformance == 'A'; }
    bool Unicode() const { return conformance == 'A' || conformance == 'U'; }
};

/// The level of a conformance value; an unknown one is an error.
Level LevelOf(ZDL_PDFAConformance conformance);
/// The conformance value of a part and level, or None when ISO 19005 has no such level.
ZDL_PDFAConformance ConformanceOf(int part, char conformance);

/// The errors of a check, with the objects where each was found.
class Findings {
public:
    /// `ignored` codes are never recorded; at most `max_objects` objects a code (0: all); `first_stop` ends the
    /// check at the first error.
    Findings(std::set<int32_t> ignored, uint32_t max_objects, bool first_stop)
        : m_ignored(std::move(ignored)), m_max_objects(max_objects), m_first_stop(first_stop) {}

    /// Records `code`, found at indirect object `object` (0: the file as a whole).
    void Add(ZDL_PDFAError code, int object);
    bool Stopped() const { return m_first_stop && !m_found.empty(); }
    bool Has(ZDL_PDFAError code) const { return m_found.count(code) != 0; }

    /// The codes found, in the order of ZDL_PDFAError.
    std::vector<ZDL_PDFAError> Codes() const;
    const std::vector<int>& Objects(ZDL_PDFAError code) const;

private:
    std::set<int32_t> m_ignored;
    uint32_t m_max_objects;
    bool m_first_stop;
    std::map<ZDL_PDFAError, std::vector<int>> m_found;
};

/// Runs `body` on the object at `address` when every step down to it is there.
void VisitIfPresent(engine::PdfFile& file, const engine::ObjAddress& address,
                    const std::function<void(engine::ObjCursor&)>& body);

/// What the code means; an unknown code is an error.
const char* MessageOf(ZDL_PDFAError code);

}  // namespace corvan::pdfa
