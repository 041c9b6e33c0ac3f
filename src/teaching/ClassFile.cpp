/*
 * Packs a class's samples, with an optional network and run settings, into one checksummed block
 * of bytes, unpacks such a block and merges its content into folders. Encoding ends by decoding
 * its own result, so writer and reader keep the same rules. Decoding settles the lengths and the
 * checksum before it looks into any entry. Merging passes over content whose bytes a folder
 * already holds and picks a free name when one is taken, so it overwrites no file there. Refused
 * content raises EClassFileRefused, while a folder or file that cannot be created or written in a
 * merge raises a plain Exception.
 */
#include "teaching/ClassFile.h"

#include "letters/Alphabet.h"
#include "network/NetFileMagic.h"
#include "platform/BmpCodec.h"
#include "platform/FileIO.h"
#include "platform/NumberText.h"
#include "platform/PictureErrors.h"
#include "teaching/OwnSamples.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cmath>
#include <map>

namespace {

constexpr char Magic[] = "VMKCLASS";
// Leaves out the array's closing zero, which is not written to the file.
constexpr qsizetype MagicSize = 8;
constexpr quint32 Version = 1;
// 16 bytes: the magic, the version and the number of entries.
constexpr qsizetype HeaderSize = MagicSize + 4 + 4;
// 7 bytes: the kind, the name's length and the data's length. The name follows at once, the data
// only after the whole table.
constexpr qsizetype EntryHeadSize = 1 + 2 + 4;
constexpr qsizetype HashSize = 32;
// The classic pixel network's file has no magic, only its size.
constexpr qsizetype ClassicNetSize = 8192;

// These numbers are stored in the files, so changing one would make existing files read wrongly.
enum EntryKind : quint8 { SampleEntry = 1, NetworkEntry = 2, SettingsEntry = 3 };

[[noreturn]] void refuse(const QString &why)
{
    throw EClassFileRefused(QCoreApplication::translate("ClassFile", "Файл образцов класса не принят: %1").arg(why).toStdString());
}

[[noreturn]] void refuseName(const QString &name, const QString &why)
{
    refuse(QCoreApplication::translate("ClassFile", "имя «%1» не годится: %2").arg(name, why));
}

// Lowest byte first: 300 in two bytes is 2C 01. Bits beyond the given bytes are dropped.
void putLe(QByteArray &out, quint64 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char(value >> (8 * i) & 0xFF));
}

// The caller checks that the bytes are there. Each goes through quint8 because a signed char of FF
// would widen to all ones and spoil the higher bytes.
quint64 getLe(const QByteArray &data, qsizetype at, int bytes)
{
    quint64 value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= quint64(quint8(data[at + i])) << (8 * i);
    return value;
}

