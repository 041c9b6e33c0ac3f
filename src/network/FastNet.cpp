#include "network/FastNet.h"

#include "network/FastKernels.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cfloat>
#include <cmath>
#include <cstdint>

// Why the shortcuts give TNeuron's results to the bit.
//
// A neuron whose inputs are all +0.0 and whose weights are all finite has the
// sum +0.0 (every product is a zero and +0 + -0 = +0), hence the output
// Sigmoid(0) = 0.5, and its corrections are zeros of the error's sign: they
// change nothing but a weight of -0.0, which a correction of +0.0 makes +0.0.
//
// A neuron whose inputs are all 1.0 has as products its weights themselves,
// so its sum is what the kernels compute, and a correction (Rate * 1.0) *
// error added to every weight. A finite sum proves every weight finite; from
// -11356 up, Sigmoid cannot overflow; a correction of at most 1 cannot carry a
// finite weight out of range. Nothing the kernels take can therefore fault,
// and whatever could is left to TNeuron, in neuron order, after the neurons
// before it and before the ones after it.

namespace {

constexpr int Size = TNeuron::Size;
constexpr int Group = 32;                // neurons summed and corrected together

// 2^(j/64) for j = 0 to 63, each rounded to the nearest 64-bit value.
const long double PowersOfTwo[64] = {
    0x8000000000000000P-63L, 0x8164D1F3BC030773P-63L, 0x82CD8698AC2BA1D7P-63L, 0x843A28C3ACDE4046P-63L,
    0x85AAC367CC487B15P-63L, 0x871F61969E8D1010P-63L, 0x88980E8092DA8527P-63L, 0x8A14D575496EFD9AP-63L,
    0x8B95C1E3EA8BD6E7P-63L, 0x8D1ADF5B7E5BA9E6P-63L, 0x8EA4398B45CD53C0P-63L, 0x9031DC431466B1DCP-63L,
    0x91C3D373AB11C336P-63L, 0x935A2B2F13E6E92CP-63L, 0x94F4EFA8FEF70961P-63L, 0x96942D3720185A00P-63L,
    0x9837F0518DB8A96FP-63L, 0x99E0459320B7FA65P-63L, 0x9B8D39B9D54E5539P-63L, 0x9D3ED9A72CFFB751P-63L,
    0x9EF5326091A111AEP-63L, 0xA0B0510FB9714FC2P-63L, 0xA27043030C496819P-63L, 0xA43515AE09E6809EP-63L,
    0xA5FED6A9B15138EAP-63L, 0xA7CD93B4E965356AP-63L, 0xA9A15AB4EA7C0EF8P-63L, 0xAB7A39B5A93ED337P-63L,
    0xAD583EEA42A14AC6P-63L, 0xAF3B78AD690A4375P-63L, 0xB123F581D2AC2590P-63L, 0xB311C412A9112489P-63L,
    0xB504F333F9DE6484P-63L, 0xB6FD91E328D17791P-63L, 0xB8FBAF4762FB9EE9P-63L, 0xBAFF5AB2133E45FBP-63L,
    0xBD08A39F580C36BFP-63L, 0xBF1799B67A731083P-63L, 0xC12C4CCA66709456P-63L, 0xC346CCDA24976407P-63L,
    0xC5672A115506DADDP-63L, 0xC78D74C8ABB9B15DP-63L, 0xC9B9BD866E2F27A3P-63L, 0xCBEC14FEF2727C5DP-63L,
    0xCE248C151F8480E4P-63L, 0xD06333DAEF2B2595P-63L, 0xD2A81D91F12AE45AP-63L, 0xD4F35AABCFEDFA1FP-63L,
    0xD744FCCAD69D6AF4P-63L, 0xD99D15C278AFD7B6P-63L, 0xDBFBB797DAF23755P-63L, 0xDE60F4825E0E9124P-63L,
    0xE0CCDEEC2A94E111P-63L, 0xE33F8972BE8A5A51P-63L, 0xE5B906E77C8348A8P-63L, 0xE8396A503C4BDC68P-63L,
    0xEAC0C6E7DD24392FP-63L, 0xED4F301ED9942B84P-63L, 0xEFE4B99BDCDAF5CBP-63L, 0xF281773C59FFB13AP-63L,
    0xF5257D152486CC2CP-63L, 0xF7D0DF730AD13BB9P-63L, 0xFA83B2DB722A033AP-63L, 0xFD3E0C0CF486C175P-63L,
};

// ln 2 / 64 as StepHigh + StepLow: the first with 46 significant bits, so that
// k * StepHigh is exact for |k| < 2^17, the second the rest to 64 bits.
constexpr long double StepHigh = 0x2C5C85FDF473P-52L;
constexpr long double StepLow = 0xDE6AF278ECE600FDP-116L;
constexpr long double InverseStep = 0xB8AA3B295C17F0BCP-57L; // 64 / ln 2

// 2^e as a double: 0 below the least subnormal, infinity above the range.
double PowerOfTwo(int e)
{
    if (e > 1023)
        return HUGE_VAL;
    if (e >= -1022)
        return std::bit_cast<double>(std::uint64_t(e + 1023) << 52);
    return e >= -1074 ? std::bit_cast<double>(std::uint64_t(1) << (e + 1074)) : 0.0;
}

// The exponent of the lowest set bit of a value that is not zero.
int LowestBitExponent(double value)
{
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value) & ~(std::uint64_t(1) << 63);
    const int biased = int(bits >> 52);
    const std::uint64_t mantissa = (bits & ((std::uint64_t(1) << 52) - 1)) | std::uint64_t(biased != 0) << 52;
    return std::max(biased, 1) - 1075 + std::countr_zero(mantissa);
}

