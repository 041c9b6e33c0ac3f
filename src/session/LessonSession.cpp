/*
 * Holds one lesson's state and carries out the commands that change it. Three network objects live
 * side by side and network_ points at the chosen one, so switching kind moves a pointer. An answer
 * is stamped with the glyph and network revisions it was given at, and comparing those with the
 * current counts tells whether it still stands, so code that changes the weights or the glyph must
 * raise its count. Commands update the network, record and counts first and emit signals
 * afterwards, so listeners read the new state. During teaching a nested observer does this
 * bookkeeping for each sample and pass, then passes the event on to the caller's view.
 */
#include "session/LessonSession.h"

#include "session/RunErrors.h"

#include "network/MakeNetwork.h"
#include "network/WholeNetFile.h"
#include "network/PixelNetFile.h"
#include "letters/Alphabet.h"
#include "lessons/Guess.h"
#include "platform/FileIO.h"
#include "platform/PictureErrors.h"
#include "platform/Random.h"
#include "teaching/OwnSamples.h"

#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSet>

#include <utility>

// SampleFolder reads the member Locations, not the parameter, which has been moved from by then.
// This relies on Locations being declared before SampleFolder in the class.
TLessonSession::TLessonSession(TLocations locations, QObject *parent)
    : QObject(parent), Locations(std::move(locations)), SampleFolder(Locations.OwnSampleFolder())
{
}

TLessonSession::~TLessonSession() = default;

// The switch has no default; Pixel leaves it by break, so the final return also gives a result for
// a value outside the enumeration.
TLetterNetwork &TLessonSession::networkOf(TNetKind kind)
{
    switch (kind) {
    case TNetKind::Whole: return whole_;
    case TNetKind::Deep: return deep_;
    case TNetKind::Pixel: break;
    }
    return pixel_;
}

// The common end of selecting, creating and loading. Callers set network_ and record_ first,
// because the slots run by these signals read both. Raising the revision makes an answer given
// earlier read as EarlierNetwork.
void TLessonSession::renewed()
{
    painting_.Forget();
    ++networkRevision_;
    emit recordChanged();
    emit networkReplaced();
    emit answerChanged();
}

void TLessonSession::SelectKind(TNetKind kind)
{
    if (kind == Kind())
        return;
    // Discard must come before the pointer moves, or it would empty the newly chosen network and
    // leave the old one held.
    network_->Discard();
    network_ = &networkOf(kind);
    record_.Created();
    emit statusChanged(QString());
    renewed();
}

QString TLessonSession::CreateNetwork()
{
    // Seeding comes before Create, so that a set seed governs what Create draws. Without a seed
    // the generator goes on from where it stands.
    if (runSettings_.seed)
        RandSeed(*runSettings_.seed);
    const QString caption = network_->Create();
    record_.Created();
    emit statusChanged(QString());
    renewed();
    return caption;
}

TNetKind TLessonSession::LoadNetwork(const QString &path)
{
    // The file's kind is asked only when the file exists; a missing path goes on to
    // LoadNetworkFile, which deals with it as it does outside a run.
    if (Teaching() && FileExists(path) && NetFileKind(path) != Kind())
        throw Exception(tr("Идёт обучение сети вида «%1»: сеть другого вида можно загрузить, когда обучение закончится.")
                            .arg(NetKindShortName(Kind()))
                            .toStdString());
    // The loader picks its target through the callback, while network_ and record_ stay untouched
    // until it returns. An exception therefore leaves the session pointing at the network it held.
    const TNetKind kind = LoadNetworkFile(path, [this](TNetKind kind) -> TLetterNetwork & { return networkOf(kind); });
    if (kind != Kind()) {
        network_->Discard();
        network_ = &networkOf(kind);
    }
    record_.Loaded(path);
    emit statusChanged(NetLoadedText(kind, path));
    renewed();
    return kind;
}

