// A function of a document (ISO 32000 7.10): sampled, exponential, stitching or PostScript calculator.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "colour/object_place.hpp"
#include "corvan/colour.h"
#include "engine/functions.hpp"

namespace corvan {

class Function {
public:
    /// The function `tree`, read at `place`; whatever ISO 32000 does not allow is refused.
    static std::shared_ptr<Function> Read(const ObjectPlace& place, const engine::ObjTree& tree);
    /// The function that object `handle` describes.
    static std::shared_ptr<Function> FromObject(ZDL_Obj handle);

    ZDL_FunctionType Type() const { return m_type; }
    int Inputs() const { return m_inputs; }
    int Outputs() const { return m_outputs; }
    const ObjectPlace& Place() const { return m_place; }

    /// The outputs for `in`, which must hold one value for each input.
    std::vector<double> Evaluate(std::span<const double> in) const;

private:
    Function() = default;

    ZDL_FunctionType m_type = ZDL_FunctionType_Sampled;
    int m_inputs = 0;
    int m_outputs = 0;
    ObjectPlace m_place;
    std::shared_ptr<engine::LoadedFunction> m_loaded;
};

/// Functions read as one: a single function, or an array of functions of one output each (shadings allow both).
class FunctionSet {
public:
    FunctionSet() = default;
    /// `outputs` is the number of values the caller needs.
    FunctionSet(const ObjectPlace& place, const engine::ObjTree& tree, int inputs, int outputs);
    bool Empty() const { return m_functions.empty(); }
    int Inputs() const { return m_inputs; }
    std::vector<double> Evaluate(std::span<const double> in) const;

private:
    std::vector<std::shared_ptr<Function>> m_functions;
    int m_inputs = 0;
};

template <>
struct HandleObject<ZDL_Function> {
    using type = Function;
};

}  // namespace corvan