// Takes ASCII digits alone; QChar::isDigit would also pass digits of other scripts.
bool isDigits(QStringView text, int most)
{
    if (text.isEmpty() || text.size() > most)
        return false;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// The problem of name as a network's name in a class file: a clean name
// and ".net".
QString networkNameProblem(const QString &name)
{
    // Nothing is chopped when ".net" is missing, so equal sizes below mean a missing suffix, and
    // ".net" by itself leaves an empty stem.
    const QString stem = name.chopped(name.endsWith(QLatin1StringView(".net")) ? 4 : 0);
    if (stem.size() == name.size() || stem.isEmpty() || CleanSampleAuthor(stem) != stem)
        return QCoreApplication::translate("ClassFile", "сеть должна называться чистым именем с «.net»");
    return {};
}

// Whether data is a 32×32 BMP of at most the caps' bytes.
bool isSampleBitmap(const QByteArray &data, const TClassFileLimits &limits)
{
    // Checked first, so that an oversized picture is not decoded at all.
    if (data.size() > limits.maxSampleBytes)
        return false;
    // A decoder failure becomes false, which lets checkEntry refuse the sample by name and
    // CollectClassSamples skip it.
    try {
        const TBitmap bitmap = DecodeBmp({reinterpret_cast<const std::uint8_t *>(data.constData()), std::size_t(data.size())});
        return bitmap.Width() == 32 && bitmap.Height() == 32;
    } catch (const Exception &) {
        return false;
    }
}

QByteArray settingsBytes(const TRunSettings &settings)
{
    QByteArray text;
    if (settings.seed)
        text += "seed=" + QByteArray::number(*settings.seed) + '\n';
    // 17 significant digits bring a double back exactly: 0.1 is written as 0.10000000000000001 and
    // reads as the same value.
    text += "rate=" + QByteArray::number(settings.rate, 'g', 17) + '\n';
    return text;
}

// Reads what settingsBytes writes: the seed may be missing, the rate must be there, and each may
// come once.
TRunSettings parseSettings(const QByteArray &text)
{
    TRunSettings settings;
    bool rate = false;
    for (const QByteArray &line : text.split('\n')) {
        // The text ends in a line break, so split gives an empty last piece.
        if (line.isEmpty())
            continue;
        // Stays false for an unknown line and for a second seed or rate, as neither branch takes
        // them; both are refused below.
        bool ok = false;
        if (line.startsWith("seed=") && !settings.seed) {
            settings.seed = line.mid(5).toUInt(&ok);
        } else if (line.startsWith("rate=") && !rate) {
            settings.rate = line.mid(5).toDouble(&ok);
            ok = ok && std::isfinite(settings.rate) && settings.rate > 0;
            rate = true;
        }
        if (!ok)
            refuse(QCoreApplication::translate("ClassFile", "его настройки обучения повреждены."));
    }
    if (!rate)
        refuse(QCoreApplication::translate("ClassFile", "его настройки обучения повреждены."));
    return settings;
}

// One row of the table with its data. Encoding fills data and leaves size at 0; decoding fills
// size first and data once the checksum has matched.
struct Entry {
    quint8 kind = 0;
    QByteArray name;
    QByteArray data;
    quint64 size = 0; // of data, as the table gives it
};

// Adds one entry to content or refuses the whole file. It is called in file order with the same
// content and names, which is how it notices a second network, second settings or a repeated
// sample name.
void checkEntry(const Entry &entry, TClassFileContent &content, QSet<QString> &names, const TClassFileLimits &limits)
{
    const QString name = QString::fromUtf8(entry.name);
    // Bytes that are not UTF-8 decode to replacement characters, which encode differently: FF
    // comes back as EF BF BD.
    if (name.toUtf8() != entry.name)
        refuse(QCoreApplication::translate("ClassFile", "в нём есть имя не в UTF-8."));
    // The message shows 40 characters at most, since the name is known to be too long.
    if (entry.name.size() > limits.maxNameBytes)
        refuseName(name.left(40), QCoreApplication::translate("ClassFile", "длиннее %1 байт").arg(limits.maxNameBytes));
    switch (entry.kind) {
    case SampleEntry:
        if (const QString problem = ClassSampleNameProblem(name); !problem.isEmpty())
            refuseName(name, problem);
        if (names.contains(name))
            refuseName(name, QCoreApplication::translate("ClassFile", "оно встречается дважды"));
        if (!isSampleBitmap(entry.data, limits))
            refuse(QCoreApplication::translate("ClassFile", "образец «%1» — не рисунок BMP 32×32 точки.").arg(name));
        names.insert(name);
        content.samples.push_back({name, entry.data});
        return;
    case NetworkEntry:
        if (!content.networkName.isEmpty())
            refuse(QCoreApplication::translate("ClassFile", "в нём больше одной сети."));
        if (const QString problem = networkNameProblem(name); !problem.isEmpty())
            refuseName(name, problem);
        // The classic file has nothing but its length to be known by, so any data of 8192 bytes
        // passes here.
        if (entry.data.size() != ClassicNetSize && !entry.data.startsWith(NetFileMagic::Magic))
            refuse(QCoreApplication::translate("ClassFile", "сеть «%1» — не файл сети.").arg(name));
        content.networkName = name;
        content.network = entry.data;
        return;
    case SettingsEntry:
        if (content.runSettings)
            refuse(QCoreApplication::translate("ClassFile", "в нём больше одних настроек обучения."));
        content.runSettings = parseSettings(entry.data);
        return;
    // An unknown kind refuses the file instead of being passed over, so no content is lost
    // silently.
    default:
        refuse(QCoreApplication::translate("ClassFile", "в нём запись неизвестного вида %1.").arg(entry.kind));
    }
}

// The size cap for messages: in megabytes when it is a whole number of them.
QString sizeText(qint64 bytes)
{
    constexpr qint64 Megabyte = 1024 * 1024;
    // 10485760 bytes read as 10 megabytes, while 1572864, one and a half, are given in bytes.
    if (bytes % Megabyte == 0)
        return QCoreApplication::translate("ClassFile", "%1 МБ").arg(bytes / Megabyte);
    return CountText(bytes, QCoreApplication::translate("ClassFile", "байт"), QCoreApplication::translate("ClassFile", "байта"),
                     QCoreApplication::translate("ClassFile", "байт"));
}

QString entriesText(qint64 count)
{
    return CountText(count, QCoreApplication::translate("ClassFile", "запись"), QCoreApplication::translate("ClassFile", "записи"),
                     QCoreApplication::translate("ClassFile", "записей"));
}

} // namespace

