// Content syntax as the writer prints it: numbers, names, strings and the operands of inline dictionaries.
#pragma once

#include <string>
#include <string_view>

#include "engine/content_lexer.hpp"
#include "runtime/geometry.hpp"

namespace corvan::content {

/// The shortest decimal that reads back as `value`, without an exponent, as PDF syntax asks.
std::string Number(double value);
std::string NameToken(std::string_view name);
std::string StringToken(std::string_view bytes);
std::string OperandToken(const engine::Operand& operand);
std::string MatrixOperands(const Matrix& m);

}  // namespace corvan::content
