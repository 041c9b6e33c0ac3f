/*
 * Checks that refusals are typed exceptions whose fields give the fault and its figures, beside
 * the message shown to the user. Each case runs through raised, which hands back the exception so
 * that its fields can be examined after the catch. Network files for these cases are built in
 * memory, spoilt at one place and signed again. The last test covers another contract, that path
 * bytes survive a trip through text and back.
 */
#include "glyph/Prepare.h"
#include "network/NetFileError.h"
#include "network/PixelNet.h"
#include "network/WholeNet.h"
#include "network/WholeNetFile.h"
#include "network/WholeNetwork.h"
#include "platform/Bitmap.h"
#include "platform/PathText.h"
#include "platform/PictureErrors.h"
#include "platform/PictureLoader.h"
#include "platform/Refusals.h"

#include <QCryptographicHash>
#include <QtEndian>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string_view>

namespace {

// The exception body raises, as E; a failure of the test when there is none.
template <typename E> std::optional<E> raised(const std::function<void()> &body)
{
    try {
        body();
    } catch (const E &e) {
        return e;
    } catch (const std::exception &e) {
        ADD_FAILURE() << "another exception: " << e.what();
        return std::nullopt;
    }
    ADD_FAILURE() << "no exception";
    return std::nullopt;
}

// A sound whole-glyph file of zero weights, spoilt by spoil and signed again.
QByteArray wholeFile(const std::function<void(QByteArray &)> &spoil)
{
    TWholeNet net;
    net.Create();
    QByteArray data = WholeNetFileBytes(net);
    spoil(data);
    const qsizetype signedSize = WholeNetFile::Size - WholeNetFile::ChecksumSize;
    data.replace(signedSize, WholeNetFile::ChecksumSize,
                 QCryptographicHash::hash(QByteArrayView(data).first(signedSize), QCryptographicHash::Sha256));
    return data;
}

// Each refusal of the network file keeps the window's message and carries
// its fault and the figures it names.
TEST(ErrorKinds, ANetworkFileRefusalCarriesItsFaultAndFigures)
{
    TWholeNet net;
    // Makes a body for raised. The bytes are kept by value, so the body does not depend on the
    // caller's array, while net is shared, so that the check further down sees what all the loads
    // did to it.
    const auto load = [&net](const QByteArray &data) { return [&net, data] { LoadWholeNetFromBytes(net, data); }; };
    const auto version = raised<ENetFileError>(load(wholeFile([](QByteArray &d) { qToLittleEndian(7u, d.data() + 8); })));
    ASSERT_TRUE(version);
    EXPECT_EQ(version->Fault(), TNetFileFault::Version);
    EXPECT_EQ(version->Value(), 7u);
    EXPECT_STREQ(version->what(), "Версия файла сети 7 не поддерживается.");

    const auto weight = raised<ENetFileError>(load(wholeFile([](QByteArray &d) {
        // After a 24-byte header each neuron has 1024 weights of 8 bytes. Skipping 2 neurons and
        // 11 weights reaches neuron 3, weight 12, as the refusal counts them from one.
        qToLittleEndian(std::numeric_limits<double>::infinity(), d.data() + 24 + 8 * (1024 * 2 + 11));
    })));
    ASSERT_TRUE(weight);
    EXPECT_EQ(weight->Fault(), TNetFileFault::WeightInFile);
    EXPECT_EQ(weight->Neuron(), 3);
    EXPECT_EQ(weight->Weight(), 12);
    EXPECT_STREQ(weight->what(), "В файле сети вес 12 нейрона 3 не является конечным числом.");

    const auto damaged = raised<ENetFileError>(load(wholeFile([](QByteArray &d) { d[0] = 'X'; })));
    ASSERT_TRUE(damaged);
    EXPECT_EQ(damaged->Fault(), TNetFileFault::DamagedStart);
    EXPECT_FALSE(net.Exists()) << "a refused file created the network";

    net.Create();
    // Not a number in memory this time: writing has its own fault, WeightToSave, and names the
    // same neuron and weight that were passed here.
    net.SetWeight(5, 9, std::nan(""));
    const auto unsaved = raised<ENetFileError>([&net] { WholeNetFileBytes(net); });
    ASSERT_TRUE(unsaved);
    EXPECT_EQ(unsaved->Fault(), TNetFileFault::WeightToSave);
    EXPECT_EQ(unsaved->Neuron(), 5);
    EXPECT_EQ(unsaved->Weight(), 9);
}

// The network's refusals are of their own kinds, with the classic messages.
TEST(ErrorKinds, TheNetworksRefusalsAreOfTheirKinds)
{
    TNet pixels;
    // One black pixel on a glyph of the right size, so that it is neither blank nor too large and
    // the first two refusals can only be about the network and the answer.
    const TBitmap glyph = [] {
        TBitmap b(32, 32);
        b.SetPixel(3, 4, clBlack);
        return b;
    }();
    const auto noNet = raised<ENoNetwork>([&] { SetNetInputs(pixels, glyph); });
    ASSERT_TRUE(noNet);
    EXPECT_STREQ(noNet->what(), "Сеть не создана.");
    // Needed from here on: without a network the next calls would be refused as above, before
    // their own fault could show.
    CreateNet(pixels);
    const auto noAnswer = raised<ENoRightAnswer>([&] { TeachImage(pixels, glyph, QString()); });
    ASSERT_TRUE(noAnswer);
    EXPECT_STREQ(noAnswer->what(), "Не задан правильный ответ.");
    // 40 × 32 is 1280 points for 1024 neurons. The exception carries the three figures the message
    // names.
    const auto larger = raised<EPictureLargerThanNet>([&] { SetNetInputs(pixels, TBitmap(40, 32)); });
    ASSERT_TRUE(larger);
    EXPECT_EQ(larger->Width(), 40);
    EXPECT_EQ(larger->Height(), 32);
    EXPECT_EQ(larger->Neurons(), 1024);
    EXPECT_STREQ(larger->what(), "Рисунок 40×32 точек больше сети из 1024 нейронов.");
    const auto blank = raised<EBlankPicture>([] { BoxGlyph(TBitmap(32, 32)); });
    ASSERT_TRUE(blank);
    EXPECT_STREQ(blank->what(), "Рисунок пуст: нарисуйте букву.");
    TWholeNetwork whole;
    EXPECT_TRUE(raised<ENoNetwork>([&] { whole.Recognize(glyph); }));
}

// A picture's fault and its figures, beside the classic message.
TEST(ErrorKinds, APictureFaultCarriesItsDetail)
{
    // The detail keeps the case of the name as given, Txt and not txt.
    const auto extension = raised<EInvalidGraphic>([] { PictureKindOfFileName("notes.Txt"); });
    ASSERT_TRUE(extension);
    EXPECT_EQ(extension->Fault(), TPictureFault::UnknownExtension);
    EXPECT_EQ(extension->Detail(), "Txt");
    EXPECT_STREQ(extension->what(), "Unknown picture file extension (.Txt)");
    // The dot belongs to the folder, so the file has no extension and the detail is empty.
    const auto none = raised<EInvalidGraphic>([] { PictureKindOfFileName("folder.d/notes"); });
    ASSERT_TRUE(none);
    EXPECT_EQ(none->Detail(), "");
    EXPECT_STREQ(none->what(), "Unknown picture file extension (.)");

    const auto bmp = raised<EInvalidGraphic>([] { LoadPictureFromBytes(QByteArray(64, 'x'), TPictureKind::Bitmap); });
    ASSERT_TRUE(bmp);
    EXPECT_EQ(bmp->Fault(), TPictureFault::Bitmap);
    EXPECT_STREQ(bmp->what(), "Bitmap image is not valid");

    // Only the side is over its limit: 20000 exceeds 16384, while 20000 × 3 is just 60000 pixels.
    const auto large = raised<EPictureTooLarge>([] { CheckPictureSize(20000, 3, TPictureLimits{}); });
    ASSERT_TRUE(large);
    EXPECT_EQ(large->Fault(), TPictureFault::TooLarge);
    EXPECT_EQ(large->Width(), 20000);
    EXPECT_EQ(large->Height(), 3);
    EXPECT_STREQ(large->what(),
                 "Picture is too large (20000 x 3 pixels; at most 16384 on a side and 64 million in all)");
}

// Takes the UTF-16 units as they are, so the expected texts can hold lone surrogates, which a
// conversion from UTF-8 would not produce.
QString units(std::u16string_view text)
{
    return QString(reinterpret_cast<const QChar *>(text.data()), qsizetype(text.size()));
}

// Bytes become text and back unchanged, whether or not they are UTF-8; text
// of valid UTF-8 is what Qt makes of it.
TEST(PathText, KeepsEveryByte)
{
    // A byte that is not part of valid UTF-8 becomes the unit 0xDC00 plus its value, so 0xFF is
    // kept as DCFF, and each byte of a bad sequence is kept by itself. The encoded surrogate shows
    // why decoding must be strict: ED B3 BF would read as DCFF, the very unit that stands for a
    // stray 0xFF, and the way back would give one byte instead of three.
    const struct {
        const char *name;
        QByteArray bytes;
        QString text;
    } rows[] = {
        {"ASCII", "Images/a.bmp", "Images/a.bmp"},
        {"Cyrillic", "Д_slab.bmp", QString::fromUtf8("Д_slab.bmp")},
        {"four bytes", "\xF0\x9F\x98\x80", QString::fromUtf8("\xF0\x9F\x98\x80")},
        {"stray byte", "d\xff", units(u"d\xDCFF")},
        {"Latin-1", "\xE9t\xE9", units(u"\xDCE9t\xDCE9")},
        {"cut sequence", "\xD0", units(u"\xDCD0")},
        {"cut before ASCII", "\xE2\x82x", units(u"\xDCE2\xDC82x")},
        {"overlong slash", "\xC0\xAF", units(u"\xDCC0\xDCAF")},
        {"encoded surrogate", "\xED\xB3\xBF", units(u"\xDCED\xDCB3\xDCBF")},
        {"past U+10FFFF", "\xF4\x90\x80\x80", units(u"\xDCF4\xDC90\xDC80\xDC80")},
        {"valid then stray", "Ж\x80", units(u"Ж\xDC80")},
    };
    for (const auto &row : rows) {
        EXPECT_EQ(PathText(row.bytes), row.text) << row.name;
        EXPECT_EQ(PathBytes(row.text), row.bytes) << row.name;
    }
    // A surrogate pair whose low half lies in the kept range is a character.
    const QString pair = QString::fromUtf8("\xF0\x9F\xB2\x80");
    ASSERT_EQ(pair.size(), 2);
    EXPECT_EQ(PathBytes(pair), QByteArray("\xF0\x9F\xB2\x80"));
}

} // namespace
