#pragma once

// Vector kernels behind the fast network path. Each reproduces, bit for bit,
// the extended-precision arithmetic of TNeuron for a neuron whose inputs are
// all 1.0: a weighted sum is then the running sum of the weights, every step
// rounded to 64 bits and then stored as a double, and a correction adds the
// same value to every weight.
//
// The instruction set is chosen once at run time from what the processor
// offers; tests may lower it to reach every variant.

#include <cstdint>

namespace fastkernels {

constexpr int RowSize = 1024;

// Avx2 stands for AVX2 with FMA, Avx512 for AVX-512 F and DQ.
enum class Isa { Plain, Avx2, Avx512 };

// The best instruction set this processor supports.
Isa SupportedIsa();
// The instruction set the kernels use now.
Isa ActiveIsa();
// Uses isa, or the best supported one below it; gives the one now in use.
Isa SetActiveIsa(Isa isa);
// "plain", "avx2" or "avx512".
const char *IsaName(Isa isa);

// sums[k] := the weighted sum that TNeuron::Output forms for weights rows[k]
// and inputs 1.0: Sum := (double)((long double)w + Sum), from Sum = +0.0, over
// the first length elements of each row (a multiple of 8, at most RowSize).
// With a scale, weight i meets the input scale[i] instead of 1.0:
// Sum := (double)((long double)scale[i] * w + Sum); every product w * scale[i]
// must then be an exact double.
void ExactSums(const double *const *rows, int count, double *sums, int length = RowSize,
               const double *scale = nullptr);

// sums[k] := the running sum of rows[k] in plain double additions, from +0.0,
// and largest[k] := the greatest magnitude among its partial sums. Where no
// exact sum of a step needs more than 64 bits this is the sum ExactSums gives.
void PlainSums(const double *const *rows, int count, double *sums, double *largest);

// The same for rows kept as palettes: weight i of row k is
// palettes[k][indexes[k][i]], with indexes below 16.
void PaletteSums(const double *const *palettes, const std::uint8_t *const *indexes, int count, double *sums,
                 double *largest);

// Sums of the rows in any order with the sums of their magnitudes; each
// differs from the exact sum above by less than RoughSlack(absSums[k]). A
// weight that is not finite makes absSums[k] infinite or NaN.
void RoughSums(const double *const *rows, int count, double *sums, double *absSums);
// A bound, with a wide margin, on how far a rough sum of a row whose
// magnitudes sum to absSum lies from its exact sum.
inline double RoughSlack(double absSum) { return absSum * 0x1p-40 + 0x1p-1000; }

// row[i] := (double)((long double)c + row[i]) for the whole row; c is a double,
// so the correction (Rate * 1.0) * error of TNeuron::Teach when that is exact.
void AddToRow(double *row, double c);

// row[i] := (double)((long double)(c * scale[i]) + row[i]) for i < count, a
// multiple of 8; every c * scale[i] must be an exact double, and where one is
// -0.0 a weight of -0.0 may come out +0.0.
void AddScaledToRow(double *row, const double *scale, double c, int count);

// The elements of a row that a packed row keeps, in ascending order: count
// of them, at places index[0..count); and the row's 8-blocks that hold any,
// block block[b] with its kept elements as the bits of mask[b], the first of
// them at place at[b] of the packed row.
struct PackPlan {
    int count = 0;
    int blocks = 0;
    std::uint16_t index[RowSize + 8]; // room for the places that making it may write beyond
    std::uint16_t block[RowSize / 8];
    std::uint8_t mask[RowSize / 8];
    std::uint16_t at[RowSize / 8];
};
// The plan that keeps the elements of values other than +0.0, and those
// elements packed into kept, which may be written up to 8 places beyond them.
void MakePackPlan(const double *values, PackPlan &plan, double *kept);
// packed[t] := row[index[t]] for t < plan.count, writing up to 8 places
// beyond; true when none of them is below 2^-1018 in magnitude but zeros, so
// that its products with inputs from 2^-4 to 1 are exact doubles.
bool PackRow(const double *row, const PackPlan &plan, double *packed);
// Sums of rows[k][i] * inputs[i] over the inputs that plan keeps, in any
// order, with the sums of their magnitudes, for inputs of at least 0; each
// differs from the exact weighted sum by less than RoughSlack(absSums[k]).
// The inputs left out must be zeros and their weights finite.
void RoughDots(const double *const *rows, int count, const double *inputs, const PackPlan &plan, double *sums,
               double *absSums);
// row[index[t]] := packed[t] for t < plan.count.
void UnpackRow(const double *packed, const PackPlan &plan, double *row);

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
