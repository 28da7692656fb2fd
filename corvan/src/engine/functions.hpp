// Functions of a document (ISO 32000 7.10), loaded and evaluated by the engine.
#pragma once

#include <memory>
#include <span>

#include "engine/objects.hpp"

struct pdf_function;

namespace corvan::engine {

class LoadedFunction {
public:
    /// Loads the function at `address`, of `inputs` inputs and `outputs` outputs, which the caller has checked.
    static std::shared_ptr<LoadedFunction> Load(PdfFile& file, const ObjAddress& address, int inputs, int outputs);
    ~LoadedFunction();
    LoadedFunction(const LoadedFunction&) = delete;
    LoadedFunction& operator=(const LoadedFunction&) = delete;

    /// Evaluates the function; inputs are clipped to its domain and outputs to its range.
    void Evaluate(std::span<const double> in, std::span<double> out) const;

private:
    explicit LoadedFunction(pdf_function* function) : m_function(function) {}
    pdf_function* m_function;
};

}  // namespace corvan::engine