// The magic is looked at too, because a newer network file could also happen to be 8192 bytes
// long.
bool CarriesPixelNetwork(const TClassFileContent &content)
{
    return content.network.size() == ClassicNetSize && !content.network.startsWith(NetFileMagic::Magic);
}

// Gives the first problem found, or an empty string for a good name: "Ж.bmp", "Ж_Маша.bmp" or
// "Ж_Маша_3.bmp". MergeClassFile uses these names as file names, so separators and ".." must not
// pass.
QString ClassSampleNameProblem(const QString &name)
{
    // Has to come first, because name[0] is read below.
    if (name.isEmpty())
        return QCoreApplication::translate("ClassFile", "имя пусто");
    if (name.contains(u'/') || name.contains(u'\\'))
        return QCoreApplication::translate("ClassFile", "в нём есть «/»");
    if (name.contains(QLatin1StringView("..")))
        return QCoreApplication::translate("ClassFile", "в нём есть «..»");
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return QCoreApplication::translate("ClassFile", "в нём есть управляющий знак");
    if (LetterToClass(name[0].unicode()) == 0 || name[0].isSurrogate())
        return QCoreApplication::translate("ClassFile", "оно должно начинаться с одной из 33 заглавных русских букв");
    if (!name.endsWith(QLatin1StringView(".bmp")))
        return QCoreApplication::translate("ClassFile", "оно должно кончаться на «.bmp»");
    // Cuts off the letter and ".bmp": the 12 characters of "Ж_Маша_3.bmp" leave 12 − 1 − 4 = 7,
    // "_Маша_3".
    const QStringView middle = QStringView(name).mid(1, name.size() - 1 - 4);
    if (middle.isEmpty())
        return {};
    if (middle[0] != u'_')
        return QCoreApplication::translate("ClassFile", "после буквы должно идти «_» или «.bmp»");
    // "Маша_3" gives the author and the number. split gives at least one part, so parts[0] exists
    // even for "Ж_.bmp", where it is empty and refused.
    const QList<QStringView> parts = middle.mid(1).split(u'_');
    if (parts.size() > 2)
        return QCoreApplication::translate("ClassFile", "после буквы могут идти только автор и номер");
    if (parts[0].isEmpty() || CleanSampleAuthor(parts[0].toString()) != parts[0])
        return QCoreApplication::translate("ClassFile", "автор может содержать только буквы, цифры и дефисы");
    if (parts.size() == 2 && !isDigits(parts[1], 9))
        return QCoreApplication::translate("ClassFile", "номер должен быть числом до девяти цифр");
    return {};
}

// Gathers the usable samples of folder. A file with an unfit name, size or picture goes to
// skipped, whose earlier content is dropped, and does not stop the rest.
TClassFileContent CollectClassSamples(const QString &folder, QStringList &skipped, const TClassFileLimits &limits)
{
    TClassFileContent content;
    skipped.clear();
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo &file : files) {
        const QString name = file.fileName();
        // Name and listed size come first, so files that fail them are not read.
        if (!ClassSampleNameProblem(name).isEmpty() || name.toUtf8().size() > limits.maxNameBytes
            || file.size() > limits.maxSampleBytes) {
            skipped << name;
            continue;
        }
        // One byte over the cap is enough for isSampleBitmap to refuse a file that has grown since
        // it was listed.
        const QByteArray data = ReadFileAtMost(file.filePath(), limits.maxSampleBytes + 1);
        if (!isSampleBitmap(data, limits)) {
            skipped << name;
            continue;
        }
        content.samples.push_back({name, data});
    }
    return content;
}

