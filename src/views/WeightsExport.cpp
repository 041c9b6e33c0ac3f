/*
 * Exports the weights of the network held, as PNG pictures of letter maps or as a CSV table, from
 * the menu of one button. A command first takes a copy of the weights from source_ and throws an
 * Exception when there is nothing it can export, so a refusal comes before any dialog opens. It
 * then asks for a path through askFile, where an empty path means cancelled, and hands the
 * finished bytes to write. The two map commands share maps(), while the CSV command reads source_
 * itself because it also serves the deep network.
 */
#include "views/WeightsExport.h"

#include "letters/Alphabet.h"
#include "lessons/DeepExport.h"
#include "lessons/ExportFile.h"
#include "lessons/MapExport.h"
#include "platform/Exception.h"
#include "platform/widgets/ErrorBox.h"
#include "views/ExportPlace.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QInputDialog>
#include <QMenu>
#include <QToolButton>

namespace {

// Adds the suffix only to a name that has none: "веса" becomes "веса.csv", while "веса.txt" stays
// as typed.
QString withSuffix(const QString &fileName, const QString &suffix)
{
    return QFileInfo(fileName).suffix().isEmpty() ? fileName + u'.' + suffix : fileName;
}

} // namespace

TWeightsExport::TWeightsExport(QWidget *parent, Source source)
    : QObject(parent),
      PngDialog(TFileDialog::Save, QCoreApplication::translate("Lessons", "Рисунки PNG (*.png)|*.png"), parent),
      CsvDialog(TFileDialog::Save, QCoreApplication::translate("Lessons", "Таблицы CSV (*.csv)|*.csv"), parent),
      parent_(parent),
      source_(std::move(source)),
      button_(new QToolButton(parent))
{
    AskLetter = [this]() -> std::optional<int> {
        QStringList letters;
        for (int k = 1; k <= LetterCount; ++k)
            letters << LetterText(k);
        // Highlighted may be unset, which counts as 0, no letter. Letters count from 1 and the
        // list from 0, so letter 5 preselects row 4; a value out of range preselects the first
        // row.
        const int proposed = Highlighted ? Highlighted() : 0;
        bool ok = false;
        const QString letter = QInputDialog::getItem(parent_, QCoreApplication::translate("Lessons", "Карта буквы"), QCoreApplication::translate("Lessons", "Буква:"), letters,
                                                     proposed >= 1 && proposed <= LetterCount ? proposed - 1 : 0, false, &ok);
        // getItem returns a text even when cancelled, so ok decides whether there is an answer.
        return ok ? std::optional<int>(ClassOfText(letter)) : std::nullopt;
    };
    button_->setObjectName(QStringLiteral("WeightsExportButton"));
    button_->setText(QCoreApplication::translate("Lessons", "Экспорт"));
    button_->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(button_);
    auto add = [this, menu](const QString &text, const char *name, void (TWeightsExport::*command)()) {
        QAction *item = menu->addAction(text);
        item->setObjectName(QString::fromLatin1(name));
        // The command is captured by value, since add's parameters are gone when the item is
        // triggered. With this as context, the connection ends with the exporter.
        connect(item, &QAction::triggered, this, [this, command] { Guard([this, command] { (this->*command)(); }); });
    };
    add(QCoreApplication::translate("Lessons", "Карта буквы в PNG…"), "ExportLetterMapItem", &TWeightsExport::ExportLetterMap);
    add(QCoreApplication::translate("Lessons", "Все 33 карты на одном листе PNG…"), "ExportSheetItem", &TWeightsExport::ExportSheet);
    add(QCoreApplication::translate("Lessons", "Веса в таблицу CSV…"), "ExportCsvItem", &TWeightsExport::ExportCsv);
    // The maps of letters are offered only where a network has them.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        // Asked at each opening, because the network may have been replaced by another kind since
        // the last one. The CSV item is told apart by its object name, so the name here must match
        // the one given above.
        const bool letterMaps = source_().first != TNetKind::Deep;
        for (QAction *item : menu->actions())
            if (item->objectName() != QLatin1String("ExportCsvItem"))
                item->setEnabled(letterMaps);
    });
    button_->setMenu(menu);
    button_->setToolTip(QCoreApplication::translate("Lessons", "Сохранить карты весов как рисунки или все веса как таблицу"));
}

std::vector<TValueMap> TWeightsExport::maps() const
{
    // A deep kind without weights passes the first check, so that its refusal can be the one about
    // a missing network.
    const auto [kind, weights] = source_();
    // The deep network's weights belong to no letter's pixels: its first
    // layer's filters are what the page shows of it.
    if (kind == TNetKind::Deep && !weights.empty())
        throw Exception(QCoreApplication::translate("MapExport", "У глубокой сети нет карт букв: её веса ведут не от точек "
                                                                 "рисунка к буквам, а через слои. Сохраните их в таблицу CSV.")
                            .toStdString());
    std::vector<TValueMap> result = LetterWeightMaps(kind, weights);
    if (result.empty())
        throw Exception(QCoreApplication::translate("MapExport", "Сеть не создана.").toStdString());
    return result;
}

QString TWeightsExport::askFile(TFileDialog &dialog, const QString &what, const QString &suffix)
{
    const QString proposed = ProposedExport(what, suffix);
    dialog.InitialDir = QFileInfo(proposed).absolutePath();
    dialog.FileName = proposed;
    if (!dialog.Execute())
        return QString();
    // Reached only after the dialog was accepted, so cancelling leaves the remembered folder as it
    // was.
    KeepExportFolder(dialog.FileName);
    return withSuffix(dialog.FileName, suffix);
}

void TWeightsExport::write(const QString &file, const QByteArray &bytes)
{
    // Written before the message, so an exception from the writing keeps the message from
    // appearing.
    WriteWholeFile(file, bytes);
    TellWritten(parent_, {file});
}

void TWeightsExport::ExportLetterMap()
{
    const std::vector<TValueMap> letters = maps();
    const std::optional<int> letter = AskLetter();
    // AskLetter can be replaced from outside, so its answer is checked before it becomes an index:
    // letter 1 takes letters[0].
    if (!letter || *letter < 1 || *letter > LetterCount)
        return;
    const QString file = askFile(PngDialog, QCoreApplication::translate("Lessons", "карта-%1").arg(LetterText(*letter)), QStringLiteral("png"));
    if (!file.isEmpty())
        write(file, PngBytes(MapPicture(letters[std::size_t(*letter - 1)])));
}

void TWeightsExport::ExportSheet()
{
    const std::vector<TValueMap> letters = maps();
    const QString file = askFile(PngDialog, QCoreApplication::translate("Lessons", "карты-33-букв"), QStringLiteral("png"));
    if (!file.isEmpty())
        write(file, PngBytes(MapSheet(letters)));
}

void TWeightsExport::ExportCsv()
{
    // The copy taken here is what gets written, even if the network changes while the dialog is
    // open.
    const auto [kind, weights] = source_();
    if (weights.empty())
        throw Exception(QCoreApplication::translate("MapExport", "Сеть не создана.").toStdString());
    const QString file = askFile(CsvDialog, QCoreApplication::translate("Lessons", "веса"), QStringLiteral("csv"));
    if (!file.isEmpty())
        write(file, (kind == TNetKind::Deep ? DeepWeightsCsv(weights) : WeightsCsv(weights)).toUtf8());
}