// The exponent of a grid 2^e that the running sums of a palette row keep to,
// for the test in TeachInk; very low when some value is not finite.
//
// Every value that is not zero is a multiple of 2 to its lowest bit, so the
// lowest such exponent will do. A row that has cancelled down to a weight
// of almost nothing, though, would get a grid too fine to be of use; values
// below 2^-100 of the largest may instead be left out of it, provided that
//   (a) 1024 times the largest of them is below 2^(63 + e') for a grid 2^e'
//       of theirs: their sums among themselves, from a running sum of 0, are
//       then exact at 64 bits;
//   (b) 1024 times the largest of them is below 2^(e - 66) for the grid 2^e
//       of the others: added to a sum of at least 2^e, or such a sum added to
//       them, they then fall below half a 64-bit step, so that both ways of
//       rounding give back the larger term unchanged.
int GridExponent(const double *values, int count)
{
    assert(count <= FastNetState::PaletteSize);
    double largest = 0.0, smallest = HUGE_VAL;
    int lowest = 2000;
    int lowBits[FastNetState::PaletteSize];
    for (int j = 0; j < count; ++j) {
        const double magnitude = std::fabs(values[j]);
        if (!(magnitude <= DBL_MAX))
            return -2000;
        largest = std::max(largest, magnitude);
        lowBits[j] = 2000;
        if (magnitude != 0.0) {
            smallest = std::min(smallest, magnitude);
            lowBits[j] = LowestBitExponent(values[j]);
            lowest = std::min(lowest, lowBits[j]);
        }
    }
    const double tinyBelow = largest * 0x1p-100;
    // Most often no value is that small, and every one counts.
    if (!(smallest < tinyBelow))
        return lowest;
    int grid = 2000, tinyGrid = 2000;
    double tinyLargest = 0.0;
    for (int j = 0; j < count; ++j) {
        const double magnitude = std::fabs(values[j]);
        if (magnitude == 0.0)
            continue;
        if (magnitude < tinyBelow) {
            tinyGrid = std::min(tinyGrid, lowBits[j]);
            tinyLargest = std::max(tinyLargest, magnitude);
        } else {
            grid = std::min(grid, lowBits[j]);
        }
    }
    const double tinySum = 1024.0 * tinyLargest;
    if (tinySum < PowerOfTwo(std::min(63 + tinyGrid, 1023)) && tinySum < PowerOfTwo(grid - 66))
        return grid;
    return std::min(grid, tinyGrid);
}

