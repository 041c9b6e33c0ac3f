#include "network/FastKernels.h"
#include "network/FastWholeNet.h"

#include <gtest/gtest.h>

#include <array>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

// The kernels against the extended-precision arithmetic they stand for, on
// rows built to reach the rare cases where rounding first to 64 bits and then
// to a double differs from rounding once.

namespace {

using fastkernels::Isa;
using fastkernels::RowSize;
using Row = std::vector<double>;

double ExtendedStep(double sum, double weight)
{
    return static_cast<double>(static_cast<long double>(weight) + sum);
}

double ReferenceSum(const Row &row)
{
    double sum = +0.0;
    for (double w : row)
        sum = ExtendedStep(sum, w);
    return sum;
}

std::uint64_t Bits(double v) { return std::bit_cast<std::uint64_t>(v); }

double RandomMantissa(std::mt19937_64 &rng, int exponent)
{
    const double m = 1.0 + double(rng() >> 12) * 0x1p-52;
    return std::ldexp((rng() & 1) ? -m : m, exponent);
}

// The step of the double grid at v.
double Ulp(double v)
{
    const double a = std::fabs(v);
    return std::nextafter(a, INFINITY) - a;
}

// A row whose running sum keeps landing near a midpoint of the double grid:
// some weights put the exact sum within a few 64-bit steps of it, on either
// side, so both the cases that round differently and the near misses occur.
Row NearMidpoints(std::mt19937_64 &rng, double scale)
{
    Row row(RowSize);
    double sum = 0.0;
    for (int i = 0; i < RowSize; ++i) {
        double w = RandomMantissa(rng, int(rng() % 6)) * scale;
        if (i > 4 && rng() % 3 != 0 && sum != 0.0) {
            const double ulp = Ulp(sum);
            const double k = double(int(rng() % 7) - 3);
            // Quarters of the 64-bit step at the sum's binade around the midpoint.
            const double offset = double(int(rng() % 13) - 6) * std::ldexp(ulp, -13);
            w = (k + ((rng() & 1) ? 0.5 : -0.5)) * ulp + offset;
        }
        row[i] = w;
        sum = ExtendedStep(sum, w);
    }
    return row;
}

struct RowKind {
    const char *name;
    std::function<Row(std::mt19937_64 &)> make;
};

const RowKind RowKinds[] = {
    {"NewNeuronIntegers",
     [](std::mt19937_64 &rng) {
         Row row(RowSize);
         for (double &w : row)
             w = double(rng() % 10);
         return row;
     }},
    {"TrainedLike",
     [](std::mt19937_64 &rng) {
         Row row(RowSize);
         for (double &w : row)
             w = double(rng() % 10) - 4.5 - 0.5 / (1.0 + std::exp(double(rng() % 4000) / 100.0 - 20.0));
         return row;
     }},
    {"WideRandom",
     [](std::mt19937_64 &rng) {
         Row row(RowSize);
         for (double &w : row)
             w = RandomMantissa(rng, int(rng() % 17) - 8);
         return row;
     }},
    {"FineGrid",
     [](std::mt19937_64 &rng) {
         Row row(RowSize);
         for (double &w : row)
             w = std::ldexp(double(std::int64_t(rng() % 2000001) - 1000000), -int(rng() % 72));
         return row;
     }},
    {"NearMidpoints", [](std::mt19937_64 &rng) { return NearMidpoints(rng, 1.0); }},
    {"NearMidpointsLarge", [](std::mt19937_64 &rng) { return NearMidpoints(rng, 0x1p900); }},
    {"NearMidpointsTiny", [](std::mt19937_64 &rng) { return NearMidpoints(rng, 0x1p-1006); }},
    {"NearMidpointsSubnormalRange", [](std::mt19937_64 &rng) { return NearMidpoints(rng, 0x1p-1015); }},
    {"SubnormalsAndZeros",
     [](std::mt19937_64 &rng) {
         Row row(RowSize);
         for (double &w : row) {
             switch (rng() % 4) {
             case 0: w = -0.0; break;
             case 1: w = std::ldexp(double(std::int64_t(rng() % 4001) - 2000), -1074); break;
             case 2: w = RandomMantissa(rng, -1022 + int(rng() % 60)); break;
             default: w = 0.0;
             }
         }
         return row;
     }},
    {"HugeAndOverflowing",
     [](std::mt19937_64 &rng) {
         Row row(RowSize);
         for (double &w : row)
             w = (rng() % 64 == 0) ? std::nextafter(INFINITY, 0.0) * ((rng() & 1) ? 1 : -1)
                                   : RandomMantissa(rng, 1010 + int(rng() % 13));
         return row;
     }},
    {"NonFinite",
     [](std::mt19937_64 &rng) {
         Row row(RowSize);
         for (double &w : row)
             w = double(rng() % 10);
         row[rng() % RowSize] = (rng() & 1) ? INFINITY : std::numeric_limits<double>::quiet_NaN();
         return row;
     }},
};

class FastKernelsTest : public testing::TestWithParam<std::tuple<Isa, RowKind>> {
protected:
    void SetUp() override
    {
        isa_ = std::get<0>(GetParam());
        if (fastkernels::SetActiveIsa(isa_) != isa_)
            GTEST_SKIP() << "this processor lacks " << fastkernels::IsaName(isa_);
    }
    void TearDown() override { fastkernels::SetActiveIsa(fastkernels::SupportedIsa()); }

