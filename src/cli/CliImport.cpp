/*
 * Saves pictures as samples and reports on two streams. The plan is made once and walked twice:
 * the first loop tells the refused pictures on err before a save is asked for, the second saves
 * the importable ones and prints each on out. Both loops split the plan by Importable(), so no
 * item falls into both.
 */
#include "cli/CliImport.h"

#include "cli/CliMessages.h"
#include "letters/Alphabet.h"
#include "teaching/OwnSamples.h"
#include "teaching/PictureImport.h"

#include <QIODevice>

namespace {

const QString Name = QStringLiteral("velmikocr-cli");

QString problemReason(TImportProblem problem)
{
    // None gives no words, as RunImport asks only about items that are not importable. The figures
    // in the TooLarge text come from a default TPictureLimits, so they follow a change there.
    switch (problem) {
    case TImportProblem::None: return {};
    case TImportProblem::NotPicture: return QStringLiteral("not a picture that can be read (PNG, JPEG, BMP, GIF, TIFF)");
    case TImportProblem::TooLarge:
        return QStringLiteral("the picture is too large (at most %1 pixels on a side and %2 in all); not read")
            .arg(TPictureLimits{}.maxSide)
            .arg(TPictureLimits{}.maxPixels);
    case TImportProblem::Empty: return QStringLiteral("no ink: the picture is one colour all over");
    case TImportProblem::NoLetter:
        return QStringLiteral("its letter cannot be told: begin the file's name with it, or put it in a folder "
                              "named by the letter");
    }
    return {};
}

} // namespace

bool RunImport(const QString &folder, const QString &author, const QStringList &pictures, QTextStream &out,
              QTextStream &err)
{
    const std::vector<TImportItem> items = PlanImport(pictures, author);
    int refused = 0, saved = 0;
    for (const TImportItem &item : items) {
        if (item.Importable())
            continue;
        err << Name << ": " << ShownPath(item.source) << ": not imported: " << problemReason(item.problem) << Qt::endl;
        ++refused;
    }
    for (const TImportItem &item : items) {
        if (!item.Importable())
            continue;
        QString written;
        try {
            // One item per call keeps the count exact on failure: with 5 pictures, 2 of them
            // refused, and the third save failing, err says 2 of 3 samples saved.
            written = SaveImport({item}, folder).first();
        } catch (const std::exception &e) {
            err << Name << ": " << ShownPath(folder) << ": " << PlainReason(e) << " (" << saved << " of "
                << items.size() - refused << " samples saved)" << Qt::endl;
            return false;
        }
        out << ShownPath(item.source) << " -> " << ShownPath(written) << '\n';
        ++saved;
    }
    // The stream buffers its text, so a failed write may show in status() only after the flush.
    out.flush();
    if (out.status() != QTextStream::Ok) {
        err << Name << ": write error: " << (out.device() ? out.device()->errorString() : QString()) << Qt::endl;
        return false;
    }
    err << Name << ": " << saved << (saved == 1 ? " sample" : " samples") << " saved in " << ShownPath(folder);
    if (refused > 0)
        err << ", " << refused << (refused == 1 ? " picture" : " pictures") << " not imported";
    err << Qt::endl;
    return refused == 0;
}
