// What a screen reader learns about the window, read through Qt's accessibility interface
// (what AT-SPI serves on a Linux desktop): each control's name, description and role, the
// progress bar's value and the colour picker's colour.

#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <gmock/gmock.h>

#include <set>
#include <vector>

#include "app/color_picker.h"
#include "app/colour_names.h"
#include "app/combo_box.h"
#include "app/process_bar.h"
#include "tests/main_window_fixture.h"
#include "tests/support/case_names.h"

using ::testing::HasSubstr;

namespace {

// What an assistive tool reads of one object.
struct Reading {
  QString name;
  QString description;
  QAccessible::Role role = QAccessible::NoRole;
};

Reading Read(QObject* object) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
  if (!face) return {};
  return {face->text(QAccessible::Name), face->text(QAccessible::Description), face->role()};
}

struct ControlCase {
  const char* label;
  const char* objectName;
  const char* name;
  QAccessible::Role role;
};

void PrintTo(const ControlCase& control, std::ostream* out) { *out << control.label; }

using AccessibilityTest = MainWindowTest;

class AccessibleControlTest : public MainWindowTest,
                              public ::testing::WithParamInterface<ControlCase> {};

}  // namespace

TEST_P(AccessibleControlTest, IsReadOutByItsNameAndRole) {
  const ControlCase& control = GetParam();
  QObject* object = control.objectName == std::string("MainWindow")
                        ? static_cast<QObject*>(&window)
                        : Control(QString::fromUtf8(control.objectName));
  ASSERT_NE(object, nullptr) << control.objectName;
  const Reading reading = Read(object);
  EXPECT_EQ(reading.name, QString::fromUtf8(control.name));
  EXPECT_EQ(reading.role, control.role);
  EXPECT_FALSE(reading.description.isEmpty()) << "no description";
}

INSTANTIATE_TEST_SUITE_P(
    Window, AccessibleControlTest,
    ::testing::Values(
        ControlCase{"Window", "MainWindow", "Tessarin by：Korvald", QAccessible::Window},
        ControlCase{"Canvas", "画板1", "画板", QAccessible::Canvas},
        ControlCase{"ProgressBar", "进度条1", "转换进度", QAccessible::ProgressBar},
        ControlCase{"StatusBar", "状态条1", "状态栏", QAccessible::StatusBar},
        ControlCase{"EditingGroup", "分组框3", "图片编辑", QAccessible::Grouping},
        ControlCase{"EditingCheckBox", "选择框1", "激活编辑", QAccessible::CheckBox},
        ControlCase{"PenRadioButton", "单选框4", "画笔", QAccessible::RadioButton},
        ControlCase{"PenColourLabel", "标签1", "画笔颜色", QAccessible::StaticText},
        ControlCase{"ColourButton", "颜色选择器1", "画笔颜色", QAccessible::Button},
        ControlCase{"TextRadioButton", "单选框6", "输入文字", QAccessible::RadioButton},
        ControlCase{"TextBox", "编辑框1", "要加入的文字", QAccessible::EditableText},
        ControlCase{"HowToLabel", "标签2",
                    "将要加入的文字填入文本框，单击画板中要插入文字的起始位置，文字就会被添加进去了",
                    QAccessible::StaticText},
        ControlCase{"CellSizeGroup", "分组框2", "Eecel单元大小", QAccessible::Grouping},
        // Read by its selected item, labelled by its group (below).
        ControlCase{"CellSizeList", "组合框1", "1", QAccessible::ComboBox},
        ControlCase{"PixelsLabel", "标签3", "像素", QAccessible::StaticText},
        ControlCase{"OpenButton", "按钮_打开", "打开图片", QAccessible::Button},
        ControlCase{"MakeButton", "按钮_制作", "制作表格", QAccessible::Button}),
    CaseLabel());

// Every control of the window's design, also one added later: a name and a description of
// its own, never its group's title, and no two controls (labels aside, which read their
// text) alike.
TEST_F(AccessibilityTest, EveryControlHasANameAndDescriptionOfItsOwn) {
  std::vector<QWidget*> controls;
  for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    controls.push_back(child);
  for (auto* group : window.findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly))
    for (QWidget* child : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      controls.push_back(child);
  ASSERT_EQ(controls.size(), 16u) << "the design's 16 controls";

  std::set<QString> names;
  for (QWidget* control : controls) {
    const std::string which = control->objectName().toStdString();
    const Reading reading = Read(control);
    EXPECT_FALSE(reading.name.isEmpty()) << which;
    EXPECT_FALSE(reading.description.isEmpty()) << which;
    if (auto* group = qobject_cast<QGroupBox*>(control->parentWidget())) {
      EXPECT_NE(reading.name, group->title()) << which << " reads its group's title";
    }
    if (!qobject_cast<QLabel*>(control)) {
      EXPECT_TRUE(names.insert(reading.name).second) << which << " shares its name";
    }
  }
}