bool SameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

} // namespace

// e^-x from the table: -x = (64m + j) ln2/64 + r with |r| <= ln2/128, and e^r
// by its series to r^7/7!, whose remainder is below 2^-75. The reduction is
// exact but for the last bits of k * StepLow; the table, the series, the
// product and the sum are each within 2^-64 relative, so e^-x is within 2^-62
// and the quotient within 2^-61 of the truth. The extended exponential that
// TNeuron uses is documented within one of its last places, so both quotients
// lie far inside the band of 2^-58 around this one; where every value in the
// band rounds to the same double, that double is TNeuron's result. Otherwise,
// for about one value in twenty, TNeuron computes it.
namespace {

// The quick sigmoid, or NaN where only TNeuron::Sigmoid can tell.
inline double QuickSigmoid(double x)
{
    if (!(std::fabs(x) <= 700.0))
        return NAN;
    const long double y = -static_cast<long double>(x);
    // Rounded to an integer on the grid of 1.5 * 2^63, whose step is 1.
    const long double k = (y * InverseStep + 0x1.8p63L) - 0x1.8p63L;
    const long double r = (y - k * StepHigh) - k * StepLow;
    // e^r - 1 in pairs of terms, a shorter chain of operations than one by one.
    const long double r2 = r * r;
    const long double p = r + r2 * ((1.0L / 2 + r * (1.0L / 6)) +
                                     r2 * ((1.0L / 24 + r * (1.0L / 120)) + r2 * (1.0L / 720 + r * (1.0L / 5040))));
    // Through a double, which holds it exactly: an x87 conversion to an
    // integer would change the unit's rounding mode twice.
    const int n = static_cast<int>(static_cast<double>(k));
    const long double power = PowersOfTwo[n & 63];
    // 2^m for |m| <= 1011, a double.
    const double scale = std::bit_cast<double>(std::uint64_t((n >> 6) + 1023) << 52);
    const long double e = (power + power * p) * scale;
    const long double q = 1.0L / (1.0L + e);
    const long double band = q * 0x1p-58L;
    const double low = static_cast<double>(q - band);
    return low == static_cast<double>(q + band) ? low : NAN;
}

} // namespace

double FastNet::Sigmoid(double x)
{
    const double quick = QuickSigmoid(x);
    return std::isnan(quick) ? TNeuron::Sigmoid(x) : quick;
}

// From the logistic function in doubles with a margin far beyond their rounding.
double FastNet::SigmoidBelow(double x) { return 1.0 / (1.0 + std::exp(-x)) * (1.0 - 0x1p-40) - 0x1p-1000; }
double FastNet::SigmoidAbove(double x) { return 1.0 / (1.0 + std::exp(-x)) * (1.0 + 0x1p-40) + 0x1p-1000; }

void FastNet::Sigmoids(const double *x, double *out, int count)
{
    fastkernels::QuickSigmoids(x, out, count);
    // The vector kernels and QuickSigmoid have the same band, so that only
    // TNeuron can tell where the kernels could not.
    for (int k = 0; k < count; ++k)
        if (std::isnan(out[k]))
            out[k] = TNeuron::Sigmoid(x[k]);
}


// Inlined: the winner and the outputs look at every neuron of the network
// for every glyph.
[[gnu::always_inline]] inline FastNet::Kind FastNet::Look(const Net &net, int i)
{
    FastNetState &state = net.state;
    const int k = i - 1;
    if (!state.known_[k]) [[unlikely]]
        Inspect(net, i);
    Kind kind = Kind::Other;
    if (state.rateOk_[k] && SameBits(state.input_[k], 1.0))
        kind = Kind::Ink;
    else if (state.rateOk_[k] && SameBits(state.input_[k], +0.0) && state.finite_[k])
        kind = Kind::White;
    return kind;
}