QByteArray EncodeClassFile(const TClassFileContent &content, const TClassFileLimits &limits)
{
    std::vector<Entry> entries;
    for (const TClassSample &sample : content.samples)
        entries.push_back({SampleEntry, sample.name.toUtf8(), sample.data, 0});
    // The name decides: network bytes without a name are not written.
    if (!content.networkName.isEmpty())
        entries.push_back({NetworkEntry, content.networkName.toUtf8(), content.network, 0});
    // The name "settings" is not compared on reading; the kind alone marks the entry.
    if (content.runSettings)
        entries.push_back({SettingsEntry, QByteArray("settings"), settingsBytes(*content.runSettings), 0});
    if (qsizetype(entries.size()) > limits.maxEntries)
        refuse(QCoreApplication::translate("ClassFile", "в нём было бы %1, а больше %2 не берётся.")
                   .arg(entriesText(qint64(entries.size())))
                   .arg(limits.maxEntries));

    // Worked out before anything is built. One sample "Ж.bmp", 6 bytes of name and 3126 of data,
    // gives 16 + 32 + 7 + 6 + 3126 = 3187.
    qint64 total = HeaderSize + HashSize;
    for (const Entry &entry : entries)
        total += EntryHeadSize + entry.name.size() + entry.data.size();
    if (total > limits.maxFileBytes)
        refuse(QCoreApplication::translate("ClassFile", "он вышел бы больше %1.").arg(sizeText(limits.maxFileBytes)));

    QByteArray out;
    out.reserve(total);
    out.append(Magic, MagicSize);
    putLe(out, Version, 4);
    putLe(out, entries.size(), 4);
    for (const Entry &entry : entries) {
        putLe(out, entry.kind, 1);
        putLe(out, entry.name.size(), 2);
        putLe(out, entry.data.size(), 4);
        out += entry.name;
    }
    // In the order of the table, as the reader finds each piece by adding up the sizes before it.
    for (const Entry &entry : entries)
        out += entry.data;
    // The hash covers everything written so far: header, table and data.
    out += QCryptographicHash::hash(out, QCryptographicHash::Sha256);
    // What is written is what a reader takes: names and samples included.
    DecodeClassFile(out, limits);
    return out;
}

TClassFileContent DecodeClassFile(const QByteArray &data, const TClassFileLimits &limits)
{
    // Comes before the size check, so that a large file of another sort is called foreign, not too
    // big.
    if (!data.startsWith(QByteArrayView(Magic, MagicSize)))
        refuse(QCoreApplication::translate("ClassFile", "это не файл образцов класса."));
    if (data.size() > limits.maxFileBytes)
        refuse(QCoreApplication::translate("ClassFile", "он больше %1.").arg(sizeText(limits.maxFileBytes)));
    // Every length is checked against the bytes there before it is used, so
    // a cut file is told from a damaged one before the checksum is taken.
    const QString cut = QCoreApplication::translate("ClassFile", "файл обрывается: он записан не до конца.");
    // The version and the count are read from bytes 8 to 15, which must be there.
    if (data.size() < HeaderSize)
        refuse(cut);
    const quint64 version = getLe(data, MagicSize, 4);
    if (version != Version)
        refuse(QCoreApplication::translate("ClassFile", "его версия %1 этой программе не знакома.").arg(version));
    const quint64 count = getLe(data, MagicSize + 4, 4);
    // Checked before the vector is made, because a damaged count could ask for up to 4294967295
    // entries.
    if (count > quint64(limits.maxEntries))
        refuse(QCoreApplication::translate("ClassFile", "в нём %1, а больше %2 не берётся.")
                   .arg(entriesText(qint64(count)))
                   .arg(limits.maxEntries));

    std::vector<Entry> entries(count);
    qsizetype at = HeaderSize;
    quint64 dataBytes = 0;
    for (Entry &entry : entries) {
        if (data.size() - at < EntryHeadSize)
            refuse(cut);
        entry.kind = quint8(data[at]);
        const qsizetype nameSize = qsizetype(getLe(data, at + 1, 2));
        const quint64 dataSize = getLe(data, at + 3, 4);
        at += EntryHeadSize;
        // nameSize is at most 65535 and is compared with what is left, so at never passes the end
        // of data.
        if (data.size() - at < nameSize)
            refuse(cut);
        entry.name = data.mid(at, nameSize);
        at += nameSize;
        entry.size = dataSize;
        // The sum cannot overflow: fewer than 2^32 entries of less than 2^32 bytes each stay below
        // 2^64, even with the hash added.
        dataBytes += dataSize;
    }
    // Exactly the data and the hash must remain. With 100 bytes of data that is 132: 120 left
    // means a cut file, 140 means extra bytes.
    if (quint64(data.size() - at) < dataBytes + HashSize)
        refuse(cut);
    if (quint64(data.size() - at) > dataBytes + HashSize)
        refuse(QCoreApplication::translate("ClassFile", "файл повреждён: после его конца есть лишние байты."));
    // Everything but the last 32 bytes, the same range EncodeClassFile hashed.
    const QByteArray hash = QCryptographicHash::hash(QByteArrayView(data).first(data.size() - HashSize),
                                                     QCryptographicHash::Sha256);
    if (hash != data.right(HashSize))
        refuse(QCoreApplication::translate("ClassFile", "файл повреждён: его контрольная сумма SHA-256 не сходится."));

    TClassFileContent content;
    QSet<QString> names;
    for (Entry &entry : entries) {
        // The sizes were checked against the file above, so each piece is whole and the last one
        // ends where the hash begins.
        entry.data = data.mid(at, qsizetype(entry.size));
        at += qsizetype(entry.size);
        checkEntry(entry, content, names, limits);
    }
    return content;
}

