// Start-up without a display: which settings name one, and the line the program says
// instead, in the language of its own catalogue.

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTranslator>
#include <gmock/gmock.h>

#include "app/display_check.h"
#include "app/toolkit_translation.h"
#include "tests/support/case_names.h"

namespace {

struct DisplayCase {
  const char* label;
  DisplaySettings settings;
  bool namesADisplay;
};

void PrintTo(const DisplayCase& display, std::ostream* out) { *out << display.label; }

class NamesADisplayTest : public ::testing::TestWithParam<DisplayCase> {};

DisplaySettings Settings(const char* platforms, const char* x11, const char* wayland = "",
                         bool waylandSocket = false) {
  return DisplaySettings{platforms, x11, wayland, waylandSocket};
}

}  // namespace

TEST_P(NamesADisplayTest, OnlyWhenSomePluginQtTriesCanOpen) {
  EXPECT_EQ(NamesADisplay(GetParam().settings), GetParam().namesADisplay);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, NamesADisplayTest,
    ::testing::Values(
        DisplayCase{"X11WithDisplay", Settings("xcb", ":0"), true},
        DisplayCase{"X11WithoutDisplay", Settings("xcb", ""), false},
        DisplayCase{"X11WithOptionsWithoutDisplay", Settings("xcb:nograb", ""), false},
        DisplayCase{"DefaultWithoutAnyDisplay", Settings("wayland;xcb", ""), false},
        DisplayCase{"DefaultWithX11", Settings("wayland;xcb", ":1"), true},
        DisplayCase{"DefaultWithWaylandDisplay", Settings("wayland;xcb", "", "wayland-1"), true},
        DisplayCase{"DefaultWithWaylandSocketOnly", Settings("wayland;xcb", "", "", true), true},
        DisplayCase{"WaylandEglWithoutDisplay", Settings("wayland-egl", ""), false},
        // The tests' platform and the frame buffers need no display server.
        DisplayCase{"Offscreen", Settings("offscreen", ""), true},
        DisplayCase{"FrameBuffer", Settings("linuxfb:fb=/dev/fb0", ""), true},
        DisplayCase{"X11ThenOffscreen", Settings("xcb;offscreen", ""), true}),
    CaseLabel());

namespace {

// Sets environment variables for one test and puts back what was there.
class ScopedEnvironment {
 public:
  void Set(const char* name, const char* value) {
    Remember(name);
    if (value)
      qputenv(name, value);
    else
      qunsetenv(name);
  }
  ~ScopedEnvironment() {
    for (const auto& [name, value] : saved_) {
      if (value.isNull())
        qunsetenv(name.constData());
      else
        qputenv(name.constData(), value);
    }
  }

 private:
  void Remember(const char* name) {
    for (const auto& saved : saved_)
      if (saved.first == name) return;
    saved_.emplace_back(name, qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray());
  }
  std::vector<std::pair<QByteArray, QByteArray>> saved_;
};

class DisplaySettingsOfTest : public ::testing::Test {
 protected:
  DisplaySettingsOfTest() {
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"})
      environment.Set(name, nullptr);
  }

  static DisplaySettings Of(std::vector<const char*> arguments) {
    std::vector<char*> argv;
    for (const char* argument : arguments) argv.push_back(const_cast<char*>(argument));
    argv.push_back(nullptr);
    return DisplaySettingsOf(static_cast<int>(arguments.size()), argv.data());
  }

  ScopedEnvironment environment;
};

}  // namespace

