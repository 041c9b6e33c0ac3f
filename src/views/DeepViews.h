#pragma once

#include "lessons/DeepMaps.h"

#include <QWidget>

#include <vector>

class QLabel;
class TMapTile;
class TScaleLegend;

// The deep network on the page "Веса": its first layer's eight filters, and
// for the glyph it was given last the input, each convolution's feature maps
// and the hidden layer, each map a tile whose tooltip gives its numbers.
class TDeepMapsWidget : public QWidget {
public:
    explicit TDeepMapsWidget(QWidget *parent = nullptr);
    void SetMaps(const TDeepLayerMaps &maps);
    const TDeepLayerMaps &Maps() const { return maps_; }
    const std::vector<TMapTile *> &Filters() const { return filters_; }
    const std::vector<TMapTile *> &Layer1() const { return layer1_; }
    const std::vector<TMapTile *> &Layer2() const { return layer2_; }

private:
    TDeepLayerMaps maps_;
    std::vector<TMapTile *> filters_;
    TScaleLegend *filterLegend_;
    TMapTile *input_;
    TMapTile *hidden_;
    std::vector<TMapTile *> layer1_;
    std::vector<TMapTile *> layer2_;
    QLabel *layersNote_;
};