    std::vector<Row> MakeRows(int count, std::uint64_t seed) const
    {
        std::mt19937_64 rng(seed);
        std::vector<Row> rows;
        for (int k = 0; k < count; ++k)
            rows.push_back(std::get<1>(GetParam()).make(rng));
        return rows;
    }
    // The same with every weight that is not finite, or too large for a
    // correction to stay finite, made 1.0: what the column kernels take.
    std::vector<Row> MakeColumnRows(int count, std::uint64_t seed) const
    {
        std::vector<Row> rows = MakeRows(count, seed);
        for (Row &row : rows)
            for (double &w : row)
                if (!(std::fabs(w) < 0x1p1020))
                    w = 1.0;
        return rows;
    }

    Isa isa_ = Isa::Sse2;
};

// Every sum that is finite matches to the bit; a sum that is not finite (a
// weight that is not, or an overflow) is not finite in the kernel either.
TEST_P(FastKernelsTest, ExactSumsMatchExtendedPrecision)
{
    // 61 rows: full groups of eight and a padded last one.
    const std::vector<Row> rows = MakeRows(61, 1);
    std::vector<const double *> pointers;
    for (const Row &row : rows)
        pointers.push_back(row.data());
    std::vector<double> sums(rows.size());
    fastkernels::ExactSums(pointers.data(), int(rows.size()), sums.data());
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const double expected = ReferenceSum(rows[k]);
        if (std::isfinite(expected))
            ASSERT_EQ(Bits(sums[k]), Bits(expected)) << "row " << k << ": " << sums[k] << " vs " << expected;
        else
            ASSERT_FALSE(std::isfinite(sums[k])) << "row " << k;
    }
}

TEST_P(FastKernelsTest, RoughSumsStayWithinTheirSlack)
{
    const std::vector<Row> rows = MakeRows(20, 2);
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const double *row = rows[k].data();
        double sum = 0, absSum = 0;
        fastkernels::RoughSums(&row, 1, &sum, &absSum);
        const double expected = ReferenceSum(rows[k]);
        if (!std::isfinite(expected) || !(absSum <= 1e300)) {
            ASSERT_FALSE(absSum <= 1e300 && std::isfinite(expected)) << "row " << k;
            continue;
        }
        ASSERT_LE(std::fabs(sum - expected), fastkernels::RoughSlack(absSum)) << "row " << k;
    }
}

