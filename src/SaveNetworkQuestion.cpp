/*
 * Shows a modal box with three buttons and maps the one clicked to a TSaveAnswer.
 */
#include "SaveNetworkQuestion.h"

#include "platform/widgets/Application.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

TSaveAnswer AskSaveNetworkQuestion(QWidget *parent)
{
    QMessageBox box(QMessageBox::Question, WindowName, QCoreApplication::translate("SaveNetworkQuestion", "Сеть обучена и не сохранена. Сохранить её?"),
                    QMessageBox::NoButton, parent);
    QPushButton *save = box.addButton(QCoreApplication::translate("SaveNetworkQuestion", "Сохранить"), QMessageBox::AcceptRole);
    QPushButton *discard = box.addButton(QCoreApplication::translate("SaveNetworkQuestion", "Не сохранять"), QMessageBox::DestructiveRole);
    QPushButton *cancel = box.addButton(QCoreApplication::translate("SaveNetworkQuestion", "Отмена"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    // Names the button that Escape and closing the box count as, so both end in the Cancel answer
    // below.
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save)
        return TSaveAnswer::Save;
    if (box.clickedButton() == discard)
        return TSaveAnswer::DontSave;
    // Whatever is neither of the two buttons above counts as Cancel, the answer that neither saves
    // nor discards.
    return TSaveAnswer::Cancel;
}
