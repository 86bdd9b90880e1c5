/*
 * Runs the trim and the two simplify strengths, turning each result into a message, beep or
 * repaint. The trim command adds the portrait refusal, the question and the checkpoint around
 * trim_to_frame_command, which can also be called without them.
 */
#include "commands/trim_simplify_commands.h"

#include <string_view>

#include "commands/command_texts.h"
#include "geometry/simplify.h"
#include "geometry/trim.h"

namespace sorami {
namespace {

void simplify_command(Document& document, GeometryLists& lists, Services& services, double t,
                      const ShownText& success, const ShownText& failure) {
  services.request_checkpoint();
  // Works on the work buffer alone, with the shared scratch list lent to it for the call.
  if (simplify(document.work_buffer, lists.scratch_list, t)) {
    services.warn(success);
    services.request_repaint();
  } else {
    services.warn(failure);
  }
}

}  // namespace

void trim_to_frame_command(Document& document, GeometryLists& lists, Services& services) {
  const CutResult result = trim_to_frame(document, lists, services.settings.canvas_width,
                                         services.settings.canvas_height);
  if (result == CutResult::TooLarge) services.beep();
  if (result == CutResult::Done) services.request_repaint();
}

void trim_command(Document& document, GeometryLists& lists, Services& services) {
  // Tested before the question, so nobody confirms a trim that is then refused. The trim is given
  // only width and height, with no orientation.
  if (services.state.portrait_mode) {
    services.beep();
    services.warn(kTrimPortraitRefusal);
    return;
  }
  if (!services.confirm(kTrimQuestion, kCautionCaption)) return;
  // Requested after the Yes, so declining records no step.
  services.request_checkpoint();
  trim_to_frame_command(document, lists, services);
}

void simplify_fine_command(Document& document, GeometryLists& lists, Services& services) {
  simplify_command(document, lists, services, kFineThreshold, kSimplifyFineDone,
                   kSimplifyFineFailed);
}

void simplify_coarse_command(Document& document, GeometryLists& lists, Services& services) {
  simplify_command(document, lists, services, kCoarseThreshold, kSimplifyCoarseDone,
                   kSimplifyCoarseFailed);
}

}  // namespace sorami
