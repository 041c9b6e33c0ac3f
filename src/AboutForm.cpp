#include "AboutForm.h"

#include "platform/widgets/Application.h"
#include "platform/widgets/ErrorBox.h"

#include <QCoreApplication>
#include <QDesktopServices>

namespace {
const QString ContactAddress = QStringLiteral("velmik@example.org");
QString ContactSubject()
{
    return QCoreApplication::translate("TAboutForm", "Вопросы и предложения по программе Velmik OCR");
}
}

TAboutForm::TAboutForm(QWidget *parent) : QWidget(parent)
{
    InitResources();
    setupUi(this);
    ApplyLayoutFonts(this);
    // The main window alone decides when the program ends.
    setAttribute(Qt::WA_QuitOnClose, false);

    // The layout's size is the client area; the frame takes the rest of the
    // outer size, which the window manager decides.
    move(InitialLeft, InitialTop);
    // The classic layout starts the first line of its second sentence four
    // pixels left of the others, a step its Russian lines hide; translated,
    // the sentence's lines start at one edge.
    if (QCoreApplication::translate("TAboutForm", "Программа используется") != QStringLiteral("Программа используется"))
        Label9->move(Label10->x(), Label9->y());

    OpenUrl = [](const QUrl &url) { QDesktopServices::openUrl(url); };
    connect(BitBtn1, &QPushButton::clicked, this, [this] { Guard([this] { BitBtn1Click(); }); });
    connect(Label7, &TLinkLabel::clicked, this, [this] { Guard([this] { Label7Click(); }); });
}

QUrl TAboutForm::ContactUrl()
{
    return QUrl::fromEncoded("mailto:" + ContactAddress.toUtf8() + "?subject="
                             + QUrl::toPercentEncoding(ContactSubject()));
}

void TAboutForm::BitBtn1Click()
{
    close();
}

void TAboutForm::Label7Click()
{
    // Whether a mail program answers is the desktop's business: the result
    // is not looked at.
    OpenUrl(ContactUrl());
}