void WriteClassFile(const QString &path, const TClassFileContent &content, const TClassFileLimits &limits)
{
    // The content is encoded before the file is touched, so refused content leaves an earlier file
    // at path as it was.
    WriteFileReplacing(path, EncodeClassFile(content, limits));
}

TClassFileContent ReadClassFile(const QString &path, const TClassFileLimits &limits)
{
    // The extra byte shows that the file is over the cap without reading the rest of it.
    const QByteArray data = ReadFileAtMost(path, limits.maxFileBytes + 1);
    if (data.size() > limits.maxFileBytes && data.startsWith(QByteArrayView(Magic, MagicSize)))
        refuse(QCoreApplication::translate("ClassFile", "он больше %1.").arg(sizeText(limits.maxFileBytes)));
    return DecodeClassFile(data, limits);
}

namespace {

// The files of a folder by size, to find one of the same bytes without
// reading every file.
class TFolderBytes {
public:
    explicit TFolderBytes(const QString &folder)
    {
        for (const QFileInfo &file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
            bySize_.emplace(file.size(), file.filePath());
    }
    // Opens just the files whose listed size matches. One that cannot be opened counts as
    // different, so the data is then written again instead of being lost.
    bool Holds(const QByteArray &data) const
    {
        const auto [from, to] = bySize_.equal_range(data.size());
        for (auto it = from; it != to; ++it) {
            QFile file(it->second);
            if (file.open(QIODevice::ReadOnly) && file.readAll() == data)
                return true;
        }
        return false;
    }
    void Add(const QString &path, qint64 size) { bySize_.emplace(size, path); }

private:
    // A multimap, as several files may have the same size.
    std::multimap<qint64, QString> bySize_;
};

// Writes data to a new file name in folder, never one that is there: false
// when the name is taken. A failure to write raises and leaves no file.
bool writeNew(const QString &folder, const QString &name, const QByteArray &data)
{
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    // NewOnly fails rather than open a file that is there, even one made
    // between our look and our write.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        // Tells a taken name, for which the caller tries another, from a folder that cannot be
        // written to, where no other name would help.
        if (file.exists())
            return false;
        throw Exception(QCoreApplication::translate("ClassFile", "Образцы класса добавлены не все: файл «%1» не создать: %2.")
                            .arg(path, file.errorString()).toStdString());
    }
    // QFile buffers its writes, so a full disk may not show until flush.
    if (file.write(data) != data.size() || !file.flush()) {
        // Kept before remove, which can change the file's error text.
        const QString why = file.errorString();
        file.remove();
        throw Exception(QCoreApplication::translate("ClassFile", "Образцы класса добавлены не все: файл «%1» не записать: %2.").arg(path, why).toStdString());
    }
    return true;
}

// Writes data into folder as name or, when that is taken, as stem + "_" +
// the first free number + suffix; gives the name written. A new name is
// never one of reserved, the names the class file brings itself.
QString writeUnderFreeName(const QString &folder, const QString &name, const QString &stem, const QString &suffix,
                           const QByteArray &data, const QSet<QString> &reserved = {})
{
    if (writeNew(folder, name, data))
        return name;
    // Ends at the first number that is free; a failure other than a taken name leaves the loop as
    // an exception from writeNew.
    for (int number = 1;; ++number) {
        const QString other = stem + u'_' + QString::number(number) + suffix;
        if (other != name && !reserved.contains(other) && writeNew(folder, other, data))
            return other;
    }
}

// A sample's name without its number and ".bmp": "Ж_Маша" for "Ж_Маша_3.bmp".
QString sampleStem(const QString &name)
{
    const QString stem = name.chopped(4);
    const QStringList parts = stem.split(u'_');
    // Three parts mean a number is there. "Ж_Маша.bmp" has two and stays "Ж_Маша", so its next
    // name is "Ж_Маша_1.bmp".
    return parts.size() == 3 ? parts[0] + u'_' + parts[1] : stem;
}

void makeFolder(const QString &folder)
{
    // mkpath also succeeds when the folder is already there.
    if (!QDir().mkpath(folder))
        throw Exception(QCoreApplication::translate("ClassFile", "Образцы класса не добавлены: папку «%1» не создать.").arg(folder).toStdString());
}

} // namespace