__attribute__((noinline)) void FastNet::Inspect(const Net &net, int i)
{
    FastNetState &state = net.state;
    const TNeuron &neuron = net.Neuron(i);
    const int k = i - 1;
    // SetInputs is the only way to set inputs, so the first stands for all.
    state.input_[k] = neuron.GetInput(1);
    state.rate_[k] = neuron.GetRate();
    state.rateOk_[k] = std::isfinite(neuron.GetRate()) && neuron.GetRate() > 0;
    state.finite_[k] = fastkernels::RowRange(neuron.WeightArray(), &state.low_[k], &state.high_[k]);
    if (!state.palettes_)
        state.palettes_ = std::make_unique<FastNetState::Palettes>();
    state.paletteSize_[k] = std::uint8_t(fastkernels::BuildPalette(
        neuron.WeightArray(), state.palettes_->values[k].data(), state.palettes_->index[k].data()));
    state.gridExponent_[k] = GridExponent(state.palettes_->values[k].data(), state.paletteSize_[k]);
    state.known_[k] = true;
}

void FastNetState::SettleInputs(int i, TNeuron &neuron)
{
    neuron.SetInputs(input_[i - 1]);
    pending_[i - 1] = false;
}

void FastNetState::SettleWeights(int i, TNeuron &neuron)
{
    const int k = i - 1;
    fastkernels::ExpandPalette(neuron.WeightArray(), palettes_->values[k].data(), palettes_->index[k].data());
    stale_[k] = false;
}

void FastNet::KeepSum(FastNetState &state, int i, double sum)
{
    // A sum that is no number is TNeuron's to fail with, every time.
    if (std::isfinite(sum)) {
        state.exact_[i - 1] = true;
        state.exactSum_[i - 1] = sum;
    }
}

const double *FastNet::Weights(const Net &net, int i)
{
    TNeuron &neuron = net.Neuron(i);
    if (net.state.stale_[i - 1])
        net.state.SettleWeights(i, neuron);
    return neuron.WeightArray();
}

TNeuron &FastNet::Settled(const Net &net, int i)
{
    TNeuron &neuron = net.Neuron(i);
    net.state.Settle(i, neuron);
    return neuron;
}

void FastNet::Present(const TNeurons &neurons, FastNetState &state, const double *values, int count)
{
    for (int k = 0; k < count; ++k) {
        if (!state.known_[k]) [[unlikely]]
            neurons[k]->SetInputs(values[k]);
        else if (!SameBits(state.input_[k], values[k])) {
            state.input_[k] = values[k];
            state.pending_[k] = true;
        }
    }
}

void FastNet::Teach(const TNeurons &neurons, FastNetState &state, const double *targets)
{
    const Net net{neurons, state};
    for (int from = 1; from <= Size;) {
        const int stop = TeachFrom(net, targets, from);
        if (stop > Size)
            return;
        // Its weights may change, and a failure may leave it half corrected.
        TNeuron &neuron = net.Neuron(stop);
        state.Release(stop, neuron);
        neuron.Teach(targets[stop - 1]);
        from = stop + 1;
    }
}

