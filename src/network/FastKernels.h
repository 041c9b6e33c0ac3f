#pragma once

// Vector kernels behind the fast network path. Each reproduces, bit for bit,
// the extended-precision arithmetic of TNeuron: for a neuron whose inputs are
// all 1.0, a weighted sum is the running sum of the weights, every step
// rounded to 64 bits and then stored as a double, and a correction adds the
// same value to every weight; for the whole-glyph network's neurons, whose
// inputs are powers of two or zeros, the products are exact doubles and the
// sums and corrections the same but for a scale.
//
// The instruction set is chosen once at run time from what the processor
// offers; tests may lower it to reach every variant.

#include "network/FastKernelTypes.h"

#include <cstdint>
#include <limits>

// TNeuron's sums round every step to the 64 bits of the x87 extended format,
// and the kernels reproduce exactly that rounding.
static_assert(std::numeric_limits<long double>::digits == 64,
              "the network's arithmetic needs a long double with a 64-bit mantissa (x87 extended precision)");

namespace fastkernels {

// Sse2 is the x86-64 baseline, Avx2 stands for AVX2 with FMA, Avx512 for
// AVX-512 F and DQ; each includes the ones before it.
enum class Isa { Sse2, Avx2, Avx512 };

// The best instruction set this processor supports.
Isa SupportedIsa();
// The instruction set the kernels use now.
Isa ActiveIsa();
// Uses isa, or the best supported one below it; gives the one now in use.
Isa SetActiveIsa(Isa isa);
// "sse2", "avx2" or "avx512".
const char *IsaName(Isa isa);
// The instruction set named name, as IsaName gives it, "plain" standing for
// "sse2"; false for any other name.
bool ParseIsa(const char *name, Isa &isa);

// sums[k] := the weighted sum that TNeuron::Output forms for weights rows[k]
// and inputs 1.0: Sum := (double)((long double)w + Sum), from Sum = +0.0.
void ExactSums(const double *const *rows, int count, double *sums);

// For rows kept as palettes (see PaletteRow): sums[k] := the running sum of
// row k's weights in plain double additions, from +0.0, and largest[k] := the
// greatest magnitude among every fourth of its partial sums, those of the
// first 4, 8, ..., 1024 weights: every partial sum lies within three weights
// of one of those or of 0. Where no exact sum of a step needs more than 64
// bits this is the sum ExactSums gives.
void PaletteSums(const PaletteRow *rows, int count, double *sums, double *largest);

// Sums of the rows in any order with the sums of their magnitudes; each
// differs from the exact sum above by less than RoughSlack(absSums[k]). A
// weight that is not finite makes absSums[k] infinite or NaN.
void RoughSums(const double *const *rows, int count, double *sums, double *absSums);
// A bound, with a wide margin, on how far a rough sum of a row whose
// magnitudes sum to absSum lies from its exact sum.
inline double RoughSlack(double absSum) { return absSum * 0x1p-40 + 0x1p-1000; }

// out[k] := TNeuron::Sigmoid(x[k]) where a quick evaluation in pairs of
// doubles, within the band of FastNet::Sigmoid, can tell it to the bit, and
// NaN elsewhere: for |x[k]| above 700, and about one value in twenty.
void QuickSigmoids(const double *x, double *out, int count);

// row[i] := (double)((long double)c + row[i]) for the whole row; c is a double,
// so the correction (Rate * 1.0) * error of TNeuron::Teach when that is exact.
void AddToRow(double *row, double c);

// Bit j of bits[w] := whether values[64 * w + j] has any bit set (is not
// +0.0), for the RowSize values.
void NotZeros(const double *values, std::uint64_t *bits);

// sums[k] := the weighted sum that TNeuron::Output forms for neuron k + 1 of
// a column matrix, its inputs being those of lit and +0.0 elsewhere:
// Sum := (double)((long double)level * w + Sum) over the inputs lit, in
// order, from +0.0 (the zeros leave a sum that is never -0.0 unchanged),
// for the neurons k of lanes (bit k), all by default; the weights at the
// rows lit must be finite.
void ColumnSums(const double *matrix, const LitInputs &lit, double *sums, std::uint64_t lanes = AllLanes);
// Sums of the same products in any order with the sums of their magnitudes;
// each differs from the exact one above by less than RoughSlack(absSums[k]).
void ColumnRoughSums(const double *matrix, const LitInputs &lit, double *sums, double *absSums);
// w := (double)((long double)(halves[t] * errors[k]) + w) for the weight w of
// neuron k + 1 at each input lit, for the neurons k of lanes (bit k); every
// halves[t] * errors[k] must be an exact double that is not subnormal, as it
// is where errors[k] is a double of magnitude at least 2^-1000.
void ColumnCorrections(double *matrix, const LitInputs &lit, const double *errors, std::uint64_t lanes);
// The same for the one neuron lane + 1 and any error, in extended precision,
// as TNeuron::Teach makes the correction: (long double)halves[t] * error + w.
void ColumnCorrectionsExtended(double *matrix, const LitInputs &lit, int lane, long double error);

// values[j] := (double)((long double)c + values[j]) for j < count, at most
// 16, as AddToRow; true when any of them changed. All 16 entries of values
// are read.
bool AddToValues(double *values, int count, double c);

// row[i] := palette[index[i]] for the whole row; index[i] < 16.
void ExpandPalette(double *row, const double *palette, const std::uint8_t *index);
// The distinct values of row, up to 16 of them, into palette (the rest of its
// 16 entries zeros), with the place of each element's value in index; gives
// their number, or 0 when there are more. Values are told apart by their bits.
int BuildPalette(const double *row, double *palette, std::uint8_t *index);

// row[i] := +0.0 where row[i] is -0.0, for the count (a whole row by default)
// elements of row.
void ClearNegativeZeros(double *row, int count = RowSize);
// True when every element of row is finite; then low and high are the least
// and the greatest of them (-0.0 and +0.0 count as equal).
bool RowRange(const double *row, double *low, double *high);

} // namespace fastkernels
