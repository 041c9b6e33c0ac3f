#pragma once

#include "app/Locations.h"
#include "lessons/PupilCheck.h"
#include "network/PixelNet.h"
#include "network/DeepNetwork.h"
#include "network/PixelNetwork.h"
#include "network/WholeNetwork.h"
#include "platform/Bitmap.h"
#include "session/NetworkRecord.h"
#include "session/NeuronPainting.h"
#include "teaching/RunSettings.h"
#include "teaching/SampleTeaching.h"
#include "teaching/TeachingStatus.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

// Where the letter in "Правильный ответ" came from.
enum class TRightAnswerSource {
    None,
    Typed,      // the user typed it
    RunSample,  // a teaching run showed a sample of it
    OpenedFile, // the first character of a picture file opened
    Round,      // a collection round asked for it
};

// Whether the answer given last stands for the glyph and the network as
// they are now.
enum class TAnswerState {
    None,           // no answer given for this network yet
    Current,        // given for the glyph and the network as they stand
    EarlierGlyph,   // the glyph changed since
    EarlierNetwork, // the network changed (taught, stepped, replaced) since
};

// The samples a teaching run takes: its folders in order, the rule for the
// names of their entries, whether a folder that cannot be listed fails the
// run (else it is taught as an empty one), and the folder among them that
// holds the class's own samples, counted apart in the run's last words
// (empty for none).
struct TTaughtSamples {
    QStringList folders;
    TSampleNames names = TSampleNames::ByKind;
    bool unlistedFails = false;
    QString ownFolder;
};

// One lesson: the network held (of the chosen kind, with its record), the
// answer given for the glyph and whether it still stands, the right answer
// and where it came from, the run settings, and the teaching runs. Every
// window and the command line read and change the lesson through it, and it
// tells them what changed.
class TLessonSession : public QObject {
    Q_OBJECT

public:
    explicit TLessonSession(TLocations locations, QObject *parent = nullptr);
    ~TLessonSession() override;

    // The pixel network; the current one while that kind is chosen.
    TNet Net;

    // The network of the chosen kind, which every network command works on.
    TLetterNetwork &Network() { return *network_; }
    const TLetterNetwork &Network() const { return *network_; }
    TNetKind Kind() const { return network_->Kind(); }
    TWholeNetwork &WholeNetwork() { return whole_; }
    // The file, the passes and the unsaved teaching of the network held.
    const TNetworkRecord &Record() const { return record_; }
    // The status bar's name for the network held.
    QString NetworkSummary() const { return record_.Summary(Kind(), network_->Exists()); }

    // Where samples and networks live.
    TLocations Locations;
    // The folder of the class's own samples, written by a saved sample and
    // a collection round, taught after the shipped samples.
    QString SampleFolder;
    // The folders a teaching run of the chosen kind teaches, in order: the
    // shipped samples (and their handwriting for the whole-glyph network),
    // then SampleFolder.
    QStringList TaughtFolders() const { return Locations.TaughtFolders(SampleFolder, Kind()); }
    // What a run of the window teaches: TaughtFolders by the kind's rule for
    // names, SampleFolder counted apart when it is taught.
    TTaughtSamples TaughtSamples() const;

    // Whether discarding the network held would lose teaching: it exists and
    // was taught since it was created, saved or loaded.
    bool NetworkUnsaved() const { return network_->Exists() && record_.Unsaved(); }
    // Chooses the kind of network; another kind than the one held discards
    // the network, which waits for CreateNetwork.
    void SelectKind(TNetKind kind);
    // Creates a network of the chosen kind (the run settings' seed seeding
    // the classic generator first, when set); gives its caption.
    QString CreateNetwork();
    // Loads the network file at path, of either kind: a file of the other
    // kind switches to that kind and discards the network held. Gives the
    // kind loaded; a failure raises and leaves the network held as it was.
    // While a run teaches, a file of another kind is refused: the run would
    // go on with a network it was not started for.
    TNetKind LoadNetwork(const QString &path);
    // Saves the network held to the file the user chose (".net" added by
    // the classic rule, installed to the file's own name only); gives the
    // path written.
    QString SaveNetwork(const QString &chosen);
    // Saves the network held to path exactly as given.
    void SaveNetworkTo(const QString &path);

    // Recognises glyph with the network held; the answer stands until the
    // glyph or the network changes.
    QString Recognize(const TBitmap &glyph);
    // The last answer given, empty when none.
    const QString &Answer() const { return answer_; }
    // True when an answer was given for the glyph and the network as they
    // stand now.
    bool AnswerIsCurrent() const { return AnswerState() == TAnswerState::Current; }
    TAnswerState AnswerState() const;
    // What to say beside the answer shown when it no longer stands; empty
    // while it does, or when none was given.
    QString AnswerNote() const;
    // The glyph changed (drawn on, opened, shown by a run, cleared).
    void GlyphChanged();
    // Another glyph took the place of the one drawn: a new drawing, a
    // picture opened, the samples of a run, a collection round's next letter.
    void GlyphReplaced() { ++glyphReplacements_; }
    // The letter "Сохранить рисунок как образец" offers for the glyph: the
    // right answer when it was typed since the glyph was last replaced; else
    // the network's answer when it stands (fromNetwork true); else none, and
    // the user is asked.
    QString OfferedSampleLetter(bool &fromNetwork) const;

    // "Правильный ответ" and where its letter came from.
    const QString &RightAnswer() const { return rightAnswer_; }
    TRightAnswerSource RightAnswerSource() const { return rightAnswerSource_; }
    void SetRightAnswer(const QString &text, TRightAnswerSource source);

