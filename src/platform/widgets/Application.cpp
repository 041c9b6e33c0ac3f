#include "platform/widgets/Application.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFont>
#include <QFontDatabase>
#include <QWidget>

QString AppDir()
{
    QString dir = QCoreApplication::applicationDirPath();
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

void ProcessMessages()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void ProcessQueuedCalls()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

QString LayoutFontFamily()
{
    // Liberation Sans matches the widths of the layout's texts at 11 pixels
    // within a pixel or two; the others are fallbacks in order of closeness.
    const QStringList families = QFontDatabase::families();
    for (const char *name : {"Liberation Sans", "DejaVu Sans Condensed", "FreeSans", "Noto Sans"})
        if (families.contains(QLatin1String(name)))
            return QLatin1String(name);
    return QFont().family();
}

// The pixel height the layout gives widget: its own, or its nearest
// ancestor's within root.
static int layoutPixelHeight(const QWidget *widget, const QWidget *root)
{
    for (; widget; widget = widget->parentWidget()) {
        const QVariant height = widget->property("fontPixelHeight");
        if (height.isValid())
            return height.toInt();
        if (widget == root)
            break;
    }
    return 0;
}

void ApplyLayoutFonts(QWidget *root)
{
    // Every widget gets its font explicitly: a style sheet on a parent stops
    // fonts from being inherited the usual way.
    const QString family = LayoutFontFamily();
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    widgets.prepend(root);
    for (QWidget *widget : widgets) {
        const int height = layoutPixelHeight(widget, root);
        if (height <= 0)
            continue;
        QFont font(family);
        font.setPixelSize(height);
        font.setUnderline(widget->font().underline());
        widget->setFont(font);
    }
}

static void initResources()
{
    Q_INIT_RESOURCE(resources);
}

void InitResources()
{
    initResources();
}
