// Reading an XML document with pugixml, for the Linux backends: a DOCTYPE that declares entities
// is refused, so none is ever expanded, and the tree is walked without recursion, so a deeply
// nested document cannot exhaust the stack.
#pragma once

#include <cstddef>
#include <span>

#include "platform/files.h"

namespace sorami::posix {

XmlDocument read_xml(std::span<const std::byte> file_bytes);

}  // namespace sorami::posix
