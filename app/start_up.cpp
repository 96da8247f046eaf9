#include "app/start_up.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QTranslator>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "app/colour_chooser.h"
#include "app/display_check.h"
#include "app/fatal_failure.h"
#include "app/file_dialog_service.h"
#include "app/guarded_application.h"
#include "app/main_window.h"
#include "app/message_box.h"
#include "app/program_handlers.h"
#include "app/program_pictures.h"
#include "app/toolkit_translation.h"
#include "render/engine/spreadsheet_server.h"

QPoint CentredTopLeft(const QRect& screen, QSize outer) {
  return screen.topLeft() + QPoint((screen.width() - outer.width()) / 2,
                                   (screen.height() - outer.height()) / 2);
}

namespace {

QRect PrimaryScreenGeometry() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry() : QRect();
}

// The window's size with the frame the window system reports; the client size while
// there is none (no window manager, or not shown yet).
QSize OuterSize(const QWidget& window) {
  const QWindow* handle = window.windowHandle();
  if (!handle) return window.frameGeometry().size();
  const QMargins frame = handle->frameMargins();
  return window.size().grownBy(frame);
}

void MoveToCentre(QWidget& window) {
  window.move(CentredTopLeft(PrimaryScreenGeometry(), OuterSize(window)));
}

// A window manager adds its frame only once the window is shown, keeping the client area
// where it was asked to be; as soon as the frame is known (by the first paint or
// activation after it came) the window is centred again by its outer size.
class CentreWhenFrameKnown final : public QObject {
 public:
  explicit CentreWhenFrameKnown(QWidget& window) : QObject(&window), window_(window) {}

  bool eventFilter(QObject*, QEvent* event) override {
    const QEvent::Type type = event->type();
    const bool mayKnowFrame =
        type == QEvent::Move || type == QEvent::Paint || type == QEvent::WindowActivate;
    if (mayKnowFrame && OuterSize(window_) != window_.size()) {
      window_.removeEventFilter(this);
      deleteLater();
      MoveToCentre(window_);
    }
    return false;
  }

 private:
  QWidget& window_;
};

// The automation layer the spreadsheet is driven through: the embedded spreadsheet engine
// is registered as "Excel.Application" before any window exists.
void InitialiseComponentObjectSupport() { InitialiseAutomation(); }

void MakeProgramFolderCurrent() { QDir::setCurrent(QCoreApplication::applicationDirPath()); }

void RequireCreated(QWidget& window) {
  window.winId();  // creates the native window, still hidden
  if (!window.testAttribute(Qt::WA_WState_Created) || !window.windowHandle())
    throw FatalFailure(QString::fromUtf8(kWindowNotCreatedText));
}

int RunWindow(GuardedApplication& application, MessageBoxService& messages) {
  InitialiseComponentObjectSupport();
  MakeProgramFolderCurrent();
  QGuiApplication::setWindowIcon(ProgramIcon());

  QtFileDialogService fileDialogs;
  QtColourChooser colourChooser;
  MainWindow window(fileDialogs, colourChooser);
  RequireCreated(window);
  ProgramHandlers handlers(window, messages);  // the program's state at its start values
  window.SetHandlers(&handlers);
  // The window's created event comes here; the program does nothing on it.

  ShowCentred(window);
  const int exitCode = application.exec();
  return application.FatalFailureReported() ? kFatalExitCode : exitCode;
}

QtMessageHandler previousMessageHandler = nullptr;

// While the application object connects to the display, Qt's messages are held back
// (heldMessages is set): when the connection fails, they and Qt's fatal message give way
// to the one line of the program's own; when it succeeds, they are passed on as they came.
struct HeldMessage {
  QtMsgType type;
  QByteArray file, function, category;  // the context, which cannot be copied
  int line;
  QString text;
};
std::vector<HeldMessage>* heldMessages = nullptr;
QString noDisplayLine;

void PassOn(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (previousMessageHandler) previousMessageHandler(type, context, message);
}

void PassOn(const HeldMessage& held) {
  const QMessageLogContext context(held.file.constData(), held.line, held.function.constData(),
                                   held.category.constData());
  PassOn(held.type, context, held.text);
}

void SayNoDisplay() {
  std::fprintf(stderr, "%s\n", noDisplayLine.toLocal8Bit().constData());
}

// Qt ends the process itself on a fatal error; end it with the program's failure code
// instead of an abort. A display that is named but does not answer is reported in the
// program's words, like no display at all; any other failure in Qt's.
void HandleMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (heldMessages) {
    if (type != QtFatalMsg) {
      heldMessages->push_back({type, context.file, context.function, context.category,
                               context.line, message});
      return;
    }
    const bool noDisplay = std::any_of(heldMessages->begin(), heldMessages->end(),
                                       [](const HeldMessage& held) {
      return held.text.contains(QLatin1String("could not connect to display"));
    });
    if (noDisplay) {
      SayNoDisplay();
      std::_Exit(kFatalExitCode);
    }
    for (const HeldMessage& held : *heldMessages) PassOn(held);
  }
  PassOn(type, context, message);
  if (type == QtFatalMsg) std::_Exit(kFatalExitCode);
}

// Holds Qt's messages back from its making until Release() or its end, then passes on
// those held.
class HoldMessagesWhileConnecting final {
 public:
  HoldMessagesWhileConnecting() { heldMessages = &held_; }
  ~HoldMessagesWhileConnecting() { Release(); }
  void Release() {
    if (heldMessages != &held_) return;
    heldMessages = nullptr;
    for (const HeldMessage& held : held_) PassOn(held);
    held_.clear();
  }

 private:
  std::vector<HeldMessage> held_;
};

}  // namespace

void ShowCentred(QWidget& window) {
  MoveToCentre(window);
  window.installEventFilter(new CentreWhenFrameKnown(window));
  window.show();
  window.raise();
  window.activateWindow();
}

int RunProgram(int& argc, char** argv) {
  previousMessageHandler = qInstallMessageHandler(HandleMessage);
  // The program's own words, before any window: the line said without a display.
  const std::unique_ptr<QTranslator> programWords =
      LoadProgramTranslation(QLocale::system(), ProgramTranslationsFolder());
  noDisplayLine = NoDisplayLine(programWords.get());
  if (!NamesADisplay(DisplaySettingsOf(argc, argv))) {
    SayNoDisplay();
    return kFatalExitCode;
  }

  QtMessageBoxService messages;
  try {
    HoldMessagesWhileConnecting hold;
    GuardedApplication application(argc, argv, messages);
    hold.Release();
    // Before anything can show a dialog or a box (a failure's box too), so that each has
    // the toolkit's words in the user's language; kept as long as the application.
    const std::unique_ptr<QTranslator> toolkitWords =
        InstallToolkitTranslation(QLocale::system());
    return RunGuarded(messages, [&] { return RunWindow(application, messages); });
  } catch (const std::bad_alloc&) {
    // Before the toolkit could show a box.
    std::fputs("tessarin: out of memory\n", stderr);
    return kFatalExitCode;
  }
}