// Corrections as TNeuron::Teach makes them for an input of 1.0, with values
// of c that put many sums near a midpoint of the double grid.
TEST_P(FastKernelsTest, AddToRowMatchesExtendedPrecision)
{
    std::vector<Row> rows = MakeRows(24, 3);
    std::mt19937_64 rng(4);
    for (std::size_t k = 0; k < rows.size(); ++k) {
        Row &row = rows[k];
        bool finite = true;
        for (double w : row)
            finite = finite && std::isfinite(w) && std::fabs(w) < 0x1p1020;
        if (!finite)
            continue;
        double c;
        switch (k % 4) {
        case 0: c = -0.5 / (1.0 + std::exp(double(rng() % 8000) / 100.0 - 40.0)); break;
        case 1: c = std::ldexp(1.0 - std::ldexp(1.0, -int(9 + rng() % 20)), -int(rng() % 60)); break;
        case 2: c = -std::ldexp(1.0 + double(rng() % 64) * 0x1p-52, -1074 + int(rng() % 80)); break;
        default: c = RandomMantissa(rng, -int(rng() % 30));
        }
        Row expected = row;
        for (double &w : expected)
            w = ExtendedStep(w, c);
        // A palette's first few values alone, the rest left as they are.
        const int count = 1 + int(k % 16);
        Row values(row.begin(), row.begin() + 16);
        const bool changed = fastkernels::AddToValues(values.data(), count, c);
        bool anyChanged = false;
        for (int j = 0; j < 16; ++j) {
            const double value = j < count ? expected[j] : row[j];
            ASSERT_EQ(Bits(values[j]), Bits(value)) << "row " << k << " value " << j << " c " << c;
            anyChanged = anyChanged || (j < count && Bits(value) != Bits(row[j]));
        }
        EXPECT_EQ(changed, anyChanged) << "row " << k;
        fastkernels::AddToRow(row.data(), c);
        for (int i = 0; i < RowSize; ++i)
            ASSERT_EQ(Bits(row[i]), Bits(expected[i])) << "row " << k << " weight " << i << " c " << c;
    }
}

// Grey levels as a prepared glyph has them: 2^-j (0 <= j <= 4) at about a
// third of the places, +0.0 elsewhere.
Row PreparedLevels(std::mt19937_64 &rng)
{
    Row levels(RowSize + 8, 0.0);
    for (int i = 0; i < RowSize; ++i)
        if (rng() % 3 == 0)
            levels[i] = std::ldexp(1.0, -int(rng() % 5));
    return levels;
}

// Rows of this kind as the columns of a whole-glyph network's weight matrix,
// neuron k + 1 in column k; rows with a weight that is not finite, which the
// kernels do not take, are left out.
std::vector<double> ColumnMatrix(const std::vector<Row> &rows, std::vector<int> &columnOf)
{
    std::vector<double> matrix(RowSize * fastkernels::ColumnStride + 8, 0.0);
    int k = 0;
    for (std::size_t r = 0; r < rows.size() && k < fastkernels::ColumnLanes; ++r) {
        if (!std::all_of(rows[r].begin(), rows[r].end(), [](double w) { return std::isfinite(w); }))
            continue;
        for (int i = 0; i < RowSize; ++i)
            matrix[i * fastkernels::ColumnStride + k] = rows[r][i];
        columnOf.push_back(int(r));
        ++k;
    }
    return matrix;
}

// The matrix's rows start on 64-byte boundaries, as the network's do.
double *Aligned(std::vector<double> &matrix)
{
    const auto address = reinterpret_cast<std::uintptr_t>(matrix.data());
    return matrix.data() + ((64 - address % 64) % 64) / sizeof(double);
}

// The inputs lit of a prepared glyph's levels, as the whole-glyph network
// notes them: all that are not zero, in order.
fastkernels::LitInputs Lit(const Row &inputs)
{
    FastWholeInputs fast;
    FastWholeNet::Present(inputs.data(), fast);
    EXPECT_TRUE(fast.usable);
    int t = 0;
    for (int i = 0; i < RowSize; ++i)
        if (inputs[i] != 0) {
            EXPECT_EQ(fast.lit.rows[t], i);
            EXPECT_EQ(Bits(fast.lit.levels[t]), Bits(inputs[i]));
            EXPECT_EQ(fast.lit.levels[t] * fast.lit.inverses[t], 1.0);
            EXPECT_EQ(std::ldexp(1.0, -fast.lit.shifts[t]), inputs[i]);
            ++t;
        }
    EXPECT_EQ(fast.lit.count, t);
    return fast.lit;
}

