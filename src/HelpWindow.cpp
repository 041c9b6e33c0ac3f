#include "HelpWindow.h"

#include "views/SidePlacement.h"

#include <QTextBrowser>
#include <QVBoxLayout>

// The guide lives in a library linked statically, whose resources are
// registered only when asked for by name.
static void initHelpResources()
{
    Q_INIT_RESOURCE(help);
}

THelpWindow::THelpWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , browser_(new QTextBrowser(this))
{
    static const bool registered = (initHelpResources(), true);
    Q_UNUSED(registered);
    setObjectName(QStringLiteral("HelpWindow"));
    browser_->setObjectName(QStringLiteral("HelpBrowser"));
    // Links to the web open in the user's browser; the guide's own links stay here.
    browser_->setOpenExternalLinks(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    // Beside a 777-pixel main window on a 1280-pixel screen.
    resize(480, 640);
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] { setWindowTitle(browser_->documentTitle()); });
}

QUrl THelpWindow::GuideUrl(const QString &language)
{
    const QString shown = language == u"en" ? QStringLiteral("en") : QStringLiteral("ru");
    return QUrl(QStringLiteral("qrc:/help/%1/guide.html").arg(shown));
}

void THelpWindow::ShowGuide(const QString &language, const QString &anchor)
{
    QUrl url = GuideUrl(language);
    if (!anchor.isEmpty())
        url.setFragment(anchor);
    browser_->setSource(url);
    setWindowTitle(browser_->documentTitle());
    BringForward(*this);
}
