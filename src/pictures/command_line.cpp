/*
 * Carries out one picture command from its arguments to the finished file. The arguments are
 * parsed into one options record, and both working paths read their names, canvas and drawing
 * values from it, so parsing must succeed first. Trace and convert share a path that loads a
 * picture, places it in a fresh document and saves a drawing. Export loads a drawing, renders it
 * in memory and saves the result. Saving is the last step that can fail, so an earlier failure
 * leaves the output name untouched.
 */
#include "pictures/command_line.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <optional>

#include "document/document.h"
#include "geometry/canvas_layout.h"
#include "history/undo_journal.h"
#include "pictures/exports.h"
#include "pictures/picture_files.h"
#include "pictures/trace.h"
#include "storage/drawing_files.h"
#include "storage/file_save.h"
#include "storage/regular_file.h"
#include "storage/settings_record.h"

namespace sorami {
namespace {

enum class Action { Trace, Convert, Export };

// The defaults stand for every option that is not given. The tolerance is optional because its
// default depends on the action, and so that an explicit 0 can be told from no option at all.
struct Options {
  Action action = Action::Trace;
  std::string input;
  std::string output;
  int threshold = kOtsuThreshold;
  std::optional<double> tolerance;
  int canvas_width = kDefaultCanvasWidth;
  int canvas_height = kDefaultCanvasHeight;
  int line_width = 1;
};

// The whole text must be the number: "12" passes, while "12px", " 12" and an empty text fail. On
// trailing text the value has already been written, so callers must not use it after false.
template <typename Number>
bool parse_number(std::string_view text, Number& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// Extensions in any case, as the window's dialogs take them: "OUT.SRM" is a drawing file.
bool ends_with(std::string_view name, std::string_view extension) {
  // Without this check the unsigned subtraction below would wrap for a name shorter than the
  // extension.
  if (name.size() < extension.size()) return false;
  const std::string_view end = name.substr(name.size() - extension.size());
  return std::equal(end.begin(), end.end(), extension.begin(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
  });
}

// The same file under two names, through a link or a second path to it.
bool same_file(const std::string& input, const std::string& output) {
  // The overload with an error code returns false instead of throwing when the paths cannot be
  // compared, so an output that does not exist yet counts as a different file.
  std::error_code error;
  return std::filesystem::equivalent(path_from_utf8(input), path_from_utf8(output), error);
}

// Serves a single command: run() fills options_ through parse(), and the other methods only read
// it. The file services and both streams are borrowed and must outlive the object.
class CommandLine {
 public:
  CommandLine(FileServices& services, std::FILE* out, std::FILE* err)
      : services_(services), out_(out), err_(err) {}

  int run(std::span<const std::string> arguments) {
    if (!parse(arguments)) return 1;
    // Checked before anything is opened, because saving would otherwise replace the very file the
    // command reads.
    if (same_file(options_.input, options_.output)) {
      return fail(options_.output, "is the input file itself; nothing was written");
    }
    // What a file asks for may be more memory than there is: said, not an abort.
    try {
      switch (options_.action) {
        case Action::Trace:
        case Action::Convert:
          return make_drawing();
        case Action::Export:
          return export_drawing();
      }
    } catch (const std::bad_alloc&) {
      return fail(options_.input, problem_message_english(PictureProblem::OutOfMemory));
    }
    // Every action returns inside the switch, so this is reached only for a value outside the
    // enumeration.
    return 1;
  }

 private:
  // The views need not end in a null, so their lengths are passed along with them. The result is
  // always 1, which lets callers return the call itself as the exit code.
  int fail(std::string_view file, std::string_view what) {
    std::fprintf(err_, "sorami: %.*s: %.*s\n", static_cast<int>(file.size()), file.data(),
                 static_cast<int>(what.size()), what.data());
    return 1;
  }

  // The canvas the settings allow; WxH.
  bool parse_canvas(std::string_view size) {
    // Splits at the first small x: "800x428" gives 800 and 428, while "800x428x2" fails because
    // "428x2" is not wholly a number. The options change only once both numbers are allowed
    // together.
    const std::size_t x = size.find('x');
    int width = 0;
    int height = 0;
    if (x == std::string_view::npos || !parse_number(size.substr(0, x), width) ||
        !parse_number(size.substr(x + 1), height) || !canvas_size_allowed(width, height)) {
      return false;
    }
    options_.canvas_width = width;
    options_.canvas_height = height;
    return true;
  }

  bool parse(std::span<const std::string> arguments) {
    bool have_action = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
      const std::string& a = arguments[i];
      // An option that stands last has no value to read and falls through to the final branch,
      // which refuses it.
      const bool has_value = i + 1 < arguments.size();
      if (a == "--trace" || a == "--convert" || a == "--export") {
        // The action needs two more arguments after it: in "--trace a.png b.srm" i is 0 and the
        // size 3, so 2 is still inside. A second action is refused as well. The two names are
        // taken as they are, even if they begin with dashes.
        if (have_action || i + 2 >= arguments.size()) {
          fail(a, "needs exactly one input and one output file");
          return false;
        }
        have_action = true;
        options_.action = a == "--trace"     ? Action::Trace
                          : a == "--convert" ? Action::Convert
                                             : Action::Export;
        options_.input = arguments[i + 1];
        options_.output = arguments[i + 2];
        i += 2;
      } else if (a == "--threshold" && has_value) {
        // The increment steps onto the value, so the loop does not then read it as an option of
        // its own.
        if (!parse_number(arguments[++i], options_.threshold) || options_.threshold < 0 ||
            options_.threshold > 255) {
          fail(a, "wants a whole number from 0 to 255");
          return false;
        }
      } else if (a == "--tolerance" && has_value) {
        double value = 0.0;
        // Written as a negated comparison so that "nan", which from_chars accepts, is refused too;
        // a plain value < 0.0 would let it through. Infinity fails the upper limit.
        if (!parse_number(arguments[++i], value) || !(value >= 0.0) || value > 1000.0) {
          fail(a, "wants a number of pixels from 0 to 1000");
          return false;
        }
        options_.tolerance = value;
      } else if (a == "--canvas" && has_value) {
        if (!parse_canvas(arguments[++i])) {
          fail(a, "wants WxH with 480 <= W <= 3840, 256 <= H <= 2160 and H <= W");
          return false;
        }
      } else if (a == "--line-width" && has_value) {
        if (!parse_number(arguments[++i], options_.line_width) || options_.line_width < 1 ||
            options_.line_width > 256) {
          fail(a, "wants a whole number from 1 to 256");
          return false;
        }
      } else {
        fail(a, "is not an option here (see --help)");
        return false;
      }
    }
    if (!have_action) {
      fail("sorami", "needs --trace, --convert or --export");
      return false;
    }
    return true;
  }

  // Both directions use this rectangle: pictures are fitted into it, and exports take it as their
  // page.
  Rect frame() const {
    return canvas_layout(options_.canvas_width, options_.canvas_height, false).frame;
  }

  int make_drawing() {
    const std::string& output = options_.output;
    // The output's extension picks the format and is settled before the input is opened, so a
    // wrong name does not cost a whole trace.
    const bool single = ends_with(output, ".dat");
    if (!single && !ends_with(output, ".srm")) return fail(output, "is neither .srm nor .dat");
    const std::filesystem::path input = path_from_utf8(options_.input);
    const bool trace = options_.action == Action::Trace;
    const LoadedPicture picture =
        trace ? trace_image_file(services_, input, frame(), options_.threshold)
              : import_svg_file(services_, input, frame());
    if (picture.problem != PictureProblem::None) {
      return fail(options_.input, problem_message_english(picture.problem));
    }
    auto document = std::make_unique<Document>();
    // A trace falls back to its own default and an SVG to 0. An explicit "--tolerance 0" is kept
    // for a trace, since value_or looks at presence and not at the number.
    const double tolerance = options_.tolerance.value_or(trace ? kDefaultTraceTolerance : 0.0);
    const FittedStrokes fitted = place_picture(*document, picture, false, tolerance);
    // Must come before the save: the .srm branch writes the layer stores, which hold the work
    // buffer's points only after a commit.
    commit_work_buffer(*document, 0);
    const SaveOutcome saved = save_file(services_, path_from_utf8(output), [&](std::ostream& out) {
      if (single) {
        write_single_layer_file(out, document->origin_marker, document->work_buffer);
      } else {
        write_drawing_file(out, document->layer_store);
      }
    });
    if (!saved.saved())
      return fail(output, "cannot be written: " + reason_in(saved.reason, Language::English));
    // Prints the tolerance that place_picture reports back, not the option's value. The two notes
    // appear only when something was left out.
    std::fprintf(out_, "%s: %d points, tolerance %.2f px%s%s\n", output.c_str(),
                 document->work_buffer.count, fitted.tolerance,
                 fitted.strokes_dropped ? ", strokes that did not fit left out" : "",
                 picture.parts_ignored ? ", fills, text, images and filters ignored" : "");
    return 0;
  }

  int export_drawing() {
    const std::string& input = options_.input;
    const std::string& output = options_.output;
    // Both names are checked before the input is opened. The output decides between SVG and PNG,
    // the input between the two loaders.
    const bool svg = ends_with(output, ".svg");
    if (!svg && !ends_with(output, ".png")) return fail(output, "is neither .svg nor .png");
    const bool single = ends_with(input, ".dat");
    if (!single && !ends_with(input, ".srm")) return fail(input, "is neither .srm nor .dat");
    std::ifstream in;
    if (!open_regular_file(path_from_utf8(input), in).empty()) return fail(input, "cannot be read");
    auto document = std::make_unique<Document>();
    // The loaders take a journal along with the document, though nothing is undone here. It holds
    // its 240000 entries inside itself, which is megabytes, so it goes on the heap.
    auto journal = std::make_unique<UndoJournal>();
    if (single) {
      load_single_layer_file(*document, *journal, in);
    } else {
      load_drawing_file(*document, *journal, in);
    }
    commit_work_buffer(*document, 0);
    // Stops here so that a drawing without points does not become a blank picture.
    if (total_points(*document) == 0) return fail(input, "holds no points");
    const Rect canvas = frame();
    // The picture is built completely in memory first, so a failed PNG encoding returns before
    // save_file is called.
    std::string text;
    std::vector<std::byte> png;
    if (svg) {
      text = export_svg(*document, canvas, options_.line_width);
    } else {
      png = export_png(services_, *document, canvas, options_.line_width);
      if (png.empty()) return fail(output, "cannot be encoded");
    }
    const SaveOutcome saved = save_file(services_, path_from_utf8(output), [&](std::ostream& out) {
      if (svg) {
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
      } else {
        out.write(reinterpret_cast<const char*>(png.data()),
                  static_cast<std::streamsize>(png.size()));
      }
    });
    if (!saved.saved())
      return fail(output, "cannot be written: " + reason_in(saved.reason, Language::English));
    return 0;
  }

  FileServices& services_;
  std::FILE* out_;
  std::FILE* err_;
  Options options_;
};

}  // namespace

bool is_picture_command_line(std::span<const std::string> arguments) {
  // A match at any position is enough, so options may stand before the command. Whether the line
  // is well formed is left to parse().
  for (const std::string& a : arguments) {
    if (a == "--trace" || a == "--convert" || a == "--export") return true;
  }
  return false;
}

int run_picture_command_line(FileServices& services, std::span<const std::string> arguments,
                             std::FILE* out, std::FILE* err) {
  // Each call makes a new object, so no option carries over from an earlier command.
  return CommandLine(services, out, err).run(arguments);
}

}  // namespace sorami
