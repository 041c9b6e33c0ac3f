#pragma once

#include "AboutForm.h"
#include "MainForm.h"
#include "SampleLetterDialog.h"
#include "app/Settings.h"
#include "platform/widgets/ErrorBox.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

// A main window and its About window as start-up makes them, with the error
// box replaced by a list of the messages it would have shown.
class MainFormTest : public testing::Test {
protected:
    void SetUp() override
    {
        SetErrorBoxHook([this](const QString &caption, const QString &text) {
            captions << caption;
            errors << text;
        });
        // Every window starts as on a first run: no kind chosen before.
        TSettings().Clear();
        form = std::make_unique<TMainForm>();
        answerQuestions(*form);
        about = std::make_unique<TAboutForm>();
        about->OpenUrl = [this](const QUrl &url) { openedUrls << url; };
        form->SetAboutForm(about.get());
    }
    void TearDown() override { SetErrorBoxHook({}); }

    // The question before a taught network is discarded is counted and
    // answered with saveAnswer; the sample's letter dialog takes the letter
    // offered, as Enter would.
    void answerQuestions(TMainForm &window)
    {
        window.AskSaveNetwork = [this] {
            ++saveQuestions;
            return saveAnswer;
        };
        window.AskFitPicture = [this](int, int) -> std::optional<bool> { return fitPicture; };
        window.AskSampleLetter = [](const TBitmap &, const QString &letter, const QString &) -> std::optional<QString> {
            const QString capital = SampleLetterOf(letter.left(1));
            return capital.isEmpty() ? std::nullopt : std::optional<QString>(capital);
        };
    }

    template <class T> T *control(const char *name) const
    {
        T *found = form->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    std::unique_ptr<TMainForm> form;
    std::unique_ptr<TAboutForm> about;
    QStringList captions;
    QStringList errors;
    QList<QUrl> openedUrls;
    int saveQuestions = 0;
    TSaveAnswer saveAnswer = TSaveAnswer::DontSave;
    // The answer to "fit this picture to the glyph?": fit, as it is, or cancel.
    std::optional<bool> fitPicture = true;
};
