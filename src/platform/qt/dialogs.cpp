// QMessageBox, QFileDialog and the about box, and the order in which they may open.
#include "platform/qt/dialogs.h"

#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <utility>

#include "platform/qt/utf8_text.h"

namespace sorami::qt {

QString name_filter(const FileFilter& filter) {
  QString description = text_of(filter.description);  // returned, so moved
  const QString patterns = text_of(filter.pattern).replace(QLatin1Char(';'), QLatin1Char(' '));
  const QString ending = QLatin1Char('(') + patterns + QLatin1Char(')');
  if (description.endsWith(ending, Qt::CaseInsensitive)) return description;
  return description + QLatin1Char(' ') + ending;
}

std::optional<int> Dialogs::run_modal(QDialog& dialog) {
  open_.push_back({&dialog, false});
  const auto entry = std::prev(open_.end());
  const int result = dialog.exec();
  const bool ended = entry->ended;
  open_.erase(entry);
  if (open_.empty() && !waiting_.empty()) {
    // From the event loop, not from inside the code that opened this dialog.
    QMetaObject::invokeMethod(
        &context_, [this] { start_waiting_box(); }, Qt::QueuedConnection);
  }
  if (ended) return std::nullopt;
  return result;
}

MessageBoxAnswer Dialogs::message_box(QWidget* owner, const MessageBoxRequest& request) {
  QMessageBox box(owner);
  box.setWindowTitle(text_of(request.caption));
  box.setTextFormat(Qt::PlainText);
  box.setText(text_of(request.text));
  box.setIcon(request.icon == MessageBoxIcon::Information ? QMessageBox::Information
                                                          : QMessageBox::NoIcon);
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

QString filter_suffix(const FileFilter& filter, std::string_view fallback) {
  const QString pattern = text_of(filter.pattern).section(QLatin1Char(';'), 0, 0);
  if (!pattern.startsWith(QLatin1String("*.")) || pattern.indexOf(QLatin1Char('*'), 1) >= 0) {
    return text_of(fallback);
  }
  return pattern.mid(2);
}

QString start_folder() {
  QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  if (!pictures.isEmpty() && QDir(pictures).exists()) return pictures;
  return QDir::homePath();
}

std::optional<ChosenFile> Dialogs::file_dialog(QWidget* owner, const FileDialogRequest& request,
                                               bool save) {
  QFileDialog dialog(owner, text_of(request.title));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  QStringList filters;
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
  if (!request.filters.empty()) follow_filter(filters.front());
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, follow_filter);
  if (request.initial_name.empty()) {
    dialog.setDirectory(start_folder());
  } else {
    dialog.selectFile(text_of(request.initial_name));
  }
  const std::optional<int> result = run_modal(dialog);
  if (!result || *result != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return std::nullopt;
  }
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

void Dialogs::when_no_dialog_is_open(std::function<void()> show) {
  if (open_.empty() && waiting_.empty()) {
    show();
  } else {
    waiting_.push_back(std::move(show));
  }
}

void Dialogs::start_waiting_box() {
  if (!open_.empty() || waiting_.empty()) return;
  std::function<void()> show = std::move(waiting_.front());
  waiting_.pop_front();
  show();  // its box's end starts the next one
}

void Dialogs::end_all() {
  waiting_.clear();
  for (OpenDialog& entry : open_) {
    entry.ended = true;
    if (entry.dialog) entry.dialog->reject();
  }
}

}  // namespace sorami::qt
