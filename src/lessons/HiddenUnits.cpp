/*
 * Runs glyphs through a deep network and records, for each hidden unit, which of them excite it
 * most and which letters its output weights favour. The overload for glyphs prepares inputs,
 * letters and paths as parallel vectors and hands the first two to the overload for inputs, which
 * does the search. That one makes a single pass over the inputs, gathering counts, sums and a
 * short sorted list for each unit, and afterwards fills in means, letters and the inputs worth
 * keeping. A sample number is the place in the vector of inputs, and letters, paths and kept
 * inputs are all indexed by it.
 */
#include "lessons/HiddenUnits.h"

#include "lessons/NetworkMaps.h"
#include "letters/Alphabet.h"
#include "network/DeepNetwork.h"
#include "platform/Exception.h"

#include <algorithm>
#include <cmath>

namespace {

using Net = TDeepNet;

// Whether a goes before b among a unit's strongest: the greater output, and
// of equal outputs the earlier glyph.
bool stronger(const THiddenExample &a, const THiddenExample &b)
{
    // Sorting by this needs responses that are not NaN; FindHiddenUnits drops those before
    // offering.
    return a.response != b.response ? a.response > b.response : a.sample < b.sample;
}

// Puts example among strongest, kept sorted and at most top long.
void offer(std::vector<THiddenExample> &strongest, const THiddenExample &example, int top)
{
    if (top <= 0)
        return;
    // Once the list is full, a newcomer must beat its last entry. With top 3 and outputs 5, 4, 4,
    // a later glyph giving 4 is turned away, as the earlier one wins a tie.
    if (int(strongest.size()) == top && !stronger(example, strongest.back()))
        return;
    // The list may be one too long for a moment; the weakest entry then drops off the end.
    strongest.insert(std::upper_bound(strongest.begin(), strongest.end(), example, stronger), example);
    if (int(strongest.size()) > top)
        strongest.pop_back();
}

// The unit's weights to the outputs: the greatest positive ones and the
// most negative.
void readOutgoing(const Net &net, int unit, int topLetters, THiddenUnit &result)
{
    // A unit's weights to all the outputs lie side by side, so w[o] is its weight to letter o + 1.
    const float *w = net.Parameters().data() + Net::OutputWeights + unit * Net::Outputs;
    std::vector<THiddenLetter> letters;
    for (int o = 0; o < Net::Outputs; ++o) {
        const double weight = w[o];
        if (weight > 0.0)
            letters.push_back({o + 1, weight});
        // lowers starts with weight 0, so just a negative weight can replace it, and the strict
        // comparison keeps the earlier letter among equals.
        if (weight < result.lowers.weight)
            result.lowers = {o + 1, weight};
    }
    // A stable sort, because letters were added in order and equal weights must stay that way.
    std::stable_sort(letters.begin(), letters.end(),
                     [](const THiddenLetter &a, const THiddenLetter &b) { return a.weight > b.weight; });
    if (int(letters.size()) > topLetters)
        letters.resize(std::size_t(std::max(0, topLetters)));
    result.raises = std::move(letters);
}

} // namespace

// When no glyph was looked at, all the units present count as silent; without a network there are
// none and the result is 0.
int THiddenUnits::Silent() const
{
    return int(std::count_if(units.begin(), units.end(), [](const THiddenUnit &unit) { return unit.fired == 0; }));
}

THiddenUnits FindHiddenUnits(const TDeepNet &net, const std::vector<TDeepNet::TInputs> &inputs,
                             const std::vector<int> &letters, int top, int topLetters,
                             const THiddenUnitsProgress &progress, const std::atomic<bool> *stop)
{
    THiddenUnits found;
    if (!net.Exists())
        return found;
    found.units.resize(Net::Hidden);
    std::vector<double> sums(Net::Hidden, 0.0);
    // Activations are 70 kB: on the heap, as a worker's stack may be small.
    auto activations = std::make_unique<Net::Activations>();
    const int total = int(inputs.size());
    for (int n = 0; n < total; ++n) {
        // Tested before the glyph is run, so looked counts whole glyphs and the figures of all
        // units cover the same ones.
        if (stop && stop->load()) {
            found.stopped = true;
            break;
        }
        net.Forward(inputs[std::size_t(n)], *activations);
        for (int h = 0; h < Net::Hidden; ++h) {
            const double response = activations->hidden[std::size_t(h)];
            // A NaN fires nothing: it is neither above 0 nor comparable.
            if (!(response > 0.0) || !std::isfinite(response))
                continue;
            THiddenUnit &unit = found.units[std::size_t(h)];
            ++unit.fired;
            sums[std::size_t(h)] += response;
            offer(unit.strongest, {n, response}, top);
        }
        found.looked = n + 1;
        if (progress)
            progress(n + 1, total);
    }
    // letters may be shorter than what was looked at, or longer after a stop; it is cut or filled
    // with 0 so that each sample has an entry.
    found.letters.assign(letters.begin(), letters.begin() + std::min<std::ptrdiff_t>(letters.size(), found.looked));
    found.letters.resize(std::size_t(found.looked), 0);
    found.inputs.resize(std::size_t(found.looked));
    for (int h = 0; h < Net::Hidden; ++h) {
        THiddenUnit &unit = found.units[std::size_t(h)];
        // Divided by all the glyphs looked at, not by those that fired: outputs 0, 2 and 4 give
        // fired 2 and a mean of 2.
        unit.meanResponse = found.looked > 0 ? sums[std::size_t(h)] / found.looked : 0.0;
        readOutgoing(net, h, topLetters, unit);
        for (const THiddenExample &example : unit.strongest) {
            std::vector<float> &kept = found.inputs[std::size_t(example.sample)];
            // One glyph may be among the strongest of several units; its inputs are copied the
            // first time and shared by sample number.
            if (kept.empty())
                kept.assign(inputs[std::size_t(example.sample)].begin(), inputs[std::size_t(example.sample)].end());
        }
    }
    return found;
}

THiddenUnits FindHiddenUnits(const TDeepNetwork &network, const std::vector<TLabelledGlyph> &glyphs, int top,
                             int topLetters, const THiddenUnitsProgress &progress, const std::atomic<bool> *stop)
{
    std::vector<TDeepNet::TInputs> inputs;
    std::vector<int> letters;
    std::vector<QString> paths;
    inputs.reserve(glyphs.size());
    for (const TLabelledGlyph &glyph : glyphs) {
        // As Recognize would: a glyph of more pixels than inputs is none the
        // network reads.
        if (qint64(glyph.glyph.Width()) * glyph.glyph.Height() > Net::Side * Net::Side)
            continue;
        try {
            // This may throw, and it comes before the letter and path are added, so a refused
            // glyph leaves no entry in any of the three vectors. If the second of three glyphs is
            // refused, the third becomes sample 1.
            inputs.push_back(network.InputsOf(glyph.glyph));
        } catch (const Exception &) {
            continue;
        }
        letters.push_back(glyph.letterClass);
        paths.push_back(glyph.path);
    }
    THiddenUnits found = FindHiddenUnits(network.Net(), inputs, letters, top, topLetters, progress, stop);
    // After a stop fewer samples were looked at than prepared; the paths are cut to match.
    paths.resize(std::size_t(found.looked));
    found.paths = std::move(paths);
    return found;
}

QString RaisedLettersText(const THiddenUnit &unit)
{
    QStringList parts;
    for (const THiddenLetter &letter : unit.raises)
        // A letter and its weight stay on one line.
        parts << QStringLiteral("%1\u00A0%2").arg(LetterText(letter.letterClass), SumText(letter.weight));
    return parts.join(QStringLiteral(", "));
}
