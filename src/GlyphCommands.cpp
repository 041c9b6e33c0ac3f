#include "GlyphCommands.h"

#include "RightAnswerField.h"
#include "drawing/GlyphEditor.h"
#include "drawing/GlyphHistory.h"
#include "letters/Alphabet.h"
#include "session/LessonSession.h"
#include "teaching/OwnSamples.h"
#include "ui_MainForm.h"

#include <QCoreApplication>
#include <QFileInfo>

void TGlyphCommands::opened(const QString &path)
{
    p_.session.GlyphReplaced();
    p_.rightAnswer.Set(QFileInfo(path).fileName().left(1), TRightAnswerSource::OpenedFile);
}

void TGlyphCommands::Open()
{
    p_.open.InitialDir = p_.session.Locations.ShippedSampleFolder();
    if (p_.open.Execute()) {
        p_.editor.Open(p_.open.FileName);
        opened(p_.open.FileName);
        p_.editor.History().Record(QCoreApplication::translate("TMainForm", "открытие рисунка"));
    }
    p_.editor.ShowBigImage(p_.form.Image, p_.form.BigImage);
}

void TGlyphCommands::OpenPicture()
{
    if (p_.picture.InitialDir.isEmpty())
        p_.picture.InitialDir = p_.session.Locations.ShippedSampleFolder();
    if (!p_.picture.Execute())
        return;
    const QString path = p_.picture.FileName;
    p_.picture.InitialDir = QFileInfo(path).absolutePath();
    if (!p_.editor.OpenAnyPicture(path, p_.questions.AskFitPicture))
        return;
    opened(path);
    p_.editor.History().Record(QCoreApplication::translate("TMainForm", "открытие рисунка"));
    p_.editor.ShowBigImage(p_.form.Image, p_.form.BigImage);
}

void TGlyphCommands::OpenSample(const QString &path)
{
    p_.editor.Open(path);
    opened(path);
    p_.editor.History().Record(QCoreApplication::translate("TMainForm", "образец"));
    p_.form.PracticePage->setCurrentWidget(p_.form.RecognitionPage);
}

void TGlyphCommands::SaveSample()
{
    // A picture that is no bitmap is no sample, and stays as it is.
    const TBitmap none;
    const TBitmap *bitmap = p_.editor.Bitmap();
    const TBitmap &glyph = bitmap ? *bitmap : none;
    // A glyph that cannot be a sample is refused before its letter is asked.
    CheckOwnSampleGlyph(glyph);
    // The letter a round asks for, one typed for this glyph, or the
    // network's answer said as such; never a stale one.
    bool fromNetwork = false;
    const QString offered = round_ && !round_->Ended() ? LetterText(round_->Round().Letter())
                                                      : p_.session.OfferedSampleLetter(fromNetwork);
    const QString note =
        fromNetwork ? QCoreApplication::translate("TMainForm", "Предложен ответ сети: проверьте его.") : QString();
    const std::optional<QString> letter = p_.questions.AskSampleLetter(glyph, offered, note);
    if (!letter)
        return;
    const QString path = SaveOwnSample(glyph, *letter, p_.session.SampleFolder);
    p_.showStatus(QCoreApplication::translate("TMainForm", "Образец сохранён: %1").arg(QFileInfo(path).fileName()));
}

void TGlyphCommands::CollectSamples()
{
    if (!round_) {
        const std::optional<TRoundStart> start = p_.questions.AskRoundStart();
        if (!start)
            return;
        // Each letter of a round starts a glyph of its own: what was drawn
        // for the letter before is saved, not a step to go back to.
        auto blank = [this] {
            p_.session.GlyphReplaced();
            p_.editor.NewPicture();
            p_.editor.History().Forget();
        };
        round_ = TCollectionRoundWindow::Open(*start, p_.session.SampleFolder, {[this] { return p_.editor.Bitmap(); }, blank},
                                              p_.window, *p_.form.RecognizeItem);
        p_.form.PracticePage->setCurrentWidget(p_.form.RecognitionPage);
        // The first letter is drawn on a blank glyph, as every later one is.
        blank();
    }
    round_->show();
    round_->raise();
}
