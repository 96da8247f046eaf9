#pragma once
// Whether the window has a display to open on, found out before the toolkit starts: Qt
// ends the process itself, with its own English words, when its window system plugin
// cannot connect. The program says so instead in one line of the user's language and
// points to tessarin-convert, which needs no window.

#include <QByteArray>
#include <QString>

class QTranslator;

// What decides where Qt opens its windows.
struct DisplaySettings {
  // The window system plugins Qt tries, in order, separated by ";" with options after ":"
  // ("xcb", "wayland;xcb", "offscreen"): the -platform argument, else QT_QPA_PLATFORM,
  // else Qt's own choice.
  QByteArray platforms;
  QByteArray x11Display;      // the -display argument, else DISPLAY
  QByteArray waylandDisplay;  // WAYLAND_DISPLAY
  bool waylandSocketFound = false;  // the default socket wayland-0 in XDG_RUNTIME_DIR
};

// The settings the program was started with.
DisplaySettings DisplaySettingsOf(int argc, char** argv);

// False only when every plugin Qt would try needs a display server and none is named:
// X11 (xcb) without a display name, Wayland without a display or its default socket. Any
// other plugin (offscreen, a frame buffer) opens without one.
bool NamesADisplay(const DisplaySettings& settings);

// "tessarin: no display found ...": the line said instead of opening the window, in the
// language of the program's catalogue `words` (English without one).
QString NoDisplayLine(const QTranslator* words);