QString TLessonSession::SaveNetwork(const QString &chosen)
{
    // The rule adds ".net" only to a path with no dot anywhere. Installed,
    // every network lies under ~/.local, whose dot would keep it from ever
    // applying: there the rule looks at the file's own name.
    const QFileInfo file(chosen);
    // Installed, a choice of "/home/u/.local/nets/first" passes just "first" to the rule, giving
    // "first.net" in the same folder.
    const QString path = Locations.Installed() ? file.dir().filePath(NetFileName(file.fileName())) : NetFileName(chosen);
    SaveNetworkTo(path);
    return path;
}

// The record takes the path only after Save returns, so a Save that raises leaves the file name
// and the unsaved mark as they were.
void TLessonSession::SaveNetworkTo(const QString &path)
{
    network_->Save(path);
    record_.Saved(path);
    emit statusChanged(NetSavedText(Kind(), path));
    emit recordChanged();
}

TTaughtSamples TLessonSession::TaughtSamples() const
{
    TTaughtSamples samples;
    samples.folders = TaughtFolders();
    // last() is the class's own folder because TaughtFolders puts SampleFolder after the shipped
    // ones. When it is not taught, ownFolder stays empty and nothing is counted apart.
    if (Locations.OwnFolderTaught(SampleFolder))
        samples.ownFolder = samples.folders.last();
    return samples;
}

// The stamps are set after the network has answered; if it raises, the previous answer and its
// stamps remain.
QString TLessonSession::Recognize(const TBitmap &glyph)
{
    answer_ = network_->Recognize(glyph);
    answered_ = true;
    answerGlyph_ = glyphRevision_;
    answerNetwork_ = networkRevision_;
    emit answerChanged();
    emit networkChanged();
    return answer_;
}

// The network is compared before the glyph, so when both changed the answer is called
// EarlierNetwork. For example, an answer stamped glyph 5, network 3 becomes EarlierGlyph at glyph
// 6, and EarlierNetwork once the network count is 4.
TAnswerState TLessonSession::AnswerState() const
{
    if (!answered_)
        return TAnswerState::None;
    if (answerNetwork_ != networkRevision_)
        return TAnswerState::EarlierNetwork;
    if (answerGlyph_ != glyphRevision_)
        return TAnswerState::EarlierGlyph;
    return TAnswerState::Current;
}

QString TLessonSession::AnswerNote() const
{
    switch (AnswerState()) {
    case TAnswerState::EarlierGlyph: return tr("Этот ответ — для прежнего рисунка. Нажмите «Распознать».");
    case TAnswerState::EarlierNetwork: return tr("Этот ответ дала прежняя сеть. Нажмите «Распознать».");
    case TAnswerState::None:
    case TAnswerState::Current: break;
    }
    return {};
}

void TLessonSession::GlyphChanged()
{
    // Read before the count goes up, since afterwards the answer can no longer be current. Of many
    // strokes after one answer, just the first emits answerChanged.
    const bool wasCurrent = AnswerIsCurrent();
    ++glyphRevision_;
    emit glyphChanged();
    if (wasCurrent)
        emit answerChanged();
}

void TLessonSession::SetRightAnswer(const QString &text, TRightAnswerSource source)
{
    rightAnswer_ = text;
    // Empty text has no source whatever the caller passes, so a Typed source implies a letter to
    // offer.
    rightAnswerSource_ = text.isEmpty() ? TRightAnswerSource::None : source;
    if (rightAnswerSource_ == TRightAnswerSource::Typed)
        typedAt_ = glyphReplacements_;
}

// A typed letter survives strokes on the same glyph but not GlyphReplaced, which moves the count
// away from typedAt_. An answer for which ClassOfText gives 0 is not offered.
QString TLessonSession::OfferedSampleLetter(bool &fromNetwork) const
{
    fromNetwork = false;
    if (rightAnswerSource_ == TRightAnswerSource::Typed && typedAt_ == glyphReplacements_)
        return rightAnswer_;
    if (AnswerIsCurrent() && ClassOfText(answer_) != 0) {
        fromNetwork = true;
        return answer_;
    }
    return {};
}

