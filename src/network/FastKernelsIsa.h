#pragma once

// What the kernels of the instruction sets share, and the kernels of each set,
// which FastKernels.cpp chooses between. Only for the FastKernels*.cpp files.
// Each set's file writes its own vector operations and what is truly its own
// (transposes, palettes); the rest, the same for every set but for the width
// of a vector, is FastKernelsEachSet.inl, compiled once per set.

#include "network/FastKernelTypes.h"

#include <cstdint>

namespace fastkernels::detail {

constexpr std::uint64_t ExponentBits = 0x7FF0000000000000;
constexpr std::uint64_t MagnitudeBits = 0x7FFFFFFFFFFFFFFF;
constexpr std::uint64_t SignBit = 0x8000000000000000;
constexpr double RoundingMagic = 0x1.8p-11;             // times 2^E: M
constexpr double NudgeFactor = 1.0 + 0x1p-11 + 0x1p-20; // K

constexpr int PrefetchAhead = 64; // doubles; a prefetch past the end of a row never faults
// Palette rows expanded a block at a time, into a scratch area that stays in
// the nearest cache.
constexpr int PaletteBlock = 64;
// Palette rows summed at a time by the kernels that load the weights of two
// rows at once.
constexpr int PaletteRows = 16;
// Steps of the running sums between the tests that may send lanes back.
constexpr int ColumnBlock = 8;

alignas(64) inline const double ZeroRow[RowSize] = {};

// One step of TNeuron's running sum for the exact product p of a weight and
// its input.
inline double ExtendedStep(double sum, double p)
{
    return static_cast<double>(static_cast<long double>(p) + sum);
}

// Redoes `steps` steps from column `first` in extended precision for the lanes
// of `lanes` (bit k for row k), starting from start[k], into sums[k].
void RedoLanes(const double *const *rows, unsigned lanes, int first, int steps, const double *start,
               double *sums);

// Redoes steps first to first + steps - 1 of ColumnSums in extended precision
// for the lanes of `lanes` (bit k for place k of matrix's rows), starting from
// start[k], into sums[k].
void RedoColumns(const double *matrix, const LitInputs &lit, std::uint64_t lanes, int first, int steps,
                 const double *start, double *sums);

// Room for the pairs of two palettes of 16 values, and a few more: pairs of
// rows a whole page apart would compete for the same places in the cache.
constexpr int PairRoom = 256 + 4;
// The rows of a batch of PaletteRows in pairs, so that weight i of both rows
// of pair p is found by one load: pairs[p][places[p][i]] holds value a of row
// 2p and value b of row 2p + 1, a and b being the rows' indexes i, at place
// a * size + b, size being that of row 2p + 1's palette; rows n and beyond
// are zeros.
void PairPalettes(const PaletteRow *rows, int n, double (*pairs)[PairRoom][2], std::uint8_t (*places)[RowSize]);

// 2^(j/64) for j = 0 to 63 as the sum of two doubles, and ln 2 / 64 as the
// sum of three: the first with 36 significant bits, so that its products
// with integers below 2^17 are exact.
extern const double PowersOfTwoHigh[64];
extern const double PowersOfTwoLow[64];
constexpr double StepFirst = 0x1.62e42fefa0000p-7;
constexpr double StepSecond = 0x1.cf79abc9e3b3ap-46;
constexpr double StepThird = -0x1.ff0342542fc33p-100;
constexpr double InverseStep = 0x1.71547652b82fep+6; // 64 / ln 2, roughly

// table[j][k] := errors[k] * 2^-(j+1) for the levels 2^-j of LitInputs, the
// corrections of each level, exact; lanes beyond ColumnLanes zeros.
void CorrectionTable(const double *errors, double (*table)[ColumnStride]);

// The kernels of one instruction set, each doing what the function of
// FastKernels.h that it serves describes, for eight rows at a time where it
// takes eight.
struct KernelSet {
    void (*QuickSigmoids)(const double *x, double *out, int count);
    // out[j] := the correction of in[j] by c, as AddToRow, for j < 16; out
    // is aligned to 64 bytes.
    void (*AddTo16)(const double *in, double *out, double c);
    void (*NotZeros)(const double *values, std::uint64_t *bits);
    void (*ExactSums8)(const double *const *rows, double *out);
    // One row alone.
    double (*ExactSumScalar)(const double *row);
    void (*PaletteSums)(const PaletteRow *rows, int count, double *sums, double *most);
    void (*RoughSum)(const double *row, double *sum, double *absSum);
    void (*AddToRow)(double *row, double c);
    void (*ExpandPalette)(double *row, const double *palette, const std::uint8_t *index);
    void (*ColumnSums)(const double *matrix, const LitInputs &lit, double *sums, std::uint64_t lanes);
    void (*ColumnRoughSums)(const double *matrix, const LitInputs &lit, double *sums, double *absSums);
    void (*ColumnCorrections)(double *matrix, const LitInputs &lit, const double *errors, std::uint64_t lanes);
};

} // namespace fastkernels::detail

// Each compiled for its own set alone: nothing of a higher set runs before
// FastKernels.cpp has chosen it.
namespace fastkernels::sse2 {
extern const detail::KernelSet Kernels;
}
namespace fastkernels::avx2 {
extern const detail::KernelSet Kernels;
}
namespace fastkernels::avx512 {
extern const detail::KernelSet Kernels;
}
