// The window's keyboard: which key, with the focus where, does what.

#include <QAbstractButton>
#include <QPushButton>
#include <QRadioButton>
#include <gmock/gmock.h>
#include <vector>

#include "tests/support/case_names.h"
#include "app/color_picker.h"
#include "app/combo_box.h"
#include "app/edit_box.h"
#include "tests/main_window_fixture.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// One keyboard scenario. The fields after disabled default to 'nothing happens', so a short case
// lists only its key, its focus and what differs.
struct KeyCase {
  const char* label;
  const char* focus;                  // the control holding the focus when the key comes
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  std::vector<const char*> disabled;  // controls disabled before the key
  // What must follow.
  bool opensPicture = false;
  bool closesWindow = false;
  const char* focusAfter = nullptr;   // nullptr: the focus stays where it was
  // The radio button that must be checked afterwards. Cases that press no arrow expect this
  // default, so it is the one checked before any key.
  const char* selectedRadio = "单选框4";
  const char* textAfter = "";          // the text box's content
};

// Lets gtest print a case by its label instead of its raw bytes.
void PrintTo(const KeyCase& key, std::ostream* out) { *out << key.label; }

class WindowKeyboardTest : public MainWindowTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(WindowKeyboardTest, DoesWhatTheKeyMeans) {
  const KeyCase& key = GetParam();
  // Controls are disabled before the window is shown and focused, so the key meets them already
  // disabled.
  for (const char* name : key.disabled) Control(QString::fromUtf8(name))->setEnabled(false);
  ShowActive();
  QWidget* focus = Control(QString::fromUtf8(key.focus));
  focus->setFocus(Qt::OtherFocusReason);
  // Makes sure the focus really landed; otherwise the key would go elsewhere and the checks below
  // would prove nothing.
  ASSERT_EQ(QApplication::focusWidget(), focus);

  // Sends a press and a release to the focused control.
  QTest::keyClick(focus, key.key, key.modifiers);

  // Either exactly one OpenPicture call or none: no key may reach any other handler.
  if (key.opensPicture)
    EXPECT_THAT(handlers.Calls(), ElementsAre(HandlerCall{"OpenPicture"}));
  else
    EXPECT_THAT(handlers.Calls(), IsEmpty());
  // Escape cases expect the window hidden. Focus is compared only while the window is still
  // visible.
  EXPECT_EQ(window.isVisible(), !key.closesWindow);
  if (!key.closesWindow) {
    QWidget* expectedFocus = key.focusAfter ? Control(QString::fromUtf8(key.focusAfter)) : focus;
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    // Compared by object name, so a failure shows which control has the focus.
    EXPECT_EQ(QApplication::focusWidget()->objectName(), expectedFocus->objectName());
  }
  const auto* selected = Control(QString::fromUtf8(key.selectedRadio));
  // Checked in every case, so a key that moves the radio selection when it should not is caught.
  EXPECT_TRUE(qobject_cast<const QRadioButton*>(selected)->isChecked());
  // Checked in every case: the text box stays empty unless Return or keypad Enter typed CR LF into
  // it.
  EXPECT_EQ(window.编辑框1->Text(), QString::fromUtf8(key.textAfter));
}

