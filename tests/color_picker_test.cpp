// The colour button: its drop-down, the colour chooser behind "其它颜色...", that the
// colour changes only on a confirmed choice, the keyboard in the drop-down, and the
// outline of its focused colour.

#include <QFrame>
#include <QPalette>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QToolButton>
#include <gmock/gmock.h>

#include "app/color_picker.h"
#include "tests/support/qt_printers.h"
#include "tests/support/scripted_dialogs.h"

#include "tests/support/case_names.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class ColorPickerTest : public ::testing::Test {
 protected:
  ColorPickerTest() {
    picker.resize(43, 24);
    picker.show();
  }

  void OpenDropDown() {
    QTest::mouseClick(&picker, Qt::LeftButton);
    ASSERT_TRUE(picker.DropDown()->isVisible());
  }

  QToolButton* Swatch(ColourValue colour) const {
    for (auto* swatch : picker.DropDown()->findChildren<QToolButton*>())
      if (swatch->property("colourValue").value<ColourValue>() == colour) return swatch;
    return nullptr;
  }

  QPushButton* OtherColours() const {
    return picker.DropDown()->findChild<QPushButton*>(QStringLiteral("otherColours"));
  }

  ColourSwatch* SwatchAt(std::size_t index) const {
    return static_cast<ColourSwatch*>(Swatch(kPresetColours[index]));
  }

  // Presses a key on whatever in the drop-down has the keyboard focus.
  void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focus = picker.DropDown()->focusWidget();
    ASSERT_NE(focus, nullptr) << "nothing in the drop-down has the focus";
    QTest::keyClick(focus, key, modifiers);
  }

  ScriptedColourChooser chooser;
  ColorPicker picker{chooser};
};

}  // namespace

TEST(PresetColoursTest, AreThirtyTwoDistinctRealColours) {
  const QSet<ColourValue> distinct(kPresetColours.begin(), kPresetColours.end());
  EXPECT_EQ(distinct.size(), 32);
  for (const ColourValue colour : kPresetColours) EXPECT_EQ(colour >> 24, 0u) << colour;
  EXPECT_TRUE(distinct.contains(MakeColourValue(0, 0, 0)));
  EXPECT_TRUE(distinct.contains(MakeColourValue(255, 255, 255)));
}

TEST_F(ColorPickerTest, DropDownOffersEveryPresetAndOtherColours) {
  OpenDropDown();
  const auto swatches = picker.DropDown()->findChildren<QToolButton*>();
  ASSERT_EQ(swatches.size(), 32);
  for (std::size_t i = 0; i < kPresetColours.size(); ++i)
    EXPECT_NE(Swatch(kPresetColours[i]), nullptr) << i;
  ASSERT_NE(OtherColours(), nullptr);
  EXPECT_EQ(OtherColours()->text(), QStringLiteral("其它颜色..."));
}

TEST_F(ColorPickerTest, ChoosingAPresetSetsTheColourAndCloses) {
  const ColourValue orange = MakeColourValue(255, 128, 0);
  OpenDropDown();
  QTest::mouseClick(Swatch(orange), Qt::LeftButton);
  EXPECT_EQ(picker.Colour(), orange);
  EXPECT_FALSE(picker.DropDown()->isVisible());
  EXPECT_EQ(picker.Colour(), 0x000080FFu) << "red in the low byte";
}

TEST_F(ColorPickerTest, ClosingTheDropDownKeepsTheColour) {
  OpenDropDown();
  QTest::keyClick(picker.DropDown()->focusWidget(), Qt::Key_Escape);
  EXPECT_FALSE(picker.DropDown()->isVisible());
  EXPECT_EQ(picker.Colour(), 0u);
  EXPECT_THAT(chooser.Asked(), IsEmpty());
}