// Expects names that DecodeClassFile has accepted, as they become file names and lose their last
// four characters as a suffix. An exception part way leaves the samples written so far in the
// folder.
TClassMerge MergeClassFile(const TClassFileContent &content, const QString &folder, const QString &netFolder)
{
    TClassMerge merge;
    if (!content.samples.empty()) {
        makeFolder(folder);
        TFolderBytes there(folder);
        QSet<QString> reserved;
        // If the file brings "Ж_Маша.bmp" and "Ж_Маша_1.bmp" and the folder holds another
        // "Ж_Маша.bmp", the first becomes "Ж_Маша_2.bmp" and the second keeps its name.
        for (const TClassSample &sample : content.samples)
            reserved.insert(sample.name);
        for (const TClassSample &sample : content.samples) {
            if (there.Holds(sample.data)) {
                merge.alreadyThere << sample.name;
                continue;
            }
            const QString written = writeUnderFreeName(folder, sample.name, sampleStem(sample.name), QStringLiteral(".bmp"),
                                                       sample.data, reserved);
            // Lets a later sample with the same bytes in this class file be found as already
            // there.
            there.Add(QDir(folder).filePath(written), sample.data.size());
            if (written == sample.name)
                merge.added << written;
            else
                merge.renamed << sample.name + QStringLiteral(" → ") + written;
        }
    }
    if (!content.networkName.isEmpty()) {
        makeFolder(netFolder);
        // When the folder holds the same network under any name, nothing is written and
        // networkPath stays empty, which ClassMergeText takes as no network to mention.
        if (!TFolderBytes(netFolder).Holds(content.network)) {
            const QString written = writeUnderFreeName(netFolder, content.networkName, content.networkName.chopped(4),
                                                       QStringLiteral(".net"), content.network);
            merge.networkPath = QDir(netFolder).filePath(written);
        }
    }
    return merge;
}

QString ClassMergeText(const TClassMerge &merge)
{
    // Renamed samples count as added: 3 under their own names and 2 under new ones give 5, with
    // the 2 in brackets.
    QString text = QCoreApplication::translate("ClassFile", "Добавлено образцов класса: %1").arg(merge.added.size() + merge.renamed.size());
    if (!merge.renamed.isEmpty())
        text += QCoreApplication::translate("ClassFile", " (%1 под новыми именами)").arg(merge.renamed.size());
    if (!merge.alreadyThere.isEmpty())
        text += QCoreApplication::translate("ClassFile", ", уже были: %1").arg(merge.alreadyThere.size());
    if (!merge.networkPath.isEmpty())
        text += QCoreApplication::translate("ClassFile", "; сеть: «%1»").arg(QFileInfo(merge.networkPath).fileName());
    return text;
}
