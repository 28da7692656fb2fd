// Copies of object values for another document, or for another place in the same one. Only the engine's own files
// see it; every function here runs inside an engine trap (Call) and fails by the engine's own throw.
#pragma once

#include "engine/engine.hpp"

namespace corvan::engine {

/// Decides what a reference inside a copied value becomes in the target.
class Referrer {
public:
    /// A new reference (or any object) to store for `ref` of the source; it may throw through the engine.
    virtual pdf_obj* Refer(fz_context* ctx, pdf_obj* ref) = 0;

protected:
    ~Referrer() = default;
};

/// A copy of direct `value` bound to `target`: containers are made anew, scalars shared, and each reference
/// becomes what `referrer` makes of it. A new reference.
pdf_obj* CopyValue(fz_context* ctx, pdf_obj* value, pdf_document* target, Referrer& referrer);

/// Keeps every reference as the same object number, for values that move between two files of one numbering.
class SameNumbers final : public Referrer {
public:
    explicit SameNumbers(pdf_document* target) : m_target(target) {}
    pdf_obj* Refer(fz_context* ctx, pdf_obj* ref) override;

private:
    pdf_document* m_target;
};

/// Refuses every reference: a value without references is all that can cross between numberings unmapped.
class NoReferences final : public Referrer {
public:
    pdf_obj* Refer(fz_context* ctx, pdf_obj* ref) override;
};

/// A copy of `bytes` that no later edit of the file can reach.
fz_buffer* CopyOfBuffer(fz_context* ctx, fz_buffer* bytes);

/// Makes indirect object `number` of `pdf` a copy of `value`, a stream of the raw (encoded) bytes `stream` if there
/// are any; a null `value` frees the object.
void PutObject(fz_context* ctx, pdf_document* pdf, int number, pdf_obj* value, fz_buffer* stream);

}  // namespace corvan::engine
