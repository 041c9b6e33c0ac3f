/*
 * Reads and writes the user's settings through short-lived QSettings objects. Each getter opens a
 * store, looks up one key and converts the value, giving a default when nothing is stored; each
 * setter opens another and writes it. The class keeps no state of its own, so no call depends on
 * an earlier one.
 */
#include "app/Settings.h"

#include "app/Scale.h"
#include "network/WholeNetwork.h"

#include <algorithm>

namespace {
// These are the names on disk: after a renaming, a value kept under the old key reads as unset.
const QString KindKey = QStringLiteral("network/kind");
const QString VariationsKey = QStringLiteral("network/variations");
const QString PenKey = QStringLiteral("drawing/pen");
const QString RecognizeWhileDrawingKey = QStringLiteral("drawing/recognize");
const QString LetterScalesKey = QStringLiteral("views/letterScales");
const QString TestFolderKey = QStringLiteral("views/testFolder");
// View names are appended to this group, which also holds the two keys above, so no view may be
// named "letterScales" or "testFolder".
const QString ViewsGroup = QStringLiteral("views/");
const QString ScaleKey = QStringLiteral("window/scale");
} // namespace

// A store of its own for each access, written back when it goes, so that the
// file always holds what was last set.
QSettings TSettings::store()
{
    return QSettings(QStringLiteral("VelmikOCR"), QStringLiteral("VelmikOCR"));
}

TNetKind TSettings::NetworkKind() const
{
    // Pixel is never compared: an unset key or a name that is neither of these two falls through
    // to it.
    const QString kept = store().value(KindKey).toString();
    for (const TNetKind kind : {TNetKind::Whole, TNetKind::Deep})
        if (kept == NetKindName(kind))
            return kind;
    return TNetKind::Pixel;
}

void TSettings::SetNetworkKind(TNetKind kind)
{
    store().setValue(KindKey, NetKindName(kind));
}

int TSettings::Variations() const
{
    return store().value(VariationsKey, TWholeNetwork::DefaultVariations).toInt();
}

void TSettings::SetVariations(int count)
{
    store().setValue(VariationsKey, count);
}

int TSettings::PenWidth() const
{
    return store().value(PenKey, 1).toInt();
}

void TSettings::SetPenWidth(int width)
{
    store().setValue(PenKey, width);
}

bool TSettings::RecognizeWhileDrawing() const
{
    return store().value(RecognizeWhileDrawingKey, false).toBool();
}

void TSettings::SetRecognizeWhileDrawing(bool on)
{
    store().setValue(RecognizeWhileDrawingKey, on);
}

bool TSettings::LetterScales() const
{
    return store().value(LetterScalesKey, false).toBool();
}

void TSettings::SetLetterScales(bool on)
{
    store().setValue(LetterScalesKey, on);
}

std::optional<QString> TSettings::TestFolder() const
{
    const QVariant stored = store().value(TestFolderKey);
    // An invalid variant means the key was never written; a stored empty string is valid and comes
    // back as an empty folder.
    return stored.isValid() ? std::optional<QString>(stored.toString()) : std::nullopt;
}

void TSettings::SetTestFolder(const QString &folder)
{
    store().setValue(TestFolderKey, folder);
}

QByteArray TSettings::ViewGeometry(const QString &view) const
{
    return store().value(ViewsGroup + view).toByteArray();
}

void TSettings::SetViewGeometry(const QString &view, const QByteArray &geometry)
{
    store().setValue(ViewsGroup + view, geometry);
}

int TSettings::Scale() const
{
    const int percent = store().value(ScaleKey, 100).toInt();
    // A stored 110, or text that toInt turns into 0, is none of Scales and gives 100.
    return std::find(Scales.begin(), Scales.end(), percent) != Scales.end() ? percent : 100;
}

void TSettings::SetScale(int percent)
{
    store().setValue(ScaleKey, percent);
}

void TSettings::Clear()
{
    store().clear();
}
