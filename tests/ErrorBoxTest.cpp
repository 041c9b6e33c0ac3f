/*
 * Checks how error text is worded and how Guard runs a handler. The text cases call ErrorBoxText
 * directly. The Guard cases put a hook in place of the box, so each caption and text lands in two
 * lists that the tests then compare. Comparing whole lists also checks how many boxes were raised.
 */
#include "platform/widgets/ErrorBox.h"

#include "platform/Exception.h"

#include <gtest/gtest.h>
#include <ostream>
#include <QStringList>
#include <new>

struct ErrorTextCase {
    const char *name;
    const char *message;
    const char *shown;
};

void PrintTo(const ErrorTextCase &c, std::ostream *out)
{
    *out << c.name;
}

class ErrorBoxTextTest : public testing::TestWithParam<ErrorTextCase> {};

TEST_P(ErrorBoxTextTest, AddsAFullStopOnlyAfterACharacterSortingAfterIt)
{
    EXPECT_EQ(ErrorBoxText(QString::fromUtf8(GetParam().message)), QString::fromUtf8(GetParam().shown));
}

// The last character decides: '/' (U+002F) sorts just after '.' (U+002E) and gains a stop, while
// ')' (U+0029) and the quote (U+0027) sort before it and gain none.
INSTANTIATE_TEST_SUITE_P(
    Messages, ErrorBoxTextTest,
    testing::Values(ErrorTextCase{"Letter", "Stream read error", "Stream read error."},
                    ErrorTextCase{"OwnFullStop", "Ошибка при наказании сети.", "Ошибка при наказании сети."},
                    ErrorTextCase{"Cyrillic", "Сеть не создана", "Сеть не создана."},
                    ErrorTextCase{"Digit", "I/O error 32", "I/O error 32."},
                    ErrorTextCase{"Slash", "Cannot open file \"/tmp/\". /", "Cannot open file \"/tmp/\". /."},
                    ErrorTextCase{"ClosingBracket", "Unknown picture file extension ()", "Unknown picture file extension ()"},
                    ErrorTextCase{"QuoteSortsBefore", "bad value '", "bad value '"},
                    ErrorTextCase{"Empty", "", ""}),
    [](const auto &info) { return std::string(info.param.name); });

class GuardTest : public testing::Test {
protected:
    void SetUp() override
    {
        SetErrorBoxHook([this](const QString &caption, const QString &text) {
            captions << caption;
            texts << text;
        });
    }
    // The hook captures this fixture, so it has to go before the fixture is destroyed.
    void TearDown() override { SetErrorBoxHook({}); }
    QStringList captions, texts;
};

TEST_F(GuardTest, ShowsTheExceptionInTheBoxAndKeepsWhatTheHandlerChanged)
{
    int changed = 0;
    Guard([&] {
        changed = 1;
        throw Exception("Ошибка при наказании сети.");
    });
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(captions, QStringList{"VelmikOCR"});
    EXPECT_EQ(texts, QStringList{"Ошибка при наказании сети."});

    Guard([] { throw EInvalidOp(); });
    Guard([] { throw std::bad_alloc(); });
    // The first text was compared above, so mid(1) leaves the two from these throws.
    EXPECT_EQ(texts.mid(1), (QStringList{"Invalid floating point operation.", "Out of memory."}));
}

TEST_F(GuardTest, AHandlerThatSucceedsShowsNothing)
{
    Guard([] {});
    EXPECT_TRUE(texts.isEmpty());
}

TEST_F(GuardTest, WorkForWhenIdleWaitsForTheOutermostHandler)
{
    QStringList order;
    Guard([&] {
        Guard([&] {
            WhenIdle([&] { order << "idle"; });
            order << "inner";
        });
        // The inner Guard has returned, yet "idle" is still waiting: it runs once the depth falls
        // from 1 to 0.
        EXPECT_EQ(GuardDepth(), 1);
        order << "outer";
    });
    EXPECT_EQ(order, (QStringList{"inner", "outer", "idle"}));
    EXPECT_EQ(GuardDepth(), 0);
}
