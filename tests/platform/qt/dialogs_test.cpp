// The file dialogs, the about box and the trace dialog as the shell opens them on the GUI
// thread.
#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/qt/dialogs.h"
#include "qt_test_support.h"

namespace sorami::test {
namespace {

// Opens the real Qt dialogs through the platform and works their widgets as a user would. The
// platform call blocks in the dialog's own event loop, so with_dialog() starts a timer beforehand,
// and its handler inspects and closes the dialog from inside that loop. The call then returns, and
// the test compares its result with what the handler stored in local variables. These filters
// serve both the open and the save requests, and a filter's position here is the index that a
// saved file reports.
const FileFilter kFilters[] = {{"Soramiファイル(*.SRM)", "*.srm"},
                               {"シングルレイヤファイル(*.DAT)", "*.dat"},
                               {"ぜんぶ(*.*)", "*.*"}};

class Dialogs : public WindowTest {
 protected:
  // The default suffix is fixed at srm, so a save test can tell it apart from a suffix taken from
  // the chosen filter.
  FileDialogRequest request(std::string_view initial_name, std::string_view initial_folder = {}) {
    return {"とっととファイルを選べ。", kFilters, "srm", initial_name, initial_folder};
  }

  // Runs show() on the GUI thread; act() runs on the modal dialog once it is open.
  template <typename Show, typename Act>
  void with_dialog(Show show, Act act) {
    // Its ticks are handled by the event loop that show() runs. Being local, it stops when
    // with_dialog() returns.
    QTimer poll;
    bool acted = false;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      // The dialog can stay open long after act() has returned, as in the trace test, so later
      // ticks must do nothing. The visibility check waits until the dialog is really on screen.
      if (acted || !modal || !modal->isVisible()) return;
      // Set before the call, because act() may itself process events while it waits, and a tick
      // arriving then would enter it a second time.
      acted = true;
      act(modal);
    });
    poll.start(5);
    // A failed ASSERT in act() leaves only the lambda, with the dialog still open. Closing the
    // modal widget after five seconds lets show() return, so that the test fails instead of
    // hanging.
    QTimer::singleShot(5000, [] {
      if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    show();
    EXPECT_TRUE(acted) << "no modal dialog opened";
  }

  // Created anew for each test and deleted with its contents, so files from one test do not show
  // up in another's listing.
  QTemporaryDir folder;

  // The file stays empty, since the dialogs are tested on names alone. It is closed when the QFile
  // goes out of scope.
  QString make_file(const char* name) {
    const QString path = QDir(folder.path()).filePath(QString::fromUtf8(name));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    return path;
  }
};

// The comparison ignores case: "(*.SRM)" already counts as naming *.srm, so nothing is added to
// it. The last text names no pattern, so the list is split at its semicolon and joined with spaces
// inside parentheses, the form Qt expects.
TEST(FileFilters, TheTextIsKeptAndThePatternsAddedOnlyWhenItLacksThem) {
  EXPECT_EQ(qt::name_filter({"Soramiファイル(*.SRM)", "*.srm"}), "Soramiファイル(*.SRM)");
  EXPECT_EQ(qt::name_filter({"ぜんぶ(*.*)", "*.*"}), "ぜんぶ(*.*)");
  EXPECT_EQ(qt::name_filter({"絵", "*.srm;*.dat"}), "絵 (*.srm *.dat)");
}

TEST_F(Dialogs, TheOpenDialogIsQtsOwnWithTheFiltersTitleAndRememberedName) {
  const QString drawing = make_file("drawing.srm");
  make_file("layer.dat");
  make_file("notes.txt");
  // The full path of an existing file, which sets both the folder the dialog opens in and the file
  // it preselects.
  const std::string remembered = drawing.toStdString();
  std::optional<std::string> chosen;
  QStringList listed;
  with_dialog(
      [&] { chosen = platform.open_file_dialog(request(remembered)); },
      [&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "とっととファイルを選べ。");
        // Qt's own dialog is built from widgets, which findChild can reach below. A native one
        // would offer none.
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
        EXPECT_EQ(
            dialog->nameFilters(),
            (QStringList{"Soramiファイル(*.SRM)", "シングルレイヤファイル(*.DAT)", "ぜんぶ(*.*)"}));
        EXPECT_EQ(dialog->selectedFiles(), QStringList{drawing});
        EXPECT_EQ(dialog->parentWidget(), &window());
        // The first filter shows lower-case .srm files too.
        auto* list = dialog->findChild<QListView*>("listView");
        ASSERT_NE(list, nullptr);
        // The file model fills in the background, so the list can still be empty when the dialog
        // appears.
        wait_until([&] { return list->model()->rowCount(list->rootIndex()) > 0; });
        for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row) {
          listed.push_back(list->model()->index(row, 0, list->rootIndex()).data().toString());
        }
        // QFileDialog declares accept() protected, whereas QDialog has it public. The call is
        // virtual, so the file dialog's own version still runs.
        static_cast<QDialog*>(dialog)->accept();
      });
  EXPECT_EQ(chosen, remembered);
  // Neither layer.dat nor notes.txt passes the first filter, while the lower-case drawing.srm does
  // although the filter's text says *.SRM.
  EXPECT_EQ(listed, QStringList{"drawing.srm"});
}

