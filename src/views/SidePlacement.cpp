#include "views/SidePlacement.h"

#include "app/Settings.h"

#include <QEvent>
#include <QPointer>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

namespace {

// The step by which a window is moved off another's place.
constexpr int Gap = SideGap;
constexpr int Step = 24;
// A side window narrower than this shows too little to be of use beside the
// main window, whatever its own minimum: on a screen with less room it
// keeps this width and covers the main window's left part instead.
constexpr int Readable = 220;

// A side window's width in room pixels, wanted at most: the room when the
// window can be that narrow and that is of use, else as narrow as shows it
// whole (whole), covering what it must.
int narrowedWidth(int wanted, int room, int narrowest, int whole)
{
    if (room >= std::max(narrowest, Readable))
        return std::min(wanted, room);
    return std::min(wanted, std::max({room, narrowest, whole, Readable}));
}

QRect onScreen(const QRect &screen, const QRect &place)
{
    const QSize size = place.size().boundedTo(screen.size());
    const int x = std::clamp(place.left(), screen.left(), screen.right() + 1 - size.width());
    const int y = std::clamp(place.top(), screen.top(), screen.bottom() + 1 - size.height());
    return QRect(QPoint(x, y), size);
}

// Whether place would all but hide a window of open: their corners closer than a step.
bool taken(const QList<QRect> &open, const QRect &place)
{
    return std::any_of(open.begin(), open.end(), [&place](const QRect &other) {
        const QPoint apart = other.topLeft() - place.topLeft();
        return std::abs(apart.x()) < Step && std::abs(apart.y()) < Step;
    });
}

// place moved on from every window of open, off the main window when it can be.
QRect apart(const QRect &screen, const QRect &main, const QRect &place, const QList<QRect> &open)
{
    if (!taken(open, place))
        return place;
    QRect first;
    for (int k = 1; k <= 20; ++k)
        for (const QPoint direction : {QPoint(0, 1), QPoint(0, -1), QPoint(-1, 0), QPoint(1, 0), QPoint(-1, 1), QPoint(1, 1)}) {
            const QRect moved = onScreen(screen, place.translated(direction * (k * Step)));
            if (taken(open, moved))
                continue;
            if (!moved.intersects(main))
                return moved;
            if (first.isNull())
                first = moved;
        }
    return first.isNull() ? place : first;
}

QString rectText(const QRect &rect)
{
    return QStringLiteral("%1,%2,%3,%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

QRect rectOfText(const QByteArray &text)
{
    const QList<QByteArray> parts = text.split(',');
    if (parts.size() != 4)
        return {};
    int values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts[i].toInt(&ok);
        if (!ok)
            return {};
    }
    const QRect rect(values[0], values[1], values[2], values[3]);
    return rect.width() > 0 && rect.height() > 0 ? rect : QRect();
}


// Puts side's content, laid out, into a scroll area of its own, so that the
// window can be narrower than its content; gives the area, or none for a
// window without a layout.
QScrollArea *scrollContent(QWidget &side)
{
    QLayout *layout = side.layout();
    if (!layout)
        return nullptr;
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("SideWindowContent"));
    // Takes the layout and the widgets in it from side.
    content->setLayout(layout);
    auto *area = new QScrollArea;
    area->setObjectName(QStringLiteral("SideWindowArea"));
    area->setWidget(content);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    auto *window = new QVBoxLayout(&side);
    window->setContentsMargins(0, 0, 0, 0);
    window->addWidget(area);
    return area;
}

QRect freeArea(const QWidget &main)
{
    return main.screen() ? main.screen()->availableGeometry() : QRect(0, 0, 1280, 800);
}

QString windowName(const QWidget &side)
{
    return side.objectName().isEmpty() ? QString::fromLatin1(side.metaObject()->className()) : side.objectName();
}

// Keeps a side window's place, moved or resized while shown, for the main
// window's screen size at that moment.
class TPlaceKeeper : public QObject {
public:
    TPlaceKeeper(QWidget &main, QWidget &side) : QObject(&side), main_(&main)
    {
        setObjectName(QStringLiteral("SidePlaceKeeper"));
        side.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *side = static_cast<QWidget *>(watched);
        if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && side->isVisible() && main_
            && !side->isMinimized() && !side->isMaximized())
            TSettings().SetViewGeometry(SidePlaceKey(windowName(*side), freeArea(*main_).size()),
                                        rectText(QRect(side->pos(), side->size())).toLatin1());
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> main_;
};

} // namespace

