#include "app/accessible_controls.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QStatusBar>

#include "app/color_picker.h"
#include "app/combo_box.h"
#include "app/draw_panel.h"
#include "app/edit_box.h"
#include "app/main_window.h"
#include "app/picture_button.h"
#include "app/process_bar.h"

namespace {

// The progress bar as assistive tools know one: its role, and the position shown within
// its range as its value. Only the conversion run moves it, so the value cannot be set.
class AccessibleProgressBar final : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  explicit AccessibleProgressBar(ProcessBar* bar)
      : QAccessibleWidget(bar, QAccessible::ProgressBar) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Value) return QString::number(Bar().ShownPosition());
    return QAccessibleWidget::text(kind);
  }

  QVariant currentValue() const override { return Bar().ShownPosition(); }
  void setCurrentValue(const QVariant&) override {}
  QVariant maximumValue() const override { return Bar().RangeHigh(); }
  QVariant minimumValue() const override { return Bar().RangeLow(); }
  QVariant minimumStepSize() const override { return 1; }

 private:
  const ProcessBar& Bar() const { return *static_cast<const ProcessBar*>(object()); }
};

// The accessible interfaces of the program's own plain widgets; nothing for any other
// class, which the toolkit's own factories serve.
QAccessibleInterface* ProgramControlInterface(const QString& className, QObject* object) {
  // A top-level plain widget would be read as a part of a window, not as one.
  if (className == QLatin1String(MainWindow::staticMetaObject.className()))
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
  if (className == QLatin1String(DrawPanel::staticMetaObject.className()))
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Canvas);
  if (className == QLatin1String(ProcessBar::staticMetaObject.className()))
    return new AccessibleProgressBar(static_cast<ProcessBar*>(object));
  return nullptr;
}

void InstallProgramControlInterfaces() {
  static const bool installed = [] {
    QAccessible::installFactory(&ProgramControlInterface);
    return true;
  }();
  (void)installed;
}

// No name: the control's own text or title is its name. No description: the control
// keeps its own.
void Describe(QWidget* control, const char* name, const char* description) {
  if (name) control->setAccessibleName(QString::fromUtf8(name));
  if (description) control->setAccessibleDescription(QString::fromUtf8(description));
}

// A button that shows only a picture says its name to the mouse too, as its tooltip.
void DescribePictureButton(QWidget* button, const char* name, const char* description) {
  Describe(button, name, description);
  button->setToolTip(QString::fromUtf8(name));
}

}  // namespace

void DescribeForAssistiveTools(MainWindow& window) {
  InstallProgramControlInterfaces();
  Describe(&window, nullptr, "把图片变成由彩色表格单元组成的图画");
  Describe(window.画板1, "画板",
           "显示打开的图片。勾选激活编辑后，用画笔在上面拖动画点，或单击加入文本框中的文字");
  Describe(window.进度条1, "转换进度", "把画板转换成表格时，已经填好的单元格所占的比例");
  Describe(window.状态条1, "状态栏", "窗口底部的状态栏，不显示内容");
  Describe(window.分组框3, nullptr, "在画板上画点或加入文字的设置");
  Describe(window.选择框1, "激活编辑", "勾选后才能在画板上画点或加入文字");
  Describe(window.单选框4, "画笔", "在画板上拖动鼠标，用画笔颜色画点");
  Describe(window.标签1, nullptr, "下面是画笔颜色；转换时这里显示转换到第几行");
  Describe(window.颜色选择器1, "画笔颜色", nullptr);  // its own description says the colour
  Describe(window.单选框6, "输入文字", "单击画板，把文本框中的文字加到单击的位置");
  Describe(window.编辑框1, "要加入的文字", "输入要加到画板上的文字，回车换行");
  Describe(window.标签2, nullptr, "加入文字的用法");
  Describe(window.分组框2, nullptr, "生成的表格中单元格的大小");
  // On Linux the toolkit reads a drop-down list by its selected item, and gives its group
  // box as its label; a name of its own would hide the selected size.
  Describe(window.组合框1, nullptr, "表格中每个单元格的大小，从 1 到 5");
  Describe(window.标签3, nullptr, "单元大小的单位");
  DescribePictureButton(window.按钮_打开, "打开图片", "选择一个图片文件，放到画板上。回车键也能打开");
  DescribePictureButton(window.按钮_制作, "制作表格",
                        "把画板显示的图画转换成 Excel 表格，并选择保存的位置");
}
