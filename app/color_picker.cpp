#include "app/color_picker.h"

#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QStyleOption>
#include <algorithm>
#include <cmath>

#include "app/colour_names.h"

namespace {

constexpr int kColumns = 8;
constexpr int kSwatchSize = 14;
constexpr int kOutlineBand = 2;  // each of the focus ring's two bands
constexpr int kSwatchMargin = 2 * kOutlineBand;

QColor QtColourOf(ColourValue colour) {
  return QColor(RedOf(colour), GreenOf(colour), BlueOf(colour));
}

// An sRGB channel in linear light, as WCAG 2 defines relative luminance.
double LinearChannel(int value) {
  const double channel = value / 255.0;
  return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double RelativeLuminance(const QColor& colour) {
  const QColor rgb = colour.toRgb();
  return 0.2126 * LinearChannel(rgb.red()) + 0.7152 * LinearChannel(rgb.green()) +
         0.0722 * LinearChannel(rgb.blue());
}

// Where the drop-down opens: under the button, or above it when the screen ends below.
QPoint DropDownPosition(const QWidget& button, QSize dropDownSize) {
  QPoint position = button.mapToGlobal(QPoint(0, button.height()));
  const QScreen* screen = button.screen();
  if (!screen) return position;
  const QRect available = screen->availableGeometry();
  if (position.y() + dropDownSize.height() > available.bottom() + 1)
    position.setY(button.mapToGlobal(QPoint(0, 0)).y() - dropDownSize.height());
  position.setX(qMin(position.x(), available.right() + 1 - dropDownSize.width()));
  return position;
}

bool IsArrow(int key) {
  return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

}  // namespace

double ContrastRatio(const QColor& first, const QColor& second) {
  const double a = RelativeLuminance(first);
  const double b = RelativeLuminance(second);
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor OutlineAgainst(const QColor& colour) {
  const QColor black(0, 0, 0);
  const QColor white(255, 255, 255);
  return ContrastRatio(black, colour) >= ContrastRatio(white, colour) ? black : white;
}

ColourSwatch::ColourSwatch(ColourValue colour, QWidget* parent)
    : QToolButton(parent), colour_(colour) {
  setAccessibleName(ColourName(colour));
  setProperty("colourValue", QVariant::fromValue(colour));
  setFocusPolicy(Qt::StrongFocus);
}

QSize ColourSwatch::sizeHint() const {
  return QSize(kSwatchSize + 2 * kSwatchMargin, kSwatchSize + 2 * kSwatchMargin);
}

QRect ColourSwatch::ColourRect() const {
  return QRect((width() - kSwatchSize) / 2, (height() - kSwatchSize) / 2, kSwatchSize,
               kSwatchSize);
}

void ColourSwatch::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect colourRect = ColourRect();
  const QColor colour = QtColourOf(colour_);
  if (hasFocus()) {
    const QWidget* dropDown = parentWidget() ? parentWidget() : this;
    const QColor background = dropDown->palette().color(dropDown->backgroundRole());
    const int m = kSwatchMargin;
    const int b = kOutlineBand;
    painter.fillRect(colourRect.adjusted(-m, -m, m, m), OutlineAgainst(background));
    painter.fillRect(colourRect.adjusted(-b, -b, b, b), OutlineAgainst(colour));
    painter.fillRect(colourRect, colour);
    return;
  }
  painter.fillRect(colourRect, colour);
  painter.setPen(QColor(64, 64, 64));
  painter.drawRect(colourRect.adjusted(0, 0, -1, -1));
}

// The focus follows the mouse, as in a menu: the outline shows what a click would pick,
// and the keyboard goes on from there.
void ColourSwatch::enterEvent(QEnterEvent* event) {
  QToolButton::enterEvent(event);
  setFocus(Qt::MouseFocusReason);
}

ColorPicker::ColorPicker(ColourChooser& chooser, QWidget* parent)
    : QPushButton(parent), chooser_(chooser) {
  BuildDropDown();
  DescribeColour();
  connect(this, &QPushButton::clicked, this, &ColorPicker::ShowDropDown);
}

void ColorPicker::BuildDropDown() {
  dropDown_ = new QFrame(this, Qt::Popup);
  dropDown_->setFrameStyle(QFrame::Panel | QFrame::Raised);
  auto* grid = new QGridLayout(dropDown_);
  grid->setContentsMargins(4, 4, 4, 4);
  grid->setSpacing(2);
  for (std::size_t i = 0; i < kPresetColours.size(); ++i) {
    const ColourValue colour = kPresetColours[i];
    auto* swatch = new ColourSwatch(colour, dropDown_);
    swatch->installEventFilter(this);
    connect(swatch, &QToolButton::clicked, this, [this, colour] {
      dropDown_->hide();
      ConfirmColour(colour);
    });
    const int index = static_cast<int>(i);
    grid->addWidget(swatch, index / kColumns, index % kColumns);
    swatches_.push_back(swatch);
  }
  otherColours_ = new QPushButton(QStringLiteral("其它颜色..."), dropDown_);
  otherColours_->setObjectName(QStringLiteral("otherColours"));
  otherColours_->installEventFilter(this);
  connect(otherColours_, &QPushButton::clicked, this, [this] {
    dropDown_->hide();
    ChooseOtherColour();
  });
  grid->addWidget(otherColours_, static_cast<int>(kPresetColours.size()) / kColumns, 0, 1,
                  kColumns);
}

void ColorPicker::ShowDropDown() {
  dropDown_->adjustSize();
  dropDown_->move(DropDownPosition(*this, dropDown_->size()));
  dropDown_->show();
  // The keyboard starts on the current colour; one from the chooser is no preset.
  QWidget* start = otherColours_;
  for (ColourSwatch* swatch : swatches_)
    if (swatch->Colour() == colour_) start = swatch;
  start->setFocus(Qt::PopupFocusReason);
}

bool ColorPicker::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QPushButton::eventFilter(watched, event);
  const auto& key = static_cast<const QKeyEvent&>(*event);
  const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
  if (modifiers != Qt::NoModifier) return false;
  return HandleDropDownKey(*static_cast<QAbstractButton*>(watched), key.key());
}

bool ColorPicker::HandleDropDownKey(QAbstractButton& button, int key) {
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    button.click();
    return true;
  }
  if (IsArrow(key)) {
    MoveFocusInGrid(button, key);
    return true;
  }
  return false;  // Space picks and Esc closes as the buttons and the drop-down do
}

