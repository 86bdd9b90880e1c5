// QMessageBox, QFileDialog, the about box and the trace dialog, and the order in which they
// may open.
#include "platform/qt/dialogs.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <utility>

#include "platform/qt/utf8_text.h"

namespace sorami::qt {

// Builds the "description (patterns)" form that Qt's dialog parses, with spaces where the request
// has semicolons: "Images" with "*.png;*.bmp" gives "Images (*.png *.bmp)". A description that
// already ends in the same parentheses, in either case, is kept, so the patterns do not show
// twice.
QString name_filter(const FileFilter& filter) {
  QString description = text_of(filter.description);  // returned, so moved
  const QString patterns = text_of(filter.pattern).replace(QLatin1Char(';'), QLatin1Char(' '));
  const QString ending = QLatin1Char('(') + patterns + QLatin1Char(')');
  if (description.endsWith(ending, Qt::CaseInsensitive)) return description;
  return description + QLatin1Char(' ') + ending;
}

// The dialogs here all run through this, so open_ holds those now on screen, nested ones behind
// the ones they were opened from. The result is empty when end_all closed the dialog, which keeps
// that apart from a cancel by the user.
std::optional<int> Dialogs::run_modal(QDialog& dialog) {
  open_.push_back({&dialog, false});
  // Held while exec runs its own event loop, in which further dialogs may add and remove their
  // entries; the container must keep this iterator valid through that.
  const auto entry = std::prev(open_.end());
  const int result = dialog.exec();
  // Read before the erase, which destroys the entry.
  const bool ended = entry->ended;
  open_.erase(entry);
  // Only the end of the outermost dialog lets a waiting box start; closing a nested one leaves
  // open_ filled.
  if (open_.empty() && !waiting_.empty()) {
    // From the event loop, not from inside the code that opened this dialog.
    QMetaObject::invokeMethod(
        &context_, [this] { start_waiting_box(); }, Qt::QueuedConnection);
  }
  if (ended) return std::nullopt;
  return result;
}

// Shows the box and turns the pressed button into an answer. A box that ended without a choice
// gets unchosen_answer for its set of buttons, so callers receive an answer in every case.
MessageBoxAnswer Dialogs::message_box(QWidget* owner, const MessageBoxRequest& request) {
  QMessageBox box(owner);
  box.setWindowTitle(text_of(request.caption));
  // Plain text keeps Qt from guessing at rich text, so a "<" in a message is shown as it is.
  box.setTextFormat(Qt::PlainText);
  box.setText(text_of(request.text));
  box.setIcon(request.icon == MessageBoxIcon::Information ? QMessageBox::Information
                                                          : QMessageBox::NoIcon);
  // Yes/No and OK set no escape button: Qt then takes No, or the single button, for Esc and the
  // window's close button.
  if (request.buttons == MessageBoxButtons::YesNo) {
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::Yes);
  } else if (request.buttons == MessageBoxButtons::SaveDiscardCancel) {
    box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
  } else {
    box.setStandardButtons(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
  }
  // Checked before the clicked button is looked at, since a box closed by end_all has no click to
  // report.
  if (!run_modal(box)) return unchosen_answer(request.buttons);
  switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Yes:
      return MessageBoxAnswer::Yes;
    case QMessageBox::No:
      return MessageBoxAnswer::No;
    case QMessageBox::Ok:
      return MessageBoxAnswer::Ok;
    case QMessageBox::Save:
      return MessageBoxAnswer::Save;
    case QMessageBox::Discard:
      return MessageBoxAnswer::Discard;
    case QMessageBox::Cancel:
      return MessageBoxAnswer::Cancel;
    default:
      return unchosen_answer(request.buttons);
  }
}

std::optional<std::string> Dialogs::open_file(QWidget* owner, const FileDialogRequest& request) {
  const auto chosen = file_dialog(owner, request, false);
  if (!chosen) return std::nullopt;
  return chosen->path;
}

std::optional<ChosenFile> Dialogs::save_file(QWidget* owner, const FileDialogRequest& request) {
  return file_dialog(owner, request, true);
}

// The extension to add to a bare name, without its dot, from the filter's first pattern:
// "*.png;*.apng" gives "png". A pattern that names no single extension gives the fallback: in
// "*.*" a second star is found at index 2, and "*" lacks the dot.
QString filter_suffix(const FileFilter& filter, std::string_view fallback) {
  const QString pattern = text_of(filter.pattern).section(QLatin1Char(';'), 0, 0);
  if (!pattern.startsWith(QLatin1String("*.")) || pattern.indexOf(QLatin1Char('*'), 1) >= 0) {
    return text_of(fallback);
  }
  return pattern.mid(2);
}

// The last folder may have been deleted or unmounted since it was stored, so it is used only if it
// still exists; then comes the pictures folder, and the home folder as the last resort.
QString start_folder(std::string_view last_folder) {
  if (!last_folder.empty() && QDir(text_of(last_folder)).exists()) return text_of(last_folder);
  QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  if (!pictures.isEmpty() && QDir(pictures).exists()) return pictures;
  return QDir::homePath();
}