void TLessonSession::SetRunSettings(const TRunSettings &settings)
{
    // SetRate goes first because it raises on a rate it refuses; runSettings_ then keeps its old
    // values.
    whole_.SetRate(settings.rate);
    runSettings_ = settings;
}

void TLessonSession::SetVariations(int count)
{
    whole_.SetVariations(count);
    deep_.SetVariations(count);
}

std::unique_ptr<TLetterNetwork> TLessonSession::StartNetwork() const
{
    // Stays empty for the pixel network, which has no variations setting here.
    std::optional<int> variations;
    if (Kind() == TNetKind::Whole)
        variations = whole_.Variations();
    else if (Kind() == TNetKind::Deep)
        variations = deep_.Variations();
    return NewStartNetwork(Kind(), runSettings_, variations);
}

TPupilCheck TLessonSession::CheckByPupil(const QStringList &shippedFolders, const QString &ownFolder,
                                         const std::vector<TPupilSamples> &pupils, int passes,
                                         const TPupilCheckProgress &progress, const std::atomic<bool> *stop,
                                         QString *reading) const
{
    const std::unique_ptr<TLetterNetwork> start = StartNetwork();
    // The leading :: is needed: inside the class the plain name finds this member, not the free
    // function. The start network lives until the check returns.
    return ::CheckByPupil(*start, shippedFolders, ownFolder, pupils, passes, OrderSeed(runSettings_), progress, stop,
                          reading);
}

QString TLessonSession::RunName(int samples) const
{
    return ::RunName(Kind(), runPasses_, runSettings_, samples);
}

void TLessonSession::SetNextRunGuess(const QString &typed)
{
    const QString guess = GuessText(typed);
    // Compared after GuessText, so two typings that it reduces to the same text emit no second
    // signal.
    if (guess == nextRunGuess_)
        return;
    nextRunGuess_ = guess;
    emit nextRunGuessChanged(nextRunGuess_);
}

// The letter in the status comes from rightAnswer_, so call this before the right answer changes.
// An undo raises the revision too: at count 7 a step makes 8 and its undo 9, so an answer given at
// 7 does not become current again, though the weights are the same.
void TLessonSession::NetworkStepped(bool undone)
{
    painting_.Forget();
    if (undone)
        record_.StepUndone();
    else
        record_.StepTaken();
    const bool wasCurrent = AnswerIsCurrent();
    ++networkRevision_;
    emit statusChanged(undone ? tr("Шаг обучения отменён: веса те же, что до него.")
                              : tr("Шаг обучения: рисунок выучен как «%1».").arg(LetterText(ClassOfText(rightAnswer_))));
    emit recordChanged();
    if (wasCurrent)
        emit answerChanged();
}

// The painting commands call this as an argument, so a refusal is raised before painting_ is
// touched or painted() reports anything.
TWholeNetwork &TLessonSession::paintable()
{
    if (Kind() != TNetKind::Whole)
        throw Exception(tr("Рисовать веса можно только у сети «%1».").arg(NetKindLongName(TNetKind::Whole)).toStdString());
    if (!whole_.Exists())
        throw Exception(tr("Сеть не создана.").toStdString());
    if (Teaching())
        throw Exception(tr("Идёт обучение: рисовать веса можно, когда оно закончится.").toStdString());
    return whole_;
}

// Unlike a step, this does not forget the painting, since later undos and the return of the taught
// weights depend on it.
void TLessonSession::painted(bool takenBack, const QString &status)
{
    if (takenBack)
        record_.PaintTakenBack();
    else
        record_.Painted();
    const bool wasCurrent = AnswerIsCurrent();
    ++networkRevision_;
    emit statusChanged(status);
    emit recordChanged();
    emit networkChanged();
    if (wasCurrent)
        emit answerChanged();
}

