#pragma once

#include "lessons/FewestFlips.h"

#include <QWidget>

#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class TBackgroundJob;
class TMapTile;
class TViewsHost;

// "Что изменить, чтобы стало …?" under the maps of the page "Почему?": for
// the letter chosen, the fewest pixels of the window's glyph whose flip makes
// the network read it, searched on a thread of its own with a copy of the
// network, marked on a picture of the glyph and applied to the glyph as one
// step that one undo takes back.
class TFewestFlipsBox : public QWidget {
public:
    explicit TFewestFlipsBox(TViewsHost &host, QWidget *parent = nullptr);
    ~TFewestFlipsBox() override;

    // How far a search may go; tests make it small.
    TFlipLimits Limits;

    // Begins a search for the letter chosen in the window's glyph; raises
    // why it cannot (no network, no glyph, the deep kind).
    void Start();
    // Asks the running search to stop; what it found by then is shown.
    void Stop();
    bool Running() const;
    // Waits for the running search and shows what it found.
    void WaitForSearch();
    // Flips the pixels found in the window's glyph; raises when there is
    // nothing to apply or the glyph is no longer the one searched.
    void Apply();
    // The window's glyph as the page shows it now: marks found for another
    // glyph go.
    void GlyphShown(const TBitmap *glyph);
    // The letter (1..33) offered until the user chooses one: the runner-up.
    void Suggest(int letter);

    QComboBox *TargetBox() const { return target_; }
    QPushButton *FindButton() const { return find_; }
    QPushButton *ApplyButton() const { return apply_; }
    TMapTile *Tile() const { return tile_; }
    QProgressBar *Progress() const { return progress_; }
    QString Text() const;
    // The last search's result, while it stands for the glyph shown.
    const std::optional<TFewestFlips> &Found() const { return found_; }

private:
    void ended(const QString &error);
    void showGlyph(const TBitmap &glyph, const QString &title, const std::vector<int> &marks);

    TViewsHost &host_;
    QComboBox *target_;
    QPushButton *find_;
    QPushButton *apply_;
    QProgressBar *progress_;
    TMapTile *tile_;
    QLabel *lines_;
    std::unique_ptr<TBackgroundJob> job_;
    // The glyph searched and what the search found, once it ended.
    TBitmap searched_;
    std::shared_ptr<TFewestFlips> running_;
    std::optional<TFewestFlips> found_;
    bool chosen_ = false;
};