// Teaches neurons from `from` on as TNeuron would, and gives the first one
// that TNeuron itself must teach (Size + 1 when none), leaving it and all
// after it untouched.
int FastNet::TeachFrom(const Net &net, const double *targets, int from)
{
    int ink[Size], white[Size];
    int inkCount = 0, whiteCount = 0;
    int stop = from;
    for (; stop <= Size; ++stop) {
        const Kind kind = Look(net, stop);
        if (kind == Kind::Other || !std::isfinite(targets[stop - 1]))
            break;
        (kind == Kind::Ink ? ink[inkCount++] : white[whiteCount++]) = stop;
    }

    bool surely = true;
    for (int k = 0; k < inkCount && surely; ++k)
        surely = SurelyPossible(net, ink[k], targets[ink[k] - 1]);
    if (surely) {
        TeachInk(net, targets, ink, inkCount);
    } else {
        // The sums and what they call for first, then the corrections of the
        // ink neurons before the first that only TNeuron may teach.
        const double *rows[Size];
        for (int k = 0; k < inkCount; ++k)
            rows[k] = Weights(net, ink[k]);
        double sums[Size];
        InkStep steps[Size];
        fastkernels::ExactSums(rows, inkCount, sums);
        int taught = 0;
        for (; taught < inkCount; ++taught) {
            steps[taught] = PlanInk(net.state.rate_[ink[taught] - 1], sums[taught], targets[ink[taught] - 1]);
            if (!steps[taught].possible)
                break;
        }
        if (taught < inkCount)
            stop = ink[taught];
        for (int k = 0; k < taught; ++k)
            ApplyInk(net, ink[k], steps[k]);
    }

    // A white neuron's correction, Rate * +0.0 * (target - 0.5) with a
    // positive rate, is +0.0 exactly when the target is above 0.5.
    const double whiteOutput = TNeuron::Sigmoid(+0.0);
    for (int k = 0; k < whiteCount && white[k] < stop; ++k) {
        if (targets[white[k] - 1] > whiteOutput) {
            FastNetState &state = net.state;
            const int w = white[k] - 1;
            state.exact_[w] = false;
            // Weights behind their palette will be written from it.
            if (!state.stale_[w])
                fastkernels::ClearNegativeZeros(net.Neuron(white[k]).WeightArray());
            if (state.paletteSize_[w] != 0)
                fastkernels::ClearNegativeZeros(state.palettes_->values[w].data(), state.paletteSize_[w]);
        }
    }
    return stop;
}

// Every ink neuron can be taught, so each group is corrected right after its
// sums, while what they were taken of is still in the cache.
//
// A palette whose values are all multiples of g = 2^grid with every partial sum
// and weight below 2^63 g in magnitude makes each exact sum of a step a
// multiple of g below 2^64 g: a 64-bit number, so that rounding to 64 bits
// first changes nothing and plain double additions give TNeuron's sum (see
// GridExponent for values too small to count). Rows whose palette may pass
// that test are summed plainly from the palette and checked; the rest, and
// those that fail it, are summed exactly from their weights. Rows whose
// weights have not changed since their sum was last formed keep that sum.
void FastNet::TeachInk(const Net &net, const double *targets, const int *ink, int count)
{
    const FastNetState &state = net.state;
    int plain[Size], exact[Size], kept[Size];
    double limit[Size], keptSums[Size];
    int plainCount = 0, exactCount = 0, keptCount = 0;
    for (int k = 0; k < count; ++k) {
        const int n = ink[k] - 1;
        if (state.exact_[n]) {
            keptSums[keptCount] = state.exactSum_[n];
            kept[keptCount++] = ink[k];
            continue;
        }
        const double most = state.LargestWeight(n);
        const double bound =
            state.paletteSize_[n] != 0 ? PowerOfTwo(std::min(63 + state.gridExponent_[n], 1023)) : 0.0;
        if (most * 16 < bound) {
            // Every partial sum lies within three weights of one that
            // PaletteSums measures, and a weight is added to it.
            limit[plainCount] = bound - 4 * most;
            plain[plainCount++] = ink[k];
        } else {
            exact[exactCount++] = ink[k];
        }
    }

    const auto teach = [&](const int *group, int size, const double *sums) {
        double outputs[Group];
        Sigmoids(sums, outputs, size);
        for (int k = 0; k < size; ++k) {
            const int i = group[k];
            const InkStep step = PlanInk(state.rate_[i - 1], sums[k], outputs[k], targets[i - 1]);
            assert(step.possible);
            ApplyInk(net, i, step);
        }
    };
    for (int first = 0; first < keptCount; first += Group)
        teach(&kept[first], std::min(Group, keptCount - first), &keptSums[first]);
    const double *rows[Group];
    fastkernels::PaletteRow palettes[Group];
    double sums[Group], largest[Group];
    for (int first = 0; first < plainCount; first += Group) {
        const int size = std::min(Group, plainCount - first);
        for (int k = 0; k < size; ++k) {
            const int n = plain[first + k] - 1;
            palettes[k] = {state.palettes_->values[n].data(), state.palettes_->index[n].data(), state.paletteSize_[n]};
        }
        // The next group's indexes and palettes are fetched meanwhile, into
        // the second-level cache: the nearest one is busy with this group.
        for (int k = first + Group; k < std::min(first + 2 * Group, plainCount); ++k) {
            const auto *index = state.palettes_->index[plain[k] - 1].data();
            for (int line = 0; line < TNeuron::Size; line += 64)
                __builtin_prefetch(index + line, 0, 2);
            __builtin_prefetch(state.palettes_->values[plain[k] - 1].data(), 0, 2);
            __builtin_prefetch(state.palettes_->values[plain[k] - 1].data() + 8, 0, 2);
        }
        fastkernels::PaletteSums(palettes, size, sums, largest);
        int passed[Group], passedCount = 0;
        for (int k = 0; k < size; ++k) {
            if (!(largest[k] < limit[first + k])) {
                exact[exactCount++] = plain[first + k];
            } else {
                sums[passedCount] = sums[k];
                passed[passedCount++] = plain[first + k];
            }
        }
        teach(passed, passedCount, sums);
    }
    for (int first = 0; first < exactCount; first += Group) {
        const int size = std::min(Group, exactCount - first);
        for (int k = 0; k < size; ++k)
            rows[k] = Weights(net, exact[first + k]);
        fastkernels::ExactSums(rows, size, sums);
        teach(&exact[first], size, sums);
    }
}

