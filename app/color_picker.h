#pragma once
// The drop-down colour button: shows the current colour as a swatch; its drop-down offers
// preset colours and "其它颜色..." for the colour chooser. The colour changes only when the
// user confirms a choice; closing the drop-down or cancelling the chooser keeps it. The
// button's accessible description and each preset's accessible name say the colour.
//
// The drop-down opens with the keyboard on the current colour (on "其它颜色..." when it is
// no preset). The arrows move through the presets by rows and columns, Down from the last
// row to "其它颜色..." and Up back to the column it came from; Return, Enter and Space pick
// what has the focus; Esc closes it with the colour unchanged. The focused preset, also
// the one under the mouse, has an outline that shows on every colour and background.

#include <QPushButton>
#include <QToolButton>
#include <array>
#include <vector>

#include "app/colour_chooser.h"
#include "canvas/pictures/colour_value.h"

class QFrame;

// The contrast ratio of two colours by their relative luminance in sRGB (WCAG 2): from 1
// (the same) to 21 (black on white).
double ContrastRatio(const QColor& first, const QColor& second);

// Black or white, whichever stands out more against `colour` (at least 4.58 : 1).
QColor OutlineAgainst(const QColor& colour);

// One preset of the drop-down. With the focus it draws a ring of two bands around its
// colour, each 2 pixels wide: the outer one black or white against the drop-down's
// background, the inner one against the colour itself. No single colour could do both
// for every preset: against a light background, a dark purple leaves none.
class ColourSwatch final : public QToolButton {
  Q_OBJECT

 public:
  ColourSwatch(ColourValue colour, QWidget* parent);

  ColourValue Colour() const { return colour_; }
  QSize sizeHint() const override;
  // Where the colour itself is drawn.
  QRect ColourRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;

 private:
  ColourValue colour_;
};

// The drop-down's colours, row by row, eight to a row.
inline constexpr std::array<ColourValue, 32> kPresetColours = {
    MakeColourValue(0, 0, 0),       MakeColourValue(128, 128, 128), MakeColourValue(128, 0, 0),
    MakeColourValue(128, 128, 0),   MakeColourValue(0, 128, 0),     MakeColourValue(0, 128, 128),
    MakeColourValue(0, 0, 128),     MakeColourValue(128, 0, 128),   //
    MakeColourValue(255, 255, 255), MakeColourValue(192, 192, 192), MakeColourValue(255, 0, 0),
    MakeColourValue(255, 255, 0),   MakeColourValue(0, 255, 0),     MakeColourValue(0, 255, 255),
    MakeColourValue(0, 0, 255),     MakeColourValue(255, 0, 255),   //
    MakeColourValue(64, 64, 64),    MakeColourValue(128, 64, 0),    MakeColourValue(255, 128, 0),
    MakeColourValue(128, 128, 64),  MakeColourValue(0, 64, 64),     MakeColourValue(0, 128, 255),
    MakeColourValue(0, 64, 128),    MakeColourValue(128, 0, 255),   //
    MakeColourValue(224, 224, 224), MakeColourValue(255, 192, 192), MakeColourValue(255, 224, 192),
    MakeColourValue(255, 255, 192), MakeColourValue(192, 255, 192), MakeColourValue(192, 255, 255),
    MakeColourValue(192, 192, 255), MakeColourValue(255, 192, 255),
};

class ColorPicker final : public QPushButton {
  Q_OBJECT

 public:
  explicit ColorPicker(ColourChooser& chooser, QWidget* parent = nullptr);

  // The current colour, 0x00BBGGRR; black at start.
  ColourValue Colour() const { return colour_; }

  // The drop-down a click opens: one ColourSwatch per preset colour, in kPresetColours
  // order, each with the property "colourValue", then the "其它颜色..." button.
  QFrame* DropDown() const { return dropDown_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildDropDown();
  // Handles a key pressed on a button of the drop-down; false leaves it to the button.
  bool HandleDropDownKey(QAbstractButton& button, int key);
  void MoveFocusInGrid(QAbstractButton& from, int key);
  void ShowDropDown();
  void ConfirmColour(ColourValue colour);
  void DescribeColour();
  void ChooseOtherColour();

  ColourChooser& chooser_;
  ColourValue colour_ = MakeColourValue(0, 0, 0);
  QFrame* dropDown_ = nullptr;
  std::vector<ColourSwatch*> swatches_;
  QPushButton* otherColours_ = nullptr;
  int columnLeft_ = 0;  // the column Down left for "其它颜色...", where Up goes back to
};