// Short names for the modifier column of the case tables.
constexpr auto kNone = Qt::NoModifier;
constexpr auto kShift = Qt::ShiftModifier;
constexpr auto kCtrl = Qt::ControlModifier;
constexpr auto kAlt = Qt::AltModifier;
constexpr auto kKeypad = Qt::KeypadModifier;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Enter, WindowKeyboardTest, ::testing::Values(
    KeyCase{"OnMakeButtonOpensThePicture", "按钮_制作", Qt::Key_Return, kNone, {}, true},
    KeyCase{"OnOpenButton", "按钮_打开", Qt::Key_Return, kNone, {}, true},
    KeyCase{"OnComboBox", "组合框1", Qt::Key_Return, kNone, {}, true},
    KeyCase{"OnCheckBox", "选择框1", Qt::Key_Return, kNone, {}, true},
    KeyCase{"OnRadioButton", "单选框6", Qt::Key_Return, kNone, {}, true},
    KeyCase{"OnColourPicker", "颜色选择器1", Qt::Key_Return, kNone, {}, true},
    KeyCase{"KeypadEnter", "组合框1", Qt::Key_Enter, kKeypad, {}, true},
    KeyCase{"InTextBoxStartsANewLine", "编辑框1", Qt::Key_Return, kNone, {}, false, false,
            nullptr, "单选框4", "\r\n"},
    KeyCase{"KeypadEnterInTextBox", "编辑框1", Qt::Key_Enter, kKeypad, {}, false, false,
            nullptr, "单选框4", "\r\n"},
    KeyCase{"WhileOpenButtonDisabledDoesNothing", "按钮_制作", Qt::Key_Return, kNone,
            {"按钮_打开"}},
    KeyCase{"WithCtrlDoesNothing", "组合框1", Qt::Key_Return, kCtrl, {}},
    KeyCase{"WithAltDoesNothing", "选择框1", Qt::Key_Return, kAlt, {}}),
    CaseLabel());

// Escape closes the window from each control tried, the text box included, but not while Shift is
// held.
INSTANTIATE_TEST_SUITE_P(Escape, WindowKeyboardTest, ::testing::Values(
    KeyCase{"InTextBoxClosesTheWindow", "编辑框1", Qt::Key_Escape, kNone, {}, false, true},
    KeyCase{"OnComboBox", "组合框1", Qt::Key_Escape, kNone, {}, false, true},
    KeyCase{"OnMakeButton", "按钮_制作", Qt::Key_Escape, kNone, {}, false, true},
    KeyCase{"WithShiftDoesNothing", "组合框1", Qt::Key_Escape, kShift, {}}),
    CaseLabel());

// Tab walks the controls in a fixed ring and wraps at both ends, and Backtab with Shift walks it
// backwards. Disabled controls are left out of the ring. With both buttons disabled, Tab from the
// text box goes straight to the combo box, and Backtab from the combo box goes back to the text
// box.
INSTANTIATE_TEST_SUITE_P(Tab, WindowKeyboardTest, ::testing::Values(
    KeyCase{"MakeToOpen", "按钮_制作", Qt::Key_Tab, kNone, {}, false, false, "按钮_打开"},
    KeyCase{"OpenToCombo", "按钮_打开", Qt::Key_Tab, kNone, {}, false, false, "组合框1"},
    KeyCase{"ComboToCheckBox", "组合框1", Qt::Key_Tab, kNone, {}, false, false, "选择框1"},
    KeyCase{"CheckBoxToPen", "选择框1", Qt::Key_Tab, kNone, {}, false, false, "单选框4"},
    KeyCase{"PenToText", "单选框4", Qt::Key_Tab, kNone, {}, false, false, "单选框6"},
    KeyCase{"TextToPicker", "单选框6", Qt::Key_Tab, kNone, {}, false, false, "颜色选择器1"},
    KeyCase{"PickerToTextBox", "颜色选择器1", Qt::Key_Tab, kNone, {}, false, false, "编辑框1"},
    KeyCase{"TextBoxWrapsToMake", "编辑框1", Qt::Key_Tab, kNone, {}, false, false, "按钮_制作"},
    KeyCase{"BackFromMakeWrapsToTextBox", "按钮_制作", Qt::Key_Backtab, kShift, {}, false, false,
            "编辑框1"},
    KeyCase{"BackFromComboToOpen", "组合框1", Qt::Key_Backtab, kShift, {}, false, false,
            "按钮_打开"},
    KeyCase{"BackFromPickerToText", "颜色选择器1", Qt::Key_Backtab, kShift, {}, false, false,
            "单选框6"},
    KeyCase{"SkipsDisabledButtons", "编辑框1", Qt::Key_Tab, kNone, {"按钮_制作", "按钮_打开"},
            false, false, "组合框1"},
    KeyCase{"BackSkipsDisabledButtons", "组合框1", Qt::Key_Backtab, kShift,
            {"按钮_制作", "按钮_打开"}, false, false, "编辑框1"},
    KeyCase{"WithCtrlDoesNothing", "组合框1", Qt::Key_Tab, kCtrl, {}}),
    CaseLabel());

