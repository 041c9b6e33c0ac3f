#pragma once

#include "platform/Bitmap.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <vector>

// A round of collecting one pupil's handwriting: the letters are asked one
// at a time, each drawn glyph saved as a sample of the letter asked into the
// class's own folder, under a name holding the pupil's name. Going back
// deletes only the last file this round wrote; no file is ever replaced.
class TCollectionRound {
public:
    enum class TOrder { Alphabet, Shuffled };

    // A round for pupil (cleaned by CleanSampleAuthor; refused when nothing
    // is left of it) saving into folder; a shuffled order is drawn from seed.
    TCollectionRound(const QString &folder, const QString &pupil, TOrder order, quint32 seed = 0);

    // The pupil's name as it goes into file names.
    const QString &Pupil() const { return pupil_; }
    // How many letters the round asks for, and how many it has passed.
    int Count() const { return int(order_.size()); }
    int Position() const { return position_; }
    bool Finished() const { return position_ >= Count(); }
    // The letter class (1..33) asked now; 0 once the round is finished.
    int Letter() const { return Finished() ? 0 : order_[position_]; }

    // Saves glyph as a sample of the letter asked, and asks the next. A glyph
    // without ink, or a failed save, is refused with the sample's message,
    // and the round stays where it is. Gives the path written.
    QString Save(const TBitmap &glyph);
    // Asks the next letter without saving.
    void Skip();
    // Asks the letter before again; when this round saved it, its file is
    // deleted first. False at the first letter.
    bool Back();

    // The files this round wrote and still holds, in the order written.
    QStringList Written() const;
    const QString &Folder() const { return folder_; }

private:
    struct Step {
        int position;
        QString written; // empty for a letter skipped
    };
    QString folder_;
    QString pupil_;
    std::vector<int> order_;
    int position_ = 0;
    std::vector<Step> steps_;
};