FastNet::InkStep FastNet::PlanInk(double rate, double sum, double target)
{
    if (!(sum >= SigmoidSafe && sum <= DBL_MAX)) {
        InkStep step{};
        step.sum = sum;
        return step;
    }
    return PlanInk(rate, sum, Sigmoid(sum), target);
}

FastNet::InkStep FastNet::PlanInk(double rate, double sum, double out, double target)
{
    InkStep step{};
    step.sum = sum;
    step.possible = true;
    if (target == out)
        return step;
    const long double error = static_cast<long double>(target) - out;
    step.correction = static_cast<long double>(rate) * 1.0 * error;
    step.possible = std::fabs(step.correction) <= 1.0L;
    step.corrects = true;
    return step;
}

void FastNet::ApplyInk(const Net &net, int i, const InkStep &step)
{
    FastNetState &state = net.state;
    const int k = i - 1;
    // Rounding is monotonic, so the bounds move as the weights do.
    const double before = state.LargestWeight(k);
    state.low_[k] = static_cast<double>(step.correction + state.low_[k]);
    state.high_[k] = static_cast<double>(step.correction + state.high_[k]);
    const double most = std::max(before, state.LargestWeight(k));
    // A rough sum for recognition. Each step of the running sum and each
    // correction rounds by at most 2^-52 of its result, all of magnitude at
    // most 1024 * most, so the new sum lies within 2^-30 * most of the old one
    // plus 1024 corrections; the slack of an absolute sum of 2^22 * most is
    // 2^-18 * most.
    state.roughSum_[k] = static_cast<double>(step.sum + 1024.0L * step.correction);
    state.roughAbsSum_[k] = 0x1p22 * most;
    state.summed_[k] = true;
    // Weights left as they were keep their sum for the next sample.
    state.exact_[k] = true;
    state.exactSum_[k] = step.sum;
    if (!step.corrects)
        return;
    if (const int size = state.paletteSize_[k]) {
        // Each distinct weight moves as all its copies do, in the palette
        // alone: the neuron's own weights follow when someone looks at them.
        // A correction too small to move any of them, as for a neuron whose
        // output is already near its target, leaves the row as it is.
        double *values = state.palettes_->values[k].data();
        const double exact = static_cast<double>(step.correction);
        bool moved = false;
        if (static_cast<long double>(exact) == step.correction) {
            moved = fastkernels::AddToValues(values, size, exact);
        } else {
            for (int j = 0; j < size; ++j) {
                const double value = static_cast<double>(step.correction + values[j]);
                moved = moved || !SameBits(value, values[j]);
                values[j] = value;
            }
        }
        if (moved) {
            state.exact_[k] = false;
            state.stale_[k] = true;
            state.gridExponent_[k] = GridExponent(values, size);
        }
        return;
    }
    state.exact_[k] = false;
    double *weights = net.Neuron(i).WeightArray();
    const double exact = static_cast<double>(step.correction);
    if (static_cast<long double>(exact) == step.correction) {
        fastkernels::AddToRow(weights, exact);
    } else {
        for (int j = 0; j < TNeuron::Size; ++j)
            weights[j] = static_cast<double>(step.correction + weights[j]);
    }
}

