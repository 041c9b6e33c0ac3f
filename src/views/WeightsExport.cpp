#include "views/WeightsExport.h"

#include "letters/Alphabet.h"
#include "lessons/ExportFile.h"
#include "lessons/MapExport.h"
#include "platform/Exception.h"
#include "platform/widgets/ErrorBox.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QInputDialog>
#include <QMenu>
#include <QToolButton>

namespace {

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
        for (int k = 1; k <= 33; ++k)
            letters << LetterText(k);
        bool ok = false;
        const QString letter = QInputDialog::getItem(parent_, QCoreApplication::translate("Lessons", "Карта буквы"), QCoreApplication::translate("Lessons", "Буква:"), letters, 0,
                                                     false, &ok);
        return ok ? std::optional<int>(ClassOfText(letter)) : std::nullopt;
    };
    button_->setObjectName(QStringLiteral("WeightsExportButton"));
    button_->setText(QCoreApplication::translate("Lessons", "Экспорт"));
    button_->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(button_);
    auto add = [this, menu](const QString &text, const char *name, void (TWeightsExport::*command)()) {
        QAction *item = menu->addAction(text);
        item->setObjectName(QString::fromLatin1(name));
        connect(item, &QAction::triggered, this, [this, command] { Guard([this, command] { (this->*command)(); }); });
    };
    add(QCoreApplication::translate("Lessons", "Карта буквы в PNG…"), "ExportLetterMapItem", &TWeightsExport::ExportLetterMap);
    add(QCoreApplication::translate("Lessons", "Все 33 карты на одном листе PNG…"), "ExportSheetItem", &TWeightsExport::ExportSheet);
    add(QCoreApplication::translate("Lessons", "Веса в таблицу CSV…"), "ExportCsvItem", &TWeightsExport::ExportCsv);
    button_->setMenu(menu);
    button_->setToolTip(QCoreApplication::translate("Lessons", "Сохранить карты весов как рисунки или все веса как таблицу"));
}

std::vector<TValueMap> TWeightsExport::maps() const
{
    const auto [kind, weights] = source_();
    std::vector<TValueMap> result = LetterWeightMaps(kind, weights);
    if (result.empty())
        throw Exception(QCoreApplication::translate("MapExport", "Сеть не создана.").toStdString());
    return result;
}

void TWeightsExport::ExportLetterMap()
{
    const std::vector<TValueMap> letters = maps();
    const std::optional<int> letter = AskLetter();
    if (!letter || *letter < 1 || *letter > 33 || !PngDialog.Execute())
        return;
    WriteWholeFile(withSuffix(PngDialog.FileName, QStringLiteral("png")), PngBytes(MapPicture(letters[std::size_t(*letter - 1)])));
}

void TWeightsExport::ExportSheet()
{
    const std::vector<TValueMap> letters = maps();
    if (PngDialog.Execute())
        WriteWholeFile(withSuffix(PngDialog.FileName, QStringLiteral("png")), PngBytes(MapSheet(letters)));
}

void TWeightsExport::ExportCsv()
{
    const std::vector<double> weights = source_().second;
    if (weights.empty())
        throw Exception(QCoreApplication::translate("MapExport", "Сеть не создана.").toStdString());
    if (CsvDialog.Execute())
        WriteWholeFile(withSuffix(CsvDialog.FileName, QStringLiteral("csv")), WeightsCsv(weights).toUtf8());
}
