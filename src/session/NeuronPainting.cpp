/*
 * Edits one letter's weights by hand in a whole-glyph network and takes the edits back. Paint,
 * Clear and StartFromAverage each build a full new map and hand it to replace, which keeps the old
 * map for Undo and, on the first change, all the network's weights for RestoreTaught. The kept
 * weights belong to one network, so Forget has to be called when another takes its place or
 * teaching moves the weights.
 */
#include "session/NeuronPainting.h"

#include "letters/Alphabet.h"
#include "platform/Exception.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace {

constexpr int Side = 32;

[[noreturn]] void refuse(const char *text)
{
    throw Exception(QCoreApplication::translate("NeuronPainting", text).toStdString());
}

void requireLetter(int letter)
{
    if (letter < 1 || letter > LetterCount)
        refuse(QT_TRANSLATE_NOOP("NeuronPainting", "Такой буквы нет: рисовать можно веса одной из 33 букв."));
}

void requireNetwork(const TWholeNetwork &network)
{
    if (!network.Exists())
        refuse(QT_TRANSLATE_NOOP("NeuronPainting", "Сеть не создана."));
}

} // namespace

void PaintOnto(std::vector<double> &weights, const TPaintStroke &stroke)
{
    requireLetter(stroke.letter);
    // The loops below reach index 31 · 32 + 31 = 1023, so a shorter vector would be written past
    // its end.
    if (weights.size() != std::size_t(GlyphPixels))
        refuse(QT_TRANSLATE_NOOP("NeuronPainting", "Веса не подходят к сети."));
    // NaN fails both comparisons and is refused with the rest.
    if (!(stroke.strength >= 0.0 && stroke.strength <= MaxPaintStrength))
        refuse(QT_TRANSLATE_NOOP("NeuronPainting", "Сила кисти должна быть от 0 до 100."));
    if (stroke.radius < 0 || stroke.radius > MaxPaintRadius)
        refuse(QT_TRANSLATE_NOOP("NeuronPainting", "Кисть может быть шириной от 1 до 7 точек."));
    const double value = stroke.brush == TPaintBrush::For ? stroke.strength : -stroke.strength;
    // Radius 1 at (0, 5) covers x 0..1 and y 4..6, six weights. A point far off the map, such as x
    // = 40, gives an empty range and paints nothing.
    for (const QPoint &point : stroke.points)
        for (int y = std::max(0, point.y() - stroke.radius); y <= std::min(Side - 1, point.y() + stroke.radius); ++y)
            for (int x = std::max(0, point.x() - stroke.radius); x <= std::min(Side - 1, point.x() + stroke.radius); ++x)
                weights[std::size_t(y * Side + x)] = value;
}

std::vector<double> TNeuronPainting::LetterWeights(const TWholeNetwork &network, int letter)
{
    requireNetwork(network);
    requireLetter(letter);
    std::vector<double> weights(GlyphPixels);
    // The network numbers these weights from 1, the vector from 0.
    for (int i = 1; i <= GlyphPixels; ++i)
        weights[std::size_t(i - 1)] = network.Net().Weight(letter, i);
    return weights;
}

void TNeuronPainting::setLetterWeights(TWholeNetwork &network, int letter, const std::vector<double> &weights)
{
    for (int i = 1; i <= GlyphPixels; ++i)
        network.Net().SetWeight(letter, i, weights[std::size_t(i - 1)]);
}

void TNeuronPainting::replace(TWholeNetwork &network, int letter, const std::vector<double> &weights)
{
    std::vector<double> before = LetterWeights(network, letter);
    // Taken before the first change is written; later changes must not replace it with weights
    // already painted.
    if (taught_.empty())
        taught_ = network.AllWeights();
    setLetterWeights(network, letter, weights);
    undo_.push_back({letter, std::move(before)});
    // The 4097th change pushes out the first, and from then on undoing cannot reach the taught
    // weights.
    if (undo_.size() > MaxChanges) {
        undo_.erase(undo_.begin());
        dropped_ = true;
    }
}

void TNeuronPainting::Paint(TWholeNetwork &network, const TPaintStroke &stroke)
{
    // The stroke goes onto a copy, so a refused one leaves both the network and the undo list as
    // they were.
    std::vector<double> weights = LetterWeights(network, stroke.letter);
    PaintOnto(weights, stroke);
    replace(network, stroke.letter, weights);
}

void TNeuronPainting::Clear(TWholeNetwork &network, int letter)
{
    requireNetwork(network);
    requireLetter(letter);
    replace(network, letter, std::vector<double>(std::size_t(GlyphPixels), 0.0));
}

void TNeuronPainting::StartFromAverage(TWholeNetwork &network, int letter, const TGlyphInputs &average, double strength)
{
    requireNetwork(network);
    requireLetter(letter);
    if (!(strength >= 0.0 && strength <= MaxPaintStrength))
        refuse(QT_TRANSLATE_NOOP("NeuronPainting", "Сила кисти должна быть от 0 до 100."));
    std::vector<double> weights(GlyphPixels);
    for (std::size_t i = 0; i < weights.size(); ++i)
        weights[i] = strength * average[i];
    replace(network, letter, weights);
}

bool TNeuronPainting::Undo(TWholeNetwork &network)
{
    if (undo_.empty())
        refuse(QT_TRANSLATE_NOOP("NeuronPainting", "Отменять нечего: веса не рисовали."));
    requireNetwork(network);
    // A reference into undo_, so the weights are put back before pop_back destroys them.
    const Change &last = undo_.back();
    setLetterWeights(network, last.letter, last.before);
    undo_.pop_back();
    // An emptied list proves the taught weights are back just when no change was dropped;
    // otherwise taught_ stays for RestoreTaught.
    if (!undo_.empty() || dropped_)
        return false;
    taught_.clear();
    return true;
}

void TNeuronPainting::RestoreTaught(TWholeNetwork &network)
{
    if (taught_.empty())
        refuse(QT_TRANSLATE_NOOP("NeuronPainting", "Веса не рисовали: обученные веса и так на месте."));
    // Must come before Forget, which empties taught_.
    network.SetAllWeights(taught_);
    Forget();
}

void TNeuronPainting::Forget()
{
    taught_.clear();
    undo_.clear();
    dropped_ = false;
}