void TLessonSession::PaintStroke(const TPaintStroke &stroke)
{
    painting_.Paint(paintable(), stroke);
    painted(false, tr("Веса буквы «%1» нарисованы: сеть изменена.").arg(LetterText(stroke.letter)));
}

void TLessonSession::ClearLetter(int letter)
{
    painting_.Clear(paintable(), letter);
    painted(false, tr("Веса буквы «%1» стёрты.").arg(LetterText(letter)));
}

void TLessonSession::StartLetterFromAverage(int letter, const TGlyphInputs &average, double strength)
{
    painting_.StartFromAverage(paintable(), letter, average, strength);
    painted(false, tr("Веса буквы «%1» — её средний рисунок.").arg(LetterText(letter)));
}

void TLessonSession::UndoPaint()
{
    // Undo tells whether the taught weights are back; if earlier strokes remain, the record still
    // counts the network as painted.
    const bool back = painting_.Undo(paintable());
    painted(back, back ? tr("Мазок отменён: веса снова обученные.") : tr("Мазок отменён."));
}

void TLessonSession::RestoreTaughtWeights()
{
    painting_.RestoreTaught(paintable());
    painted(true, tr("Обученные веса возвращены."));
}

// The lesson's part in a teaching run: the record, the figures of each pass
// and the status, between the run and the window that shows it.
class TLessonSession::Run : public TTeachingObserver {
public:
    Run(TLessonSession &session, TTeachingObserver &view, const TTaughtSamples &samples)
        : session_(session), view_(view), folders_(samples.folders), ownFolder_(samples.ownFolder)
    {
        // The clock starts with the observer, so time spent readying samples counts in the run's
        // seconds.
        time_.start();
    }

    // The run's figures do without the answers when its view does.
    bool ReadsAnswers() const override { return view_.ReadsAnswers(); }

    // The sample count and the right and known tallies start again with each pass, while samples_
    // and lastPassRight carry over.
    void PassStarted(int pass, int passes) override
    {
        progress_.pass = pass;
        progress_.passes = passes;
        progress_.samples = 0;
        right_ = known_ = 0;
        emit session_.statusChanged(RunProgressText(progress_));
        emit session_.passStarted(pass);
        view_.PassStarted(pass, passes);
    }

    void SampleShown(const TTeachingSample &sample) override
    {
        // Set before the view is called and cleared by SampleTaught; if still set at the run's
        // end, a sample was left half-way.
        unreported_ = true;
        view_.SampleShown(sample);
    }

    void SamplesReadied(int done, int total) override { view_.SamplesReadied(done, total); }

    void SampleTaught(const TTeachingSample &sample, const TTaught &taught, int pass) override
    {
        unreported_ = false;
        taughtNow();
        if (sample.folder == ownFolder_)
            own_.insert(sample.name);
        ++progress_.samples;
        progress_.total = ++samples_;
        if (taught.known) {
            ++known_;
            // The comparison adds 1 or 0. It uses the answer from before the teaching, so the
            // share shows what the network knew when it met the sample.
            right_ += taught.answerBefore == ClassOfText(sample.letter);
        }
        emit session_.sampleTaught(taught, sample.letter, progress_);
        view_.SampleTaught(sample, taught, pass);
    }

    void PassEnded(int pass) override
    {
        // The pixel network's classic run ends silently over folders with
        // no sample; the other kinds stop at the pass that found none (the
        // folder gone, or emptied), which teaches nothing and is not counted.
        if (progress_.samples == 0 && session_.Kind() != TNetKind::Pixel)
            throw ENoSamplesFound(pass, folders_,
                                  TLessonSession::tr("Проход %1: образцы не найдены (%2). Обучение остановлено, этот проход не засчитан.")
                                      .arg(pass)
                                      .arg(folders_.join(QStringLiteral(", ")))
                                      .toStdString());
        passEnded_ = pass;
        session_.record_.PassTaught();
        emit session_.recordChanged();
        // Skips a division by zero when no sample had a known answer. With 24 right of 32 known it
        // stores 0.75 and 32.
        if (known_ > 0)
            progress_.lastPassRight = TPassRight{double(right_) / known_, known_};
        emit session_.passEnded();
        view_.PassEnded(pass);
    }

