// Pages out as EMF pictures: the engine's page drawing as EMF records, paths as paths, text as text.
#pragma once

#include <string>

#include "page/page.hpp"

namespace corvan::conversion::emf {

/// The EMF picture of `page` as it is shown, at 1440 units to the inch.
std::string Picture(const Page& page);

}  // namespace corvan::conversion::emf
