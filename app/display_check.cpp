#include "app/display_check.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTranslator>

namespace {

QByteArray Environment(const char* name) { return qgetenv(name); }

// The value after `option` ("-platform xcb", also "--platform xcb"), as Qt reads its own
// arguments; the last one counts.
QByteArray ArgumentAfter(int argc, char** argv, const char* option) {
  QByteArray value;
  for (int i = 1; i + 1 < argc; ++i) {
    QByteArray argument(argv[i]);
    if (argument.startsWith("--")) argument.remove(0, 1);
    if (argument == option) value = argv[++i];
  }
  return value;
}

// Whether one plugin entry ("xcb", "wayland-egl", "offscreen:fontengine=freetype") can
// open a window with the displays named.
bool OpensWithout(const QByteArray& entry, const DisplaySettings& settings) {
  const QByteArray plugin = entry.split(':').first().trimmed();
  if (plugin == "xcb") return !settings.x11Display.isEmpty();
  if (plugin.startsWith("wayland"))
    return !settings.waylandDisplay.isEmpty() || settings.waylandSocketFound;
  return true;  // no display server needed, or one the program cannot judge
}

}  // namespace

DisplaySettings DisplaySettingsOf(int argc, char** argv) {
  DisplaySettings settings;
  settings.platforms = ArgumentAfter(argc, argv, "-platform");
  if (settings.platforms.isEmpty()) settings.platforms = Environment("QT_QPA_PLATFORM");
  // Qt's own choice on this system: X11, after Wayland when a Wayland session may be there.
  if (settings.platforms.isEmpty()) settings.platforms = "wayland;xcb";
  settings.x11Display = ArgumentAfter(argc, argv, "-display");
  if (settings.x11Display.isEmpty()) settings.x11Display = Environment("DISPLAY");
  settings.waylandDisplay = Environment("WAYLAND_DISPLAY");
  const QByteArray runtimeFolder = Environment("XDG_RUNTIME_DIR");
  settings.waylandSocketFound =
      !runtimeFolder.isEmpty() &&
      QFileInfo::exists(QString::fromLocal8Bit(runtimeFolder) + QStringLiteral("/wayland-0"));
  return settings;
}

bool NamesADisplay(const DisplaySettings& settings) {
  for (const QByteArray& entry : settings.platforms.split(';'))
    if (!entry.trimmed().isEmpty() && OpensWithout(entry, settings)) return true;
  return false;
}

QString NoDisplayLine(const QTranslator* words) {
  static constexpr const char* kContext = "NoDisplay";
  static constexpr const char* kLine = QT_TRANSLATE_NOOP(
      "NoDisplay",
      "tessarin: no display found, so the window cannot open; tessarin-convert converts "
      "pictures without a window");
  const QString translated = words ? words->translate(kContext, kLine) : QString();
  return translated.isEmpty() ? QString::fromUtf8(kLine) : translated;
}