// Each step of the running sum is monotonic in both operands, so weights of
// at least -11 give a sum of at least the running sum of 1024 times -11,
// which is exactly -11264, above SigmoidSafe; weights of at most 2^1000 keep
// it finite. A target within [0, 1] and a rate of at most 1 keep the
// correction within 1, as an output is within [0, 1].
bool FastNet::SurelyPossible(const Net &net, int i, double target)
{
    const FastNetState &state = net.state;
    return state.finite_[i - 1] && state.low_[i - 1] >= -11.0 && state.high_[i - 1] <= 0x1p1000
           && target >= 0.0 && target <= 1.0 && state.rate_[i - 1] <= 1.0;
}

int FastNet::Winner(const TNeurons &neurons, FastNetState &state)
{
    const Net net{neurons, state};
    int ink[Size];
    int inkCount = 0, firstWhite = 0;
    for (int i = 1; i <= Size; ++i) {
        const Kind kind = Look(net, i);
        if (kind == Kind::Other)
            return 0;
        if (kind == Kind::Ink)
            ink[inkCount++] = i;
        else if (firstWhite == 0)
            firstWhite = i;
    }

    // The rough sums stay known until the weights change, and an exact sum
    // until a weight changes.
    const double *rows[Size];
    double sums[Size], absSums[Size], low[Size], high[Size];
    int unsummed[Size];
    int unsummedCount = 0;
    for (int k = 0; k < inkCount; ++k)
        if (!state.summed_[ink[k] - 1] && !state.exact_[ink[k] - 1]) {
            rows[unsummedCount] = Weights(net, ink[k]);
            unsummed[unsummedCount++] = ink[k];
        }
    fastkernels::RoughSums(rows, unsummedCount, sums, absSums);
    for (int k = 0; k < unsummedCount; ++k) {
        state.roughSum_[unsummed[k] - 1] = sums[k];
        state.roughAbsSum_[unsummed[k] - 1] = absSums[k];
        state.summed_[unsummed[k] - 1] = true;
    }
    for (int k = 0; k < inkCount; ++k) {
        const int n = ink[k] - 1;
        if (state.exact_[n])
            low[k] = high[k] = state.exactSum_[n];
        else if (!RoughBounds(state.roughSum_[n], state.roughAbsSum_[n], low[k], high[k]))
            return 0;
    }

    // Every white neuron has the sum +0.0; the first of them stands for all.
    Rival white;
    if (firstWhite != 0)
        white = {firstWhite, +0.0, TNeuron::Sigmoid(+0.0)};
    return BoundedWinner(ink, low, high, inkCount, white, [&](const int *places, int count, double *exact) {
        int fresh[Size];
        int freshCount = 0;
        for (int j = 0; j < count; ++j) {
            const int i = ink[places[j]];
            if (state.exact_[i - 1]) {
                exact[j] = state.exactSum_[i - 1];
            } else {
                rows[freshCount] = Weights(net, i);
                fresh[freshCount++] = j;
            }
        }
        fastkernels::ExactSums(rows, freshCount, sums);
        for (int f = 0; f < freshCount; ++f) {
            exact[fresh[f]] = sums[f];
            KeepSum(state, ink[places[fresh[f]]], sums[f]);
        }
    });
}

