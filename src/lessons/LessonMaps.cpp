/*
 * Turns the reasons for an answer, or one teaching step, into maps of numbers and the Russian
 * lines that explain them. WhyMaps and StepMaps are the two entries: each chooses a layout by the
 * kind of network, builds its maps with diverging or ink, and sets their common scale with
 * shareScale once the last map is in place. MapDescription later puts a finished map into words,
 * and GlyphInk makes inputs out of a glyph's pixels. Nothing is kept between calls, so each result
 * depends on its arguments and the interface language alone.
 */
#include "lessons/LessonMaps.h"

#include "letters/Alphabet.h"
#include "network/DeepNet.h"
#include "platform/NumberText.h"

#include <QCoreApplication>
#include <QColor>
#include <QObject>

#include <algorithm>
#include <cmath>

namespace {

// The length of a square map's values, stored row by row. It also limits what GlyphInk writes and
// which neurons pixelMaps gives a pixel.
constexpr std::size_t Inputs = TValueMap::Side * TValueMap::Side;
constexpr int DeepHidden = TDeepNet::Hidden;

// Turns an index into a row-by-row map into its place: with width 32, index 70 is x = 70 % 32 = 6,
// y = 70 / 32 = 2. The width divides, so it must not be 0.
QString at(int n, int width = TValueMap::Side)
{
    return QCoreApplication::translate("Lessons", "x=%1, y=%2").arg(n % width).arg(n / width);
}

// Leaves the scale and the diverging flag as TValueMap sets them; a map made here gets its final
// scale from shareScale.
TValueMap diverging(const QString &title, std::vector<double> values)
{
    TValueMap map;
    map.title = title;
    map.values = std::move(values);
    return map;
}

// For levels of ink, which have no sign to show in two colours. It copies the values, as the
// caller still owns the inputs.
TValueMap ink(const QString &title, const std::vector<double> &values)
{
    TValueMap map = diverging(title, values);
    map.diverging = false;
    return map;
}

// One scale for the diverging maps from first on, so that they compare.
double shareScale(std::vector<TValueMap> &maps, std::size_t first)
{
    // The values of all the maps are pooled before the scale is taken, so the largest magnitude in
    // one of them tones down the others too. A caller with an ink map in front passes first = 1 to
    // keep it out of the pool. With no maps to share, the count passed on is 0.
    std::vector<double> all;
    for (std::size_t i = first; i < maps.size(); ++i)
        all.insert(all.end(), maps[i].values.begin(), maps[i].values.end());
    const double scale = SymmetricScale(all.data(), all.size());
    for (std::size_t i = first; i < maps.size(); ++i)
        maps[i].scale = scale;
    return scale;
}

// 0 for an empty list. StepMaps uses the sign of this sum, MapDescription its value.
double total(const std::vector<double> &values)
{
    double sum = 0.0;
    for (double value : values)
        sum += value;
    return sum;
}

// The pixel network has a neuron for each pixel but only the first 33 stand for letters, so
// LetterText is asked only within that range.
QString neuronName(int neuron)
{
    return neuron >= 1 && neuron <= 33 ? QCoreApplication::translate("Lessons", "нейрон %1, буква %2").arg(neuron).arg(LetterText(neuron))
                                       : QCoreApplication::translate("Lessons", "нейрон %1, не буква").arg(neuron);
}

// Neuron n of the pixel network sees pixel n − 1: neuron 34 sees pixel 33, which is x=1, y=1. For
// an empty pixel the sum of weights is left out, because an input of 0 cancels whatever the
// weights are.
QString pixelLine(const QString &place, const TNeuronReason &reason)
{
    const int pixel = reason.neuron - 1;
    const QString head = QCoreApplication::translate("Lessons", "%1 — %2: точка %3").arg(place, neuronName(reason.neuron), at(pixel));
    if (!reason.ink)
        return QCoreApplication::translate("Lessons", "%1 пустая, вход 0 → выход %2.").arg(head, OutputText(reason.output));
    return QCoreApplication::translate("Lessons", "%1 закрашена, сумма весов %2 → выход %3.").arg(head, SumText(reason.sum), OutputText(reason.output));
}

// The order of the maps is fixed: the input first, then the winner, the runner-up and their
// difference.
TWhyMaps wholeMaps(const TReasons &reasons, const std::vector<double> &inputs)
{
    TWhyMaps why;
    const QString first = LetterText(reasons.winner.neuron), second = LetterText(reasons.runnerUp.neuron);
    why.maps.push_back(ink(QCoreApplication::translate("Lessons", "вход сети"), inputs));
    why.maps.push_back(diverging(QCoreApplication::translate("Lessons", "%1: вес × вход").arg(first), reasons.winner.products));
    why.maps.push_back(diverging(QCoreApplication::translate("Lessons", "%1: вес × вход").arg(second), reasons.runnerUp.products));
    why.maps.push_back(diverging(QCoreApplication::translate("Lessons", "%1 − %2").arg(first, second), reasons.difference));
    // Starts at 1 because map 0 holds ink, not contributions. It must follow the last push_back,
    // or a map added later would keep a scale of its own.
    why.scale = shareScale(why.maps, 1);
    // Where a line has two wordings, the choice is made first and the arguments are filled in
    // afterwards, so both wordings need the same placeholders in the same order. runnerUpChosen
    // alters the words only, not the figures.
    why.lines << QCoreApplication::translate("Lessons", "Ответ — %1: сумма вкладов %2 → выход %3.")
                     .arg(first, SumText(reasons.winner.sum), OutputText(reasons.winner.output))
              << (reasons.runnerUpChosen ? QCoreApplication::translate("Lessons", "Для сравнения — %1: сумма вкладов %2 → выход %3.")
                                         : QCoreApplication::translate("Lessons", "Второй — %1: сумма вкладов %2 → выход %3."))
                     .arg(second, SumText(reasons.runnerUp.sum), OutputText(reasons.runnerUp.output))
              << QCoreApplication::translate("Lessons", "Разница %1 − %2: %3. Оранжевые точки голосуют за %1, синие — за %2.")
                     .arg(first, second, SumText(reasons.winner.sum - reasons.runnerUp.sum))
              << QCoreApplication::translate("Lessons", "Вклад точки = вес × вход; сумма вкладов всех 1024 точек и есть то, "
                             "что нейрон буквы пропускает через сигмоиду.");
    return why;
}

// Shows the weights themselves, not weight × input: a pixel's neuron has the same input on all its
// weights, so the products would be either the weights again or all 0. The weight vectors come
// from the caller, and when left out their maps have no values.
TWhyMaps pixelMaps(const TReasons &reasons, const std::vector<double> &inputs, const std::vector<double> &winnerWeights,
                   const std::vector<double> &runnerUpWeights)
{
    TWhyMaps why;
    why.maps.push_back(ink(QCoreApplication::translate("Lessons", "рисунок"), inputs));
    why.maps.push_back(diverging(QCoreApplication::translate("Lessons", "веса нейрона %1").arg(reasons.winner.neuron), winnerWeights));
    why.maps.push_back(diverging(QCoreApplication::translate("Lessons", "веса нейрона %1").arg(reasons.runnerUp.neuron), runnerUpWeights));
    why.scale = shareScale(why.maps, 1);
    // From a neuron's number, counted from 1, to its pixel, counted from 0: 1024 gives 1023, while
    // 0 or 1025 gives -1, which marks no pixel.
    auto pixel = [](int neuron) { return neuron >= 1 && neuron <= int(Inputs) ? neuron - 1 : -1; };
    why.winnerPixel = pixel(reasons.winner.neuron);
    why.runnerUpPixel = pixel(reasons.runnerUp.neuron);
    why.lines << pixelLine(QCoreApplication::translate("Lessons", "Ответ"), reasons.winner)
              << pixelLine(reasons.runnerUpChosen ? QCoreApplication::translate("Lessons", "Для сравнения") : QCoreApplication::translate("Lessons", "Второй"), reasons.runnerUp);
    // An empty pixel gives sum 0 and sigmoid(0) = 50%, so a neuron of an empty pixel can win only
    // when no inked one exceeds that. The line states this rule and how ties are broken.
    if (!reasons.winner.ink)
        why.lines << QCoreApplication::translate("Lessons", "Ни один нейрон закрашенной точки не дал больше 50%, поэтому побеждает нейрон пустой "
                                 "точки, из равных — с меньшим номером.");
    why.lines << PixelAnswerSentence();
    // The maps show 1024 weights although one input differs: every input of
    // a pixel's neuron is that one pixel.
    why.lines << QCoreApplication::translate(
        "Lessons", "На картах все 1024 веса нейрона, но все его входы — одна и та же его точка: каждый вес "
                   "умножается на неё, и значит только сумма весов.");
    return why;
}

// Only the last layer is drawn, from the first entry of changes; the other layers appear as one
// number each. Without changes the lines still come, just with no map.
void deepStepLines(const TTeachingStep &step, TStepMaps &result)
{
    if (!step.changes.empty()) {
        TValueMap map = diverging(QCoreApplication::translate("Lessons", "сдвиг весов последнего слоя"), step.changes[0]);
        // This map is not square like the glyph maps: one row per letter, one column per hidden
        // neuron. Value DeepHidden is thus row 1, column 0, the first weight of the second letter.
        // Both sizes must agree with the order in which the step stores the weights.
        map.width = DeepHidden;
        map.height = LetterCount;
        result.maps.push_back(std::move(map));
    }
    result.lines << QCoreApplication::translate("Lessons", "Карта — веса последнего слоя: строка — буква (сверху А, снизу Я), "
                                "столбец — один из %1 нейронов скрытого слоя. Оранжевое — вес вырос, синее — уменьшился.")
                        .arg(DeepHidden)
                 << QCoreApplication::translate("Lessons", "Сдвиг = −скорость × (выход − цель) × выход скрытого нейрона, "
                                "с долей прошлых сдвигов (инерцией); изменились веса букв: %1.")
                        .arg(step.moved.size());
    // The sentence names exactly four layers, so any other count leaves it out. Three significant
    // digits keep very small shifts readable, where a fixed number of decimals could show them as
    // 0.
    if (step.layerShifts.size() == 4)
        result.lines << QCoreApplication::translate("Lessons", "Наибольший сдвиг в слоях: свёртка 1 — %1, свёртка 2 — %2, "
                                    "скрытый слой — %3, последний слой — %4.")
                            .arg(NumberLocale().toString(step.layerShifts[0], 'g', 3), NumberLocale().toString(step.layerShifts[1], 'g', 3),
                                 NumberLocale().toString(step.layerShifts[2], 'g', 3), NumberLocale().toString(step.layerShifts[3], 'g', 3));
}

} // namespace