// A picture says nothing to the mouse: the two picture buttons show their names when the
// mouse rests on them. Their places are checked with the window's layout.
TEST_F(AccessibilityTest, ThePictureButtonsShowTheirNamesAsTooltips) {
  for (const auto& [objectName, name] : {std::pair{"按钮_打开", "打开图片"},
                                         std::pair{"按钮_制作", "制作表格"}}) {
    QWidget* button = Control(QString::fromUtf8(objectName));
    ASSERT_NE(button, nullptr) << objectName;
    EXPECT_EQ(button->toolTip(), QString::fromUtf8(name)) << objectName;
    EXPECT_EQ(button->toolTip(), Read(button).name) << objectName;

    const QPoint resting(22, 22);
    QHelpEvent rest(QEvent::ToolTip, resting, button->mapToGlobal(resting));
    QApplication::sendEvent(button, &rest);
    EXPECT_TRUE(QToolTip::isVisible()) << objectName;
    EXPECT_EQ(QToolTip::text(), QString::fromUtf8(name)) << objectName;
    QToolTip::hideText();
  }
}

// The labels an assistive tool gives a control: its group's title.
QStringList LabelsOf(QWidget* control) {
  QStringList labels;
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
  for (const auto& [label, relation] : face->relations(QAccessible::Label))
    labels << label->text(QAccessible::Name);
  return labels;
}

TEST_F(AccessibilityTest, TheCellSizeListIsReadByItsSizeAndLabelledByItsGroup) {
  EXPECT_EQ(LabelsOf(window.组合框1), QStringList{QStringLiteral("Eecel单元大小")});
  window.组合框1->setCurrentIndex(2);
  EXPECT_EQ(Read(window.组合框1).name, QStringLiteral("3"));
}

TEST_F(AccessibilityTest, ALabelIsReadWithTheTextItShowsNow) {
  window.标签1->setText(QStringLiteral("正在转换第 3 行"));
  EXPECT_EQ(Read(window.标签1).name, QStringLiteral("正在转换第 3 行"));
}

namespace {

QAccessibleValueInterface* ValueOf(QObject* object) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
  return face ? face->valueInterface() : nullptr;
}

}  // namespace

TEST_F(AccessibilityTest, TheProgressBarReportsThePositionItShows) {
  ProcessBar& bar = *window.进度条1;
  QAccessibleValueInterface* value = ValueOf(&bar);
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->minimumValue().toInt(), 0);
  EXPECT_EQ(value->maximumValue().toInt(), 100);
  EXPECT_EQ(value->currentValue().toInt(), 0);

  bar.SetPosition(40);
  EXPECT_EQ(value->currentValue().toInt(), 40);
  EXPECT_EQ(QAccessible::queryAccessibleInterface(&bar)->text(QAccessible::Value),
            QStringLiteral("40"));
  bar.SetMaximum(25);  // the position shown is held inside the range
  EXPECT_EQ(value->maximumValue().toInt(), 25);
  EXPECT_EQ(value->currentValue().toInt(), 25);
  value->setCurrentValue(5);  // only the run moves it
  EXPECT_EQ(bar.Position(), 40);
}

TEST_F(AccessibilityTest, TheColourButtonSaysItsColour) {
  ColorPicker& picker = *window.颜色选择器1;
  EXPECT_THAT(Read(&picker).description.toStdString(), HasSubstr("黑色"));

  picker.click();
  QToolButton* red = nullptr;
  for (auto* swatch : picker.DropDown()->findChildren<QToolButton*>())
    if (swatch->property("colourValue").value<ColourValue>() == MakeColourValue(255, 0, 0))
      red = swatch;
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(Read(red).name, QStringLiteral("红色"));
  red->click();
  EXPECT_THAT(Read(&picker).description.toStdString(), HasSubstr("红色"));

  colourChooser.ConfirmWith(MakeColourValue(12, 34, 56));
  picker.click();
  picker.DropDown()->findChild<QPushButton*>(QStringLiteral("otherColours"))->click();
  EXPECT_THAT(Read(&picker).description.toStdString(), HasSubstr("红 12，绿 34，蓝 56"));
}

TEST(ColourNamesTest, EveryPresetHasANameOfItsOwn) {
  std::set<QString> names;
  for (const ColourValue colour : kPresetColours) {
    const QString name = ColourName(colour);
    EXPECT_FALSE(name.startsWith(QStringLiteral("红 "))) << colour << " has no name";
    EXPECT_TRUE(names.insert(name).second) << name.toStdString() << " twice";
  }
  EXPECT_EQ(ColourName(MakeColourValue(0, 0, 0)), QStringLiteral("黑色"));
  EXPECT_EQ(ColourName(MakeColourValue(255, 128, 0)), QStringLiteral("橙色"));
  EXPECT_EQ(ColourName(MakeColourValue(1, 2, 3)), QStringLiteral("红 1，绿 2，蓝 3"));
}