TEST_F(ColorPickerTest, OtherColoursTakesTheChoosersConfirmedColour) {
  const ColourValue teal = MakeColourValue(12, 200, 180);
  chooser.ConfirmWith(teal);
  OpenDropDown();
  QTest::mouseClick(OtherColours(), Qt::LeftButton);
  EXPECT_EQ(picker.Colour(), teal);
  EXPECT_FALSE(picker.DropDown()->isVisible());

  chooser.Cancel();
  OpenDropDown();
  QTest::mouseClick(OtherColours(), Qt::LeftButton);
  EXPECT_EQ(picker.Colour(), teal) << "a cancelled chooser keeps the colour";
  EXPECT_THAT(chooser.Asked(), ElementsAre(0u, teal)) << "the chooser starts from the colour";
}

TEST_F(ColorPickerTest, ShowsItsColourAsASwatch) {
  const ColourValue blue = MakeColourValue(0, 0, 255);
  OpenDropDown();
  QTest::mouseClick(Swatch(blue), Qt::LeftButton);
  const QImage shown = picker.grab().toImage();
  EXPECT_EQ(shown.pixelColor(12, 12), QColor(0, 0, 255));
}

// What has the focus in the drop-down, as the preset's index, or -1 for "其它颜色...".
struct GridMoveCase {
  const char* label;
  std::vector<Qt::Key> keys;  // pressed after opening on black, the first preset
  int focused;
};

void PrintTo(const GridMoveCase& move, std::ostream* out) { *out << move.label; }

class ColourGridKeysTest : public ColorPickerTest,
                           public ::testing::WithParamInterface<GridMoveCase> {};

constexpr int kOther = -1;

TEST_P(ColourGridKeysTest, ArrowsMoveByRowsAndColumns) {
  OpenDropDown();
  ASSERT_EQ(picker.DropDown()->focusWidget(), SwatchAt(0)) << "opens on the current colour";
  for (const Qt::Key key : GetParam().keys) Press(key);
  QWidget* expected = GetParam().focused == kOther
                          ? static_cast<QWidget*>(OtherColours())
                          : SwatchAt(static_cast<std::size_t>(GetParam().focused));
  EXPECT_EQ(picker.DropDown()->focusWidget(), expected);
  EXPECT_TRUE(picker.DropDown()->isVisible()) << "moving picks nothing";
  EXPECT_EQ(picker.Colour(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, ColourGridKeysTest,
    ::testing::Values(
        GridMoveCase{"RightToTheNextColumn", {Qt::Key_Right}, 1},
        GridMoveCase{"DownToTheRowBelow", {Qt::Key_Down}, 8},
        GridMoveCase{"DownDownRight", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Right}, 17},
        GridMoveCase{"RightStopsAtTheRowsEnd", std::vector<Qt::Key>(9, Qt::Key_Right), 7},
        GridMoveCase{"LeftStopsAtTheRowsStart", {Qt::Key_Down, Qt::Key_Left}, 8},
        GridMoveCase{"UpStopsAtTheTopRow", {Qt::Key_Right, Qt::Key_Up}, 1},
        GridMoveCase{"UpGoesBackARow", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}, 8},
        GridMoveCase{"DownFromTheLastRowToOtherColours", std::vector<Qt::Key>(4, Qt::Key_Down),
                     kOther},
        GridMoveCase{"DownStopsAtOtherColours", std::vector<Qt::Key>(6, Qt::Key_Down), kOther},
        GridMoveCase{"UpFromOtherColoursToTheColumnLeft",
                     {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Down,
                      Qt::Key_Down, Qt::Key_Down, Qt::Key_Up},
                     27},
        GridMoveCase{"SidewaysOnOtherColoursStays",
                     {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Right,
                      Qt::Key_Left},
                     kOther}),
    CaseLabel());

struct PickCase {
  const char* label;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
};

void PrintTo(const PickCase& pick, std::ostream* out) { *out << pick.label; }

class ColourPickKeysTest : public ColorPickerTest,
                           public ::testing::WithParamInterface<PickCase> {};

