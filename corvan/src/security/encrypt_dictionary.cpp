/*
 * Prepares a document's trailer and encryption dictionary for standard encryption. Nested objects
 * are built in stages: a container is put in place by one visit, and a later visit addresses it by
 * its path. The identifier from FirstIdOf is what a StandardEncryption is built with, so it has to
 * be settled before the entries that FillDictionary copies exist.
 */
#include "security/encrypt_dictionary.hpp"

#include <openssl/rand.h>

#include "engine/objects.hpp"

namespace corvan::security {

using engine::ObjAddress;
using engine::ObjCursor;
using engine::ObjKind;
using engine::Value;

std::string FirstIdOf(engine::PdfFile& file) {
    bool present = false;
    file.Visit(ObjAddress{0, {}}, [&](ObjCursor& trailer) {
        if (const auto id = trailer.ChildAt({"ID"})) present = true;
    });
    if (present) {
        std::string first;
        file.Visit(ObjAddress{0, {{"ID"}, {"", 0}}}, [&](ObjCursor& id) { first = id.Bytes(); });
        // An identifier that is present but empty is treated like a missing one, and a new pair is
        // made.
        if (!first.empty()) return first;
    }
    std::string id(16, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(id.data()), int(id.size())) != 1) {
        ThrowOpenSslError("No random bytes");
    }
    file.Visit(ObjAddress{0, {}}, [&](ObjCursor& trailer) { trailer.Put("ID", Value{ObjKind::Array}); });
    file.Visit(ObjAddress{0, {{"ID"}}}, [&](ObjCursor& ids) {
        // Both halves of a new pair are the same, so the returned value is also the first one a
        // later call finds.
        ids.Insert(0, Value::String(id));
        ids.Insert(1, Value::String(id));
    });
    return id;
}

void FillDictionary(engine::PdfFile& file, int number, const StandardEncryption& encryption) {
    const StandardSettings& s = encryption.Settings();
    file.Visit(ObjAddress{number, {}}, [&](ObjCursor& dict) {
        dict.Put("Filter", Value::Name("Standard"));
        dict.Put("V", Value::Number(s.version));
        dict.Put("R", Value::Number(s.revision));
        dict.Put("Length", Value::Number(s.key_bits));
        dict.Put("P", Value::Number(s.permissions));
        dict.Put("O", Value::String(encryption.O()));
        dict.Put("U", Value::String(encryption.U()));
        // These three entries exist only from revision 5 on.
        if (s.revision >= 5) {
            dict.Put("OE", Value::String(encryption.OE()));
            dict.Put("UE", Value::String(encryption.UE()));
            dict.Put("Perms", Value::String(encryption.Perms()));
        }
        if (s.version >= 4) {
            dict.Put("StmF", Value::Name("StdCF"));
            dict.Put("StrF", Value::Name("StdCF"));
            if (!s.encrypt_metadata) dict.Put("EncryptMetadata", Value::Bool(false));
            dict.Put("CF", Value{ObjKind::Dict});
        }
    });
    // Below version 4 there are no crypt filters, so the dictionary is already complete.
    if (s.version < 4) return;
    file.Visit(ObjAddress{number, {{"CF"}}}, [&](ObjCursor& filters) { filters.Put("StdCF", Value{ObjKind::Dict}); });
    file.Visit(ObjAddress{number, {{"CF"}, {"StdCF"}}}, [&](ObjCursor& filter) {
        filter.Put("AuthEvent", Value::Name("DocOpen"));
        filter.Put("CFM", Value::Name(encryption.Method()));
        // This length is in bytes while the one in the outer dictionary is in bits: 128 there
        // becomes 16 here.
        filter.Put("Length", Value::Number(s.key_bits / 8.0));
    });
}

}  // namespace corvan::security
