// The numbers of the custom security handler that the library was told of. A document that this handler secured
// opens once its number is known here. The number is all the secret there is: 32 bits keep out the curious, not
// an attacker who tries them all.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace corvan::custom_handlers {

void Add(uint32_t id);
std::vector<uint32_t> Known();
/// The password that a custom handler's number stands for.
std::string PasswordOf(uint32_t id);

}  // namespace corvan::custom_handlers
