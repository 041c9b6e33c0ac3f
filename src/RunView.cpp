#include "RunView.h"

#include "drawing/GlyphEditor.h"
#include "drawing/GlyphHistory.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/Image.h"

#include <QLineEdit>
#include <QProgressBar>

#include <algorithm>
#include <utility>

TProgressRange ProgressOf(const QProgressBar &bar)
{
    return TProgressRange(bar.minimum(), bar.maximum(), bar.value());
}

void SetProgress(QProgressBar &bar, const TProgressRange &range)
{
    bar.setRange(range.Min(), range.Max());
    bar.setValue(range.Position());
}

TRunView::TRunView(TGlyphEditor &editor, QLineEdit &rightAnswer, QProgressBar &bar, double refreshRate, bool classicRun)
    : editor_(editor), rightAnswer_(rightAnswer), bar_(bar), frame_(qint64(1000 / std::max(1.0, refreshRate))),
      // The other network teaches faster still: its queued calls and its
      // right-answer field wait for the frame too.
      classicRun_(classicRun)
{
    editor_.History().Forget();
}

TRunView::~TRunView()
{
    editor_.History().Forget();
}

void TRunView::SampleShown(const TTeachingSample &sample)
{
    // The magnified view follows, drawn when the screen shows it (see ShowBigImage).
    editor_.Show(*sample.picture);
    // A sample that is no bitmap fails here, before the right-answer
    // field changes, with the message of the view's repaint.
    if (!sample.picture->IsBitmap())
        editor_.ShowBigImage(editor_.Glyph(), editor_.Magnified());
    // The pixel network's run sets the right-answer field at every sample,
    // as the classic run does. The other network's samples come in shuffled
    // order, nearly each with another letter, faster than a screen shows
    // them: its field takes the letter before anything else can read it or
    // the screen show it, when events run and when the run ends, however it
    // ends.
    letter_ = sample.letter;
    if (classicRun_)
        showLetter();
}

void TRunView::SampleTaught(const TTeachingSample &, const TTaught &, int pass)
{
    // Read afresh: a run nested in this one may have changed the range.
    TProgressRange range = ProgressOf(bar_);
    range.SetPosition(pass);
    SetProgress(bar_, range);
    letEventsRun();
}

void TRunView::RunEnded(TRunEnd, int)
{
    showLetter();
}

// Pending events run after every sample: queued calls (for the pixel network)
// every time; the window system's events (presses, timers, and the repaint
// that sends the window to the X server, which costs more than teaching a
// sample) once a frame, the most a screen shows.
void TRunView::letEventsRun()
{
    if (!handled_.isValid() || handled_.elapsed() >= frame_) {
        showLetter();
        ProcessMessages();
        handled_.start();
    } else if (classicRun_) {
        ProcessQueuedCalls();
    }
}

// The letter of the sample shown last, not shown yet, into the right-answer
// field. An unchanged text is not set again, as the classic edit does: it
// keeps its selection and costs no repaint.
void TRunView::showLetter()
{
    const QString letter = std::exchange(letter_, QString());
    if (!letter.isNull() && rightAnswer_.text() != letter)
        rightAnswer_.setText(letter);
}
