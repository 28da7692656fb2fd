#include "objects/number_array.hpp"

#include <string>

namespace corvan {

using engine::ObjCursor;
using engine::ObjKind;
using engine::Value;

std::vector<double> ReadNumbers(const ObjNode& array, size_t count) {
    const std::string wanted = "an array of " + std::to_string(count) + " numbers";
    array.Visit([&](ObjCursor& c) {
        if (c.Kind() != ObjKind::Array || c.Size() != count) throw Error("The object is not " + wanted);
    });
    std::vector<double> numbers;
    engine::ObjAddress element = array.Address();
    element.steps.push_back({});
    for (size_t i = 0; i < count; ++i) {
        element.steps.back().index = int(i);
        array.Doc()->File().Visit(element, [&](ObjCursor& c) {
            if (c.Kind() != ObjKind::Number) throw Error("The object is not " + wanted);
            numbers.push_back(c.Number());
        });
    }
    return numbers;
}

void WriteNumbers(const ObjNode& array, const std::vector<double>& numbers) {
    // Refused before the array is emptied, so that a bad number changes nothing.
    for (double number : numbers) engine::RequireStorable(number);
    array.Visit([&](ObjCursor& c) {
        if (c.Kind() != ObjKind::Array) throw Error("The object is not an array");
        // A new array in the same place: handles of its elements name the new ones.
        c.Replace(Value::Array());
        for (size_t i = 0; i < numbers.size(); ++i) c.Insert(i, Value::Number(numbers[i]));
    });
}

}  // namespace corvan
