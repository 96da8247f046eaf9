// The toolkit's words follow the user's language: the real message box, file dialogs and
// colour chooser, shown on the offscreen platform with Qt's translation for a locale. The
// program's own texts read the same whatever the language.

#include <QAbstractButton>
#include <QAbstractFileIconProvider>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>
#include <gmock/gmock.h>

#include "app/colour_chooser.h"
#include "app/color_picker.h"
#include "app/file_dialog_service.h"
#include "app/main_window.h"
#include "app/message_box.h"
#include "app/toolkit_translation.h"
#include "tests/support/case_names.h"
#include "tests/support/modal_script.h"
#include "tests/support/qt_printers.h"
#include "tests/support/scripted_dialogs.h"

namespace {

// What the stock dialogs show under one locale.
struct LanguageCase {
  const char* label;
  const char* locale;
  const char* yes;
  const char* no;
  const char* ok;
  const char* openTitle;
  const char* saveTitle;
  const char* lookIn;  // the label over the open dialog's folder list
  const char* colourTitle;
  const char* folderKind;  // the file dialog's "Type" of a folder
  // The file dialogs' warnings after the path or name they are about.
  const char* missingFolder;
  const char* missingFile;
};

void PrintTo(const LanguageCase& language, std::ostream* out) { *out << language.label; }

QString U(const char* text) { return QString::fromUtf8(text); }

// The text of the file dialog's label for its folder list.
QString LookInLabel(const QFileDialog& dialog) {
  const auto* label = dialog.findChild<QLabel*>(QStringLiteral("lookInLabel"));
  return label ? label->text() : QStringLiteral("(no label)");
}

class ToolkitLanguageTest : public ::testing::TestWithParam<LanguageCase> {
 protected:
  // The buttons' texts of a message box shown with `buttons`; it is answered with its
  // first button.
  static QStringList ButtonTexts(MessageButtons buttons) {
    QStringList texts;
    ModalScript script;
    script.Then<QMessageBox>([&texts](QMessageBox& box) {
      for (QAbstractButton* button : box.buttons()) texts << button->text();
      box.buttons().first()->click();
    });
    QtMessageBoxService service;
    ShowMessageBox(service, QStringLiteral("要打开图片吗？"), {}, buttons);
    EXPECT_TRUE(script.Finished());
    texts.sort();
    return texts;
  }

  // The title and the folder label of a file dialog in `mode`; it is cancelled.
  static std::pair<QString, QString> FileDialogWords(FileDialogMode mode) {
    std::pair<QString, QString> words;
    ModalScript script;
    script.Then<QFileDialog>([&words](QFileDialog& dialog) {
      words = {dialog.windowTitle(), LookInLabel(dialog)};
      dialog.reject();
    });
    FileDialogSettings settings;
    settings.mode = mode;
    settings.filter = QStringLiteral("*.jpg|*.jpg|*.*|*.*");
    QtFileDialogService service;
    EXPECT_EQ(service.Ask(settings, nullptr), std::nullopt);
    EXPECT_TRUE(script.Finished());
    return words;
  }

  // The title and text of the warning that a file dialog in `mode` gives for `typed`.
  static std::pair<QString, QString> FileDialogWarning(FileDialogMode mode, const QString& typed) {
    std::pair<QString, QString> warning;
    ModalScript script;
    script.Then<QFileDialog>([&typed](QFileDialog& dialog) {
      dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(typed);
      // Open or Save, pressed; the warning comes and goes before the click returns.
      auto* buttons = dialog.findChild<QDialogButtonBox*>();
      buttons->button(dialog.acceptMode() == QFileDialog::AcceptOpen ? QDialogButtonBox::Open
                                                                      : QDialogButtonBox::Save)
          ->click();
      dialog.reject();
    });
    script.Then<QMessageBox>([&warning](QMessageBox& box) {
      warning = {box.windowTitle(), box.text()};
      box.accept();
    });
    FileDialogSettings settings;
    settings.mode = mode;
    settings.filter = QStringLiteral("*.jpg|*.jpg|*.*|*.*");
    QtFileDialogService service;
    EXPECT_EQ(service.Ask(settings, nullptr), std::nullopt);
    EXPECT_TRUE(script.Finished());
    return warning;
  }

  static QString ColourChooserTitle() {
    QString title;
    ModalScript script;
    script.Then<QColorDialog>([&title](QColorDialog& dialog) {
      title = dialog.windowTitle();
      dialog.reject();
    });
    QtColourChooser chooser;
    EXPECT_EQ(chooser.Choose(MakeColourValue(0, 0, 0), nullptr), std::nullopt);
    EXPECT_TRUE(script.Finished());
    return title;
  }
};

}  // namespace

TEST_P(ToolkitLanguageTest, StockDialogsAndButtonsSpeakTheLocalesLanguage) {
  const LanguageCase& language = GetParam();
  const auto translation = InstallToolkitTranslation(QLocale(U(language.locale)));

  QStringList yesNo{U(language.yes), U(language.no)};
  yesNo.sort();
  EXPECT_EQ(ButtonTexts(MessageButtons::YesNo), yesNo);
  EXPECT_EQ(ButtonTexts(MessageButtons::Ok), QStringList{U(language.ok)});
  const auto [openTitle, lookIn] = FileDialogWords(FileDialogMode::Open);
  EXPECT_EQ(openTitle, U(language.openTitle));
  EXPECT_EQ(lookIn, U(language.lookIn));
  EXPECT_EQ(FileDialogWords(FileDialogMode::Save).first, U(language.saveTitle));
  EXPECT_EQ(ColourChooserTitle(), U(language.colourTitle));
  // Asked for under a context newer than Debian's translations.
  EXPECT_EQ(QAbstractFileIconProvider().type(QFileInfo(QDir::tempPath())),
            U(language.folderKind));
}