// Serves both opening and saving. The result carries the path and the index of the chosen filter
// in request.filters, or nothing when the dialog was cancelled or ended from outside.
std::optional<ChosenFile> Dialogs::file_dialog(QWidget* owner, const FileDialogRequest& request,
                                               bool save) {
  QFileDialog dialog(owner, text_of(request.title));
  // Qt's own dialog instead of the platform's. Qt wants this option set before the other
  // properties.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  QStringList filters;
  // Kept in the order of request.filters, because the index of a name in this list is used below
  // to find the request's filter, and is returned to the caller.
  for (const FileFilter& filter : request.filters) filters.push_back(name_filter(filter));
  dialog.setNameFilters(filters);
  // A name typed without an extension takes the chosen filter's, so the overwrite question
  // asks about the file that will be written.
  const auto follow_filter = [&dialog, &filters, &request](const QString& chosen) {
    const auto index = filters.indexOf(chosen);
    if (index < 0) return;
    dialog.setDefaultSuffix(
        filter_suffix(request.filters[static_cast<std::size_t>(index)], request.default_extension));
  };
  // Called by hand for the first filter: filterSelected comes only once the user picks one, and a
  // name typed before that needs its suffix too.
  if (!request.filters.empty()) follow_filter(filters.front());
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, follow_filter);
  // The initial folder is looked at only when no name is proposed.
  if (request.initial_name.empty()) {
    dialog.setDirectory(start_folder(request.initial_folder));
  } else {
    dialog.selectFile(text_of(request.initial_name));
  }
  const std::optional<int> result = run_modal(dialog);
  if (!result || *result != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return std::nullopt;
  }
  // A filter name not found in the list, as when the request has no filters, is reported as index
  // 0.
  const auto filter = filters.indexOf(dialog.selectedNameFilter());
  return ChosenFile{dialog.selectedFiles().first().toStdString(),
                    filter < 0 ? 0 : static_cast<int>(filter)};
}

// The about box: our icon beside the version and the credits lines, and an OK button that is
// the default, as the dialog resource lays them out.
void Dialogs::about(QWidget* owner, const AboutDescription& description) {
  QDialog dialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  dialog.setWindowTitle(text_of(description.caption));
  auto* layout = new QGridLayout(&dialog);
  auto* icon = new QLabel(&dialog);
  QPixmap picture;
  // If the data cannot be decoded the pixmap stays null, and the box opens without a picture.
  picture.loadFromData(reinterpret_cast<const uchar*>(description.icon_png.data()),
                       static_cast<uint>(description.icon_png.size()), "PNG");
  icon->setPixmap(picture);
  layout->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
  layout->addWidget(new QLabel(text_of(description.version_line), &dialog), 0, 1);
  layout->addWidget(new QLabel(text_of(description.credits_line), &dialog), 1, 1);
  auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
  ok->setDefault(true);
  QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  layout->addWidget(ok, 0, 2, Qt::AlignTop);
  run_modal(dialog);
}

