/*
 * Writes out the arithmetic behind one pixel of a network map as text with the numbers put in. The
 * work has two stages: WhyArithmetic and StepArithmetic copy what is needed out of a network state
 * or a teaching step and check its sizes, then WhyCalculation and StepCalculation turn a map and a
 * pixel into a heading and lines. Kind Deep in the copied data means there is nothing to work out,
 * and the result is then just a note. Neurons and letters count from 1 while pixels and vector
 * places count from 0, so lookups shift by one. A missing value is carried as NaN and printed as a
 * dash.
 */
#include "lessons/HandArithmetic.h"

#include "letters/Alphabet.h"
#include "lessons/NetworkMaps.h"
#include "platform/NumberText.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace
{

// Weights of one neuron, and so the distance between two neurons' first weights in a flat weight
// vector; it equals Side × Side, one weight for each pixel.
constexpr int Row = 1024;
constexpr int Side = 32;

// The decimals a line's figures are printed with: three significant digits
// of the smallest figure that is not 0, and never fewer than four decimals,
// so that a change of a millionth still shows rather than reading 0.
int decimalsFor(std::initializer_list<double> figures)
{
    // 0 stands for "no figure yet", which is free to use because zeros are skipped. NaN and
    // infinities are skipped too, so a missing value does not upset the decimals of the others.
    double least = 0.0;
    for (double figure : figures)
        if (std::isfinite(figure) && figure != 0.0 && (least == 0.0 || std::abs(figure) < least))
            least = std::abs(figure);
    if (least == 0.0)
        return 4;
    // The place of the first significant digit gives the count: for 0.00123 log10 is about −2.9,
    // its floor −3, and 2 + 3 = 5 decimals print all three digits. For 0.5 the formula gives 3,
    // raised to 4; for 5e-11 it gives 13, cut to 12.
    return std::clamp(2 - int(std::floor(std::log10(least))), 4, 12);
}

// value rounded to decimals, with a true minus sign; "—" for no number.
QString fig(double value, int decimals)
{
    if (!std::isfinite(value))
        return QStringLiteral("—");
    QString text = DecimalText(value, decimals);
    if (text.startsWith(u'-'))
        text.replace(0, 1, QChar(0x2212));
    return text;
}

// A factor after the first: a negative one in brackets.
QString factor(double value, int decimals)
{
    const QString text = fig(value, decimals);
    // The test looks for the sign that fig puts in, U+2212 and not the hyphen, so the two
    // functions must change together.
    return text.startsWith(QChar(0x2212)) ? u'(' + text + u')' : text;
}

// An input or target that is a whole number is printed as one: 0 and 1 are
// exact, and read as "empty" and "ink" at a glance.
QString whole(double value, int decimals)
{
    // NaN is not equal to itself, so it fails the first test and reaches fig, which prints the
    // dash.
    return value == std::floor(value) && std::abs(value) < 1e6 ? fig(value, 0) : fig(value, decimals);
}

// Pixels run row by row from the top left, 32 to a row: pixel 40 is x=8, y=1.
QString place(int pixel)
{
    return QCoreApplication::translate("Lessons", "x=%1, y=%2").arg(pixel % Side).arg(pixel / Side);
}

QString letterName(int neuron)
{
    return neuron >= 1 && neuron <= LetterCount ? LetterText(neuron) : QString();
}

QString pixelNeuronName(int neuron)
{
    return neuron >= 1 && neuron <= LetterCount
               ? QCoreApplication::translate("HandArithmetic", "Нейрон %1 (буква %2)").arg(neuron).arg(LetterText(neuron))
               : QCoreApplication::translate("HandArithmetic", "Нейрон %1 (не буква)").arg(neuron);
}

// "σ(s) = 1 / (1 + e^(−s)) = 1 / (1 + e^(−2,0000)) = 0,8808 (88,1%)".
QString sigmoidLine(const QString &who, double sum, double output, int d)
{
    return QCoreApplication::translate("HandArithmetic", "%1выход = 1 / (1 + e^(−s)) = 1 / (1 + e^(%2)) = %3 (%4)")
        .arg(who, fig(-sum, d), fig(output, d), OutputText(output));
}

// Lets a calculation go on when a value is missing: the NaN passes through products and sums and
// ends as a dash. An index made from neuron 0 wraps round to a huge unsigned number and is caught
// here as well.
double at(const std::vector<double> &values, std::size_t i)
{
    return i < values.size() ? values[i] : std::nan("");
}

// available keeps its default of false, which is how a caller tells this note from a worked
// calculation.
THandCalculation unavailable(const QString &why)
{
    THandCalculation calculation;
    calculation.heading = why;
    return calculation;
}

QString deepNote()
{
    return QCoreApplication::translate("HandArithmetic",
                                       "У глубокой сети расчёта по точкам нет: её страницы показывают только оценки.");
}

// Whole-glyph kind: the pixel's term in each of the two letters' sums.
THandCalculation wholeWhy(const TWhyArithmetic &a, int pixel)
{
    THandCalculation c;
    c.available = true;
    const double input = at(a.inputs, std::size_t(pixel));
    c.heading =
        QCoreApplication::translate("HandArithmetic", "Точка %1: вход %2").arg(place(pixel), whole(input, decimalsFor({input})));
    const int letters[2] = {a.winner, a.runnerUp};
    double weights[2], products[2];
    for (int k = 0; k < 2; ++k) {
        // Neuron by neuron, 1024 weights each: letter 2 at pixel 5 is found at 1 × 1024 + 5 =
        // 1029.
        weights[k] = at(a.weights, std::size_t(letters[k] - 1) * Row + std::size_t(pixel));
        products[k] = weights[k] * input;
    }
    // Taken from the unrounded products; fig rounds the result on its own.
    const double difference = products[0] - products[1];
    // One count of decimals for the three lines, so that the products
    // subtracted are those printed above.
    const int d = decimalsFor({weights[0], weights[1], input, products[0], products[1], difference});
    for (int k = 0; k < 2; ++k)
        c.lines << QCoreApplication::translate("HandArithmetic", "%1: вес × вход = %2 × %3 = %4")
                       .arg(letterName(letters[k]), fig(weights[k], d), factor(input, d), fig(products[k], d));
    c.lines << QCoreApplication::translate("HandArithmetic", "%1 − %2: %3 − %4 = %5")
                   .arg(letterName(a.winner), letterName(a.runnerUp), fig(products[0], d), factor(products[1], d),
                        fig(difference, d));
    // The pixel's term is one of 1024, so the full sums follow to show what the sigmoid is given.
    // They use four decimals of their own, since d is fitted to single terms, which may be far
    // smaller.
    for (int letter : {a.winner, a.runnerUp}) {
        const double sum = at(a.sums, std::size_t(letter - 1));
        c.lines << QCoreApplication::translate("HandArithmetic", "%1: s = сумма вкладов всех 1024 точек = %2")
                       .arg(letterName(letter), fig(sum, 4))
                << sigmoidLine(letterName(letter) + QStringLiteral(": "), sum, at(a.outputs, std::size_t(letter - 1)), 4);
    }
    return c;
}

// Pixel network: neuron's sum of weight × input with the term at place
// term (0..1023) picked out; every input holds the neuron's one pixel.
THandCalculation pixelWhy(const TWhyArithmetic &a, int neuron, int term)
{
    THandCalculation c;
    c.available = true;
    // Place of the neuron's weight 1; its other weights follow it up to first + Row - 1.
    const std::size_t first = std::size_t(neuron - 1) * Row;
    const double input = at(a.inputs, std::size_t(neuron - 1));
    const double weight = at(a.weights, first + std::size_t(term));
    const double w1 = at(a.weights, first), w2 = at(a.weights, first + 1), wLast = at(a.weights, first + Row - 1);
    const double sum = at(a.sums, std::size_t(neuron - 1));
    // The neuron sees one pixel, the one numbered neuron - 1, whichever weight was picked by term.
    // For neuron 5 and term 40 the heading names x=4, y=0 and the lines work out weight 41.
    c.heading =
        QCoreApplication::translate("HandArithmetic", "%1 видит точку %2").arg(pixelNeuronName(neuron), place(neuron - 1));
    c.lines << (input == 0.0 ? QCoreApplication::translate("HandArithmetic", "Точка пустая: все 1024 входа нейрона = 0")
                : input == 1.0 ? QCoreApplication::translate("HandArithmetic", "Точка закрашена: все 1024 входа нейрона = 1")
                               : QCoreApplication::translate("HandArithmetic", "Все 1024 входа нейрона = %1").arg(fig(input, 4)));
    const int d = decimalsFor({weight, weight * input});
    c.lines << QCoreApplication::translate("HandArithmetic", "вес %1 × вход = %2 × %3 = %4")
                   .arg(term + 1)
                   .arg(fig(weight, d), whole(input, d), fig(weight * input, d));
    // The sum's line shows three sample weights, which may differ in size from the picked one, so
    // it gets its own count of decimals, and the sigmoid's line repeats the sum with the same
    // count.
    const int ds = decimalsFor({w1, w2, wLast});
    // One call of arg fills all the places at once, and %3, the shared input, is put in at each of
    // its four occurrences.
    c.lines << QCoreApplication::translate(
                   "HandArithmetic",
                   "s = вес 1 × вход + вес 2 × вход + … + вес 1024 × вход = %1 × %3 + %2 × %3 + … + %4 × %3 = %5")
                   .arg(fig(w1, ds), factor(w2, ds), whole(input, ds), factor(wLast, ds), fig(sum, ds));
    c.lines << sigmoidLine(QString(), sum, at(a.outputs, std::size_t(neuron - 1)), ds);
    return c;
}

// The sum neuron forms of inputs, as TNeuron::Output forms it: each step in
// extended precision, rounded to a double.
double neuronSum(const double *weights, const double *inputs, bool oneInput)
{
    double sum = +0.0;
    // The order of the terms and the rounding to double after each one affect the last bits, so
    // reordering the loop or keeping a wider running sum would give a sum unlike the neuron's.
    // With oneInput the single value at inputs is used for all weights, and nothing past it is
    // read.
    for (int i = 0; i < Row; ++i)
        sum = double(static_cast<long double>(inputs[oneInput ? 0 : i]) * weights[i] + sum);
    return sum;
}

// What a step's neuron saw: its target, its input and its output before
// the step, the output to decimals d.
QStringList stepSeen(const TStepArithmetic &a, int neuron, double input, double output, int d)
{
    QStringList lines;
    const bool pixelKind = a.kind == TNetKind::Pixel;
    const QString taught = LetterText(a.letterClass);
    // The target is 1 for the neuron numbered as the taught letter and 0 for the others, the same
    // rule StepCalculation uses for its figures.
    if (neuron == a.letterClass)
        lines << QCoreApplication::translate("HandArithmetic", "Цель 1: учили «%1»").arg(taught);
    else if (pixelKind)
        lines << QCoreApplication::translate("HandArithmetic", "Цель 0: учили «%1», цель 1 только у нейрона %2")
                       .arg(taught)
                       .arg(a.letterClass);
    else
        lines << QCoreApplication::translate("HandArithmetic", "Цель 0: учили «%1», а не эту букву").arg(taught);
    // Sums before the step are kept for the whole-glyph kind alone, so the pixel network's line
    // gives the output without its sum.
    if (pixelKind)
        lines << QCoreApplication::translate("HandArithmetic", "Вход %1 (точка %2); выход до шага %3")
                       .arg(whole(input, 4),
                            input == 0.0 ? QCoreApplication::translate("HandArithmetic", "пустая")
                                         : QCoreApplication::translate("HandArithmetic", "закрашена"),
                            fig(output, d));
    else
        lines << QCoreApplication::translate("HandArithmetic", "Вход %1; выход до шага = σ(%2) = %3")
                       .arg(whole(input, 4), fig(at(a.sumsBefore, std::size_t(neuron - 1)), 4), fig(output, d));
    return lines;
}

} // namespace

