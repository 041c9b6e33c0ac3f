#pragma once

#include "platform/Bitmap.h"
#include "platform/Exception.h"

#include <QString>
#include <QStringList>

#include <vector>

class QImage;

// Pictures of any size and kind brought in as samples of the class's own: a
// scanned sheet cut into letters, photos, a public collection of handwriting.

// The side of the square an imported glyph's longer side is scaled to, as
// the shipped samples fill their 32×32 page.
constexpr int ImportLongSide = 30;

// Why a picture was not imported.
enum class TImportProblem {
    None,
    NotPicture, // no image reader takes it, or its data is broken
    TooLarge,   // more pixels than the pixel budget, told before decoding
    Empty,      // one colour all over: no ink to be told from the paper
    NoLetter,   // neither its name nor its folder's tells its letter
};

// A picture refused for one of those reasons; its message names the reason.
class EImportRefused : public Exception {
public:
    EImportRefused(TImportProblem problem, const std::string &message) : Exception(message), problem_(problem) {}
    TImportProblem Problem() const { return problem_; }

private:
    TImportProblem problem_;
};

// The picture's ink as a 32×32 black-on-white glyph: the paper told from
// the ink by the grey level between the two that the picture's levels fall
// into (Otsu's threshold; transparent pixels are paper), and the ink taken
// as the side that covers less of the picture's border, so that light ink on
// dark paper is read as well; cut to the ink, scaled keeping the aspect so
// that its longer side is ImportLongSide pixels, centred, and a glyph pixel
// ink where at least half its area covers ink. Throws EImportRefused (Empty)
// for a picture of one level.
TBitmap GlyphFromPicture(const QImage &picture);

// The picture file read by Qt's image readers (PNG, JPEG, BMP, GIF, TIFF,
// ...), its size checked against limits before it is decoded. Throws
// EImportRefused (NotPicture, TooLarge).
QImage ReadImportPicture(const QString &path, const TPictureLimits &limits = {});

// The letter (1..33) a picture shows by its path: a folder holding it named
// by one letter, either case ("Ж/1.png"), else the first character of its
// file name ("ж_маша.png"); 0 when neither tells.
int ImportLetterOf(const QString &path);

// One picture of an import and what it will be saved as.
struct TImportItem {
    QString source;     // the picture's path
    int letter = 0;     // 1..33, 0 when unknown
    QString author;     // cleaned (CleanSampleAuthor), never empty
    TBitmap glyph;      // 32×32 when the picture can be imported
    TImportProblem problem = TImportProblem::None;
    QString reason;     // the problem's message, empty when none
    bool Importable() const { return problem == TImportProblem::None; }
};

// The pictures of paths, each a picture file or a folder whose files (and
// those of its folders, hidden ones aside, up to 16 deep) are taken, in the
// order of their paths. Every file is read once and gets an item, pictures
// that cannot be imported with their problem; nothing is written. author,
// when not empty, names every sample's author; otherwise each picture's
// folder does (its parent when the folder is named by the letter), cleaned,
// or "свой" when nothing of the name is left.
std::vector<TImportItem> PlanImport(const QStringList &paths, const QString &author = {},
                                    const TPictureLimits &limits = {});

// Saves the importable items whose keep is true (keep empty: every one) in
// folder as the class's own samples (SaveOwnSample), in order; gives the
// paths written, item by item, empty for an item not saved. A failure to
// write ends the import there and leaves through this call, with the
// samples saved before it kept.
QStringList SaveImport(const std::vector<TImportItem> &items, const QString &folder,
                       const std::vector<bool> &keep = {});