TEST_F(Dialogs, TheSaveDialogAddsTheChosenFiltersSuffixAndAsksBeforeOverwriting) {
  // Has no suffix, so whatever follows "new" in the result was added by the dialog. No such file
  // is ever written, so accepting does not raise the overwrite question.
  const std::string in_folder = QDir(folder.path()).filePath("new").toStdString();
  const struct {
    int filter;
    const char* suffix;
  } cases[] = {{0, "srm"}, {1, "dat"}, {2, "srm"}};
  // The third filter, *.*, names no suffix of its own and so falls back to the default srm.
  for (const auto& c : cases) {
    std::optional<ChosenFile> chosen;
    with_dialog([&] { chosen = platform.save_file_dialog(request(in_folder)); },
                [&](QWidget* modal) {
                  auto* dialog = qobject_cast<QFileDialog*>(modal);
                  ASSERT_NE(dialog, nullptr);
                  EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
                  // Read before a type is picked: the dialog opens with the request's suffix,
                  // whichever filter the case goes on to choose.
                  EXPECT_EQ(dialog->defaultSuffix(), "srm");
                  // As the user picks it from the list of file types.
                  auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
                  ASSERT_NE(types, nullptr);
                  types->setCurrentIndex(c.filter);
                  // Changing the index from code does not emit this signal, which Qt keeps for a
                  // user's choice, so it is sent by hand to set off what a real pick would.
                  emit types->textActivated(types->currentText());
                  EXPECT_FALSE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
                  static_cast<QDialog*>(dialog)->accept();
                });
    EXPECT_EQ(chosen, (ChosenFile{in_folder + "." + c.suffix, c.filter})) << c.filter;
  }
}

// Without a remembered name it starts in the kind's last folder while that is there, else in
// the pictures folder (or home), never in the working directory, which may be the settings
// folder.
TEST_F(Dialogs, ACancelledDialogChoosesNothingAndANewOneStartsInTheKindsFolderOrThePictures) {
  const QString working = QDir::currentPath();
  // Makes the working directory a known folder, so that a dialog which fell back to it would be
  // noticed.
  QDir::setCurrent(folder.path());
  const QString kinds = QDir(folder.path()).absoluteFilePath("traced");
  QDir().mkpath(kinds);
  const std::string kinds_utf8 = kinds.toStdString();
  const std::string gone = (QDir(folder.path()).absoluteFilePath("gone")).toStdString();
  // Asks the code under test for its fallback, as the pictures folder differs between machines.
  // The last check in this test keeps that from hiding a fallback to the working directory.
  const QString pictures = QDir(qt::start_folder({})).absolutePath();
  // No last folder, one that exists, and one that was not created. The first and the third must
  // both lead to the fallback.
  const std::pair<std::string, QString> cases[] = {
      {"", pictures}, {kinds_utf8, kinds}, {gone, pictures}};
  for (const auto& [last, expected] : cases) {
    // Starts with a value, so that nullopt afterwards shows the cancelled call really returned
    // nothing.
    std::optional<std::string> chosen = "unchanged";
    QString started_in;
    with_dialog([&] { chosen = platform.open_file_dialog(request("", last)); },
                [&](QWidget* modal) {
                  started_in = qobject_cast<QFileDialog*>(modal)->directory().absolutePath();
                  qobject_cast<QDialog*>(modal)->reject();
                });
    EXPECT_EQ(chosen, std::nullopt) << last;
    EXPECT_EQ(started_in, expected) << last;
  }
  // The working directory belongs to the whole process, so it is put back for the tests that
  // follow.
  QDir::setCurrent(working);
  EXPECT_NE(pictures, QDir(folder.path()).absolutePath());
}

