/*
 * Turns the bytes of an XML file, plain or gzipped, into a flat list of elements in document
 * order. pugixml builds a tree, the DOCTYPE is checked, and only then is the tree walked, so a
 * result with an error set has no elements in it.
 */
#include "platform/posix/xml_reader.h"

#include <pugixml.hpp>

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/gzip/gunzip.h"

namespace sorami::posix {

XmlDocument read_xml(std::span<const std::byte> file_bytes) {
  XmlDocument result;
  if (gzip::is_gzip(file_bytes)) {
    const auto inflated = gzip::inflate_gzip(file_bytes);
    if (!inflated) {
      result.error = PictureError::Unreadable;
      return result;
    }
    // The inflated bytes pass the same test again, so a file gzipped twice is unpacked twice.
    return read_xml(*inflated);
  }
  pugi::xml_document document;
  // The DOCTYPE is parsed only to be seen: one that declares entities is refused, for they are
  // never expanded; character references and the five predefined entities are the only ones
  // pugixml knows.
  const unsigned options = pugi::parse_default | pugi::parse_doctype;
  const pugi::xml_parse_result parsed =
      document.load_buffer(file_bytes.data(), file_bytes.size(), options, pugi::encoding_auto);
  if (!parsed) {
    result.error = PictureError::Unreadable;
    return result;
  }
  for (pugi::xml_node node = document.first_child(); node; node = node.next_sibling()) {
    if (node.type() == pugi::node_doctype &&
        std::string_view(node.value()).find("<!ENTITY") != std::string_view::npos) {
      result.error = PictureError::Doctype;
      return result;
    }
  }
  // Pre-order over the elements, climbing back through the parents.
  pugi::xml_node node = document.document_element();
  // The nesting lives in this number alone: in <svg><g><path/></g><rect/></svg> the depths are 0,
  // 1, 2 and 1.
  int depth = 0;
  while (node) {
    if (node.type() == pugi::node_element) {
      XmlElement& element = result.elements.emplace_back();
      element.name = node.name();
      element.depth = depth;
      for (const pugi::xml_attribute attribute : node.attributes()) {
        element.attributes.push_back({attribute.name(), attribute.value()});
      }
      // A prefixed name such as svg:style counts too. Its text may come in several plain and CDATA
      // pieces, which are joined in order.
      if (const std::string_view name = element.name; name == "style" || name.ends_with(":style")) {
        for (pugi::xml_node text = node.first_child(); text; text = text.next_sibling()) {
          if (text.type() == pugi::node_pcdata || text.type() == pugi::node_cdata)
            element.text += text.value();
        }
      }
      if (pugi::xml_node child = node.first_child()) {
        node = child;
        ++depth;
        continue;
      }
    }
    // Climbs from a last child to the nearest ancestor with a next sibling, undoing one ++depth
    // for each step. Climbing out of the root element makes depth -1, which ends the walk.
    while (node && !node.next_sibling()) {
      node = node.parent();
      --depth;
      if (depth < 0) node = pugi::xml_node();
    }
    if (node) node = node.next_sibling();
  }
  return result;
}

}  // namespace sorami::posix