QString THandCalculation::Text() const
{
    // The heading goes first, so a result without lines gives the heading alone, with no line end
    // after it.
    QStringList all = lines;
    all.prepend(heading);
    return all.join(u'\n');
}

QString HandCalculationHint()
{
    return QCoreApplication::translate("HandArithmetic", "Наведите мышь на точку карты: здесь появится её расчёт с числами сети. "
                                                         "Щелчок оставляет расчёт на месте до щелчка по другой точке.");
}

TWhyArithmetic WhyArithmetic(const TReasons &reasons, const TNetworkState &state, std::vector<double> weights,
                             std::vector<double> inputs)
{
    TWhyArithmetic a;
    // Returned as it stands, a has kind Deep, which makes WhyCalculation answer with a note.
    if (!reasons.known || state.kind == TNetKind::Deep)
        return a;
    a.kind = state.kind;
    a.winner = reasons.winner.neuron;
    a.runnerUp = reasons.runnerUp.neuron;
    const bool pixel = state.kind == TNetKind::Pixel;
    // The pixel network's weights and inputs come from the caller and are moved in; the other kind
    // ignores both arguments and copies from state.
    a.weights = pixel ? std::move(weights) : state.letterWeights;
    a.inputs = pixel ? std::move(inputs) : state.inputs;
    a.outputs = pixel ? state.outputs : state.letterOutputs;
    const std::size_t neurons = a.outputs.size();
    // The loop below reads through raw pointers with no bounds check, so the sizes must agree
    // first: 1024 weights a neuron, and one input a neuron for the pixel network or 1024 shared
    // ones otherwise. On a mismatch the vectors stay filled, so readers must go by kind.
    if (a.weights.size() != neurons * Row || a.inputs.size() != (pixel ? neurons : std::size_t(Row))) {
        a.kind = TNetKind::Deep;
        return a;
    }
    for (std::size_t n = 0; n < neurons; ++n)
        a.sums.push_back(neuronSum(a.weights.data() + n * Row, pixel ? &a.inputs[n] : a.inputs.data(), pixel));
    return a;
}

