/*
 * Builds the set of questions the main window asks, each a function that opens its dialog over the
 * same parent. Dialogs fills the fields with lambdas and returns the set by value, so single
 * fields can be swapped afterwards. Only the picture question is put together here, from a message
 * box; the others pass their arguments on.
 */
#include "LessonQuestions.h"

#include "RunSettingsDialog.h"
#include "SampleLetterDialog.h"
#include "SaveNetworkQuestion.h"
#include "platform/widgets/Application.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

TLessonQuestions TLessonQuestions::Dialogs(QWidget *parent, int mostVariations)
{
    TLessonQuestions questions;
    // The lambdas keep the bare parent pointer, so they must not be called once that widget is
    // gone.
    questions.AskVariations = [parent, mostVariations](int current) {
        return AskVariationsCount(current, mostVariations, parent);
    };
    questions.AskRunSettings = [parent](const TRunSettings &current, TNetKind kind) {
        // The leading :: reaches the free function; inside this struct the plain name means the
        // field.
        return ::AskRunSettings(current, kind, parent);
    };
    questions.AskSaveNetwork = [parent] { return AskSaveNetworkQuestion(parent); };
    questions.AskSampleLetter = [parent](const TBitmap &glyph, const QString &letter, const QString &note) {
        return ::AskSampleLetter(glyph, letter, note, parent);
    };
    questions.AskRoundStart = [parent] { return ::AskRoundStart(parent); };
    questions.AskFitPicture = [parent](int width, int height) -> std::optional<bool> {
        QMessageBox box(QMessageBox::Question, WindowName,
                        QCoreApplication::translate("TMainForm", "Рисунок %1×%2 точек, а не 32×32. Вписать его букву в рисунок?")
                            .arg(width)
                            .arg(height),
                        QMessageBox::NoButton, parent);
        QPushButton *fit = box.addButton(QCoreApplication::translate("TMainForm", "Вписать в 32×32"), QMessageBox::AcceptRole);
        QPushButton *asIs = box.addButton(QCoreApplication::translate("TMainForm", "Открыть как есть"), QMessageBox::ActionRole);
        box.addButton(QCoreApplication::translate("TMainForm", "Отмена"), QMessageBox::RejectRole);
        box.setDefaultButton(fit);
        box.exec();
        if (box.clickedButton() == fit)
            return true;
        if (box.clickedButton() == asIs)
            return false;
        // Cancel, Escape and closing the box end here, kept apart from the false of opening as it
        // is.
        return std::nullopt;
    };
    return questions;
}
