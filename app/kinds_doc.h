// docs/kinds.md, written from the registry: every kind with its sentence, fields, state,
// handlers and routines. `house components --markdown` prints it; a test keeps the committed file
// equal to it.
#pragma once

#include <string>

namespace hh {
class Registry;
}

namespace house {

std::string KindsMarkdown(const hh::Registry& r);

}  // namespace house