// The warnings are the program's, in Qt's wording, and so in Qt's translation of it.
TEST_P(ToolkitLanguageTest, FileDialogWarningsSpeakTheLocalesLanguage) {
  const LanguageCase& language = GetParam();
  const auto translation = InstallToolkitTranslation(QLocale(U(language.locale)));
  QTemporaryDir scratch;
  ASSERT_TRUE(scratch.isValid());

  const QString missingFolder = scratch.filePath(QStringLiteral("没有的文件夹"));
  const QString inMissingFolder = missingFolder + QStringLiteral("/作品.xlsx");
  EXPECT_EQ(FileDialogWarning(FileDialogMode::Save, inMissingFolder),
            std::make_pair(U(language.saveTitle),
                           QDir::toNativeSeparators(missingFolder) + U(language.missingFolder)));
  EXPECT_EQ(FileDialogWarning(FileDialogMode::Open, inMissingFolder),
            std::make_pair(U(language.openTitle),
                           QDir::toNativeSeparators(missingFolder) + U(language.missingFolder)));

  const QString missingFile = scratch.filePath(QStringLiteral("没有的图片.jpg"));
  EXPECT_EQ(FileDialogWarning(FileDialogMode::Open, missingFile),
            std::make_pair(U(language.openTitle),
                           QStringLiteral("没有的图片.jpg") + U(language.missingFile)));
}

constexpr const char* kChineseMissingFolder = "\n目录未找到。\n请检查指定的目录名是否正确。";
constexpr const char* kChineseMissingFile = "\n文件未找到。\n请检查指定的文件名是否正确。";
constexpr const char* kEnglishMissingFolder =
    "\nDirectory not found.\nPlease verify the correct directory name was given.";
constexpr const char* kEnglishMissingFile =
    "\nFile not found.\nPlease verify the correct file name was given.";

INSTANTIATE_TEST_SUITE_P(
    Locales, ToolkitLanguageTest,
    ::testing::Values(
        LanguageCase{"Chinese", "zh_CN", "是(&Y)", "否(&N)", "确定", "打开", "另存为",
                     "查找范围：", "选择颜色", "文件夹", kChineseMissingFolder,
                     kChineseMissingFile},
        LanguageCase{"English", "en_US", "&Yes", "&No", "OK", "Open", "Save As", "Look in:",
                     "Select Color", "Folder", kEnglishMissingFolder, kEnglishMissingFile},
        // No language at all: Qt's own words.
        LanguageCase{"PlainC", "C", "&Yes", "&No", "OK", "Open", "Save As", "Look in:",
                     "Select Color", "Folder", kEnglishMissingFolder, kEnglishMissingFile},
        // Any language Qt speaks, not only the program's own.
        LanguageCase{"German", "de_DE", "&Ja", "&Nein", "OK", "Öffnen", "Speichern unter",
                     "Suchen in:", "Farbauswahl", "Verzeichnis",
                     "\nDas Verzeichnis konnte nicht gefunden werden.\nStellen Sie sicher, dass "
                     "der Verzeichnisname richtig ist.",
                     "\nDie Datei konnte nicht gefunden werden.\nStellen Sie sicher, dass der "
                     "Dateiname richtig ist."}),
    CaseLabel());

TEST(ToolkitTranslationTest, IsInstalledOnlyAsLongAsItIsKept) {
  {
    const auto translation = InstallToolkitTranslation(QLocale(QStringLiteral("zh_CN")));
    ASSERT_NE(translation, nullptr) << "qt6-translations-l10n is not installed";
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("是(&Y)"));
  }
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Yes"));
}

TEST(ToolkitTranslationTest, GivesNothingForALanguageQtHasNoWordsFor) {
  EXPECT_EQ(InstallToolkitTranslation(QLocale(QStringLiteral("C"))), nullptr);
  // Esperanto is a locale, but Qt has no translation for it.
  EXPECT_EQ(InstallToolkitTranslation(QLocale(QLocale::Esperanto)), nullptr);
}

namespace {

// Every text the window shows: its title, and each control's text, title or items, by
// the control's name.
QStringList WindowTexts() {
  ScriptedFileDialog fileDialogs;
  ScriptedColourChooser colourChooser;
  MainWindow window(fileDialogs, colourChooser);
  QStringList texts{window.windowTitle()};
  for (const QWidget* control : window.findChildren<QWidget*>()) {
    const QString name = control->objectName() + QStringLiteral(": ");
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
      texts << name + button->text();
    else if (const auto* label = qobject_cast<const QLabel*>(control))
      texts << name + label->text();
    else if (const auto* group = qobject_cast<const QGroupBox*>(control))
      texts << name + group->title();
    else if (const auto* list = qobject_cast<const QComboBox*>(control))
      for (int i = 0; i < list->count(); ++i) texts << name + list->itemText(i);
  }
  return texts;
}

}  // namespace

TEST(ToolkitTranslationTest, LeavesTheProgramsOwnTextsAsTheyAre) {
  const QStringList untranslated = WindowTexts();
  ASSERT_THAT(untranslated, ::testing::Contains(QStringLiteral("otherColours: 其它颜色...")));
  ASSERT_THAT(untranslated, ::testing::Contains(QStringLiteral("分组框2: Eecel单元大小")));
  for (const char* locale : {"zh_CN", "de_DE"}) {
    const auto translation = InstallToolkitTranslation(QLocale(U(locale)));
    ASSERT_NE(translation, nullptr) << locale;
    EXPECT_EQ(WindowTexts(), untranslated) << locale;
  }
}