    // The seed and whole-glyph rate that creating and teaching use.
    const TRunSettings &RunSettings() const { return runSettings_; }
    // Sets them; a rate the whole-glyph network does not take is refused
    // with its message and nothing changes.
    void SetRunSettings(const TRunSettings &settings);
    // The variations the whole-glyph and deep networks teach beside each
    // sample (0 and up), for the runs and checks from now on.
    void SetVariations(int count);

    // A new network of the chosen kind as CreateNetwork would make it, for a
    // check to teach copies of; the network held is not touched.
    std::unique_ptr<TLetterNetwork> StartNetwork() const;
    // Leaves each pupil of ownFolder out in turn of a network of the chosen
    // kind taught passes over shippedFolders and the other pupils' samples,
    // started and ordered by the run settings (see ::CheckByPupil).
    TPupilCheck CheckByPupil(const QStringList &shippedFolders, const QString &ownFolder,
                             const std::vector<TPupilSamples> &pupils, int passes,
                             const TPupilCheckProgress &progress = {}, const std::atomic<bool> *stop = nullptr,
                             QString *reading = nullptr) const;

    // One teaching run of passes over the taught folders, shown by view (the
    // samples in the glyph, the window's events let through). The record,
    // the run's figures and the status follow; a run may nest in another
    // between two samples, and a network created or loaded meanwhile is the
    // one the run goes on with.
    TRunEnd Teach(int passes, TTeachingObserver &view, std::atomic<bool> &stop)
    {
        return Teach(TaughtSamples(), passes, view, stop);
    }
    // The same run over samples. A pass of the whole-glyph or deep network
    // that finds no sample raises ENoSamplesFound, a sample it cannot read
    // ESampleUnreadable; the pixel network's run raises what the picture
    // loader raised.
    TRunEnd Teach(const TTaughtSamples &samples, int passes, TTeachingObserver &view, std::atomic<bool> &stop);
    // The samples of the innermost run under way (its left-out entries, the
    // path taken up last); null between runs.
    const TSampleSource *RunSamples() const { return runSamples_; }
    // Whether a teaching run is under way.
    bool Teaching() const { return runs_ > 0; }
    // What the run under way (or the last one) is called beside its curve.
    QString RunName(int samples) const;
    // The class's guess for the next teaching run, typed before it; the run
    // takes it when it begins, which empties it. Kept as GuessText keeps it.
    const QString &NextRunGuess() const { return nextRunGuess_; }
    void SetNextRunGuess(const QString &typed);
    // The guess the run under way (or the last one) took; empty for none.
    const QString &RunGuess() const { return runGuess_; }

    // A teaching step changed the weights (undone false), or its undo put
    // them back bit for bit (undone true).
    void NetworkStepped(bool undone);

    // The whole-glyph network's letters painted by hand: each change is
    // undone as one, the taught weights come back with RestoreTaughtWeights,
    // and a painted network is changed until they do. Refused, changing
    // nothing, for another kind, without a network, or while a run teaches;
    // teaching, a step or another network ends the painting, the painted
    // weights staying as the network's own.
    const TNeuronPainting &Painting() const { return painting_; }
    void PaintStroke(const TPaintStroke &stroke);
    void ClearLetter(int letter);
    void StartLetterFromAverage(int letter, const TGlyphInputs &average, double strength);
    void UndoPaint();
    void RestoreTaughtWeights();

signals:
    // Another network took the place of the last: created, loaded, of
    // another kind, or none.
    void networkReplaced();
    // The network held may show something new: a recognition, a step.
    void networkChanged();
    // The record (file, passes, unsaved teaching) changed.
    void recordChanged();
    // An answer was given, or the one given no longer stands.
    void answerChanged();
    // The glyph changed.
    void glyphChanged();
    // A line for the status bar: what was just done, or how a run ended.
    void statusChanged(const QString &text);
    // A teaching run began pass (1..), after its figures were shown.
    void passStarted(int pass);
    // A run taught a sample of letter; progress says how far the run is.
    void sampleTaught(const TTaught &taught, const QString &letter, const TRunProgress &progress);
    // A run's pass is over.
    void passEnded();
    // The guess for the next run changed: set, or taken by a run.
    void nextRunGuessChanged(const QString &guess);

private:
    class Run;
    TLetterNetwork &networkOf(TNetKind kind);
    void renewed();
    // The whole-glyph network to paint, once painting is allowed.
    TWholeNetwork &paintable();
    // Painting changed the weights; takenBack when the taught ones are back.
    void painted(bool takenBack, const QString &status);

    TPixelNetwork pixel_{Net};
    TWholeNetwork whole_;
    TDeepNetwork deep_;
    TLetterNetwork *network_ = &pixel_;
    TNetworkRecord record_;
    TNeuronPainting painting_;
    TRunSettings runSettings_;
    // The passes of the run under way, or of the last one.
    int runPasses_ = 0;
    // Runs under way, nested ones included.
    int runs_ = 0;
    const TSampleSource *runSamples_ = nullptr;
    QString nextRunGuess_, runGuess_;
    QString answer_;
    // Changes of the glyph and of the network, counted, and the counts the
    // answer was given at.
    quint64 glyphRevision_ = 0, networkRevision_ = 0;
    quint64 answerGlyph_ = 0, answerNetwork_ = 0;
    bool answered_ = false;
    // Glyphs replaced, counted, and the count when the right answer was typed.
    quint64 glyphReplacements_ = 0, typedAt_ = 0;
    QString rightAnswer_;
    TRightAnswerSource rightAnswerSource_ = TRightAnswerSource::None;
};
