/*
 * Gathers certificates from an FDF document by walking its object graph depth first from the root.
 * Each string and stream is tried as a certificate, and one that does not parse is passed over
 * without an error. A Collector serves one walk: it remembers the objects it met and the DER it
 * took, and its result is moved out at the end.
 */
#include "signatures/trust_list.hpp"

#include <optional>
#include <set>

#include "objects/node_access.hpp"

namespace corvan::signatures {

namespace a = corvan::access;
using engine::ObjCursor;
using engine::ObjKind;

namespace {

std::optional<security::Certificate> CertificateIn(const std::string& bytes) {
    try {
        return security::Certificate::FromBytes(bytes);
    } catch (const Error&) {
        return std::nullopt;
    }
}

/// The bytes of a string, or the decoded data of a stream, that may hold a certificate.
std::optional<std::string> BytesOf(ZDL_Obj obj, ObjKind kind) {
    if (kind == ObjKind::String) return a::Bytes(obj);
    if (kind != ObjKind::Stream) return std::nullopt;
    std::string data;
    Resolve(obj)->Visit([&](ObjCursor& c) { data = c.StreamData(true, true); });
    return data;
}

std::vector<std::string> KeysOf(ZDL_Obj dict) {
    std::vector<std::string> keys;
    Resolve(dict)->Visit([&](ObjCursor& c) { keys = c.Keys(); });
    return keys;
}

class Collector {
public:
    void Walk(ZDL_Obj obj) {
        // A PDF object graph may hold cycles, such as a /Parent entry that points back up; m_seen
        // ends the walk there.
        if (!obj || !m_seen.First(obj)) return;
        const ObjKind kind = a::Kind(obj);
        if (const auto bytes = BytesOf(obj, kind)) Take(*bytes);
        if (a::IsDict(obj)) {
            for (const std::string& key : KeysOf(obj)) Walk(a::Get(obj, key));
        } else if (a::IsArray(obj)) {
            for (int i = 0, n = a::Size(obj); i < n; ++i) Walk(a::At(obj, i));
        }
    }
    std::vector<security::Certificate> Take() { return std::move(m_found); }

private:
    void Take(const std::string& bytes) {
        auto certificate = CertificateIn(bytes);
        // The set is keyed by the DER, so a PEM and a DER copy of one certificate count once.
        if (certificate && m_fingerprints.insert(certificate->Der()).second) m_found.push_back(std::move(*certificate));
    }

    a::Visited m_seen;
    std::set<std::string> m_fingerprints;
    std::vector<security::Certificate> m_found;
};

}  // namespace

std::vector<security::Certificate> TrustListCertificates(const forms::FDFDocument& fdf) {
    Collector collector;
    collector.Walk(fdf.Root());
    auto found = collector.Take();
    if (found.empty()) throw Error("The FDF document holds no certificate to trust");
    return found;
}

}  // namespace corvan::signatures
