#pragma once

#include "lessons/NetworkMaps.h"
#include "network/LetterNetwork.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <vector>

// The 33 letter maps of weights: letter k's 1024 weights (for the pixel
// network, those of neuron k), all under the greatest magnitude among them;
// empty when allWeights is not a whole network of kind.
std::vector<TValueMap> LetterWeightMaps(TNetKind kind, const std::vector<double> &allWeights);

// map as a picture of 32 × cell pixels square, each value a square of cell.
QImage MapPicture(const TValueMap &map, int cell = 8);
// The size of the sheet that MapSheet draws count maps on.
QSize MapSheetSize(int count, int cell);
// maps on one sheet, SheetColumns across, each under its title, and a legend
// of the first map's scale below them.
QImage MapSheet(const std::vector<TValueMap> &maps, int cell = 4);
constexpr int SheetColumns = 11;

// The weights as CSV: a header "letter,w1,...,w1024", then one row per
// neuron with its letter (empty for the pixel network's neurons 34..1024)
// and its 1024 weights, each written so that it reads back bit for bit.
QString WeightsCsv(const std::vector<double> &allWeights);
