// The interface's texts are UTF-8 views; Qt's are QStrings.
#pragma once

#include <QString>
#include <string_view>

namespace sorami::qt {

inline QString text_of(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace sorami::qt