// The sums over the inputs lit, lanes across neurons, are TNeuron's weighted
// sums over all 1024 inputs, zeros included: near midpoints, with products
// that lose bits below the least normal double, and in the last lane.
TEST_P(FastKernelsTest, ColumnSumsAreTheWeightedSums)
{
    std::mt19937_64 rng(7);
    const std::vector<Row> rows = MakeRows(40, 8);
    std::vector<int> columnOf;
    const std::vector<double> matrix = ColumnMatrix(rows, columnOf);
    std::vector<double> storage(matrix.size(), 0.0);
    std::copy(matrix.begin(), matrix.end() - 8, Aligned(storage));
    for (int round = 0; round < 3; ++round) {
        const Row inputs = PreparedLevels(rng);
        const fastkernels::LitInputs lit = Lit(inputs);
        // Every third lane alone, then all of them; and rough sums.
        double some[fastkernels::ColumnLanes], sums[fastkernels::ColumnLanes];
        double rough[fastkernels::ColumnLanes], absSums[fastkernels::ColumnLanes];
        std::uint64_t third = 0;
        for (int k = round; k < fastkernels::ColumnLanes; k += 3)
            third |= std::uint64_t(1) << k;
        fastkernels::ColumnSums(Aligned(storage), lit, some, third);
        fastkernels::ColumnSums(Aligned(storage), lit, sums);
        fastkernels::ColumnRoughSums(Aligned(storage), lit, rough, absSums);
        for (std::size_t k = 0; k < columnOf.size(); ++k) {
            const Row &row = rows[columnOf[k]];
            double expected = +0.0;
            for (int i = 0; i < RowSize; ++i)
                expected = static_cast<double>(static_cast<long double>(inputs[i]) * row[i] + expected);
            if (!std::isfinite(expected)) {
                ASSERT_FALSE(std::isfinite(sums[k])) << "lane " << k;
                continue;
            }
            ASSERT_EQ(Bits(sums[k]), Bits(expected)) << "lane " << k << ": " << sums[k] << " vs " << expected;
            if (third >> k & 1) {
                ASSERT_EQ(Bits(some[k]), Bits(expected)) << "lane " << k << " alone";
            }
            if (absSums[k] <= 1e300) {
                ASSERT_LE(std::fabs(rough[k] - expected), fastkernels::RoughSlack(absSums[k])) << "lane " << k;
            }
        }
    }
}