int FastNet::BoundedWinner(const int *index, const double *low, const double *high, int count, const Rival &rival,
                           SumsCallback exactSums, void *context)
{
    double greatestLow = -HUGE_VAL;
    for (int k = 0; k < count; ++k) {
        if (!(low[k] >= SigmoidSafe + 1000.0))
            return 0;
        greatestLow = std::max(greatestLow, low[k]);
    }
    double floor = rival.output;
    if (count > 0)
        floor = std::max(floor, SigmoidBelow(greatestLow));
    // Some neuron's sum is at least `reach`, so the greatest output is at
    // least about s(reach) for the logistic s. A sum two below m = min(reach,
    // 0) gives less than 2e^-2 s(m), as s(x)/s(m) = (1 + e^-m)/(1 + e^-x) and
    // e^-m >= 1: far below, whatever the last bits of either output, for an
    // m from which s is a normal double.
    const double reach = rival.index != 0 ? std::max(greatestLow, rival.sum) : greatestLow;
    const double farBelow = std::min(reach, 0.0) >= -600.0 ? std::min(reach, 0.0) - 2.0 : -HUGE_VAL;

    int best = rival.index;
    double bestOutput = rival.output;
    const auto consider = [&](int i, double output) {
        if (output > bestOutput || (output == bestOutput && i < best)) {
            bestOutput = output;
            best = i;
        }
    };
    int places[TNeuron::Size];
    int placeCount = 0;
    for (int k = 0; k < count; ++k) {
        if (high[k] <= farBelow || SigmoidAbove(high[k]) < floor)
            continue;
        if (low[k] >= SigmoidOne)
            consider(index[k], 1.0);
        else
            places[placeCount++] = k;
    }
    double sums[TNeuron::Size];
    exactSums(context, places, placeCount, sums);
    for (int j = 0; j < placeCount; ++j)
        consider(index[places[j]], Sigmoid(sums[j]));
    return best;
}


void FastNet::Outputs(const TNeurons &neurons, FastNetState &state, double *outputs, int count)
{
    const Net net{neurons, state};
    int ink[Size], unsummed[Size];
    Kind kinds[Size];
    int inkCount = 0, unsummedCount = 0;
    for (int i = 1; i <= count; ++i) {
        kinds[i - 1] = Look(net, i);
        if (kinds[i - 1] == Kind::Ink) {
            if (!state.exact_[i - 1])
                unsummed[unsummedCount++] = inkCount;
            ink[inkCount++] = i;
        }
    }
    const double *rows[Size] = {};
    double sums[Size], fresh[Size];
    for (int k = 0; k < unsummedCount; ++k)
        rows[k] = Weights(net, ink[unsummed[k]]);
    fastkernels::ExactSums(rows, unsummedCount, fresh);
    for (int k = 0; k < inkCount; ++k)
        sums[k] = state.exactSum_[ink[k] - 1];
    for (int k = 0; k < unsummedCount; ++k) {
        sums[unsummed[k]] = fresh[k];
        KeepSum(state, ink[unsummed[k]], fresh[k]);
    }

    for (int i = 1, k = 0; i <= count; ++i) {
        if (kinds[i - 1] == Kind::White) {
            outputs[i - 1] = TNeuron::Sigmoid(+0.0);
        } else if (kinds[i - 1] == Kind::Ink && std::isfinite(sums[k])) {
            outputs[i - 1] = Sigmoid(sums[k++]);
        } else {
            k += kinds[i - 1] == Kind::Ink;
            outputs[i - 1] = Settled(net, i).Output();
        }
    }
}