TEST_P(ColourPickKeysTest, PickWhatHasTheFocusAndClose) {
  OpenDropDown();
  Press(Qt::Key_Down);
  Press(Qt::Key_Right);
  Press(GetParam().key, GetParam().modifiers);
  EXPECT_EQ(picker.Colour(), kPresetColours[9]);
  EXPECT_FALSE(picker.DropDown()->isVisible());

  const ColourValue teal = MakeColourValue(12, 200, 180);
  chooser.ConfirmWith(teal);
  OpenDropDown();
  for (int i = 0; i < 3; ++i) Press(Qt::Key_Down);  // from the second row to the chooser
  Press(GetParam().key, GetParam().modifiers);
  EXPECT_EQ(picker.Colour(), teal);
  EXPECT_THAT(chooser.Asked(), ElementsAre(kPresetColours[9]));

  OpenDropDown();
  EXPECT_EQ(picker.DropDown()->focusWidget(), OtherColours())
      << "a colour from the chooser is no preset: the keyboard starts on the chooser";
}

INSTANTIATE_TEST_SUITE_P(Keys, ColourPickKeysTest,
                         ::testing::Values(PickCase{"Return", Qt::Key_Return, Qt::NoModifier},
                                           PickCase{"Enter", Qt::Key_Enter, Qt::KeypadModifier},
                                           PickCase{"Space", Qt::Key_Space, Qt::NoModifier}),
                         CaseLabel());

TEST_F(ColorPickerTest, EscClosesWithoutAChangeWhereverTheFocusIs) {
  for (const int downs : {1, 4}) {  // on a preset, on "其它颜色..."
    OpenDropDown();
    for (int i = 0; i < downs; ++i) Press(Qt::Key_Down);
    Press(Qt::Key_Escape);
    EXPECT_FALSE(picker.DropDown()->isVisible()) << downs;
    EXPECT_EQ(picker.Colour(), 0u) << downs;
  }
  EXPECT_THAT(chooser.Asked(), IsEmpty());
}

TEST_F(ColorPickerTest, TheFocusFollowsTheMouse) {
  OpenDropDown();
  QTest::mouseMove(SwatchAt(21));
  EXPECT_EQ(picker.DropDown()->focusWidget(), SwatchAt(21));
  Press(Qt::Key_Return);
  EXPECT_EQ(picker.Colour(), kPresetColours[21]);
}

TEST(ContrastRatioTest, FollowsRelativeLuminance) {
  EXPECT_DOUBLE_EQ(ContrastRatio(Qt::black, Qt::white), 21.0);
  EXPECT_DOUBLE_EQ(ContrastRatio(Qt::white, Qt::black), 21.0);
  EXPECT_DOUBLE_EQ(ContrastRatio(QColor(90, 20, 200), QColor(90, 20, 200)), 1.0);
  // #777777 on white is the well-known grey just short of 4.5 : 1.
  EXPECT_NEAR(ContrastRatio(QColor(0x77, 0x77, 0x77), Qt::white), 4.48, 0.01);
  // Pure green is far lighter than pure blue.
  EXPECT_NEAR(ContrastRatio(QColor(0, 255, 0), QColor(0, 0, 255)), 6.26, 0.01);
  EXPECT_EQ(OutlineAgainst(QColor(128, 0, 128)), QColor(Qt::white));
  EXPECT_EQ(OutlineAgainst(QColor(239, 239, 239)), QColor(Qt::black));
}