// Asked before changes are lost: Qt's own three buttons in the user's language, Save the
// default; each button gives its answer and Esc cancels.
TEST_F(Dialogs, TheSaveQuestionHasSaveDiscardAndCancel) {
  struct Case {
    QMessageBox::StandardButton clicked;  // NoButton: Esc is pressed
    MessageBoxAnswer answer;
  };
  const Case cases[] = {{QMessageBox::Save, MessageBoxAnswer::Save},
                        {QMessageBox::Discard, MessageBoxAnswer::Discard},
                        {QMessageBox::Cancel, MessageBoxAnswer::Cancel},
                        {QMessageBox::NoButton, MessageBoxAnswer::Cancel}};
  for (const Case& c : cases) {
    // Ok is not among the expected answers, so a call that gave back nothing new would show.
    MessageBoxAnswer answer = MessageBoxAnswer::Ok;
    with_dialog(
        [&] {
          answer = platform.message_box({MessageBoxOwner::MainWindow, "保存しますか？", "Sorami",
                                         MessageBoxButtons::SaveDiscardCancel});
        },
        [&](QWidget* modal) {
          auto* box = qobject_cast<QMessageBox*>(modal);
          ASSERT_NE(box, nullptr);
          EXPECT_EQ(box->text(), "保存しますか？");
          // defaultButton() returns a QPushButton and button() a QAbstractButton. The cast brings
          // both to one type for the comparison.
          EXPECT_EQ(static_cast<QAbstractButton*>(box->defaultButton()),
                    box->button(QMessageBox::Save));
          // Looks for part of the text, because a translated label may also carry a shortcut
          // letter.
          EXPECT_TRUE(box->button(QMessageBox::Save)->text().contains("保存"))
              << box->button(QMessageBox::Save)->text().toStdString();
          if (c.clicked == QMessageBox::NoButton) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            // Sent straight to the box, so the case does not depend on which widget or window has
            // the keyboard focus.
            QApplication::sendEvent(box, &escape);
          } else {
            box->button(c.clicked)->click();
          }
        });
    EXPECT_EQ(answer, c.answer) << c.clicked;
  }
}

TEST_F(Dialogs, TheAboutBoxIsModalWithItsLinesAndAnOkButton) {
  QStringList lines;
  with_dialog(
      [&] {
        platform.show_about_dialog({"ﾊﾞｰｼﾞｮﾝ情報", "Sorami Version 6.0", "credits line", {}});
      },
      [&](QWidget* modal) {
        EXPECT_EQ(modal->windowTitle(), "ﾊﾞｰｼﾞｮﾝ情報");
        EXPECT_EQ(modal->parentWidget(), &window());
        for (const QLabel* label : modal->findChildren<QLabel*>()) {
          // Labels without text, such as one that only holds a picture, are passed over.
          if (!label->text().isEmpty()) lines.push_back(label->text());
        }
        auto* ok = modal->findChild<QPushButton*>();
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(ok->text(), "OK");
        EXPECT_TRUE(ok->isDefault());
        // Closes the dialog, without which show_about_dialog would not return.
        ok->click();
      });
  EXPECT_EQ(lines, (QStringList{"Sorami Version 6.0", "credits line"}));
}

// Hands back, once, a picture for the last values asked, as the tracer's thread would.
class ScriptedPreview final : public TracePreview {
 public:
  // Makes a picture available at once. Several requests before the next take give a single
  // picture, for the last of them.
  void request(const TraceValues& values) override {
    asked.push_back(values);
    ready = true;
  }
  std::optional<TracePicture> take_finished() override {
    if (!ready) return std::nullopt;
    ready = false;
    // The 200 pixels are 20 x 10, the size given in the first trace request. The 77 differs from
    // the 90 typed by the test, so a threshold box overwritten from the picture would be noticed.
    TracePicture picture{asked.back(), 20, 10, std::vector<std::uint32_t>(200, 0), "", 77};
    // Numbered by the requests made so far, which lets the test tell whose picture the dialog is
    // showing.
    picture.note = "note " + std::to_string(asked.size());
    return picture;
  }
  std::vector<TraceValues> asked;
  bool ready = false;
};