TSidePlace SidePlace(const QRect &screen, const QRect &main, const QSize &size, int narrowest, const QRect &remembered,
                     const QList<QRect> &open, int whole)
{
    // Fresh, to the main window's right, or against the screen's right edge.
    QRect place = onScreen(screen, remembered.isValid() ? remembered : QRect(main.right() + 1 + Gap, main.top(), size.width(), size.height()));
    QPoint mainAt = main.topLeft();
    if (!place.intersects(main))
        return {apart(screen, main, place, open), mainAt};
    if (remembered.isValid() && !open.isEmpty())
        return SidePlace(screen, main, size, narrowest, QRect(), open, whole);
    if (!open.isEmpty()) {
        // The main window stays where the windows already open left it: the
        // new one goes to the side with more room, as narrow as it may be.
        const int right = screen.right() - main.right() - Gap;
        const int left = main.left() - Gap - screen.left();
        const int width = narrowedWidth(place.width(), std::max(left, right), narrowest, whole);
        const int x = right >= left ? main.right() + 1 + Gap : main.left() - Gap - width;
        place = onScreen(screen, QRect(x, place.top(), width, place.height()));
    } else if (place.left() - Gap - main.width() >= screen.left()) {
        mainAt.setX(place.left() - Gap - main.width());
    } else if (place.right() + 1 + Gap + main.width() <= screen.right() + 1) {
        mainAt.setX(place.right() + 1 + Gap);
    } else if (remembered.isValid()) {
        // A remembered place no arrangement side by side keeps gives way
        // to a fresh one.
        return SidePlace(screen, main, size, narrowest, QRect(), open, whole);
    } else {
        const int room = screen.width() - main.width() - Gap;
        const int width = narrowedWidth(place.width(), room, narrowest, whole);
        place = onScreen(screen, QRect(screen.left(), place.top(), width, place.height()));
        mainAt.setX(std::max(screen.left(), screen.right() + 1 - main.width()));
    }
    return {apart(screen, QRect(mainAt, main.size()), place, open), mainAt};
}

QString SidePlaceKey(const QString &window, const QSize &screen)
{
    return QStringLiteral("%1@%2x%3").arg(window).arg(screen.width()).arg(screen.height());
}

int SideRoom(const QWidget &main)
{
    const int frame = std::max(0, main.frameGeometry().width() - main.width());
    return freeArea(main).width() - main.frameGeometry().width() - Gap - frame;
}

void PlaceSideWindow(QWidget &main, QWidget &side, const QSize &size, int whole)
{
    const QRect screen = freeArea(main);
    // The rule places frames: the side window's is taken to be as the main
    // window's, title bar and borders, so that all of it is on the screen.
    const QSize frame = (main.frameGeometry().size() - main.size()).expandedTo(QSize(0, 0));
    QRect remembered = rectOfText(TSettings().ViewGeometry(SidePlaceKey(windowName(side), screen.size())));
    if (remembered.isValid())
        remembered.setSize(remembered.size() + frame);
    QList<QRect> open;
    for (QWidget *other : main.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (other != &side && other->isWindow() && other->isVisible())
            open << other->frameGeometry();
    int narrowest = side.minimumSizeHint().isValid() ? side.minimumSizeHint().width() : 0;
    // A window too wide for the room beside the main window on this screen,
    // now or once it is filled, scrolls instead, rather than cover the main
    // window's controls.
    const int room = SideRoom(main);
    auto *area = side.findChild<QScrollArea *>(QStringLiteral("SideWindowArea"), Qt::FindDirectChildrenOnly);
    const bool fixedWidth = side.minimumWidth() == side.maximumWidth();
    if (whole == 0 && !area && !fixedWidth && std::max(narrowest, size.width()) > room && room >= Readable)
        area = scrollContent(side);
    if (whole == 0 && area) {
        whole = area->widget()->minimumSizeHint().width() + area->verticalScrollBar()->sizeHint().width();
        narrowest = side.minimumSizeHint().width();
    }
    const TSidePlace place = SidePlace(screen, main.frameGeometry(), size + frame, narrowest + frame.width(), remembered,
                                       open, whole > 0 ? whole + frame.width() : 0);
    side.resize(place.view.size() - frame);
    side.move(place.view.topLeft());
    if (place.main != main.pos())
        main.move(place.main);
    if (!side.findChild<TPlaceKeeper *>(QStringLiteral("SidePlaceKeeper"), Qt::FindDirectChildrenOnly))
        new TPlaceKeeper(main, side);
}

void BringForward(QWidget &window)
{
    if (window.isMinimized())
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}
