/*
 * Walks one pupil through a permutation of the letter numbers with a cursor and a stack of steps.
 * Save and Skip each push the position they leave and advance the cursor; Back pops the latest
 * step and restores the position it holds.
 */
#include "lessons/CollectionRound.h"

#include "glyph/Variations.h"
#include "letters/Alphabet.h"
#include "platform/Exception.h"
#include "platform/FileIO.h"
#include "teaching/OwnSamples.h"

#include <QCoreApplication>
#include <QFile>

#include <numeric>

TCollectionRound::TCollectionRound(const QString &folder, const QString &pupil, TOrder order, quint32 seed)
    : folder_(folder)
    , pupil_(CleanSampleAuthor(pupil))
    , order_(LetterCount)
{
    if (pupil_.isEmpty())
        throw Exception(QCoreApplication::translate("CollectionRound", "Напишите имя: буквами или цифрами.").toStdString());
    std::iota(order_.begin(), order_.end(), 1);
    if (order == TOrder::Shuffled) {
        TVariationRandom random(seed);
        // Each place from the last down to 1 swaps with a random place at or below it: with 33
        // letters the first draw picks 0..32, the next 0..31.
        for (int k = Count() - 1; k > 0; --k)
            std::swap(order_[k], order_[random.Next() % quint32(k + 1)]);
    }
}

QString TCollectionRound::Save(const TBitmap &glyph)
{
    if (Finished())
        throw Exception(QCoreApplication::translate("CollectionRound", "Сбор образцов закончен.").toStdString());
    // A save that throws leaves here before the step is pushed, so the same letter stays asked.
    const QString path = SaveOwnSample(glyph, LetterText(Letter()), folder_, pupil_);
    steps_.push_back({position_, path});
    ++position_;
    return path;
}

void TCollectionRound::Skip()
{
    if (Finished())
        return;
    steps_.push_back({position_, QString()});
    ++position_;
}

bool TCollectionRound::Back()
{
    if (steps_.empty())
        return false;
    const Step last = steps_.back();
    // A file that cannot be deleted stays where it is, and so does the round.
    if (!last.written.isEmpty() && QFile::exists(last.written) && !QFile::remove(last.written))
        throw EInOutError(5);
    // Popped only once the file is gone, so a failed deletion can be tried again.
    steps_.pop_back();
    position_ = last.position;
    return true;
}

QStringList TCollectionRound::Written() const
{
    QStringList written;
    for (const Step &step : steps_)
        if (!step.written.isEmpty())
            written.append(step.written);
    return written;
}