THandCalculation WhyCalculation(const TWhyArithmetic &arithmetic, int map, int pixel)
{
    if (arithmetic.kind == TNetKind::Deep)
        return unavailable(deepNote());
    if (pixel < 0 || pixel >= Row)
        return unavailable(HandCalculationHint());
    if (arithmetic.kind == TNetKind::Whole)
        return wholeWhy(arithmetic, pixel);
    // Maps 1 and 2 fix the neuron and the pixel picks one of its weights; on another map the pixel
    // picks the neuron too. Pixel 40 on map 0 gives neuron 41 with its weight 41.
    const int neuron = map == 1 ? arithmetic.winner : map == 2 ? arithmetic.runnerUp : pixel + 1;
    // Also catches a winner or runner-up left at 0.
    if (neuron < 1 || neuron > int(arithmetic.outputs.size()))
        return unavailable(HandCalculationHint());
    return pixelWhy(arithmetic, neuron, pixel);
}

TStepArithmetic StepArithmetic(const TTeachingStep &step)
{
    TStepArithmetic a;
    const bool pixel = step.kind == TNetKind::Pixel;
    // Equal sizes let the loop below read weightsAfter by an index checked against weightsBefore
    // alone, and 1024 inputs let StepCalculation index them by any valid pixel.
    if (step.kind == TNetKind::Deep || step.weightsAfter.size() != step.weightsBefore.size() ||
        step.inputs.size() != std::size_t(Row))
        return a;
    a.kind = step.kind;
    a.letterClass = step.letterClass;
    a.rate = step.rate;
    a.inputs = step.inputs;
    if (pixel) {
        a.outputsBefore = step.neuronOutputsBefore;
        // Takes places 0, 1024, 2048 and so on, the first weight of each neuron, so before and
        // after hold one value a neuron instead of 1024.
        for (std::size_t n = 0; n * Row < step.weightsBefore.size(); ++n) {
            a.before.push_back(step.weightsBefore[n * Row]);
            a.after.push_back(step.weightsAfter[n * Row]);
        }
    } else {
        a.outputsBefore = step.outputsBefore;
        a.sumsBefore = step.sumsBefore;
        a.before = step.weightsBefore;
        a.after = step.weightsAfter;
    }
    return a;
}

