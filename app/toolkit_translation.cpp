#include "app/toolkit_translation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstring>

namespace {

// Qt's translation of its base module. Qt 6 asks for a few words under a context other
// than the one Debian's translations, made for an earlier Qt, still file them under: the
// file dialog's "Folder" and "Drive" come from the file icon provider, once a part of the
// file dialog. A word not found under its own context is looked up under the older one.
class ToolkitTranslator final : public QTranslator {
 public:
  QString translate(const char* context, const char* source, const char* disambiguation,
                    int n) const override {
    QString found = QTranslator::translate(context, source, disambiguation, n);
    if (found.isEmpty() && context && std::strcmp(context, "QAbstractFileIconProvider") == 0)
      found = QTranslator::translate("QFileDialog", source, disambiguation, n);
    return found;
  }
};

}  // namespace

std::unique_ptr<QTranslator> InstallToolkitTranslation(const QLocale& locale) {
  auto translator = std::make_unique<ToolkitTranslator>();
  // The locale's languages are tried in the user's order of preference, each from its
  // most specific form (zh_CN) to its language alone (zh).
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder))
    return nullptr;
  QCoreApplication::installTranslator(translator.get());
  return translator;
}

QString ProgramTranslationsFolder(const QString& programFolder, const QString& installedFolder) {
  const QDir program(programFolder);
  for (const QString& candidate : {QStringLiteral("translations"), installedFolder}) {
    if (candidate.isEmpty()) continue;
    const QString folder = QDir::cleanPath(program.absoluteFilePath(candidate));
    if (QFileInfo(folder).isDir()) return folder;
  }
  return {};
}

QString ProgramTranslationsFolder() {
  const QString programFolder = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
  if (programFolder.isEmpty()) return {};
  return ProgramTranslationsFolder(programFolder,
                                   QStringLiteral(TESSARIN_INSTALLED_TRANSLATIONS));
}

std::unique_ptr<QTranslator> LoadProgramTranslation(const QLocale& locale, const QString& folder) {
  if (folder.isEmpty()) return nullptr;
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(locale, QStringLiteral("tessarin"), QStringLiteral("_"), folder))
    return nullptr;
  return translator;
}