// Corrections as TNeuron::Teach makes them with a rate of 0.5, for the lanes
// asked only and at the inputs lit only; errors as teaching has them, a
// double in the vector kernels and any in extended precision.
TEST_P(FastKernelsTest, ColumnCorrectionsMatchExtendedPrecision)
{
    std::mt19937_64 rng(9);
    const std::vector<Row> rows = MakeColumnRows(40, 10);
    std::vector<int> columnOf;
    std::vector<double> storage(RowSize * fastkernels::ColumnStride + 8, 0.0);
    const std::vector<double> matrix = ColumnMatrix(rows, columnOf);
    double *columns = Aligned(storage);
    std::copy(matrix.begin(), matrix.end() - 8, columns);
    const Row inputs = PreparedLevels(rng);
    const fastkernels::LitInputs lit = Lit(inputs);

    double errors[fastkernels::ColumnLanes] = {};
    long double extendedError = 0;
    std::uint64_t lanes = 0;
    const int extendedLane = 7;
    for (int k = 0; k < int(columnOf.size()); ++k) {
        const double out = 1.0 / (1.0 + std::exp(double(rng() % 8000) / 100.0 - 40.0));
        errors[k] = k % 3 == 0 ? 1.0 - out : k % 3 == 1 ? -out : -std::ldexp(out, -int(rng() % 900));
        if (k % 4 != 3 && k != extendedLane)
            lanes |= std::uint64_t(1) << k;
    }
    // 1 - out for an output far below 0.5 needs more than 53 bits.
    extendedError = 1.0L - static_cast<long double>(0x1.123456789abcdp-30);
    std::vector<double> expected(storage);
    double *expectedColumns = expected.data() + (columns - storage.data());
    for (int t = 0; t < lit.count; ++t)
        for (int k = 0; k < int(columnOf.size()); ++k) {
            double &w = expectedColumns[lit.rows[t] * fastkernels::ColumnStride + k];
            const long double error = k == extendedLane ? extendedError : static_cast<long double>(errors[k]);
            if (k == extendedLane || (lanes >> k & 1))
                w = static_cast<double>(static_cast<long double>(0.5 * inputs[lit.rows[t]]) * error + w);
        }
    fastkernels::ColumnCorrections(columns, lit, errors, lanes);
    fastkernels::ColumnCorrectionsExtended(columns, lit, extendedLane, extendedError);
    for (std::size_t c = 0; c < storage.size(); ++c)
        ASSERT_EQ(Bits(storage[c]), Bits(expected[c]))
            << "input " << (c - (columns - storage.data())) / fastkernels::ColumnStride + 1 << ", lane "
            << (c - (columns - storage.data())) % fastkernels::ColumnStride;
}

// The lanes asked for, and only those, are summed and corrected, whichever
// passes of vectors they fall in: every lane, none, one at either end, and
// sets that fill or leave out whole passes of one set or another.
TEST_P(FastKernelsTest, ColumnKernelsTouchTheLanesAskedOnly)
{
    constexpr std::uint64_t All = fastkernels::AllLanes;
    const struct {
        const char *name;
        std::uint64_t lanes;
    } cases[] = {
        {"every lane", All},
        {"none", 0},
        {"the first alone", 1},
        {"the last alone", std::uint64_t(1) << 32},
        {"all but the first", All & ~std::uint64_t(1)},
        {"all but the last", All >> 1},
        {"lanes 0 to 19", 0xFFFFF},
        {"lanes 24 to 32", All & ~std::uint64_t(0xFFFFFF)},
        {"odd lanes", All & 0xAAAAAAAAAAAAAAAA},
        {"lanes 8 to 15 and 32", 0x10000FF00},
    };
    std::mt19937_64 rng(11);
    const std::vector<Row> rows = MakeColumnRows(40, 12);
    std::vector<int> columnOf;
    const std::vector<double> matrix = ColumnMatrix(rows, columnOf);
    const Row inputs = PreparedLevels(rng);
    const fastkernels::LitInputs lit = Lit(inputs);
    double errors[fastkernels::ColumnLanes] = {};
    for (int k = 0; k < fastkernels::ColumnLanes; ++k)
        errors[k] = (k % 2 ? -1.0 : 1.0) / (1.0 + double(rng() % 1000));
    double all[fastkernels::ColumnLanes];
    {
        std::vector<double> storage(matrix.size(), 0.0);
        std::copy(matrix.begin(), matrix.end() - 8, Aligned(storage));
        fastkernels::ColumnSums(Aligned(storage), lit, all);
    }

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> storage(matrix.size(), 0.0);
        double *columns = Aligned(storage);
        std::copy(matrix.begin(), matrix.end() - 8, columns);
        const double untouched = -1234.5;
        double sums[fastkernels::ColumnLanes];
        std::fill(std::begin(sums), std::end(sums), untouched);
        fastkernels::ColumnSums(columns, lit, sums, c.lanes);
        for (int k = 0; k < fastkernels::ColumnLanes; ++k)
            ASSERT_EQ(Bits(sums[k]), Bits(c.lanes >> k & 1 ? all[k] : untouched)) << "sum of lane " << k;

        std::vector<double> expected(storage);
        double *expectedColumns = expected.data() + (columns - storage.data());
        for (int t = 0; t < lit.count; ++t)
            for (int k = 0; k < fastkernels::ColumnLanes; ++k)
                if (c.lanes >> k & 1) {
                    double &w = expectedColumns[lit.rows[t] * fastkernels::ColumnStride + k];
                    w = static_cast<double>(static_cast<long double>(lit.halves[t] * errors[k]) + w);
                }
        fastkernels::ColumnCorrections(columns, lit, errors, c.lanes);
        for (std::size_t i = 0; i < storage.size(); ++i)
            ASSERT_EQ(Bits(storage[i]), Bits(expected[i]))
                << "input " << (i - (columns - storage.data())) / fastkernels::ColumnStride + 1 << ", lane "
                << (i - (columns - storage.data())) % fastkernels::ColumnStride;
    }
}