TEST_F(DisplaySettingsOfTest, TakesQtsDefaultThenTheEnvironmentThenTheArguments) {
  EXPECT_EQ(Of({"tessarin"}).platforms, "wayland;xcb");
  EXPECT_EQ(Of({"tessarin"}).x11Display, "");
  EXPECT_FALSE(NamesADisplay(Of({"tessarin"})));

  environment.Set("QT_QPA_PLATFORM", "offscreen");
  environment.Set("DISPLAY", ":5");
  EXPECT_EQ(Of({"tessarin"}).platforms, "offscreen");
  EXPECT_EQ(Of({"tessarin"}).x11Display, ":5");

  const DisplaySettings fromArguments = Of({"tessarin", "-platform", "xcb", "--display", ":7"});
  EXPECT_EQ(fromArguments.platforms, "xcb");
  EXPECT_EQ(fromArguments.x11Display, ":7");
}

TEST_F(DisplaySettingsOfTest, FindsWaylandsDefaultSocket) {
  QTemporaryDir runtime;
  ASSERT_TRUE(runtime.isValid());
  environment.Set("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit().constData());
  EXPECT_FALSE(Of({"tessarin"}).waylandSocketFound);
  QFile socket(runtime.filePath(QStringLiteral("wayland-0")));
  ASSERT_TRUE(socket.open(QIODevice::WriteOnly));
  EXPECT_TRUE(Of({"tessarin"}).waylandSocketFound);
  EXPECT_TRUE(NamesADisplay(Of({"tessarin"})));
}

namespace {

const QString kBuiltCatalogues = QStringLiteral(TESSARIN_BINARY_DIR "/translations");

struct LineCase {
  const char* label;
  const char* locale;
  const char* line;
};

void PrintTo(const LineCase& line, std::ostream* out) { *out << line.label; }

class NoDisplayLineTest : public ::testing::TestWithParam<LineCase> {};

constexpr const char* kEnglishLine =
    "tessarin: no display found, so the window cannot open; tessarin-convert converts "
    "pictures without a window";

}  // namespace

TEST_P(NoDisplayLineTest, IsInTheLanguageOfTheProgramsCatalogue) {
  const auto words =
      LoadProgramTranslation(QLocale(QString::fromUtf8(GetParam().locale)), kBuiltCatalogues);
  EXPECT_EQ(NoDisplayLine(words.get()), QString::fromUtf8(GetParam().line));
}

INSTANTIATE_TEST_SUITE_P(
    Locales, NoDisplayLineTest,
    ::testing::Values(
        LineCase{"Chinese", "zh_CN",
                 "tessarin：找不到图形显示，无法打开窗口；tessarin-convert 不用窗口也能转换图片"},
        LineCase{"English", "en_US", kEnglishLine}, LineCase{"PlainC", "C", kEnglishLine},
        // A language the catalogue does not have stays English.
        LineCase{"German", "de_DE", kEnglishLine}),
    CaseLabel());

TEST(ProgramTranslationsFolderTest, IsBesideTheProgramWhenBuiltElseWhereItWasInstalled) {
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  const QDir prefix(root.path());
  ASSERT_TRUE(prefix.mkpath(QStringLiteral("bin")));
  const QString bin = prefix.filePath(QStringLiteral("bin"));
  const QString installed = QStringLiteral("../share/tessarin/translations");
  EXPECT_EQ(ProgramTranslationsFolder(bin, installed), QString()) << "none yet";

  ASSERT_TRUE(prefix.mkpath(QStringLiteral("share/tessarin/translations")));
  EXPECT_EQ(ProgramTranslationsFolder(bin, installed),
            prefix.filePath(QStringLiteral("share/tessarin/translations")));

  ASSERT_TRUE(prefix.mkpath(QStringLiteral("bin/translations")));
  EXPECT_EQ(ProgramTranslationsFolder(bin, installed),
            prefix.filePath(QStringLiteral("bin/translations")));

  // The build folder, as the program built there finds it.
  EXPECT_EQ(ProgramTranslationsFolder(QStringLiteral(TESSARIN_BINARY_DIR), installed),
            QDir::cleanPath(kBuiltCatalogues));
  EXPECT_EQ(LoadProgramTranslation(QLocale(QStringLiteral("zh_CN")), QString()), nullptr);
}