namespace {

struct BackgroundCase {
  const char* label;
  QColor background;  // invalid: the style's own
};

void PrintTo(const BackgroundCase& background, std::ostream* out) { *out << background.label; }

// The pixels from `from` outward by `step` while inside `cell`.
std::vector<QColor> PixelsOutward(const QImage& picture, QPoint from, QPoint step,
                                  const QRect& cell) {
  std::vector<QColor> pixels;
  for (QPoint at = from; cell.contains(at); at += step) pixels.push_back(picture.pixelColor(at));
  return pixels;
}

// How many pixels from the start of `pixels` stand out at least 3 : 1 against `colour`.
int LeadingContrasting(const std::vector<QColor>& pixels, const QColor& colour) {
  int count = 0;
  while (count < static_cast<int>(pixels.size()) && ContrastRatio(pixels[count], colour) >= 3.0)
    ++count;
  return count;
}

class FocusOutlineTest : public ColorPickerTest,
                         public ::testing::WithParamInterface<BackgroundCase> {};

}  // namespace

// On every preset, on each side of the focused colour: an outline at least 2 pixels wide
// that stands out 3 : 1 against the colour over 2 pixels where it meets the colour, and
// against the background over 2 pixels where it meets the background. The pixels are
// read from what is painted.
TEST_P(FocusOutlineTest, ShowsOnEveryColourAndBackground) {
  if (GetParam().background.isValid()) {
    QPalette palette = picker.DropDown()->palette();
    palette.setColor(QPalette::Window, GetParam().background);
    picker.DropDown()->setPalette(palette);
  }
  OpenDropDown();
  QFrame& dropDown = *picker.DropDown();
  const QColor background = dropDown.palette().color(QPalette::Window);
  const QPoint steps[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};

  for (std::size_t i = 0; i < kPresetColours.size(); ++i) {
    ColourSwatch& swatch = *SwatchAt(i);
    const QColor colour(RedOf(kPresetColours[i]), GreenOf(kPresetColours[i]),
                        BlueOf(kPresetColours[i]));
    // The colour's rectangle in the drop-down, and the middle of each of its sides.
    const QRect shown = swatch.ColourRect().translated(swatch.pos());
    const QPoint middle = shown.center();
    const QPoint edges[] = {{shown.left(), middle.y()}, {shown.right(), middle.y()},
                            {middle.x(), shown.top()}, {middle.x(), shown.bottom()}};

    SwatchAt((i + 1) % kPresetColours.size())->setFocus();
    const QImage unfocused = dropDown.grab().toImage();
    swatch.setFocus();
    ASSERT_TRUE(swatch.hasFocus()) << i;
    const QImage focused = dropDown.grab().toImage();
    const qreal scale = focused.devicePixelRatio();

    for (int side = 0; side < 4; ++side) {
      const QPoint from = (edges[side] + steps[side]) * scale;
      EXPECT_EQ(focused.pixelColor(edges[side] * scale), colour) << i << " side " << side;
      EXPECT_EQ(unfocused.pixelColor(from + steps[side] * scale), background)
          << i << " side " << side << ": no outline without the focus";

      // The outline: what lies between the colour and the swatch's own edge, beyond
      // which the background shows.
      const QRect cell(swatch.geometry().topLeft() * scale, swatch.geometry().size() * scale);
      const std::vector<QColor> outline = PixelsOutward(focused, from, steps[side], cell);
      const QPoint beyond = from + steps[side] * static_cast<int>(outline.size());
      EXPECT_EQ(focused.pixelColor(beyond), background) << i << " side " << side;
      const std::vector<QColor> inward(outline.rbegin(), outline.rend());
      EXPECT_GE(static_cast<int>(outline.size()), 2 * scale) << i << " side " << side;
      EXPECT_GE(LeadingContrasting(outline, colour), 2 * scale)
          << i << " side " << side << ": against the colour";
      EXPECT_GE(LeadingContrasting(inward, background), 2 * scale)
          << i << " side " << side << ": against the background";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Backgrounds, FocusOutlineTest,
                         ::testing::Values(BackgroundCase{"TheStyles", QColor()},
                                           BackgroundCase{"Dark", QColor(40, 40, 40)},
                                           BackgroundCase{"MidGrey", QColor(128, 128, 128)},
                                           BackgroundCase{"White", QColor(255, 255, 255)}),
                         CaseLabel());