TEST_F(Dialogs, TheTraceDialogAsksForAPreviewAtEachChangeAndGivesTheValuesChosen) {
  const TraceDialogRequest request{
      "画像から線画を作る", "しきい値", "自動", "許容誤差（px）", "なぞっています…", "キャンセル",
      TraceValues{},        20,         10};
  for (const bool accept : {true, false}) {
    ScriptedPreview preview;
    // Starts engaged, so that nullopt after Cancel must come from the call.
    std::optional<TraceValues> chosen{TraceValues{}};
    QString note;
    int shown_threshold = 0;
    with_dialog(
        [&] { chosen = platform.trace_dialog(request, preview); },
        [&](QWidget* modal) {
          EXPECT_EQ(modal->windowTitle(), "画像から線画を作る");
          auto* automatic = modal->findChild<QCheckBox*>();
          auto* threshold = modal->findChild<QSpinBox*>();
          auto* tolerance = modal->findChild<QDoubleSpinBox*>();
          ASSERT_TRUE(automatic && threshold && tolerance);
          EXPECT_TRUE(automatic->isChecked());
          EXPECT_FALSE(threshold->isEnabled());
          // Has to come first, since the threshold box is disabled while the automatic choice is
          // on. This and the two changes below each cause one request.
          automatic->setChecked(false);
          threshold->setValue(90);
          tolerance->setValue(2.5);
          // Once the poll has taken the last picture: its note, then OK or Cancel.
          QTimer::singleShot(300, modal, [&, modal] {
            // Runs after act() has returned, while the dialog is still open. The dialog's pointer
            // is therefore captured by value, the results by reference to locals that outlive the
            // dialog.
            for (const QLabel* label : modal->findChildren<QLabel*>()) {
              if (label->text().startsWith("note")) note = label->text();
            }
            shown_threshold = modal->findChild<QSpinBox*>()->value();
            auto* buttons = modal->findChild<QDialogButtonBox*>();
            buttons->button(accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
          });
        });
    ASSERT_EQ(preview.asked.size(), 4u);  // on opening, then each change
    EXPECT_EQ(preview.asked[0], TraceValues{});
    // The last request carries all three changes together, not just the tolerance that was altered
    // last.
    EXPECT_EQ(preview.asked[3], (TraceValues{false, 90, 2.5}));
    // The fourth request's note, so the dialog ends up showing the picture for its final values.
    EXPECT_EQ(note, "note 4");
    EXPECT_EQ(shown_threshold, 90);  // a value typed is not overwritten by the automatic one
    if (accept) {
      EXPECT_EQ(chosen, (TraceValues{false, 90, 2.5}));
    } else {
      // Cancel gives no values, even though they were changed and previewed.
      EXPECT_EQ(chosen, std::nullopt);
    }
  }
}

TEST_F(Dialogs, APreviewLargerThanTheScreenIsShownSmallerInItsProportions) {
  // A picture of 6000 x 3000, twice as wide as high, which the proportion check below relies on.
  const TraceDialogRequest request{
      "画像から線画を作る", "しきい値", "自動", "許容誤差（px）", "なぞっています…", "キャンセル",
      TraceValues{},        6000,       3000};
  ScriptedPreview preview;
  QSize dialog_size;
  QSize room;
  with_dialog([&] { platform.trace_dialog(request, preview); },
              [&](QWidget* modal) {
                // The area left after panels and taskbars, which is what the dialog has to fit
                // into.
                room = modal->screen()->availableGeometry().size();
                dialog_size = modal->sizeHint();
                QLabel* picture = nullptr;
                for (QLabel* label : modal->findChildren<QLabel*>()) {
                  // The picture's label has no name to search for and is recognised by its box
                  // frame.
                  if (label->frameShape() == QFrame::Box) picture = label;
                }
                ASSERT_NE(picture, nullptr);
                const QSize inside = picture->contentsRect().size();
                // Measured inside the frame, whose border would distort the ratio. The 2 pixels of
                // tolerance allow for rounding when the picture is scaled.
                EXPECT_NEAR(inside.width(), 2 * inside.height(), 2);
                modal->close();
              });
  // Compares the size the whole dialog asks for, so the controls around the picture have to fit on
  // the screen as well.
  EXPECT_LE(dialog_size.width(), room.width());
  EXPECT_LE(dialog_size.height(), room.height());
}

}  // namespace
}  // namespace sorami::test
