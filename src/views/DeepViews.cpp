/*
 * Lays out the inside of a small convolutional network in one column: its first-layer filters with
 * their scale, the input and hidden maps, and the feature maps of two layers. The constructor
 * builds a fixed set of tiles once, and SetMaps only changes what they show, without touching the
 * layout.
 */
#include "views/DeepViews.h"

#include "platform/NumberText.h"
#include "views/LessonViews.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QLabel *sectionLabel(const QString &text)
{
    auto *label = new QLabel(text);
    label->setWordWrap(true);
    // The label's own font cannot be changed in place, so a copy is made bold and set back.
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

// count tiles of cell screen pixels per value, columns across, in a grid
// of their own added to layout.
std::vector<TMapTile *> tileGrid(QVBoxLayout *layout, int count, int cell, int columns, const QString &name)
{
    auto *grid = new QGridLayout;
    grid->setSpacing(4);
    std::vector<TMapTile *> tiles;
    for (int i = 0; i < count; ++i) {
        auto *tile = new TMapTile(cell);
        tile->setObjectName(name.arg(i + 1));
        // The grid fills row by row: with 4 columns, tile i = 5 lands in row 1, column 1, and its
        // name ends in 6.
        grid->addWidget(tile, i / columns, i % columns);
        tiles.push_back(tile);
    }
    // The empty column past the last tile takes the spare width, so the tiles stay together at the
    // left.
    grid->setColumnStretch(columns, 1);
    layout->addLayout(grid);
    return tiles;
}

void setTiles(const std::vector<TMapTile *> &tiles, const std::vector<TValueMap> &maps)
{
    // A tile with no map of its own gets an empty one, so nothing of an earlier picture stays;
    // maps beyond the tiles are ignored.
    for (std::size_t i = 0; i < tiles.size(); ++i)
        tiles[i]->SetMap(i < maps.size() ? maps[i] : TValueMap(), false);
}

} // namespace

TDeepMapsWidget::TDeepMapsWidget(QWidget *parent)
    : QWidget(parent), filterLegend_(new TScaleLegend), input_(new TMapTile(3)), hidden_(new TMapTile(12)),
      layersNote_(new QLabel)
{
    setObjectName(QStringLiteral("DeepMaps"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(sectionLabel(QCoreApplication::translate("DeepMaps", "Фильтры первого слоя (3 × 3): что ищет каждый из 8 каналов")));
    // This makes one row, since the columns equal the count. The labels state channel counts and
    // map sizes as plain text, so they must be changed along with the TDeepNet constants.
    filters_ = tileGrid(layout, TDeepNet::Channels1, 12, TDeepNet::Channels1, QStringLiteral("DeepFilter%1"));
    layout->addWidget(filterLegend_);
    layout->addWidget(sectionLabel(QCoreApplication::translate("DeepMaps", "Что видит каждый слой в этом рисунке")));
    auto *row = new QHBoxLayout;
    input_->setObjectName(QStringLiteral("DeepInput"));
    hidden_->setObjectName(QStringLiteral("DeepHidden"));
    row->addWidget(input_);
    row->addWidget(hidden_);
    row->addStretch(1);
    layout->addLayout(row);
    layout->addWidget(new QLabel(QCoreApplication::translate("DeepMaps", "Слой 1: 8 карт признаков 32 × 32 (после ReLU)")));
    layer1_ = tileGrid(layout, TDeepNet::Channels1, 2, 4, QStringLiteral("DeepLayer1Map%1"));
    layout->addWidget(new QLabel(QCoreApplication::translate("DeepMaps", "Слой 2: 16 карт признаков 16 × 16 (после ReLU)")));
    layer2_ = tileGrid(layout, TDeepNet::Channels2, 2, 8, QStringLiteral("DeepLayer2Map%1"));
    layersNote_->setWordWrap(true);
    layersNote_->setText(QCoreApplication::translate(
        "DeepMaps", "Чем темнее точка карты, тем сильнее там откликнулся канал; у каждого слоя своя шкала — от 0 до его "
                    "наибольшего отклика. Каждый слой видит уменьшенную вдвое карту предыдущего (выбор максимума "
                    "из 2 × 2), поэтому второй слой замечает уже части буквы, а не штрихи."));
    layout->addWidget(layersNote_);
    layout->addStretch(1);
    // The widget starts from default maps, set through the same path as later ones.
    SetMaps(TDeepLayerMaps());
}

void TDeepMapsWidget::SetMaps(const TDeepLayerMaps &maps)
{
    maps_ = maps;
    setTiles(filters_, maps_.filters);
    filterLegend_->SetScale(maps_.filterScale, QCoreApplication::translate("DeepMaps", "вес фильтра; оранжевое — за чернила, синее — против"));
    input_->SetMap(maps_.input, false);
    hidden_->SetMap(maps_.hidden, false);
    setTiles(layer1_, maps_.layer1);
    setTiles(layer2_, maps_.layer2);
}