// One scan finds the places of the extremes and counts the signs. Values that are no number are
// passed over but still belong to the total at the end: 0.5, NaN, −0.2, 0, 0.5 gives the greatest
// at 0, the least at 2, and "2 above, 1 below, of 5".
QString MapDescription(const TValueMap &map, bool withSum)
{
    int most = -1, least = -1, above = 0, below = 0;
    for (int n = 0; n < int(map.values.size()); ++n) {
        const double value = map.values[std::size_t(n)];
        if (std::isnan(value))
            continue;
        // The index -1 means no number has been met yet. The strict comparison keeps the first of
        // equal values, so the place named does not depend on later repeats.
        if (most < 0 || value > map.values[std::size_t(most)])
            most = n;
        if (least < 0 || value < map.values[std::size_t(least)])
            least = n;
        above += value > 0.0;
        below += value < 0.0;
    }
    QString text = map.title + QStringLiteral(". ");
    // Reached with an empty map or one holding no numbers; returning here keeps the index -1 from
    // being used below.
    if (most < 0)
        return text + QCoreApplication::translate("Lessons", "Значений нет.");
    if (withSum)
        text += QCoreApplication::translate("Lessons", "Сумма %1. ").arg(SumText(total(map.values)));
    // The width is raised to at least 1 because at() divides by it.
    text += QCoreApplication::translate("Lessons", "Наибольшее %1 в точке %2, наименьшее %3 в точке %4. ")
                .arg(DecimalText(map.values[std::size_t(most)], 3), at(most, std::max(1, map.width)),
                     DecimalText(map.values[std::size_t(least)], 3), at(least, std::max(1, map.width)));
    text += QCoreApplication::translate("Lessons", "Больше нуля %1, меньше нуля %2 из %3.").arg(above).arg(below).arg(map.values.size());
    return text;
}