// A row kept as a palette comes back to the bit; a row of more than 16
// distinct values has none.
TEST_P(FastKernelsTest, PaletteGivesTheRowBack)
{
    for (const Row &row : MakeRows(8, 5)) {
        std::vector<std::uint64_t> distinct;
        for (double w : row)
            distinct.push_back(Bits(w));
        std::sort(distinct.begin(), distinct.end());
        distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());

        double palette[16];
        std::uint8_t index[RowSize];
        const int count = fastkernels::BuildPalette(row.data(), palette, index);
        ASSERT_EQ(count, distinct.size() <= 16 ? int(distinct.size()) : 0);
        if (count == 0)
            continue;
        Row expanded(RowSize, 1.0);
        fastkernels::ExpandPalette(expanded.data(), palette, index);
        for (int i = 0; i < RowSize; ++i)
            ASSERT_EQ(Bits(expanded[i]), Bits(row[i])) << "weight " << i;
    }
}

// The running sum of a row in plain double additions, from +0.0, and the
// greatest magnitude among every fourth of its partial sums.
double PlainRunningSum(const double *row, double &most)
{
    double sum = +0.0;
    most = 0.0;
    for (int i = 0; i < RowSize; ++i) {
        sum += row[i];
        if (i % 4 == 3)
            most = std::fmax(most, std::fabs(sum));
    }
    return sum;
}

// Rows kept as palettes, of this kind's values, are summed without their
// weights, to the plain running sums of the weights, in a group that does not
// fill the last eight.
TEST_P(FastKernelsTest, PaletteSumsAreThoseOfTheWeights)
{
    for (const std::uint64_t seed : {9, 6}) {
        SCOPED_TRACE(seed);
        std::mt19937_64 rng(seed);
        constexpr int Rows = 13;
        const std::vector<Row> values = MakeRows(Rows, seed + 1);
        std::vector<std::array<double, 16>> palettes(Rows);
        std::vector<std::vector<std::uint8_t>> indexes(Rows, std::vector<std::uint8_t>(RowSize));
        std::vector<Row> rows(Rows, Row(RowSize));
        std::vector<fastkernels::PaletteRow> paletteOf;
        for (int k = 0; k < Rows; ++k) {
            const int size = 1 + k % 16;
            for (int j = 0; j < 16; ++j)
                palettes[k][j] = j < size ? values[k][rng() % RowSize] : 0.0;
            for (int i = 0; i < RowSize; ++i) {
                indexes[k][i] = std::uint8_t(rng() % size);
                rows[k][i] = palettes[k][indexes[k][i]];
            }
            paletteOf.push_back({palettes[k].data(), indexes[k].data(), size});
        }
        std::vector<double> sums(Rows), largest(Rows);
        fastkernels::PaletteSums(paletteOf.data(), Rows, sums.data(), largest.data());
        for (int k = 0; k < Rows; ++k) {
            double most = 0.0;
            const double sum = PlainRunningSum(rows[k].data(), most);
            if (std::isnan(sum)) {
                ASSERT_TRUE(std::isnan(sums[k])) << "row " << k;
                continue;
            }
            ASSERT_EQ(Bits(sums[k]), Bits(sum)) << "row " << k;
            ASSERT_EQ(Bits(largest[k]), Bits(most)) << "row " << k;
        }
    }
}

