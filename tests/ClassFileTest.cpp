/*
 * Checks the class file format from both ends and what a merge does to a folder. Files made by
 * EncodeClassFile are read back, while files laid out by hand carry versions, kinds and names
 * meant to be refused, and the refusal text is compared whole. The layout is a 16-byte header, a
 * table of entries, the entries' data in the same order and a SHA-256 sum of everything before it.
 * Merge and collection tests run on temporary folders.
 */
#include "FileTestSupport.h"

#include "platform/BmpCodec.h"
#include "teaching/ClassFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>

namespace {

// A 32×32 sample with a bar at column x, so that each x gives other bytes.
QByteArray sampleBytes(int x)
{
    TBitmap glyph(32, 32);
    glyph.FillRect(x, 4, x + 3, 28, clBlack);
    const std::vector<std::uint8_t> bmp = EncodeBmp24(glyph);
    return QByteArray(reinterpret_cast<const char *>(bmp.data()), qsizetype(bmp.size()));
}

struct RawEntry {
    // 1 is a sample, 2 a network and 3 the run settings, as the rows of the refusal test use them;
    // 9 is refused there as unknown.
    int kind;
    QByteArray name;
    QByteArray data;
};

void putLe(QByteArray &out, quint64 value, int bytes)
{
    // Lowest byte first: 20001, which is 0x4E21, becomes 21 4E 00 00 in four bytes. The shift is
    // done before the mask, and bytes must not exceed 8, the width of value.
    for (int i = 0; i < bytes; ++i)
        out.append(char(value >> (8 * i) & 0xFF));
}

// A class file laid out byte by byte, apart from the writer, so that the
// reader's checks of names and kinds meet files the writer never makes.
QByteArray rawClassFile(const std::vector<RawEntry> &entries, quint32 version = 1)
{
    QByteArray out("VMKCLASS");
    putLe(out, version, 4);
    putLe(out, entries.size(), 4);
    for (const RawEntry &entry : entries) {
        putLe(out, entry.kind, 1);
        putLe(out, entry.name.size(), 2);
        putLe(out, entry.data.size(), 4);
        out += entry.name;
    }
    // Data goes in a second pass because the whole table stands before it; the order must match
    // the table's, since an entry holds a length but no position.
    for (const RawEntry &entry : entries)
        out += entry.data;
    return out + QCryptographicHash::hash(out, QCryptographicHash::Sha256);
}

QByteArray rawSampleFile(const QString &name)
{
    // A valid sample goes first, so the refusal shows that one bad name rejects the whole file.
    return rawClassFile({{1, "А_Петя_1.bmp", sampleBytes(3)}, {1, name.toUtf8(), sampleBytes(5)}});
}

// Every file of folder, by name, with its bytes.
std::map<QString, QByteArray> filesOf(const QString &folder)
{
    std::map<QString, QByteArray> files;
    // Hidden files are listed too, so a leftover with a leading dot would also break the
    // comparisons.
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        files[name] = readAll(QDir(folder).filePath(name));
    return files;
}

std::string refusalOf(const QByteArray &data, const TClassFileLimits &limits = {})
{
    try {
        DecodeClassFile(data, limits);
    } catch (const EClassFileRefused &e) {
        return e.what();
    }
    // Returned in place of a message, so a file taken when it should be refused shows up as a
    // plain mismatch. Only EClassFileRefused is turned into text; other exceptions reach gtest.
    return "<taken>";
}

TClassFileContent classContent()
{
    TClassFileContent content;
    // The names cover an author with a number, a letter alone, and a hyphenated author in Latin
    // and Cyrillic without a number. The merge test relies on the bytes: 12 is already in its
    // folder under the same name, 2 is not.
    content.samples = {{"Ж_Маша_1.bmp", sampleBytes(2)}, {"Ж_Маша_2.bmp", sampleBytes(6)}, {"Ё.bmp", sampleBytes(9)},
                       {"Я_Ahmed-Ли.bmp", sampleBytes(12)}};
    return content;
}

// The samples, the network and its run settings come back as they went in,
// through the file on disk; the layout's fields stand where they are said to.
TEST(ClassFileTest, RoundTripThroughAFile)
{
    QTemporaryDir dir;
    TClassFileContent content = classContent();
    content.networkName = "5А.net";
    content.network = QByteArray(8192, '\x11');
    // 0.1 has no exact binary form, yet it is compared for equality below, so the stored settings
    // must keep enough digits to give the same double back.
    content.runSettings = TRunSettings{7u, 0.1};
    const QString path = dir.filePath("класс.vclass");
    WriteClassFile(path, content);

    const QByteArray bytes = readAll(path);
    // The length 16 is passed because the literal holds zero bytes. After the 8-byte mark come
    // version 1 and the count 6: four samples, the network and the settings.
    EXPECT_TRUE(bytes.startsWith(QByteArray("VMKCLASS\x01\0\0\0\x06\0\0\0", 16)));
    EXPECT_EQ(bytes.right(32), QCryptographicHash::hash(bytes.chopped(32), QCryptographicHash::Sha256));

    const TClassFileContent back = ReadClassFile(path);
    ASSERT_EQ(back.samples.size(), content.samples.size());
    for (std::size_t i = 0; i < content.samples.size(); ++i) {
        EXPECT_EQ(back.samples[i].name, content.samples[i].name);
        EXPECT_EQ(back.samples[i].data, content.samples[i].data);
    }
    EXPECT_EQ(back.networkName, "5А.net");
    EXPECT_EQ(back.network, content.network);
    ASSERT_TRUE(back.runSettings);
    EXPECT_EQ(back.runSettings->seed, 7u);
    EXPECT_EQ(back.runSettings->rate, 0.1);

    // Without a network or a seed, none comes back.
    TClassFileContent bare = classContent();
    bare.runSettings = TRunSettings{};
    const TClassFileContent bareBack = DecodeClassFile(EncodeClassFile(bare));
    EXPECT_TRUE(bareBack.networkName.isEmpty());
    ASSERT_TRUE(bareBack.runSettings);
    EXPECT_FALSE(bareBack.runSettings->seed);
}

// Files that are not class files, damaged, cut or over the caps, and every
// kind of name that could write outside the folder or under a false letter,
// are refused whole with the reason.
TEST(ClassFileTest, RefusesForeignDamagedAndBadFiles)
{
    const QByteArray good = EncodeClassFile(classContent());
    QByteArray flipped = good;
    // The middle byte lies in sample data, so the table stays readable and only the checksum can
    // tell.
    flipped[good.size() / 2] = char(flipped[good.size() / 2] ^ 0x04);
    QByteArray manyEntries = good;
    // Offset 12 is the count, after the 8-byte mark and 4-byte version; its upper two bytes are
    // already zero. The sum is not redone, so the expected message shows that the count is checked
    // first.
    manyEntries[12] = char(0x21); // 20001 entries
    manyEntries[13] = char(0x4E);
    const std::string prefix = "Файл образцов класса не принят: ";
    const std::string badName = prefix + "имя «";
    struct Row {
        const char *what;
        QByteArray data;
        std::string message;
    };
    const std::vector<Row> rows = {
        {"a picture", sampleBytes(1), prefix + "это не файл образцов класса."},
        {"empty", QByteArray(), prefix + "это не файл образцов класса."},
        {"a byte changed", flipped, prefix + "файл повреждён: его контрольная сумма SHA-256 не сходится."},
        {"cut short", good.chopped(40), prefix + "файл обрывается: он записан не до конца."},
        {"cut inside the table", good.left(30), prefix + "файл обрывается: он записан не до конца."},
        {"bytes after the end", good + "x", prefix + "файл повреждён: после его конца есть лишние байты."},
        {"too many entries", manyEntries, prefix + "в нём 20001 запись, а больше 20000 не берётся."},
        {"another version", rawClassFile({}, 2), prefix + "его версия 2 этой программе не знакома."},
        {"unknown kind", rawClassFile({{9, "x", "y"}}), prefix + "в нём запись неизвестного вида 9."},
        {"sample no BMP", rawClassFile({{1, "Ж.bmp", "BM not really"}}),
         prefix + "образец «Ж.bmp» — не рисунок BMP 32×32 точки."},
        {"name twice", rawClassFile({{1, "Ж.bmp", sampleBytes(1)}, {1, "Ж.bmp", sampleBytes(2)}}),
         badName + "Ж.bmp» не годится: оно встречается дважды"},
        {"network no network", rawClassFile({{2, "сеть.net", "hello"}}), prefix + "сеть «сеть.net» — не файл сети."},
        {"network path", rawClassFile({{2, "../сеть.net", QByteArray(8192, 0)}}),
         badName + "../сеть.net» не годится: сеть должна называться чистым именем с «.net»"},
        {"settings damaged", rawClassFile({{3, "settings", "rate=-1\n"}}), prefix + "его настройки обучения повреждены."},
    };
    for (const Row &row : rows)
        EXPECT_EQ(refusalOf(row.data), row.message) << row.what;

    struct NameRow {
        QString name;
        const char *problem;
    };
    // A backslash gets the same reason as «/». U+202E reverses the direction of displayed text and
    // could disguise a name, so it counts as a control character. The long number has ten digits,
    // one past the limit.
    const std::vector<NameRow> names = {
        {"../Ж.bmp", "в нём есть «/»"},
        {"Ж_..bmp", "в нём есть «..»"},
        {"Ж_Маша\\1.bmp", "в нём есть «/»"},
        {QString("Ж_Ма\nша.bmp"), "в нём есть управляющий знак"},
        {QString::fromUtf8("Ж_Маша\u202e.bmp"), "в нём есть управляющий знак"},
        {"ж_Маша.bmp", "оно должно начинаться с одной из 33 заглавных русских букв"},
        {"Q_Маша.bmp", "оно должно начинаться с одной из 33 заглавных русских букв"},
        {"Ж_Маша.png", "оно должно кончаться на «.bmp»"},
        {"Ж1.bmp", "после буквы должно идти «_» или «.bmp»"},
        {"Ж_Маша К.bmp", "автор может содержать только буквы, цифры и дефисы"},
        {"Ж__1.bmp", "автор может содержать только буквы, цифры и дефисы"},
        {"Ж_Маша_1_2.bmp", "после буквы могут идти только автор и номер"},
        {"Ж_Маша_1234567890.bmp", "номер должен быть числом до девяти цифр"},
    };
    for (const NameRow &row : names) {
        EXPECT_EQ(ClassSampleNameProblem(row.name), row.problem) << row.name.toStdString();
        // The name is also sent through a hand-made file, to prove that the reader applies the
        // same rule and gives the same reason.
        EXPECT_EQ(refusalOf(rawSampleFile(row.name)), badName + row.name.toStdString() + "» не годится: " + row.problem)
            << row.name.toStdString();
    }
    for (const QString name : {"Ж.bmp", "Ж_Маша.bmp", "Ж_Маша-К_3.bmp", "Ё_1.bmp"})
        EXPECT_EQ(ClassSampleNameProblem(name), "") << name.toStdString();

    // The size cap holds for the reader and the writer alike.
    const TClassFileLimits small{.maxFileBytes = 4000};
    // One sample is 54 + 96 * 32 = 3126 bytes, so the four go well past 4000.
    EXPECT_EQ(refusalOf(good, small), prefix + "он больше 4000 байт.");
    EXPECT_THROW(EncodeClassFile(classContent(), small), EClassFileRefused);
    const TClassFileLimits few{.maxEntries = 3};
    EXPECT_EQ(refusalOf(good, few), prefix + "в нём 4 записи, а больше 3 не берётся.");
}

// A merge adds every new sample, gives a taken name the first free number,
// never touches a file that is there, and passes over what it already holds.
TEST(ClassFileTest, MergesWithoutReplacingAnyFile)
{
    QTemporaryDir dir;
    const QString own = dir.filePath("own"), net = dir.filePath("net");
    ASSERT_TRUE(QDir().mkpath(own));
    ASSERT_TRUE(QDir().mkpath(net));
    writeBytes(own + "/Ж_Маша_1.bmp", sampleBytes(20));
    writeBytes(own + "/Ё_1.bmp", sampleBytes(21));
    writeBytes(own + "/Я_Ahmed-Ли.bmp", sampleBytes(12));
    writeBytes(net + "/5А.net", QByteArray(8192, '\x22'));
    const auto before = filesOf(own);

    TClassFileContent content = classContent();
    content.networkName = "5А.net";
    content.network = QByteArray(8192, '\x11');
    const TClassMerge merge = MergeClassFile(DecodeClassFile(EncodeClassFile(content)), own, net);
    EXPECT_EQ(merge.added, QStringList({"Ж_Маша_2.bmp", "Ё.bmp"}));
    // Ж_Маша_2 is free in the folder but belongs to another sample of the same file, so Ж_Маша_1
    // moves on to 3. Ё.bmp keeps its name, as Ё_1.bmp is a different one.
    EXPECT_EQ(merge.renamed, QStringList({"Ж_Маша_1.bmp → Ж_Маша_3.bmp"}));
    EXPECT_EQ(merge.alreadyThere, QStringList({"Я_Ahmed-Ли.bmp"}));
    EXPECT_EQ(merge.networkPath, net + "/5А_1.net");
    EXPECT_EQ(ClassMergeText(merge), "Добавлено образцов класса: 3 (1 под новыми именами), уже были: 1; сеть: «5А_1.net»");

    const auto after = filesOf(own);
    for (const auto &[name, bytes] : before)
        EXPECT_EQ(after.at(name), bytes) << name.toStdString();
    EXPECT_EQ(after.at("Ж_Маша_3.bmp"), sampleBytes(2));
    EXPECT_EQ(after.at("Ж_Маша_2.bmp"), sampleBytes(6));
    // Three files that were there plus three written; the sample with equal bytes adds none.
    EXPECT_EQ(after.size(), 6u);
    EXPECT_EQ(readAll(net + "/5А.net"), QByteArray(8192, '\x22'));
    EXPECT_EQ(readAll(net + "/5А_1.net"), content.network);

    // The same file again adds nothing.
    const TClassMerge again = MergeClassFile(content, own, net);
    EXPECT_TRUE(again.added.isEmpty() && again.renamed.isEmpty() && again.networkPath.isEmpty());
    // All four count as present, even the one stored as Ж_Маша_3, so a sample is recognised by its
    // bytes and not by its exact name alone.
    EXPECT_EQ(again.alreadyThere.size(), 4);
    EXPECT_EQ(filesOf(own), after);
    EXPECT_EQ(QDir(net).entryList(QDir::Files).size(), 2);
}

// Packing a folder takes its samples and leaves out, by name, the files a
// reader would refuse.
TEST(ClassFileTest, CollectsOnlyWhatAReaderTakes)
{
    QTemporaryDir dir;
    writeBytes(dir.filePath("Ж_Маша_1.bmp"), sampleBytes(2));
    writeBytes(dir.filePath("Ж_Маша К.bmp"), sampleBytes(3));
    // A proper BMP under an acceptable name, but 40 points wide, so its size is what keeps it out.
    writeBytes(dir.filePath("Б_big.bmp"), [] {
        const std::vector<std::uint8_t> bmp = EncodeBmp24(TBitmap(40, 32));
        return QByteArray(reinterpret_cast<const char *>(bmp.data()), qsizetype(bmp.size()));
    }());
    writeBytes(dir.filePath("А.bmp"), "not a picture");
    QStringList skipped;
    const TClassFileContent content = CollectClassSamples(dir.path(), skipped);
    ASSERT_EQ(content.samples.size(), 1u);
    EXPECT_EQ(content.samples[0].name, "Ж_Маша_1.bmp");
    EXPECT_EQ(skipped, QStringList({"А.bmp", "Б_big.bmp", "Ж_Маша К.bmp"}));
    // A folder that does not exist gives no samples and no exception.
    EXPECT_TRUE(CollectClassSamples(dir.filePath("missing"), skipped).samples.empty());
}

} // namespace
