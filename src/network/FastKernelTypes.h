#pragma once

// The shapes of data the fast kernels work on, shared by their interface and
// by the kernels of each instruction set.

#include "glyph/GlyphInputs.h"
#include "letters/Alphabet.h"

#include <cstdint>

namespace fastkernels {

constexpr int RowSize = GlyphPixels;

// A row kept as a palette: weight i is values[index[i]], with every index
// below size, at most 16; values has 16 entries.
struct PaletteRow {
    const double *values;
    const std::uint8_t *index;
    int size;
};

// The whole-glyph network's weights kept input by input, as a matrix whose
// row i holds weight i + 1 of every neuron, neuron k + 1 at place k; rows are
// ColumnStride apart, start on 64-byte boundaries, and hold zeros beyond
// place ColumnLanes - 1. The lanes of the vector kernels run across neurons.
constexpr int ColumnLanes = LetterCount;
constexpr int ColumnStride = 40;

// The inputs of a whole-glyph network that are not +0.0, ascending: input
// rows[t] + 1 has the level levels[t] = 2^-j, 0 <= j <= 4, for t < count;
// shifts[t] = j, inverses[t] = 2^j and halves[t] = 2^-(j+1), the rate's part
// of a correction at a rate of 1/2 (other powers of two scale the error).
struct LitInputs {
    int count = 0;
    std::uint16_t rows[RowSize];
    std::uint8_t shifts[RowSize];
    double levels[RowSize];
    double inverses[RowSize];
    double halves[RowSize];
};

// Every neuron of a column matrix.
constexpr std::uint64_t AllLanes = (std::uint64_t(1) << ColumnLanes) - 1;

} // namespace fastkernels
