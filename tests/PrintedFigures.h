#pragma once

// The figures a text prints, read back as a pupil reads them, to be set
// against the values the network stores.

#include <QRegularExpression>
#include <QString>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A figure as printed: its value and the unit of its last digit.
struct TPrinted {
    double value = 0.0;
    double unit = 1.0;
};

// The figures of text in order, in either language's decimal sign; a minus
// written against its digits makes a figure negative ("−0,25", "-0.25"),
// one between spaces is the sign of a subtraction.
inline std::vector<TPrinted> figures(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("([−-]?)(\\d+)(?:[.,](\\d+))?"));
    std::vector<TPrinted> found;
    for (auto match = number.globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        const QString decimals = m.captured(3);
        TPrinted figure;
        figure.value = (m.captured(2) + u'.' + (decimals.isEmpty() ? QStringLiteral("0") : decimals)).toDouble();
        if (!m.captured(1).isEmpty())
            figure.value = -figure.value;
        figure.unit = std::pow(10.0, -double(decimals.size()));
        found.push_back(figure);
    }
    return found;
}

// The last count figures of line.
inline std::vector<TPrinted> last(const QString &line, std::size_t count)
{
    const std::vector<TPrinted> all = figures(line);
    EXPECT_GE(all.size(), count) << line.toStdString();
    if (all.size() < count)
        return std::vector<TPrinted>(count);
    return std::vector<TPrinted>(all.end() - std::ptrdiff_t(count), all.end());
}

// A printed figure is the stored value rounded to its digits: within half a
// unit of its last digit (and a hair more for the binary value of that half).
inline ::testing::AssertionResult Agrees(const TPrinted &printed, double stored)
{
    if (std::abs(printed.value - stored) <= printed.unit / 2 * (1 + 1e-9) + 1e-12)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "printed " << printed.value << " (unit " << printed.unit << ") for stored " << stored;
}

} // namespace