// The trace dialog: the threshold with its automatic box, the tolerance, the preview at the
// frame's size and its note, OK and Cancel. Each change asks for a preview at once; a timer
// takes finished ones, so the window never waits on the tracer.
std::optional<TraceValues> Dialogs::trace(QWidget* owner, const TraceDialogRequest& request,
                                          TracePreview& preview) {
  QDialog dialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  dialog.setWindowTitle(text_of(request.title));
  auto* layout = new QGridLayout(&dialog);
  auto* threshold = new QSpinBox(&dialog);
  // The range comes first, because setValue clamps to it; an initial value out of range is thus
  // brought to the nearest limit.
  threshold->setRange(0, kMaxTraceThreshold);
  threshold->setValue(request.initial.threshold);
  auto* automatic = new QCheckBox(text_of(request.automatic_label), &dialog);
  automatic->setChecked(request.initial.automatic_threshold);
  threshold->setEnabled(!request.initial.automatic_threshold);
  auto* tolerance = new QDoubleSpinBox(&dialog);
  tolerance->setRange(0.0, kMaxTraceTolerance);
  tolerance->setDecimals(2);
  tolerance->setSingleStep(0.1);
  tolerance->setValue(request.initial.tolerance);
  layout->addWidget(new QLabel(text_of(request.threshold_label), &dialog), 0, 0);
  layout->addWidget(threshold, 0, 1);
  layout->addWidget(automatic, 0, 2);
  layout->addWidget(new QLabel(text_of(request.tolerance_label), &dialog), 1, 0);
  layout->addWidget(tolerance, 1, 1);
  // The frame's size, or smaller on a screen that cannot hold it with the rest of the dialog.
  QSize shown_size(request.preview_width, request.preview_height);
  // Three quarters of the usable screen is the limit for the preview. With 1920x1080 available the
  // room is 1440x810, so a 1920x1440 frame is scaled by 0.5625 to 1080x810. A frame that fits
  // keeps its size.
  const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
  if (screen) {
    const QSize room = screen->availableGeometry().size() * 0.75;
    if (shown_size.width() > room.width() || shown_size.height() > room.height()) {
      shown_size.scale(room, Qt::KeepAspectRatio);
    }
  }
  auto* picture = new QLabel(&dialog);
  picture->setFrameShape(QFrame::Box);
  // The frame is drawn inside the label's fixed size, so its width is added on both sides;
  // otherwise it would cut into the picture.
  const int border = 2 * picture->frameWidth();
  picture->setFixedSize(shown_size + QSize(border, border));
  layout->addWidget(picture, 2, 0, 1, 4);
  auto* note = new QLabel(&dialog);
  layout->addWidget(note, 3, 0, 1, 4);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  buttons->button(QDialogButtonBox::Cancel)->setText(text_of(request.cancel_label));
  layout->addWidget(buttons, 4, 0, 1, 4);
  // Spare width goes to the otherwise empty fourth column, which keeps the fields and labels
  // together at the left.
  layout->setColumnStretch(3, 1);

  // Read from the widgets at each call, so the request, the check for outdated pictures and the
  // final result all see the current state.
  const auto values = [&] {
    return TraceValues{automatic->isChecked(), threshold->value(), tolerance->value()};
  };
  const auto ask = [&] {
    threshold->setEnabled(!automatic->isChecked());
    preview.request(values());
    note->setText(text_of(request.working_text));
  };
  // Connected after the initial values were set, so setting them asks for nothing; the call to ask
  // below makes the first request.
  QObject::connect(automatic, &QCheckBox::toggled, &dialog, ask);
  QObject::connect(threshold, &QSpinBox::valueChanged, &dialog, ask);
  QObject::connect(tolerance, &QDoubleSpinBox::valueChanged, &dialog, ask);
  QTimer poll;
  poll.setInterval(40);
  QObject::connect(&poll, &QTimer::timeout, &dialog, [&] {
    std::optional<TracePicture> shown = preview.take_finished();
    // A picture made for other values than those now shown is dropped, so a slow trace cannot
    // replace the preview with an outdated one.
    if (!shown || shown->values != values()) return;  // a newer one is on its way
    QImage image(shown->width, shown->height, QImage::Format_RGB32);
    for (int y = 0; y < shown->height; ++y) {
      auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
      const std::uint32_t* in = shown->pixels.data() + static_cast<std::size_t>(y) * shown->width;
      // The format wants its top byte at 0xFF, so it is filled in: 0x00336699 becomes 0xFF336699.
      for (int x = 0; x < shown->width; ++x) row[x] = 0xFF000000u | in[x];
    }
    // Smooth, so that a line a pixel wide stays visible when the picture is made smaller.
    picture->setPixmap(QPixmap::fromImage(image).scaled(shown_size, Qt::KeepAspectRatio,
                                                        Qt::SmoothTransformation));
    note->setText(text_of(shown->note));
    if (automatic->isChecked()) {
      // The automatic threshold's value, where unticking the box starts from.
      const QSignalBlocker quiet(threshold);
      threshold->setValue(shown->threshold);
    }
  });
  ask();
  poll.start();
  const std::optional<int> result = run_modal(dialog);
  if (!result || *result != QDialog::Accepted) return std::nullopt;
  // With the automatic box ticked, the threshold returned is the one last shown, or the initial
  // one if no preview had finished.
  return values();
}

// Runs show at once, or queues it behind the open dialogs. waiting_ is checked too, because after
// the last dialog closes the next box starts only from the event loop; a newcomer in that gap must
// not overtake those already waiting.
void Dialogs::when_no_dialog_is_open(std::function<void()> show) {
  if (open_.empty() && waiting_.empty()) {
    show();
  } else {
    waiting_.push_back(std::move(show));
  }
}

// Checks again, since a dialog may have opened or end_all may have emptied the queue after this
// call was posted. In the first case that dialog's end posts another. Each waiting function must
// open its box through run_modal, whose end is what starts the next.
void Dialogs::start_waiting_box() {
  if (!open_.empty() || waiting_.empty()) return;
  // Moved out and removed before it runs: show blocks for as long as its box is open, and waiting_
  // may be added to or cleared meanwhile.
  std::function<void()> show = std::move(waiting_.front());
  waiting_.pop_front();
  show();  // its box's end starts the next one
}

void Dialogs::end_all() {
  // Emptied first, so that no waiting box opens as the dialogs close.
  waiting_.clear();
  for (OpenDialog& entry : open_) {
    // Marked before the reject, so run_modal reports no result. reject only asks each dialog's
    // event loop to finish; the entries are erased later, as each exec returns, so this loop can
    // go through the list undisturbed.
    entry.ended = true;
    if (entry.dialog) entry.dialog->reject();
  }
}

}  // namespace sorami::qt
