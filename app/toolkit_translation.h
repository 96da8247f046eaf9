#pragma once
// The toolkit's own words in the user's language: the file dialogs ("Look in:", "File
// name:", their warnings), the colour chooser and the message boxes' Yes, No and OK
// buttons. They come from Qt's translations (Debian's qt6-translations-l10n). The window's
// own texts are Chinese and never go through a translation, so they read the same in
// every locale. The few texts of the program's own that follow the language (said on the
// terminal when there is no display) are in its own catalogue, made with Qt's tools from
// app/translations/ and installed beside the program.

#include <QString>
#include <memory>

class QLocale;
class QTranslator;

// Loads Qt's translation of its base module for `locale` and installs it into the running
// application, until the returned translator is destroyed. Nothing when Qt has none for
// that language: its words stay English, as Qt writes them.
std::unique_ptr<QTranslator> InstallToolkitTranslation(const QLocale& locale);

// The folder of the program's own catalogues (tessarin_zh_CN.qm): "translations" beside
// the program file in the build folder, else `installedFolder`, a path relative to the
// program file's folder (../share/tessarin/translations). Empty when neither exists.
QString ProgramTranslationsFolder(const QString& programFolder, const QString& installedFolder);

// The same for the running program, found from its own file (/proc/self/exe), so it works
// before the application object exists.
QString ProgramTranslationsFolder();

// The program's own catalogue for `locale` from `folder`, or nothing when it has none for
// that language: its texts then stay English, as written in the code.
std::unique_ptr<QTranslator> LoadProgramTranslation(const QLocale& locale, const QString& folder);