    void RunEnded(TRunEnd end, int pass) override
    {
        view_.RunEnded(end, pass);
        const double seconds = time_.elapsed() / 1000.0;
        // A sample that failed half-way may have changed some weights.
        if (unreported_)
            taughtNow();
        // A failed run names the pass it was in, the others the last pass completed: broken off in
        // pass 3, a failure reports 3 and another ending reports 2.
        QString text = end == TRunEnd::Failed ? RunEndText(end, progress_.pass, samples_, seconds)
                                              : RunEndText(end, passEnded_, samples_, seconds, progress_.lastPassRight);
        if (!own_.isEmpty())
            text += QStringLiteral(" · ") + OwnSamplesTaughtText(int(own_.size()));
        emit session_.statusChanged(text);
    }

private:
    // The revision rises for each sample, but the record is marked and announced only while it is
    // not yet unsaved, which spares listeners a signal per sample.
    void taughtNow()
    {
        const bool wasCurrent = session_.AnswerIsCurrent();
        ++session_.networkRevision_;
        session_.painting_.Forget();
        if (!session_.record_.Unsaved()) {
            session_.record_.Taught();
            emit session_.recordChanged();
        }
        if (wasCurrent)
            emit session_.answerChanged();
    }

    TLessonSession &session_;
    TTeachingObserver &view_;
    const QStringList folders_;
    const QString ownFolder_;
    // The class's own sample files taught, each once however often.
    QSet<QByteArray> own_;
    QElapsedTimer time_;
    TRunProgress progress_;
    int passEnded_ = 0;
    // A sample was shown and its teaching has not come back.
    bool unreported_ = false;
    int samples_ = 0;
    int right_ = 0;
    int known_ = 0;
};

TRunEnd TLessonSession::Teach(const TTaughtSamples &taught, int passes, TTeachingObserver &view,
                              std::atomic<bool> &stop)
{
    TSampleSource samples(taught.folders, taught.names, taught.unlistedFails);
    samples.SetSeed(OrderSeed(runSettings_));
    ++runs_;
    const TSampleSource *outer = std::exchange(runSamples_, &samples);
    // Restores the outer run's samples on return and on an exception alike. Declared after
    // samples, it runs before they are destroyed, so runSamples_ is not left pointing at them. A
    // nested run takes runs_ from 1 to 2 and back, and Teaching() stays true.
    const auto ended = qScopeGuard([this, outer] {
        --runs_;
        runSamples_ = outer;
    });
    runPasses_ = passes;
    // Before the first pass, whose curve takes it.
    runGuess_ = std::exchange(nextRunGuess_, QString());
    if (!runGuess_.isEmpty())
        emit nextRunGuessChanged(nextRunGuess_);
    Run run(*this, view, taught);
    // Taken before the run, so errors are worded for the kind it started with even if another is
    // selected meanwhile.
    const TNetKind kind = Kind();
    try {
        // The callback reads network_ anew at each call, which is how a network replaced during
        // the run is picked up.
        return TeachSamples(samples, passes, [this]() -> TLetterNetwork & { return *network_; }, run, stop);
    } catch (const Exception &error) {
        // The pixel network's run shows the classic message alone; the
        // other kinds name the sample that cannot be read.
        const bool picture = dynamic_cast<const EInvalidGraphic *>(&error)
                             || dynamic_cast<const EInvalidGraphicOperation *>(&error)
                             || dynamic_cast<const EReadError *>(&error);
        if (kind == TNetKind::Pixel || !picture)
            throw;
        // The original exception travels inside the new one, so a caller can still get at the
        // loader's own error.
        throw ESampleUnreadable(samples.CurrentPath(), std::current_exception(),
                                tr("Образец %1 не читается: %2").arg(samples.CurrentPath(), QString::fromUtf8(error.what())).toStdString());
    }
}
