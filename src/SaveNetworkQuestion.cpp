#include "SaveNetworkQuestion.h"

#include "platform/widgets/Application.h"

#include <QMessageBox>
#include <QPushButton>

TSaveAnswer AskSaveNetworkQuestion(QWidget *parent)
{
    QMessageBox box(QMessageBox::Question, AppTitle, QStringLiteral("Сеть обучена и не сохранена. Сохранить её?"),
                    QMessageBox::NoButton, parent);
    QPushButton *save = box.addButton(QStringLiteral("Сохранить"), QMessageBox::AcceptRole);
    QPushButton *discard = box.addButton(QStringLiteral("Не сохранять"), QMessageBox::DestructiveRole);
    QPushButton *cancel = box.addButton(QStringLiteral("Отмена"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save)
        return TSaveAnswer::Save;
    if (box.clickedButton() == discard)
        return TSaveAnswer::DontSave;
    return TSaveAnswer::Cancel;
}