// Arrow keys move between the two radio buttons, wrapping both ways, and the check moves with the
// focus. On the combo box an arrow leaves the radio selection alone and calls no handler.
INSTANTIATE_TEST_SUITE_P(Arrows, WindowKeyboardTest, ::testing::Values(
    KeyCase{"RightOnPenSelectsText", "单选框4", Qt::Key_Right, kNone, {}, false, false,
            "单选框6", "单选框6"},
    KeyCase{"DownOnPenSelectsText", "单选框4", Qt::Key_Down, kNone, {}, false, false,
            "单选框6", "单选框6"},
    KeyCase{"LeftOnPenWrapsToText", "单选框4", Qt::Key_Left, kNone, {}, false, false,
            "单选框6", "单选框6"},
    KeyCase{"UpOnTextSelectsPen", "单选框6", Qt::Key_Up, kNone, {}, false, false,
            "单选框4", "单选框4"},
    KeyCase{"RightOnTextWrapsToPen", "单选框6", Qt::Key_Right, kNone, {}, false, false,
            "单选框4", "单选框4"},
    KeyCase{"OnComboBoxLeavesTheRadioButtons", "组合框1", Qt::Key_Down, kNone, {}}),
    CaseLabel());

// F1 calls no handler and leaves the focus where it is, in the text box as elsewhere.
INSTANTIATE_TEST_SUITE_P(F1, WindowKeyboardTest, ::testing::Values(
    KeyCase{"DoesNothing", "组合框1", Qt::Key_F1, kNone, {}},
    KeyCase{"InTextBoxDoesNothing", "编辑框1", Qt::Key_F1, kNone, {}}),
    CaseLabel());
// clang-format on

TEST_F(MainWindowTest, ArrowsOnTheListStillPickItems) {
  ShowActive();
  window.组合框1->setFocus();
  // The list keeps its own arrow handling: Down leaves it at index 1.
  QTest::keyClick(window.组合框1, Qt::Key_Down);
  EXPECT_EQ(window.组合框1->SelectedIndex(), 1);
}

TEST_F(MainWindowTest, TypingInTheTextBoxStillWorks) {
  ShowActive();
  window.编辑框1->setFocus();
  QTest::keyClicks(window.编辑框1, QStringLiteral("ab"));
  // Return in the text box inserts CR LF, as the table's text-box cases expect, and runs no
  // handler.
  QTest::keyClick(window.编辑框1, Qt::Key_Return);
  QTest::keyClicks(window.编辑框1, QStringLiteral("c"));
  EXPECT_EQ(window.编辑框1->Text(), QStringLiteral("ab\r\nc"));
  EXPECT_THAT(handlers.Calls(), IsEmpty());
}

// The colour drop-down keeps its keys: Return there picks a colour, not a picture, and
// Esc closes the drop-down, not the window.
TEST_F(MainWindowTest, TheColourDropDownKeepsReturnAndEsc) {
  ShowActive();
  ColorPicker& picker = *window.颜色选择器1;
  picker.setFocus();
  // Space opens the drop-down.
  QTest::keyClick(&picker, Qt::Key_Space);
  ASSERT_TRUE(picker.DropDown()->isVisible());
  // Keys go to the widget that holds the focus inside the drop-down. Right and then Return leave
  // kPresetColours[1] as the colour and close the drop-down.
  QTest::keyClick(picker.DropDown()->focusWidget(), Qt::Key_Right);
  QTest::keyClick(picker.DropDown()->focusWidget(), Qt::Key_Return);
  EXPECT_EQ(picker.Colour(), kPresetColours[1]);
  EXPECT_FALSE(picker.DropDown()->isVisible());

  QTest::keyClick(&picker, Qt::Key_Space);
  ASSERT_TRUE(picker.DropDown()->isVisible());
  // Esc closes only the drop-down; the window stays visible and keeps the colour picked before.
  QTest::keyClick(picker.DropDown()->focusWidget(), Qt::Key_Escape);
  EXPECT_FALSE(picker.DropDown()->isVisible());
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(picker.Colour(), kPresetColours[1]);
  EXPECT_THAT(handlers.Calls(), IsEmpty());
}