THandCalculation StepCalculation(const TStepArithmetic &a, int map, int pixel)
{
    if (a.kind == TNetKind::Deep)
        return unavailable(deepNote());
    const bool pixelKind = a.kind == TNetKind::Pixel;
    // In the pixel network the pixel chooses the neuron and map is ignored; otherwise the map
    // chooses the letter.
    const int neuron = pixelKind ? pixel + 1 : map + 1;
    // Must come before the lookups below, which index inputs and outputsBefore unchecked.
    if (pixel < 0 || pixel >= Row || neuron < 1 || neuron > int(a.outputsBefore.size()))
        return unavailable(HandCalculationHint());
    // Follows the two layouts StepArithmetic stores: one weight a neuron, or 1024 a neuron.
    const std::size_t weightAt = pixelKind ? std::size_t(neuron - 1) : std::size_t(neuron - 1) * Row + std::size_t(pixel);
    const double input = a.inputs[std::size_t(pixelKind ? neuron - 1 : pixel)];
    const double target = neuron == a.letterClass ? 1.0 : 0.0;
    const double output = a.outputsBefore[std::size_t(neuron - 1)];
    const double before = at(a.before, weightAt), after = at(a.after, weightAt);
    // The change is what the stored weights show, not the formula worked again. With rate 0.5,
    // target 1, output 0.8 and input 1 both come to 0.1.
    const double change = after - before;
    THandCalculation c;
    c.available = true;
    c.heading = pixelKind
                    ? QCoreApplication::translate("HandArithmetic", "%1, точка %2").arg(pixelNeuronName(neuron), place(pixel))
                    : QCoreApplication::translate("HandArithmetic", "Буква %1, точка %2").arg(LetterText(neuron), place(pixel));
    // The output is printed as the change's line uses it.
    const int d = decimalsFor({target - output, change});
    c.lines << stepSeen(a, neuron, input, output, d);
    // The shortest digits that read back as the same number, so the rate is not rounded to d
    // decimals like the rest.
    const QString rate = NumberLocale().toString(a.rate, 'f', QLocale::FloatingPointShortest);
    c.lines << QCoreApplication::translate("HandArithmetic", "Δw = скорость × (цель − выход) × вход")
            << QCoreApplication::translate("HandArithmetic", "Δw = %1 × (%2 − %3) × %4 = %5")
                   .arg(rate, whole(target, d), fig(output, d), whole(input, d), fig(change, d))
            << QCoreApplication::translate("HandArithmetic", "вес: %1 + %2 = %3")
                   .arg(fig(before, d), factor(change, d), fig(after, d));
    if (pixelKind)
        c.lines << QCoreApplication::translate("HandArithmetic",
                                               "Так сдвинулись все 1024 веса нейрона: у всех один и тот же вход.");
    else if (input == 0.0)
        c.lines << QCoreApplication::translate("HandArithmetic", "Вход 0: вес этой точки не меняется.");
    return c;
}
