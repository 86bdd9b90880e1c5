#include "platform/posix/xml_reader.h"

#include <zlib.h>
#include <pugixml.hpp>

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

namespace sorami::posix {

namespace {

// What a compressed document (.svgz) may inflate to: as much as a plain one may hold, so that
// a small file cannot unpack into all the memory there is.
constexpr std::size_t kMaxInflatedBytes = 64u << 20;

bool is_gzip(std::span<const std::byte> bytes) {
  return bytes.size() >= 2 && bytes[0] == std::byte{0x1F} && bytes[1] == std::byte{0x8B};
}

// The gzip stream's contents, or nothing when it is broken, cut short or inflates past the
// limit.
std::optional<std::vector<std::byte>> inflate_gzip(std::span<const std::byte> bytes) {
  z_stream stream{};
  if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) return std::nullopt;
  std::vector<std::byte> out;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<std::byte*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(std::min<std::size_t>(bytes.size(), 0xFFFFFFFFu));
  int status = Z_OK;
  while (status == Z_OK) {
    const std::size_t done = out.size();
    if (done >= kMaxInflatedBytes) break;
    const std::size_t piece = std::min<std::size_t>(kMaxInflatedBytes - done, 1u << 20);
    out.resize(done + piece);
    stream.next_out = reinterpret_cast<Bytef*>(out.data() + done);
    stream.avail_out = static_cast<uInt>(piece);
    status = inflate(&stream, Z_NO_FLUSH);
    out.resize(done + piece - stream.avail_out);
  }
  inflateEnd(&stream);
  if (status != Z_STREAM_END) return std::nullopt;
  return out;
}

}  // namespace

XmlDocument read_xml(std::span<const std::byte> file_bytes) {
  XmlDocument result;
  if (is_gzip(file_bytes)) {
    const auto inflated = inflate_gzip(file_bytes);
    if (!inflated) {
      result.error = PictureError::Unreadable;
      return result;
    }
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
  int depth = 0;
  while (node) {
    if (node.type() == pugi::node_element) {
      XmlElement& element = result.elements.emplace_back();
      element.name = node.name();
      element.depth = depth;
      for (const pugi::xml_attribute attribute : node.attributes()) {
        element.attributes.push_back({attribute.name(), attribute.value()});
      }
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