TEST(FastKernels, PaletteTellsValuesApartByTheirBits)
{
    struct Case {
        const char *name;
        std::vector<double> values; // repeated along the row
        int expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"one value", {2.5}, 1},
        {"both zeros", {+0.0, -0.0}, 2},
        {"NaN and infinities", {nan, INFINITY, -INFINITY, 1.0}, 4},
        {"sixteen", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, 16},
        {"seventeen", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, 0},
    };
    for (const Case &c : cases) {
        Row row(RowSize);
        for (int i = 0; i < RowSize; ++i)
            row[i] = c.values[(i * 7) % c.values.size()];
        double palette[16];
        std::uint8_t index[RowSize];
        EXPECT_EQ(fastkernels::BuildPalette(row.data(), palette, index), c.expected) << c.name;
        for (int i = 0; i < RowSize && c.expected != 0; ++i)
            ASSERT_EQ(Bits(palette[index[i]]), Bits(row[i])) << c.name << ", weight " << i;
    }
}

std::string CaseName(const testing::TestParamInfo<std::tuple<Isa, RowKind>> &info)
{
    return std::string(fastkernels::IsaName(std::get<0>(info.param))) + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(AllIsas, FastKernelsTest,
                         testing::Combine(testing::Values(Isa::Avx512, Isa::Avx2, Isa::Sse2),
                                          testing::ValuesIn(RowKinds)),
                         CaseName);

TEST(FastKernels, RowRangeAndNegativeZeros)
{
    std::vector<double> row(RowSize, 1.0);
    row[17] = -0.0;
    row[1000] = -0.0;
    row[0] = 3.5;
    row[1023] = -DBL_MAX;
    double low = 0, high = 0;
    EXPECT_TRUE(fastkernels::RowRange(row.data(), &low, &high));
    EXPECT_EQ(low, -DBL_MAX);
    EXPECT_EQ(high, 3.5);
    row[1023] = 0x1p-1074;
    row[0] = 1.0;
    EXPECT_TRUE(fastkernels::RowRange(row.data(), &low, &high));
    EXPECT_EQ(low, 0.0);
    EXPECT_EQ(high, 1.0);
    fastkernels::ClearNegativeZeros(row.data());
    EXPECT_EQ(Bits(row[17]), Bits(+0.0));
    EXPECT_EQ(Bits(row[1000]), Bits(+0.0));
    for (double bad : {double(INFINITY), -double(INFINITY), std::numeric_limits<double>::quiet_NaN(),
                       std::numeric_limits<double>::signaling_NaN()}) {
        row[1023] = bad;
        EXPECT_FALSE(fastkernels::RowRange(row.data(), &low, &high)) << bad;
    }
}

} // namespace

// The names the benchmark takes in VELMIK_ISA: each set's own, "plain" for
// the baseline, and nothing else, leaving the set given as it was.
TEST(FastKernels, InstructionSetsByName)
{
    for (const Isa isa : {Isa::Sse2, Isa::Avx2, Isa::Avx512}) {
        Isa parsed = isa == Isa::Sse2 ? Isa::Avx512 : Isa::Sse2;
        EXPECT_TRUE(fastkernels::ParseIsa(fastkernels::IsaName(isa), parsed)) << fastkernels::IsaName(isa);
        EXPECT_EQ(parsed, isa) << fastkernels::IsaName(isa);
    }
    Isa parsed = Isa::Avx2;
    EXPECT_TRUE(fastkernels::ParseIsa("plain", parsed));
    EXPECT_EQ(parsed, Isa::Sse2);
    for (const char *name : {"", "AVX2", "avx", "avx512f", "sse2 ", "x87"}) {
        parsed = Isa::Avx2;
        EXPECT_FALSE(fastkernels::ParseIsa(name, parsed)) << '"' << name << '"';
        EXPECT_EQ(parsed, Isa::Avx2) << '"' << name << '"';
    }
}
