#pragma once

#include "platform/ProgressRange.h"

#include <QString>
#include <QStringList>
#include <functional>

// What a teaching run needs from the window. Every member is called on the
// GUI thread, in the order a sample needs them; any of them may raise, and
// the run then ends with that exception.
struct TTeachingHost {
    // The picture loader: loads the file at path into the glyph.
    std::function<void(const QString &path)> LoadSample;
    // Repaints the magnified view from the glyph.
    std::function<void()> ShowBigImage;
    // Sets the text of the right-answer field.
    std::function<void(const QString &letter)> SetRightAnswer;
    // Teaches the network the glyph's bitmap with the right-answer field's letter.
    std::function<void()> TeachImage;
    // The teaching progress bar; read and written between samples, so a
    // nested run's changes are seen by the run around it.
    std::function<TProgressRange()> Progress;
    std::function<void(const TProgressRange &)> SetProgress;
    // Lets every pending window event run (repaints, presses of any button).
    std::function<void()> ProcessMessages;
    // The stop button's Tag: 0 none, any other value a stop request. Shared by
    // every run, nested ones included.
    int *StopTag = nullptr;
    // How the coming pass presents its samples, asked at the start of every
    // pass, as the network may change during a run: 0 in the order in which
    // the folders list them; n > 0 each n times, in a shuffled order. Unset:
    // 0.
    std::function<int()> ShuffledVisits;
    // Optional: told when pass (1..passes) begins, once the stop request has
    // been looked at, and when it is over.
    std::function<void(int pass, int passes)> PassStarted;
    std::function<void(int pass)> PassEnded;
};

// True when a listed name is a sample: neither "." nor "..", and containing
// "bmp" in any case.
bool IsSampleName(const QString &name);

// The letter a sample teaches: the first character of its name, as written.
QString SampleLetter(const QString &name);

// One teaching run: up to the number of passes in passText over the samples
// of folders (each path ends with "/"), listed one after another. A pass is
// in the folders' order, or shuffled by a generator seeded with the pass's
// number, the same on every system (see TTeachingHost::ShuffledVisits). The stop request is honoured only at the
// start of a pass. Raises EConvertError for a pass count that is no integer,
// EInvalidOperation for one below 1, and whatever a sample's step raises.
void RunSampleTeaching(const TTeachingHost &host, const QStringList &folders, const QString &passText);
// The same over the one folder.
inline void RunSampleTeaching(const TTeachingHost &host, const QString &folder, const QString &passText)
{
    RunSampleTeaching(host, QStringList{folder}, passText);
}

// The sample paths of folders, each visits times, in a pass's shuffled
// order: sorted, then shuffled by a generator seeded with pass.
QStringList ShuffledSamples(const QStringList &folders, int pass, int visits = 1);