void ColorPicker::MoveFocusInGrid(QAbstractButton& from, int key) {
  const int rows = static_cast<int>(swatches_.size()) / kColumns;
  if (&from == otherColours_) {
    if (key == Qt::Key_Up)
      swatches_[(rows - 1) * kColumns + columnLeft_]->setFocus(Qt::OtherFocusReason);
    return;
  }
  const auto at = std::find(swatches_.begin(), swatches_.end(), &from);
  if (at == swatches_.end()) return;
  const int index = static_cast<int>(at - swatches_.begin());
  const int row = index / kColumns;
  const int column = index % kColumns;
  int target = index;
  switch (key) {
    case Qt::Key_Left:
      if (column > 0) target = index - 1;
      break;
    case Qt::Key_Right:
      if (column < kColumns - 1) target = index + 1;
      break;
    case Qt::Key_Up:
      if (row > 0) target = index - kColumns;
      break;
    case Qt::Key_Down:
      if (row == rows - 1) {
        columnLeft_ = column;
        otherColours_->setFocus(Qt::OtherFocusReason);
        return;
      }
      target = index + kColumns;
      break;
  }
  swatches_[target]->setFocus(Qt::OtherFocusReason);
}

void ColorPicker::ConfirmColour(ColourValue colour) {
  colour_ = colour;
  DescribeColour();
  update();
}

// The swatch says the colour only to the eye; a screen reader reads it here.
void ColorPicker::DescribeColour() {
  setAccessibleDescription(
      QStringLiteral("现在的颜色：%1。单击打开颜色列表，选择另一种颜色").arg(ColourName(colour_)));
}

void ColorPicker::ChooseOtherColour() {
  if (const std::optional<ColourValue> chosen = chooser_.Choose(colour_, window()))
    ConfirmColour(*chosen);
}

void ColorPicker::paintEvent(QPaintEvent* event) {
  QPushButton::paintEvent(event);  // the button face
  QPainter painter(this);
  constexpr int kArrowWidth = 12;
  const QRect swatch = rect().adjusted(5, 5, -(kArrowWidth + 6), -6);
  painter.fillRect(swatch, isEnabled() ? QtColourOf(colour_) : palette().color(QPalette::Button));
  painter.setPen(palette().color(QPalette::Dark));
  painter.drawRect(swatch);

  QStyleOption arrow;
  arrow.initFrom(this);
  arrow.rect = QRect(width() - kArrowWidth - 4, 0, kArrowWidth, height());
  style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &painter, this);
}
