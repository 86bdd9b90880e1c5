/*
 * Brings pictures into the work buffer and writes the drawing out as SVG or PNG, one modal command
 * at a time. A command gets its path from choose, which also records the folder; a load then hands
 * its LoadedPicture to load_picture, while an export goes on to export_picture. Loads settle the
 * append question and the check for unsaved changes before they place a stroke, and exports commit
 * the work buffer before they count points or render. The dialog record carries folders and trace
 * values from one command to the next.
 */
#include "commands/picture_commands.h"

#include <cstdio>
#include <filesystem>
#include <new>
#include <string>
#include <utility>

#include "commands/command_table.h"
#include "commands/command_texts.h"
#include "commands/file_commands.h"
#include "commands/menu_bar.h"
#include "pictures/exports.h"
#include "pictures/picture_files.h"
#include "pictures/trace.h"
#include "pictures/trace_preview.h"
#include "storage/file_save.h"

namespace sorami {
namespace {

// Worked out anew at each call, so a changed canvas size or orientation is followed. Tracing, SVG
// import and both exports take their frame from here and so agree on the same rectangle.
Rect current_frame(const Services& services) {
  return canvas_layout(services.settings.canvas_width, services.settings.canvas_height,
                       services.state.portrait_mode)
      .frame;
}

// An export proposes the drawing's own name with the export's extension, in the folder of the
// last export of its kind (else the drawing's); an unnamed drawing proposes no name.
std::string proposed_export_name(const PictureCommands& p, FileKind kind,
                                 std::string_view extension) {
  const std::string& drawing = p.files.saved.name;
  if (drawing.empty()) return {};
  const std::string& last = p.dialog.folders[static_cast<std::size_t>(kind)];
  const std::filesystem::path drawing_path = path_from_utf8(drawing);
  const std::filesystem::path folder =
      last.empty() ? drawing_path.parent_path() : path_from_utf8(last);
  // stem drops just the last extension: a drawing named "cat.v2.abc" exported as "svg" proposes
  // "cat.v2.svg".
  std::u8string name = drawing_path.stem().u8string();
  name += u8".";
  // The name is kept as UTF-8 in char8_t so that the path does not read it in the system's narrow
  // encoding. The extensions passed for a save are plain ASCII, so their bytes can be taken over
  // unchanged.
  name.append(reinterpret_cast<const char8_t*>(extension.data()), extension.size());
  const std::u8string proposed = (folder / name).u8string();
  return {reinterpret_cast<const char*>(proposed.data()), proposed.size()};
}

// Each kind of picture starts in the folder last chosen for it. A name saved without an
// extension takes the export's own, as the drawing saves do.
std::optional<std::string> choose(PictureCommands& p, std::span<const FileFilter> filters,
                                  std::string_view extension, FileKind kind, bool save) {
  const std::string initial = save ? proposed_export_name(p, kind, extension) : std::string();
  const FileDialogRequest request{p.services.text(kFileDialogTitle), filters, extension, initial,
                                  p.dialog.folders[static_cast<std::size_t>(kind)]};
  std::optional<std::string> chosen;
  if (save) {
    if (auto picked = p.services.platform.save_file_dialog(request)) {
      chosen = std::move(picked->path);
      // "cat" becomes "cat.png", but "cat.v2" stays as it is because ".v2" already counts as an
      // extension. This is done before the folder is noted and the path returned, so the caller
      // writes to the completed name.
      if (path_from_utf8(*chosen).extension().empty()) {
        chosen->push_back('.');
        chosen->append(extension);
      }
    }
  } else {
    chosen = p.services.platform.open_file_dialog(request);
  }
  // A cancelled dialog gives no path and leaves the remembered folder alone.
  if (chosen) note_chosen_folder(p.dialog, kind, *chosen);
  return chosen;
}

// The tolerance is the simplification's start: the trace's default, or none for an SVG.
void load_picture(PictureCommands& p, const LoadedPicture& picture, std::string_view what,
                  double tolerance) {
  Services& services = p.services;
  // Checked before any question, so the user is not asked about replacing a drawing for a picture
  // that could not be read.
  if (picture.problem != PictureProblem::None) {
    services.warn(problem_message(picture.problem));
    return;
  }
  bool append = false;
  if (p.document.work_buffer.count > 0) {
    append =
        services.platform.message_box({MessageBoxOwner::MainWindow, services.text(kAppendQuestion),
                                       services.text(kCautionCaption), MessageBoxButtons::YesNo,
                                       MessageBoxIcon::Information}) == MessageBoxAnswer::Yes;
  }
  // Appending skips the check, since it discards nothing. An empty work buffer was not asked about
  // above and arrives with append false, so it still goes through may_replace. A refusal returns
  // before place_picture has touched the document.
  if (!append && !may_replace(p.files, Replaced::ActiveLayer)) return;
  const FittedStrokes fitted = place_picture(p.document, picture, append, tolerance);
  // A reference, so the edits below change the status line itself. The count is read after placing
  // and is the whole buffer's, and the tolerance shown is the one place_picture returned, not the
  // argument.
  StatusText& note = services.state.note;
  note = StatusText(what);
  // The table's formats are literals, so each ends in its terminating zero.
  note.append_format(services.text(kPictureLoadedNote).data(), fitted.tolerance,
                     p.document.work_buffer.count,
                     fitted.strokes_dropped ? services.text(kStrokesLeftOutNote).data() : "");
  if (picture.parts_ignored) services.warn(kPartsIgnoredMessage);
  // Reached only once strokes have been placed; the early returns above request no checkpoint.
  services.request_checkpoint();
  services.request_repaint();
}

// The extension and the svg flag must agree: one completes the file name, the other selects the
// renderer and the remembered folder.
void export_picture(PictureCommands& p, std::span<const FileFilter> filters,
                    std::string_view extension, bool svg) {
  Services& services = p.services;
  const auto chosen =
      choose(p, filters, extension, svg ? FileKind::ExportedSvg : FileKind::ExportedPng, true);
  if (!chosen) {
    services.beep();
    return;
  }
  Document& document = p.document;
  // Committed before the count and the render, so both work on layers that include the latest
  // edits. A cancelled dialog has already returned and commits nothing.
  commit_work_buffer(document, document.active_layer);
  if (total_points(document) == 0) {
    services.platform.message_box({MessageBoxOwner::None, services.text(kNoDataMessage),
                                   services.text(kNoDataCaption), MessageBoxButtons::Ok,
                                   MessageBoxIcon::None});
    return;
  }
  const Rect frame = current_frame(services);
  const int line_width = services.settings.line_width;
  // Stands as the outcome when export_png returns no bytes: save_file is then skipped and the
  // failure message below still appears.
  SaveOutcome saved{SaveResult::NotWritten, {}};
  if (svg) {
    // Rendered in full before save_file is called, so running out of memory here leaves the chosen
    // file untouched.
    const std::string text = export_svg(document, frame, line_width);
    saved = save_file(services.platform.files(), path_from_utf8(*chosen), [&](std::ostream& out) {
      out.write(text.data(), static_cast<std::streamsize>(text.size()));
    });
  } else {
    const std::vector<std::byte> png =
        export_png(services.platform.files(), document, frame, line_width);
    // Saving an empty result would put a file of zero bytes under the chosen name.
    if (!png.empty()) {
      saved = save_file(services.platform.files(), path_from_utf8(*chosen), [&](std::ostream& out) {
        out.write(reinterpret_cast<const char*>(png.data()),
                  static_cast<std::streamsize>(png.size()));
      });
    }
  }
  if (!saved.saved())
    show_save_failure(services.platform, path_from_utf8(*chosen), saved,
                      services.settings.language);
}

// Every command is modal from its dialog to its last message. One that runs out of memory
// (an export's image, a picture's placing) ends with the reason; the drawing stays as it was.
template <typename Body>
void modal(PictureCommands& p, Body&& body) {
  // Declared outside the try, so the program still counts as busy while the warning in the handler
  // is shown. The scope ends on return, also when the body leaves early.
  const UiBusyScope busy(p.services.state);
  try {
    body();
  } catch (const std::bad_alloc&) {
    p.services.warn(problem_message(PictureProblem::OutOfMemory));
  }
}

}  // namespace

// The image is read once; the dialog's preview traces it on its own thread as the values
// change, and the values chosen place what it traced. Cancel changes nothing.
void trace_image_command(PictureCommands& p) {
  modal(p, [&] {
    Services& services = p.services;
    const auto chosen = choose(p, kImageFilters.in(services.settings.language), "png",
                               FileKind::TracedImage, false);
    if (!chosen) return;
    const ReadImage read = read_image_file(services.platform.files(), path_from_utf8(*chosen));
    if (read.problem != PictureProblem::None) {
      services.warn(problem_message(read.problem));
      return;
    }
    const Rect frame = current_frame(services);
    // Declared after read and so destroyed before it: the image is still there while the previewer
    // shuts down.
    TracePreviewer preview(read.image, frame,
                           {services.text(kTracePreviewNote), services.settings.language});
    const ShownText title = menu_text(cmd::kTraceImage);
    const auto values = services.platform.trace_dialog(
        {services.text(title), services.text(kTraceThresholdLabel),
         services.text(kTraceAutomaticLabel), services.text(kTraceToleranceLabel),
         services.text(kTraceWorkingText), services.text(kCancelLabel), p.dialog.trace_values,
         frame.width(), frame.height()},
        preview);
    if (!values) return;
    // Kept only once accepted, so the next trace dialog opens with the last values confirmed, not
    // with ones tried and cancelled.
    p.dialog.trace_values = *values;
    load_picture(p, preview.finish(*values), services.text(title), values->tolerance);
  });
}

void import_svg_command(PictureCommands& p) {
  modal(p, [&] {
    const auto chosen = choose(p, kSvgOpenFilters.in(p.services.settings.language), "svg",
                               FileKind::ImportedSvg, false);
    if (!chosen) return;
    // A failed import needs no test here: its problem travels in the LoadedPicture, and
    // load_picture reports it before asking anything.
    load_picture(p,
                 import_svg_file(p.services.platform.files(), path_from_utf8(*chosen),
                                 current_frame(p.services)),
                 p.services.text(menu_text(cmd::kImportSvg)), 0.0);
  });
}

void export_svg_command(PictureCommands& p) {
  modal(p,
        [&] { export_picture(p, kSvgSaveFilters.in(p.services.settings.language), "svg", true); });
}

void export_png_command(PictureCommands& p) {
  modal(p, [&] { export_picture(p, kPngFilters.in(p.services.settings.language), "png", false); });
}

}  // namespace sorami
