#include "platform/widgets/Application.h"

#include <QCoreApplication>
#include <QDir>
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

static void applyFont(QWidget *widget, const QString &family)
{
    const QVariant height = widget->property("fontPixelHeight");
    if (!height.isValid())
        return;
    QFont font(family);
    font.setPixelSize(height.toInt());
    font.setUnderline(widget->font().underline());
    widget->setFont(font);
}

void ApplyLayoutFonts(QWidget *root)
{
    const QString family = LayoutFontFamily();
    applyFont(root, family);
    for (QWidget *child : root->findChildren<QWidget *>())
        applyFont(child, family);
}

static void initResources()
{
    Q_INIT_RESOURCE(resources);
}

void InitResources()
{
    initResources();
}