// Fixed text that reads no network. It rests on sigmoid(0) = 0.5: an input of 0 makes the sum 0
// whatever the weights have learnt.
QString PixelAnswerSentence()
{
    return QCoreApplication::translate("Lessons", "Почему почти любой рисунок получает один и тот же ответ: каждый нейрон этой сети видит только "
                       "свою точку. У нейрона пустой точки выход всегда 50%, у нейрона закрашенной — сигмоида суммы его "
                       "весов; рисунок целиком не видит никто. Побеждает закрашенная точка с самой большой суммой весов, "
                       "если её выход больше 50%, а иначе первая пустая точка, какую бы букву ни нарисовали.");
}

// Reasons that are not known give an empty result: no maps, no lines, both pixels -1. The
// whole-glyph kind ignores the two weight vectors; other kinds go to pixelMaps.
TWhyMaps WhyMaps(const TReasons &reasons, const std::vector<double> &inputs, const std::vector<double> &winnerWeights,
                 const std::vector<double> &runnerUpWeights)
{
    if (!reasons.known)
        return TWhyMaps();
    if (reasons.kind == TNetKind::Whole)
        return wholeMaps(reasons, inputs);
    return pixelMaps(reasons, inputs, winnerWeights, runnerUpWeights);
}

// Each kind of network adds its own maps and lines between a common first line and common closing
// lines on the taught letter's output and sum.
TStepMaps StepMaps(const TTeachingStep &step)
{
    TStepMaps result;
    const QString taught = LetterText(step.letterClass);
    result.lines << QCoreApplication::translate("Lessons", "Рисунок выучен один раз как «%1».").arg(taught);
    if (step.kind == TNetKind::Whole) {
        int stronger = 0;
        // moved[i] names the letter whose shifts are changes[i], so the two lists are walked
        // together and the shorter one ends the loop.
        for (std::size_t i = 0; i < step.moved.size() && i < step.changes.size(); ++i) {
            const int k = step.moved[i];
            // With inputs that are not negative, all shifts of one neuron have the sign of target
            // − output, so the sign of their sum tells the direction: 0.02, 0 and 0.01 add up to
            // 0.03, an arrow up. A sum of exactly 0 counts as down.
            const bool up = total(step.changes[i]) > 0.0;
            stronger += up;
            result.maps.push_back(diverging(LetterText(k) + (up ? QStringLiteral(" ↑") : QStringLiteral(" ↓")), step.changes[i]));
        }
        // The weakened letters are what remains of the moved ones: 5 moved and 1 strengthened
        // leaves 4.
        result.lines << QCoreApplication::translate("Lessons", "Изменились веса букв: %1; усилены у %2, ослаблены у %3. "
                                    "Оранжевое — вес вырос, синее — уменьшился.")
                            .arg(step.moved.size())
                            .arg(stronger)
                            .arg(int(step.moved.size()) - stronger)
                     << QCoreApplication::translate("Lessons", "Сдвиг веса = скорость × (цель − выход) × вход: "
                                    "там, где вход 0, вес не меняется.");
    } else if (step.kind == TNetKind::Deep) {
        deepStepLines(step, result);
    } else {
        // One map serves all the neurons here: since all weights of a neuron shift alike, one
        // value per pixel is enough.
        if (!step.changes.empty())
            result.maps.push_back(diverging(QCoreApplication::translate("Lessons", "сдвиг весов нейрона точки"), step.changes[0]));
        result.lines << QCoreApplication::translate("Lessons", "Изменились веса нейронов: %1. Каждый видит свою точку, и все его веса "
                                    "сдвигаются одинаково; на карте у точки — сдвиг её нейрона.")
                            .arg(step.moved.size());
        // Asks whether the neuron numbered as the taught letter is among the moved ones; others
        // may have changed while it did not.
        const bool moved = std::find(step.moved.begin(), step.moved.end(), step.letterClass) != step.moved.end();
        // The letters' pixels are the first 33 of the glyph: class 5 sees x=4, y=0, and class 33
        // sees x=0, y=1. Both wordings take the letter and the place in that order.
        result.lines << (moved ? QCoreApplication::translate("Lessons", "Нейрон буквы %1 видит точку %2; шаг его изменил.")
                               : QCoreApplication::translate("Lessons", "Нейрон буквы %1 видит только точку %2, и шаг его не изменил: "
                                             "его точка пустая (вход 0) или выход уже равен цели."))
                            .arg(taught, at(step.letterClass - 1));
    }
    // Counts from map 0, as every map of a step holds shifts and none holds ink.
    result.scale = shareScale(result.maps, 0);
    // A class of 0 would wrap round to a huge index, which fails the size checks below, so the
    // lines are left out instead of reading outside the vectors.
    const std::size_t k = std::size_t(step.letterClass - 1);
    if (k < step.outputsBefore.size() && k < step.outputsAfter.size())
        result.lines << QCoreApplication::translate("Lessons", "Выход %1: был %2, стал %3.")
                            .arg(taught, OutputText(step.outputsBefore[k]), OutputText(step.outputsAfter[k]));
    // The deep network's outputs come from a softmax over all its scores, the other kinds' from a
    // sigmoid of one sum, hence the two names for the figure. Missing sums drop the line.
    if (k < step.sumsBefore.size() && k < step.sumsAfter.size())
        result.lines << (step.kind == TNetKind::Deep ? QCoreApplication::translate("Lessons", "Счёт %1 до softmax: был %2, стал %3.")
                                                     : QCoreApplication::translate("Lessons", "Сумма %1 до сигмоиды: была %2, стала %3."))
                            .arg(taught, SumText(step.sumsBefore[k]), SumText(step.sumsAfter[k]));
    return result;
}

// Any colour but white counts as full ink. Pixels are written one after another with no padding
// between rows, so index and place agree only for a glyph as wide as the map: there (3, 2) goes to
// 2 × 32 + 3 = 67. A smaller glyph leaves zeros at the end, and pixels past the limit are dropped.
std::vector<double> GlyphInk(const TBitmap &glyph)
{
    std::vector<double> inputs(Inputs, 0.0);
    std::size_t n = 0;
    for (int y = 0; y < glyph.Height(); ++y)
        for (int x = 0; x < glyph.Width() && n < Inputs; ++x, ++n)
            inputs[n] = glyph.Pixel(x, y) != clWhite ? 1.0 : 0.0;
    return inputs;
}
