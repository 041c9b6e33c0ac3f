#pragma once

#include "platform/ProgressRange.h"
#include "teaching/SampleTeaching.h"

#include <QElapsedTimer>
#include <QString>

class QLineEdit;
class QProgressBar;
class TGlyphEditor;

// The teaching progress bar as a range, and back.
TProgressRange ProgressOf(const QProgressBar &bar);
void SetProgress(QProgressBar &bar, const TProgressRange &range);

// The window's part in a teaching run: each sample in the glyph, the
// magnified view and the right-answer field, the bar at the pass, and the
// window's pending events let through after every sample, so that the window
// answers and "Стоп" gets through.
class TRunView : public TTeachingObserver {
public:
    // classicRun: a run of the pixel network, which does at every sample
    // what the classic run does; refreshRate: the screen's frames a second.
    TRunView(TGlyphEditor &editor, QLineEdit &rightAnswer, QProgressBar &bar, double refreshRate, bool classicRun);
    // The samples shown are not the user's drawing: undo starts again from
    // the glyph the run left, however it ended.
    ~TRunView() override;

    void SampleShown(const TTeachingSample &sample) override;
    // The window answers while a run readies its samples.
    void SamplesReadied(int, int) override { letEventsRun(); }
    void SampleTaught(const TTeachingSample &sample, const TTaught &taught, int pass) override;
    void RunEnded(TRunEnd end, int pass) override;

private:
    void letEventsRun();
    void showLetter();

    TGlyphEditor &editor_;
    QLineEdit &rightAnswer_;
    QProgressBar &bar_;
    const qint64 frame_;
    const bool classicRun_;
    QElapsedTimer handled_;
    // The letter of the sample shown last, until the right-answer field
    // takes it.
    QString letter_;
};
