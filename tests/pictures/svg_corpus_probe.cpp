// The SVG import's geometry for the corpus report (scripts/svg_corpus.py): reads lines of
// "WIDTH HEIGHT FILE" on standard input, imports each file through the Linux program's own
// readers onto a frame of that size at (0, 0), and prints "file FILE", "problem N" and one
// "stroke x y x y ..." line per stroke.
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

#include "pictures/picture_files.h"
#include "platform/qt/file_services_qt.h"

int main() {
  sorami::qt::FileServicesQt services;
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream in(line);
    int width = 0;
    int height = 0;
    in >> width >> height;
    std::string file;
    std::getline(in >> std::ws, file);
    const sorami::LoadedPicture picture =
        sorami::import_svg_file(services, sorami::path_from_utf8(file), {0, 0, width, height});
    std::printf("file %s\nproblem %d\n", file.c_str(), static_cast<int>(picture.problem));
    for (const sorami::Stroke& stroke : picture.strokes) {
      std::fputs("stroke", stdout);
      for (const sorami::Vec2 p : stroke) std::printf(" %.2f %.2f", p.x, p.y);
      std::fputc('\n', stdout);
    }
    std::printf("end\n");
    std::fflush(stdout);
  }
}
