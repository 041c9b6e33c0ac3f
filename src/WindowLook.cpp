/*
 * Completes the main window in code where its layout leaves off: palettes, accessible names, the
 * status bar, the answer note and the network menu. The functions share no state; each works on
 * the widgets passed in, and new widgets and actions are given a parent that owns them.
 * KeepTheLayoutsColours and ItemsWithKeys look at the children present at the call, so what is
 * added afterwards is not covered.
 */
#include "WindowLook.h"

#include "network/LetterNetwork.h"
#include "ui_MainForm.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QColor>
#include <QLabel>
#include <QMenu>
#include <QPalette>
#include <QPainter>
#include <QStatusBar>
#include <QStyle>

namespace {
constexpr int StatusBarHeight = 19;
constexpr int StatusPanelWidth = 50;

// A status line that gives way: it asks for no width of its own and shows
// as much of its text as fits, ending with "…"; text() stays whole.
class TElidedLabel : public QLabel {
public:
    using QLabel::QLabel;
    // A width of 0 lets the status bar shrink this label freely; with QLabel's own hint a long
    // text would widen the window's minimum. The height is still QLabel's, so the line keeps room
    // for its font.
    QSize minimumSizeHint() const override { return QSize(0, QLabel::minimumSizeHint().height()); }
    QSize sizeHint() const override { return QSize(0, QLabel::sizeHint().height()); }

protected:
    // Replaces QLabel's painting entirely, so a frame, pixmap or rich text set on this label would
    // not be drawn. The text is shortened at each paint for the current width, which is why a
    // resize needs no further handling.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QRect area = contentsRect();
        painter.setPen(palette().color(foregroundRole()));
        painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(text(), Qt::ElideRight, area.width()));
    }
};
} // namespace

void KeepTheLayoutsColours(QWidget &window)
{
    // Each control gets every colour set, as the styled frames pass none of
    // theirs on.
    const QPalette light = QApplication::style()->standardPalette();
    QList<QWidget *> widgets = window.findChildren<QWidget *>();
    // findChildren leaves out the window itself.
    widgets.prepend(&window);
    for (QWidget *widget : widgets) {
        const QPalette designed = widget->palette();
        QPalette colours = light;
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            for (int role = 0; role < QPalette::NColorRoles; ++role) {
                const auto r = QPalette::ColorRole(role);
                // A brush the widget's palette already sets stays, and the rest come from the
                // light palette: a field that sets only Base keeps it and gets the light Text.
                // Setting each role in each group marks them all as set, so a dark parent or
                // application palette no longer shows through.
                colours.setBrush(group, r, designed.isBrushSet(group, r) ? designed.brush(group, r) : light.brush(group, r));
            }
        widget->setPalette(colours);
    }
}

void DescribeGlyphViews(Ui::TMainForm &form)
{
    form.Image->setAccessibleName(QApplication::translate("TMainForm", "Рисунок 32×32 точки"));
    form.Image->setAccessibleDescription(
        QApplication::translate("TMainForm", "Буква, которую распознаёт сеть. Левая кнопка ставит точку, правая стирает."));
    form.BigImage->setAccessibleName(QApplication::translate("TMainForm", "Увеличенное изображение"));
    form.BigImage->setAccessibleDescription(QApplication::translate(
        "TMainForm", "Рисунок, увеличенный в девять раз: ведите мышью с левой кнопкой, чтобы рисовать, с правой — чтобы стирать."));
    form.ResultEdit->setAccessibleName(QApplication::translate("TMainForm", "Результат"));
    form.RightAnswerEdit->setAccessibleName(QApplication::translate("TMainForm", "Правильный ответ"));
    form.ArrTeachEdit->setAccessibleName(QApplication::translate("TMainForm", "Обучить раз"));
    form.TeachProgressBar->setAccessibleName(QApplication::translate("TMainForm", "Прогресс обучения"));
}

void BuildStatusBar(QStatusBar &bar, QLabel *&status, QLabel *&network)
{
    auto *panel = new QLabel(&bar);
    panel->setObjectName(QStringLiteral("StatusPanel"));
    panel->setFixedWidth(StatusPanelWidth);
    panel->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    bar.addWidget(panel);
    status = new TElidedLabel(&bar);
    status->setObjectName(QStringLiteral("StatusText"));
    // The label asks for no width, so this stretch is what gives it the space the other fields
    // leave.
    bar.addWidget(status, 1);
    network = new QLabel(&bar);
    network->setObjectName(QStringLiteral("NetworkText"));
    network->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    network->setContentsMargins(4, 0, 4, 0);
    // The network's name never shrinks below its text; the line beside it
    // gives way instead.
    network->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    // Permanent widgets sit at the right end and are not hidden by the bar's temporary messages.
    bar.addPermanentWidget(network);
    bar.setFixedHeight(StatusBarHeight);
}

QLabel *AddAnswerNote(Ui::TMainForm &form)
{
    auto *note = new QLabel(form.GroupBox1);
    note->setObjectName(QStringLiteral("AnswerNote"));
    const QRect result = form.ResultEdit->geometry();
    // The note is placed by hand from the field's geometry at this moment and does not follow it
    // later. bottom() is y + height - 1, so a field at y 20 with height 30 puts the note at 49 + 8
    // = 57.
    note->setGeometry(result.x(), result.bottom() + 8, result.width(), 64);
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette palette = note->palette();
    palette.setColor(QPalette::WindowText, QColor(0x80, 0x30, 0x00));
    note->setPalette(palette);
    // A child not hidden explicitly would appear with its parent, before there is an answer to
    // remark on.
    note->hide();
    return note;
}

QAction *AddMenuItem(QMenu &menu, QAction *before, const QString &text, const char *objectName, QObject *owner)
{
    auto *item = new QAction(text, owner);
    item->setObjectName(QString::fromLatin1(objectName));
    // insertAction does not take ownership: the item lives as long as owner. With a null before it
    // goes to the end of the menu.
    menu.insertAction(before, item);
    return item;
}

QAction *AddKindItems(Ui::TMainForm &form, QObject *owner)
{
    form.PixelKindItem->setText(NetKindLongName(TNetKind::Pixel));
    form.WholeKindItem->setText(NetKindLongName(TNetKind::Whole));
    QAction *deep = AddMenuItem(*form.NetMenu, form.NetMenuSeparator, NetKindLongName(TNetKind::Deep), "DeepKindItem", owner);
    deep->setCheckable(true);
    // An action group is exclusive by default, so checking one kind unchecks the others. The deep
    // item has to be checkable to take part.
    auto *kinds = new QActionGroup(owner);
    for (QAction *item : {form.PixelKindItem, form.WholeKindItem, deep})
        kinds->addAction(item);
    return deep;
}

QList<QAction *> ItemsWithKeys(QWidget &window)
{
    QList<QAction *> items;
    // The search goes through the whole object tree below window, so actions owned by nested menus
    // and widgets count too, while an action with another owner is missed even if it stands in a
    // menu here.
    for (QAction *item : window.findChildren<QAction *>())
        if (!item->shortcuts().isEmpty())
            items << item;
    return items;
}
