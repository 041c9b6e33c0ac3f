#include "session/LessonSession.h"

#include "network/MakeNetwork.h"
#include "network/PixelNetFile.h"
#include "letters/Alphabet.h"
#include "platform/FileIO.h"
#include "platform/Random.h"
#include "teaching/OwnSamples.h"

#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSet>

TLessonSession::TLessonSession(TLocations locations, QObject *parent)
    : QObject(parent), Locations(std::move(locations)), SampleFolder(Locations.OwnSampleFolder())
{
}

TLessonSession::~TLessonSession() = default;

TLetterNetwork &TLessonSession::networkOf(TNetKind kind)
{
    if (kind == TNetKind::Whole)
        return whole_;
    return pixel_;
}

void TLessonSession::renewed()
{
    ++networkRevision_;
    emit recordChanged();
    emit networkReplaced();
    emit answerChanged();
}

void TLessonSession::SelectKind(TNetKind kind)
{
    if (kind == Kind())
        return;
    network_->Discard();
    network_ = &networkOf(kind);
    record_.Created();
    emit statusChanged(QString());
    renewed();
}

QString TLessonSession::CreateNetwork()
{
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
    if (Teaching() && FileExists(path) && NetworkFileKind(path) != Kind())
        throw Exception(tr("Идёт обучение сети вида «%1»: сеть другого вида можно загрузить, когда обучение закончится.")
                            .arg(NetKindTitle(Kind()))
                            .toStdString());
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
    const QString path = Locations.Installed() ? file.dir().filePath(NetFileName(file.fileName())) : NetFileName(chosen);
    network_->Save(path);
    record_.Saved(path);
    emit statusChanged(NetSavedText(Kind(), path));
    emit recordChanged();
    return path;
}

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

bool TLessonSession::AnswerIsCurrent() const
{
    return answered_ && answerGlyph_ == glyphRevision_ && answerNetwork_ == networkRevision_;
}

void TLessonSession::GlyphChanged()
{
    const bool wasCurrent = AnswerIsCurrent();
    ++glyphRevision_;
    emit glyphChanged();
    if (wasCurrent)
        emit answerChanged();
}

void TLessonSession::SetRightAnswer(const QString &text, TRightAnswerSource source)
{
    rightAnswer_ = text;
    rightAnswerSource_ = text.isEmpty() ? TRightAnswerSource::None : source;
}

void TLessonSession::SetRunSettings(const TRunSettings &settings)
{
    whole_.SetRate(settings.rate);
    runSettings_ = settings;
}

QString TLessonSession::RunName(int samples) const
{
    return ::RunName(Kind(), runPasses_, runSettings_, samples);
}

void TLessonSession::NetworkStepped(bool undone)
{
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

// The lesson's part in a teaching run: the record, the figures of each pass
// and the status, between the run and the window that shows it.
class TLessonSession::Run : public TTeachingObserver {
public:
    // ownFolder: the taught folder of the class's own samples, counted apart.
    Run(TLessonSession &session, TTeachingObserver &view, const QString &ownFolder)
        : session_(session), view_(view), ownFolder_(ownFolder)
    {
        time_.start();
    }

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
        ++samples_;
        if (taught.known) {
            ++known_;
            right_ += taught.answerBefore == ClassOfText(sample.letter);
        }
        emit session_.sampleTaught(taught, sample.letter, progress_);
        view_.SampleTaught(sample, taught, pass);
    }

    void PassEnded(int pass) override
    {
        passEnded_ = pass;
        session_.record_.PassTaught();
        emit session_.recordChanged();
        if (known_ > 0)
            progress_.lastPassRight = double(right_) / known_;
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
        QString text = end == TRunEnd::Failed ? RunEndText(end, progress_.pass, samples_, seconds)
                                              : RunEndText(end, passEnded_, samples_, seconds, progress_.lastPassRight);
        if (!own_.isEmpty())
            text += QStringLiteral(" · ") + OwnSamplesTaughtText(int(own_.size()));
        emit session_.statusChanged(text);
    }

private:
    void taughtNow()
    {
        const bool wasCurrent = session_.AnswerIsCurrent();
        ++session_.networkRevision_;
        if (!session_.record_.Unsaved()) {
            session_.record_.Taught();
            emit session_.recordChanged();
        }
        if (wasCurrent)
            emit session_.answerChanged();
    }

    TLessonSession &session_;
    TTeachingObserver &view_;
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

TRunEnd TLessonSession::Teach(int passes, TTeachingObserver &view, std::atomic<bool> &stop)
{
    ++runs_;
    const auto ended = qScopeGuard([this] { --runs_; });
    runPasses_ = passes;
    const QStringList folders = TaughtFolders();
    Run run(*this, view, Locations.OwnFolderTaught(SampleFolder) ? folders.last() : QString());
    TSampleSource samples(folders);
    samples.SetSeed(OrderSeed(runSettings_));
    return TeachSamples(samples, passes, [this]() -> TLetterNetwork & { return *network_; }, run, stop);
}
