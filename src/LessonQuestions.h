#pragma once

#include "CollectionRoundWindow.h"
#include "network/LetterNetwork.h"
#include "platform/Bitmap.h"
#include "session/NetworkRecord.h"
#include "teaching/RunSettings.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

// The questions the main window asks in the middle of a command, each
// nothing (or Cancel) when the user cancels. Tests replace them.
struct TLessonQuestions {
    // The number of variations taught beside each sample.
    std::function<std::optional<int>(int current)> AskVariations;
    // The settings of the next runs.
    std::function<std::optional<TRunSettings>(const TRunSettings &current, TNetKind kind)> AskRunSettings;
    // Whether to save a network taught since it was last saved or loaded,
    // before it is discarded.
    std::function<TSaveAnswer()> AskSaveNetwork;
    // Which letter the glyph shows before it is saved as a sample, offering
    // letter (none when empty), with note said beside it; the capital chosen.
    std::function<std::optional<QString>(const TBitmap &glyph, const QString &letter, const QString &note)>
        AskSampleLetter;
    // The pupil's name and the order before a collection round.
    std::function<std::optional<TRoundStart>()> AskRoundStart;
    // Whether a picture of width by height pixels, opened from the menu, is
    // fitted to the glyph (true) or opened as it is (false).
    std::function<std::optional<bool>(int width, int height)> AskFitPicture;

    // The dialogs themselves, over parent; variations go up to mostVariations.
    static TLessonQuestions Dialogs(QWidget *parent, int mostVariations);
};
